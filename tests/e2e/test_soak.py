"""Short versions of the soak runs (tests/soak/soak.py runs the long ones)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "soak"))

import soak  # noqa: E402
from saver import main  # noqa: E402


class Soak(unittest.TestCase):
    def test_storm_of_input(self):
        self.assertEqual(soak.run("storm", 20), [])

    def test_previews_in_a_row(self):
        self.assertEqual(soak.run("previews", 6), [])

    def test_starts_killed_while_loading(self):
        self.assertEqual(soak.run("kills", 4), [])


if __name__ == "__main__":
    main()
