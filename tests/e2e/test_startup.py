"""Start-up from the host's command line and the ways the viewer ends."""

import unittest

from saver import (APP_TITLE, CAPTION, Display, Saver, Screen, assert_ends_by_its_own_way_out,
                   fields, key, main, probe, run_exact, saver_path_windows, shows_a_photograph,
                   viewer_windows, wait_for, xwindows)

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
        # Alt+F4 reaches the drawing surface, not the form; it must end the
        # viewer by the form's Unload all the same, as F10 does.
        for switches, way_out in (([], "F10"), (["/s", "5"], "alt+F4")):
            with self.subTest(switches=switches, way_out=way_out), Saver(*switches) as saver:
                self.assert_full_screen_viewer()
                self.assertTrue(wait_for(lambda: shows_a_photograph(Screen()), 10),
                                "the viewer shows no photograph")
                assert_ends_by_its_own_way_out(self, saver, way_out)

    def test_without_opengl_one_fatal_error_box_that_a_key_answers(self):
        title = "Fatal Error In " + APP_TITLE
        with Display("-extension", "GLX") as display:
            for answer in ["Return", "space", "Escape"]:
                with self.subTest(key=answer), Saver("/s", display=display.name) as saver:
                    boxes = wait_for(lambda: xwindows(title, display.name, visible=True), 20)
                    self.assertEqual(len(boxes), 1, "not exactly one fatal-error box")
                    key(answer, display=display.name)
                    self.assertTrue(saver.wait_exit(10), f"{answer} did not answer the box")
                    self.assertEqual(xwindows(title, display.name), [])

    def test_second_full_screen_start_opens_nothing(self):
        with Saver("/S") as first:
            self.assert_full_screen_viewer()
            code, ms = run_exact(f'"{saver_path_windows()}" /S', 15000)
            self.assertIsNotNone(code, "the second start did not end")
            self.assertEqual(len(viewer_windows()), 1)
            self.assertTrue(first.running())

    def test_simultaneous_starts_leave_one_viewer(self):
        # The race is narrow: a few rounds make a lost one show.
        for round in range(3):
            with self.subTest(round=round):
                out = probe("starts", "20", "60000", f'"{saver_path_windows()}" /s',
                            timeout=120)
                # Every start but one ends at once, as a second start does.
                self.assertEqual(fields(out), {"started": "20", "running": "1", "windows": "1"})
                wait_for(lambda: not xwindows(CAPTION), 10)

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
