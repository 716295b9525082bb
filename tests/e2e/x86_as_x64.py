"""The x86 program shows what the x64 program shows after the same scale
keys: its sums round as the x64 program's do, so the two screens differ only
by the renderer's own noise, which the start view measures."""

import os
import sys
import time
import unittest

from saver import (CAPTION, H, HoldTour, Saver, Screen, W, args, key, main, slower, wait_for,
                   xwindows)

X64_PROGRAM = os.environ.get("PANO_X64_PROGRAM", "")


def outside_notice(x, y, margin=6):
    """Away from the quality notice, which covers the centre for five seconds."""
    return not (W // 2 - 305 - margin <= x < W // 2 + 305 + margin and
                H // 2 - 40 - margin <= y < H // 2 + 40 + margin)


COMPARED = [y * W + x for y in range(H) for x in range(W) if outside_notice(x, y)]


def differing(a, b):
    """How many compared pixels differ between two screens."""
    return sum(1 for i in COMPARED if a.data[3 * i:3 * i + 3] != b.data[3 * i:3 * i + 3])


def still(hold=0.5, timeout=30):
    """The screen once it has not changed for hold seconds (both stretched
    by the emulation's slow-down)."""
    end = time.monotonic() + slower(timeout)
    last, since = Screen(), time.monotonic()
    while time.monotonic() < end:
        shot = Screen()
        if shot.data != last.data:
            last, since = shot, time.monotonic()
        elif time.monotonic() - since >= slower(hold):
            return shot
        time.sleep(0.05)
    raise AssertionError("the screen never stood still")


def start_and_press(exe, key_name, presses):
    """The start view and the view after the presses, of a new viewer."""
    with Saver("/s", exe=exe) as saver:
        with HoldTour():
            if not wait_for(lambda: xwindows(CAPTION), 20):
                raise AssertionError(f"{exe}: no viewer window")
            if not wait_for(lambda: max(Screen().mean(0, 0, W, 200)) > 40, 10):
                raise AssertionError(f"{exe}: the viewer shows nothing")
            start = still()
            for press in range(presses):
                # Each press redraws once; the next goes when it is drawn.
                before = Screen()
                key(key_name)
                if not wait_for(lambda: Screen().data != before.data, 10, interval=0.02):
                    raise AssertionError(f"{exe}: {key_name} {press + 1} drew nothing")
            after = still()
            if not saver.running():
                raise AssertionError(f"{exe} ended")
    return start, after


class SamePictureAsX64(unittest.TestCase):
    def test_end_and_home_show_what_the_x64_program_shows(self):
        for key_name, presses in [("End", 49), ("Home", 29)]:
            with self.subTest(key=key_name):
                x64_start, x64_after = start_and_press(X64_PROGRAM, key_name, presses)
                start, after = start_and_press(args().exe, key_name, presses)
                noise = differing(x64_start, start)
                diff = differing(x64_after, after)
                print(f"{key_name} x{presses}: {diff} pixels differ from the x64 program's; "
                      f"{noise} at the start view", flush=True)
                # A scale one single off, from End x14 or Home x8 on, moves
                # thousands of pixels; the noise stays in the hundreds.
                self.assertLessEqual(diff, 2 * noise + 500)


if __name__ == "__main__":
    args()
    if not os.path.isfile(X64_PROGRAM):
        print(f"no x64 program at '{X64_PROGRAM}': build the win64 preset first")
        sys.exit(77)
    main()
