"""The tools the end-to-end tests see the saver with answer while it runs.

Wine closes a desktop a second after its last program has ended, and the
next program to need one starts the desktop's explorer.exe anew, handing it
its own standard error. A tool that was first after such a pause, while the
saver was still starting (the x86 one under emulation takes seconds), left
explorer.exe holding its output until the saver ended: a test that waited
for the tool's output to close waited for minutes.
"""

import threading
import time
import unittest

from saver import (Saver, emulated, main, marked, prefix_processes, slower, viewer_windows,
                   wait_for)


def explorers():
    return [pid for pid, cmdline in prefix_processes().items() if "explorer.exe" in cmdline]


class Tools(unittest.TestCase):
    def test_an_answer_is_not_held_by_the_desktop_the_tool_brought_up(self):
        # Until every program of the prefix has ended and the desktop has closed.
        self.assertTrue(wait_for(lambda: not explorers(), 30),
                        f"the desktop stayed up: {prefix_processes()}")
        answers = []
        started = time.monotonic()
        finder = threading.Thread(target=lambda: answers.append(viewer_windows()), daemon=True)
        finder.start()
        # The tool brings the desktop up; the saver comes after it, as it does
        # when it starts slowly.
        self.assertTrue(wait_for(explorers, 60, interval=0.05), "no desktop came up")
        with Saver("/S") as saver:
            finder.join(slower(20))
            took = time.monotonic() - started
            self.assertFalse(finder.is_alive(),
                             f"the tool's answer still not back after {took:.0f} s, "
                             "while the saver runs")
            self.assertTrue(saver.running())
        self.assertEqual(len(answers), 1)

    def test_a_start_ended_early_leaves_nothing_running(self):
        # Wine starts the x86 program in a process of its own beside the
        # launcher we start. Killed once that process is there, the launcher
        # left it to run on, holding the screen through the tests after.
        saver = Saver("/s")
        try:
            # The 32-bit loader, which tools/wine-env names wine-i386.
            own = wait_for(lambda: [pid for pid, cmdline in marked(saver.mark, saver.exe).items()
                                    if "wine-i386" in cmdline] or not emulated(), 60,
                           interval=0.02)
            self.assertTrue(own, "no process of the start appeared")
        finally:
            saver.kill()
        left = wait_for(lambda: not marked(saver.mark, saver.exe), 10)
        self.assertTrue(left, f"still running: {marked(saver.mark, saver.exe)}")


if __name__ == "__main__":
    main()
