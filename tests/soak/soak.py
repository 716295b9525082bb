"""Soak and fault runs of the real saver under Wine, on demand.

    python3 tests/soak/soak.py storm    --seconds 600   # keys, mouse and wheel
    python3 tests/soak/soak.py previews --count 100     # host closes or goes away
    python3 tests/soak/soak.py kills    --count 50      # killed while loading

Each prints what it measured and exits non-zero when a check fails. They
need an X display (DISPLAY) and the Wine prefix of the test runs; the
end-to-end suite runs a short version of each (tests/e2e/test_soak.py).
"""

import hashlib
import os
import random
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import saver  # noqa: E402

# Every key of the command table but the two that end the saver.
STORM_KEYS = ["Prior", "Next", "End", "Home", "Left", "Up", "Right", "Down", "F1", "F2", "F3",
              "F4", "F5", "F6", "F7", "F8", "F9", "a", "shift"]


def windows_of(saver_process):
    """All windows the saver owns, top-level and child, by its Windows pid."""
    found = saver.viewer_windows()
    if not found:
        return None
    out = saver.probe("windows", found[0]["pid"])
    return int(saver.fields(out.strip())["windows"])


def screen_hash():
    shot = saver.Screen()
    return hashlib.sha1(shot.data).hexdigest()


def storm(seconds, rng):
    """The saver under a storm of input: it keeps drawing, its memory and its
    window count stay flat. Returns a list of failures."""
    failures = []
    with saver.Saver("/s") as s:
        if not saver.wait_for(lambda: [w for w in saver.viewer_windows() if w["visible"]], 30):
            return ["the viewer did not start"]
        time.sleep(3)
        start = time.monotonic()
        samples = []
        hashes = []
        next_sample = start
        while time.monotonic() - start < seconds:
            batch = time.monotonic()
            for _ in range(20):
                kind = rng.random()
                if kind < 0.6:
                    subprocess.run(["xdotool", "key", rng.choice(STORM_KEYS)])
                elif kind < 0.85:
                    subprocess.run(["xdotool", "mousemove", str(rng.randrange(0, 1024)),
                                    str(rng.randrange(0, 768))])
                else:
                    subprocess.run(["xdotool", "click", rng.choice(["4", "5"])])
            # A program that runs slower (under emulation) gets the input at
            # a slower pace, the same amount per unit of its own time.
            time.sleep((saver.time_factor() - 1) * (time.monotonic() - batch))
            if not s.running():
                return ["the saver ended during the storm"]
            if time.monotonic() >= next_sample:
                samples.append((time.monotonic() - start, s.viewer_kb("VmRSS"), windows_of(s)))
                hashes.append(screen_hash())
                next_sample += max(2.0, seconds / 20)
        subprocess.run(["xdotool", "key", "F9"])
        for t, rss, windows in samples:
            print(f"  t={t:6.1f}s rss={rss} KiB windows={windows}")
        # Memory: after the first quarter (caches warm), growth stays small.
        settled = [rss for t, rss, _ in samples if t >= seconds / 4 and rss]
        if len(settled) >= 2 and settled[-1] - min(settled) > max(8 * 1024, min(settled) // 20):
            failures.append(f"memory grew from {min(settled)} to {settled[-1]} KiB")
        counts = {w for _, _, w in samples if w is not None}
        if len(counts) > 1:
            failures.append(f"window count changed: {sorted(counts)}")
        if len(set(hashes)) < max(2, len(hashes) // 2):
            failures.append("the screen stopped changing")
        saver.key("F10")
        if not s.wait_exit(10):
            failures.append("F10 did not end the saver after the storm")
    return failures


def previews(count, rng):
    """Previews in a row, half ended by WM_CLOSE, half by the host window's end."""
    failures = []
    worst = 0
    for i in range(count):
        action = "close" if i % 2 == 0 else "destroy"
        with saver.Background("host.exe", action, saver.saver_path_windows(), "3000") as host:
            out = host.wait(60)
        exited = [saver.fields(line) for line in out.splitlines() if line.startswith("exited")]
        if not exited:
            failures.append(f"preview {i} ({action}) did not end: {out.strip()}")
            continue
        worst = max(worst, int(exited[0]["ms"]))
        if int(exited[0]["ms"]) > 1500:
            failures.append(f"preview {i} ({action}) took {exited[0]['ms']} ms")
    print(f"  {count} previews, slowest end {worst} ms after the host acted")
    return failures


def temporary_folder():
    prefix = os.environ.get("WINEPREFIX", os.path.join(HERE, "..", "..", "build", "wineprefix"))
    return os.path.join(prefix, "drive_c", "tarmesk")


def kills(count, rng):
    """Starts killed at random moments while the texture loads; the next start
    works and leaves no temporary folder behind."""
    failures = []
    left_behind = 0
    for i in range(count):
        s = saver.Saver("/s")
        time.sleep(rng.uniform(0.2, 2.0))
        s.kill()
        saver.wait_for(lambda: not saver.viewer_windows(), 10)
        if os.path.exists(temporary_folder()):
            left_behind += 1
    print(f"  {count} starts killed; {left_behind} left the temporary folder behind")
    with saver.Saver("/s") as s:
        shown = saver.wait_for(
            lambda: (lambda shot: shot if max(shot.mean(0, 0, 1024, 300)) > 40 else None)(
                saver.Screen()), 30)
        if not shown:
            failures.append("the start after the kills shows no panorama")
        if os.path.exists(temporary_folder()):
            failures.append("the temporary folder is still there after a full start")
        saver.key("F10")
        s.wait_exit(10)
    return failures


def run(name, amount, seed=1):
    rng = random.Random(seed)
    failures = {"storm": storm, "previews": previews, "kills": kills}[name](amount, rng)
    for failure in failures:
        print("  FAILED:", failure)
    return failures


if __name__ == "__main__":
    import argparse

    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=["storm", "previews", "kills"])
    parser.add_argument("--seconds", type=int, default=600)
    parser.add_argument("--count", type=int, default=None)
    parser.add_argument("--seed", type=int, default=1)
    root = os.path.abspath(os.path.join(HERE, "..", ".."))
    parser.add_argument("--exe", default=os.path.join(root, "build/win64/OrventoPanoramik.scr"))
    parser.add_argument("--bin", default=os.path.join(root, "build/win64"))
    parser.add_argument("--wine", default=os.path.join(root, "tools/wine-run"))
    parser.add_argument("--time-factor", default="1")
    a = parser.parse_args()
    sys.argv = [sys.argv[0], "--exe", a.exe, "--bin", a.bin, "--wine", a.wine,
                "--time-factor", a.time_factor]
    saver.args()
    saver.warm_up()
    amount = a.seconds if a.what == "storm" else (a.count or (100 if a.what == "previews" else 50))
    sys.exit(1 if run(a.what, amount, a.seed) else 0)
