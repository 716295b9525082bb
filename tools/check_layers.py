#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a layer above its own.

Layers, low to high: support, render, viewer, host. forms, our stand-in for
the forms run time, sits on support only; the Win32 files of the layers above
it build on it. Usage: check_layers.py [src folder]
"""
import pathlib
import re
import sys

# What each layer may include, its own headers included.
ALLOWED = {
    "support": {"support"},
    "forms": {"support", "forms"},
    "render": {"support", "forms", "render"},
    "viewer": {"support", "forms", "render", "viewer"},
    "host": {"support", "forms", "render", "viewer", "host"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    files = sorted(p for p in src.rglob("*") if p.suffix in {".cpp", ".hpp", ".h"})
    if not files:
        print(f"no sources under {src}")
        return 1
    faults = []
    for path in files:
        layer = path.relative_to(src).parts[0]
        if layer not in ALLOWED:
            faults.append(f"{path}: folder '{layer}' is in no layer")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1).split("/")[0]
            if target not in ALLOWED[layer]:
                faults.append(f"{path}:{number}: {layer} includes {match.group(1)}")
    for fault in faults:
        print(fault)
    print(f"{len(files)} files, {len(faults)} upward includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
