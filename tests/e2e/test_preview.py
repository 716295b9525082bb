"""The preview card inside the screen-saver host's preview window.

host.exe plays the host: it makes a preview window, starts the saver with
"/p <handle>", reports the box the saver put inside, acts, and times the
saver's end from the moment it acted.

The card's pixels are not checked: Wine 8 does not draw a window whose parent
belongs to another process (its device context gets no X drawable), so the
box stays invisible here although it is in place.
"""

import sys
import unittest

from saver import (Background, fields, main, run_timed, saver_path_windows, slower,
                   viewer_windows)

# The preview's timer ticks every 400 ms; a close request, a destroyed host
# window or a handle that is no host ends the preview at the next tick.
TICK_MS = 400
# What a loaded machine adds: a late timer message, the end of the process.
SLACK_MS = 400


def within_a_tick():
    """The longest time allowed for an end at the next tick, timed from the
    action or from the first sight of the form. Under emulation the program's
    own work at the tick and at its end takes longer; the tick itself does
    not."""
    return TICK_MS + slower(SLACK_MS)


def rect(child):
    return tuple(int(v) for v in child["rect"].split(","))


class Preview(unittest.TestCase):
    def start_host(self, action, wait_ms, width=152, height=112):
        return Background("host.exe", action, saver_path_windows(), str(wait_ms), str(width),
                          str(height))

    def child_of(self, host):
        line = host.line("child", 30)
        self.assertIsNotNone(line, "no box appeared in the host's window: " + host.output())
        return fields(line)

    def assert_fills_host(self, child, width, height):
        self.assertEqual(rect(child), (0, 0, width, height))
        self.assertEqual(child["parent"], "host")
        self.assertEqual(child["child-style"], "1")
        self.assertEqual(child["saver-owned"], "1")
        self.assertEqual(child["visible"], "1")

    def test_box_fills_the_host_window_and_stays(self):
        # The box keeps its place in a larger window too; it never ends by itself.
        for width, height in [(152, 112), (300, 200)]:
            with self.subTest(size=(width, height)), \
                    self.start_host("none", 2000, width, height) as host:
                self.assert_fills_host(self.child_of(host), width, height)
                self.assertIn("still-running", host.wait(30), "the preview ended by itself")

    def test_close_request_and_destroyed_window_end_the_saver(self):
        for action in ["close", "destroy"]:
            with self.subTest(action=action), self.start_host(action, 5000) as host:
                self.assert_fills_host(self.child_of(host), 152, 112)
                out = host.wait(30)
                exited = [fields(text) for text in out.splitlines() if text.startswith("exited")]
                self.assertTrue(exited, f"the saver did not end after {action}: {out}")
                print(f"{action}: ended {exited[0]['ms']} ms after", file=sys.stderr)
                self.assertLess(int(exited[0]["ms"]), within_a_tick())

    def test_full_screen_start_during_a_preview_opens_nothing(self):
        with self.start_host("fullscreen", 1500) as host:
            self.child_of(host)
            out = host.wait(60)
            run = fields(next(text for text in out.splitlines() if text.startswith("fullscreen")))
            self.assertEqual(run, {"ended": "1", "viewer": "0"})
            # The preview itself goes on.
            self.assertIn("still-running", out)
        self.assertEqual([w for w in viewer_windows() if w["visible"]], [])

    def test_preview_without_a_host_window_ends_at_the_first_tick(self):
        # Timed from the first sight of the preview's form to the end: how long
        # a process takes to start varies by a second and more on a busy
        # machine, under emulation most of all; the tick does not.
        for tail in ["/p", "/P:123", "/p abc"]:
            with self.subTest(tail=tail):
                code, ms, loaded = run_timed(f'"{saver_path_windows()}" {tail}', 10000)
                self.assertEqual(code, 0, "the preview did not end")
                print(f"{tail}: ended {loaded} ms after its form was seen ({ms} ms in all)",
                      file=sys.stderr)
                self.assertGreaterEqual(loaded, 0, "no form of the preview was seen")
                self.assertLess(loaded, within_a_tick())
        # The desktop is no host: the card would cover the screen for good.
        with self.subTest(tail="/p <desktop window>"), \
                Background("host.exe", "desktop", saver_path_windows(), "10000") as host:
            run = fields(host.wait(30))
            self.assertIn("loaded", run, "the preview did not end")
            print(f"desktop: ended {run['loaded']} ms after its form was seen ({run['ms']} ms in all)",
                  file=sys.stderr)
            self.assertGreaterEqual(int(run["loaded"]), 0, "no form of the preview was seen")
            self.assertLess(int(run["loaded"]), within_a_tick())

if __name__ == "__main__":
    main()
