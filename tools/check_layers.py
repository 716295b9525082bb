#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a layer above its own, or
when a portable file leans on Win32.

Layers, low to high: support, render, viewer, host. forms, our stand-in for
the forms run time, sits on support only; the Win32 files of the layers above
it build on it.

Win32 files carry "_win32" at the end of their name; every other file is
portable: it includes no "_win32" header and no <windows.h>, except inside an
"#ifdef _WIN32" block. Usage: check_layers.py [src folder]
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
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
OPENS = re.compile(r"^\s*#\s*if")
ENDS = re.compile(r"^\s*#\s*endif")
WIN32_ONLY = re.compile(r"^\s*#\s*if(def\s+_WIN32\b|\s+defined\s*\(?\s*_WIN32\b)")
WIN32_HEADERS = {"windows.h", "psapi.h"}


def is_win32(path: pathlib.Path) -> bool:
    return path.stem.endswith("_win32")


def faults_of(path: pathlib.Path, src: pathlib.Path) -> list:
    layer = path.relative_to(src).parts[0]
    if layer not in ALLOWED:
        return [f"{path}: folder '{layer}' is in no layer"]
    faults = []
    portable = not is_win32(path)
    blocks = []  # per open #if: whether it holds only for Win32
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if OPENS.match(line):
            blocks.append(bool(WIN32_ONLY.match(line)))
        elif ENDS.match(line) and blocks:
            blocks.pop()
        match = INCLUDE.match(line)
        if match:
            target = match.group(1)
            if target.split("/")[0] not in ALLOWED[layer]:
                faults.append(f"{path}:{number}: {layer} includes {target}")
            if portable and pathlib.PurePath(target).stem.endswith("_win32"):
                faults.append(f"{path}:{number}: portable file includes {target}")
        system = SYSTEM_INCLUDE.match(line)
        if portable and system and system.group(1).lower() in WIN32_HEADERS and not any(blocks):
            faults.append(f"{path}:{number}: portable file includes <{system.group(1)}>")
    return faults


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    files = sorted(p for p in src.rglob("*") if p.suffix in {".cpp", ".hpp", ".h"})
    if not files:
        print(f"no sources under {src}")
        return 1
    faults = [fault for path in files for fault in faults_of(path, src)]
    for fault in faults:
        print(fault)
    print(f"{len(files)} files ({sum(map(is_win32, files))} Win32), {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
