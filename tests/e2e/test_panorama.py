"""The photograph on screen: the notice first, then the panorama where the
camera puts it; and what Windows reads from the saver file."""

import os
import time
import unittest

from saver import (CAPTION, H, HoldTour, Saver, Screen, W, args, decode_asset, key, main,
                   projection_error, time_factor, wait_for, wine, xwindows)


# Points away from the notice at the centre, over the whole screen.
POINTS = [(x, y) for y in range(40, H, 64) for x in range(40, W, 64)
          if not (180 <= x <= 850 and 320 <= y <= 450)]


class Panorama(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.panorama = decode_asset("panorama_2048.jpg")
        cls.notice = decode_asset("notice_medium.jpg")

    def notice_error(self, screen):
        """How far the centre of the screen is from the notice picture: a box
        of 610 x 80 at (207, 344) whose border hides the picture's edge."""
        w, _, data = self.notice
        err = 0.0
        n = 0
        for j in range(4, 76, 6):
            for i in range(4, 604, 12):
                expected = data[(j * w + i) * 3:(j * w + i) * 3 + 3]
                got = screen.pixel(207 + 1 + i, 344 + 1 + j)
                err += sum(abs(a - b) for a, b in zip(got, expected)) / 3
                n += 1
        return err / n

    def test_notice_then_the_panorama_where_the_camera_puts_it(self):
        with Saver("/s") as saver, HoldTour():
            # The notice timer starts as the form loads, when its window is
            # made (hidden; it shows once the texture has loaded).
            self.assertTrue(wait_for(lambda: xwindows(CAPTION), 20, 0.02), "no viewer window")
            loaded = time.monotonic()
            # The first frame with the photograph, caught as it comes: the
            # notice must already lie over it.
            shot = wait_for(lambda: (lambda s: s if projection_error(
                s, self.panorama, POINTS) < 12 else None)(Screen()), 20, interval=0.005)
            self.assertIsNotNone(shot, "the panorama did not appear where the camera puts it")
            error = projection_error(shot, self.panorama, POINTS)
            mirrored = projection_error(shot, self.panorama, POINTS, mirror=True)
            self.assertLess(error, 12)
            self.assertGreater(mirrored, 2 * error, "a mirrored picture would match as well")
            self.assertLess(self.notice_error(shot), 12, "the medium notice is not at the centre")
            shot.save_png(os.path.join(args().bin, "e2e-panorama.png"))

            # The notice goes five seconds after the load; the panorama stays.
            def notice_gone():
                taken = time.monotonic()
                shot = Screen()
                return (shot, taken) if self.notice_error(shot) > 40 else None
            found = wait_for(notice_gone, 12, interval=0.05)
            self.assertIsNotNone(found, "the notice stayed")
            gone, taken = found
            # About five seconds, with a second of slack for finding the
            # window. The screen shows the notice gone only once the program
            # has repainted what it covered, a full redraw of the sphere:
            # under emulation on a busy machine that alone was seen to take
            # up to four seconds.
            self.assertGreater(taken - loaded, 4.7, "the notice went too early")
            self.assertLess(taken - loaded, 6.0 + (time_factor() - 1) * 2.0,
                            "the notice stayed too long")
            self.assertLess(projection_error(gone, self.panorama, POINTS), 12)
            self.assertTrue(saver.running())
        key("F10")


class SaverFile(unittest.TestCase):
    def test_name_icon_version_and_manifest(self):
        out = wine(os.path.join(args().bin, "tests", "resources.exe"),
                   "Z:" + os.path.abspath(args().exe).replace("/", "\\"))
        self.assertIn("string1=Orvento Panoramik Ekran Koruyucusu", out)
        self.assertIn("icon id=30001 size=48x48 bits=24 bytes=7336 found=7336", out)
        self.assertNotIn("version=0", out)
        self.assertIn("dpiaware=1", out)


if __name__ == "__main__":
    main()
