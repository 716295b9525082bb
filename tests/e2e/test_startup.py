"""Start-up from the host's command line and the ways the viewer ends."""

import unittest

from saver import (APP_TITLE, CAPTION, Saver, Screen, key, main, run_exact,
                   saver_path_windows, viewer_windows, wait_for, xwindows, probe)

WS_CAPTION = 0x00C00000
WS_THICKFRAME = 0x00040000
WS_BORDER = 0x00800000
WS_EX_TOPMOST = 0x00000008


class StartUp(unittest.TestCase):
    def assert_full_screen_viewer(self):
        windows = wait_for(lambda: [w for w in viewer_windows() if w["visible"]], 20)
        self.assertEqual(len(windows), 1, windows)
        w = windows[0]
        self.assertEqual(w["rect"], (0, 0, 1024, 768))
        self.assertEqual(w["style"] & (WS_CAPTION | WS_THICKFRAME | WS_BORDER), 0)
        self.assertTrue(wait_for(lambda: viewer_windows()[0]["exstyle"] & WS_EX_TOPMOST, 5),
                        "the viewer is not topmost")
        return w

    def test_empty_command_line_and_slash_s_open_the_viewer(self):
        for switches in ([], ["/s", "5"]):
            with self.subTest(switches=switches), Saver(*switches) as saver:
                self.assert_full_screen_viewer()
                self.assertIn("showing=0", probe("cursor"))
                # The drawing surface shows something other than black.
                shot = wait_for(lambda: (lambda s: s if max(s.mean(0, 0, 1024, 300)) > 40
                                         else None)(Screen()), 10)
                self.assertIsNotNone(shot, "the viewer shows nothing")
                key("F10")
                self.assertTrue(saver.wait_exit(10), "F10 did not end the viewer")
                self.assertEqual(viewer_windows(), [])
                self.assertIn("showing=1", probe("cursor"))

    def test_second_full_screen_start_opens_nothing(self):
        with Saver("/S") as first:
            self.assert_full_screen_viewer()
            code, ms = run_exact(f'"{saver_path_windows()}" /S', 15000)
            self.assertIsNotNone(code, "the second start did not end")
            self.assertEqual(len(viewer_windows()), 1)
            self.assertTrue(first.running())

    def test_switches_that_match_nothing_end_at_once(self):
        for tail in ["-s", "/x", " /s", "s", "/"]:
            with self.subTest(tail=tail):
                code, ms = run_exact(f'"{saver_path_windows()}" {tail}', 15000)
                self.assertEqual(code, 0)
                self.assertEqual(viewer_windows(), [])

    def test_handle_overflow_shows_the_run_time_box_and_no_form(self):
        with Saver("/p", "3000000000") as saver:
            boxes = wait_for(lambda: xwindows(APP_TITLE), 20)
            self.assertTrue(boxes, "no overflow box")
            self.assertEqual(viewer_windows(), [])
            key("Return")
            self.assertTrue(saver.wait_exit(10))


if __name__ == "__main__":
    main()
