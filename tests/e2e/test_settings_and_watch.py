"""The settings window ("/c") and the viewer's end when another program
becomes active."""

import os
import subprocess
import unittest

from saver import (CAPTION, Background, Saver, Screen, fields, main, probe, run_exact,
                   saver_path_windows, slower, viewer_windows, wait_for, xwindows)

WS_CAPTION = 0x00C00000
WS_SYSMENU = 0x00080000
WS_THICKFRAME = 0x00040000
WS_MINIMIZEBOX = 0x00020000
WS_MAXIMIZEBOX = 0x00010000

HELP_PICTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                            "help.jpg")

# Wine's timing is coarse: "within a second" is checked with some slack,
# which grows under emulation with the program's own work.
WITHIN_A_SECOND_MS = 1000
SLACK_MS = 500


def help_picture():
    """The help picture as (width, height, RGB bytes), decoded by ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", HELP_PICTURE], check=True,
                          capture_output=True, text=True).stdout.split()
    data = subprocess.run(["convert", HELP_PICTURE, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout
    return int(size[0]), int(size[1]), data


def visible_viewer_windows():
    return [w for w in viewer_windows() if w["visible"]]


class Settings(unittest.TestCase):
    def test_settings_window_shows_the_help_picture_and_ends_when_closed(self):
        with Saver("/c") as saver:
            windows = wait_for(visible_viewer_windows, 20)
            self.assertEqual(len(windows), 1, windows)
            w = windows[0]
            self.assertTrue(xwindows(CAPTION), "the caption is not exactly the saver's name")
            self.assertEqual(w["client"], (650, 241))
            self.assertEqual(w["style"] & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU)
            self.assertEqual(w["style"] & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0)
            left, top, right, bottom = w["rect"]
            self.assertLessEqual(abs((left + right) - 1024), 1, "not centred across")
            self.assertLessEqual(abs((top + bottom) - 768), 1, "not centred down")
            self.check_help_picture(w)

            # An open settings window keeps a full-screen start from showing.
            code, _ = run_exact(f'"{saver_path_windows()}" /S', 15000)
            self.assertIsNotNone(code, "the full-screen start did not end")
            self.assertEqual(len(visible_viewer_windows()), 1)

            self.assertIn("closed=1", probe("close"))
            self.assertTrue(saver.wait_exit(10), "closing the window did not end the program")
            self.assertEqual(viewer_windows(), [])

    def check_help_picture(self, window):
        """The picture sits unscaled inside the box's one-pixel border and is cut
        at the box's inner edges (647 x 239 pixels of it show)."""
        left, top, right, bottom = window["rect"]
        width, height = window["client"]
        border = (right - left - width) // 2
        x0 = left + border + 1
        y0 = bottom - border - height + 1
        pw, ph, picture = help_picture()
        inner_w, inner_h = 647, 239
        self.assertGreater(ph, inner_h)

        def compare(shot):
            total = n = 0
            for y in range(0, inner_h, 3):
                for x in range(0, inner_w, 3):
                    i = (y * pw + x) * 3
                    want = picture[i:i + 3]
                    got = shot.pixel(x0 + x, y0 + y)
                    total += sum(abs(a - b) for a, b in zip(want, got))
                    n += 3
            return total / n

        # The window may need a moment to paint.
        difference = wait_for(lambda: (lambda d: d if d < 6 else None)(compare(Screen())), 5)
        self.assertIsNotNone(difference,
                             f"the box does not show the help picture (mean difference "
                             f"{compare(Screen()):.1f})")


class ActiveWindowWatch(unittest.TestCase):
    def test_viewer_ends_when_another_program_becomes_active(self):
        with Saver("/S") as saver:
            self.assertTrue(wait_for(visible_viewer_windows, 20), "no viewer")
            # Left alone, the watch does not end the viewer.
            self.assertFalse(saver.wait_exit(1.0), "the viewer ended by itself")
            with Background("host.exe", "activate", "5000") as other:
                out = other.wait(60)
            self.assertIn("active=1", out, "the other program could not take the activation")
            gone = [fields(line) for line in out.splitlines() if line.startswith("viewer-gone")]
            self.assertTrue(gone, "the viewer stayed: " + out)
            self.assertLess(int(gone[0]["ms"]), WITHIN_A_SECOND_MS + slower(SLACK_MS))
            self.assertTrue(saver.wait_exit(5), "the viewer's process did not end")
            self.assertEqual(viewer_windows(), [])


if __name__ == "__main__":
    main()
