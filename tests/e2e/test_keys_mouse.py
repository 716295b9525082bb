"""The running viewer under the keys, the mouse and the wheel: each action is
checked by how far and which way it moves the picture on the screen."""

import math
import subprocess
import time
import unittest

from saver import (CAPTION, HoldTour, Saver, Screen, assert_ends_by_its_own_way_out,
                   decode_asset, key, main, slower, wait_for, xwindows)

W, H = 1024, 768


class View:
    """What moves the picture: rotations about X and Y and the vertical field
    of view, in degrees."""

    def __init__(self, rx=0.0, ry=0.0, fov=100.0):
        self.rx, self.ry, self.fov = rx, ry, fov

    def but(self, **changes):
        return View(**{**vars(self), **changes})

    def matrix(self):
        """The model-view rotation: about X by rx, then about Y by ry."""
        cx, sx = math.cos(math.radians(self.rx)), math.sin(math.radians(self.rx))
        cy, sy = math.cos(math.radians(self.ry)), math.sin(math.radians(self.ry))
        return _mul(((1, 0, 0), (0, cx, -sx), (0, sx, cx)),
                    ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy)))

    def focal(self):
        """Focal length in pixels."""
        return H / 2 / math.tan(math.radians(self.fov) / 2)


def _mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3))
                 for i in range(3))


def _transpose(a):
    return tuple(tuple(a[j][i] for j in range(3)) for i in range(3))


def outside_notice(x, y, margin=6):
    """Away from the quality notice, which covers the centre for five seconds."""
    return not (W // 2 - 305 - margin <= x < W // 2 + 305 + margin and
                H // 2 - 40 - margin <= y < H // 2 + 40 + margin)


# Where two screenshots are compared.
POINTS = [(x, y) for y in range(30, H - 30, 22) for x in range(30, W - 30, 22)
          if outside_notice(x, y)]


def gray(shot, x, y):
    i = (y * shot.width + x) * 3
    return shot.data[i] + shot.data[i + 1] + shot.data[i + 2]


def mismatch(before, after, view_before, view_after):
    """Mean difference between the after shot and the before shot at the
    pixels where the camera says each point of the panorama was shown."""
    m = _mul(view_before.matrix(), _transpose(view_after.matrix()))
    f_before, f_after = view_before.focal(), view_after.focal()
    total = n = 0
    for x, y in POINTS:
        # The eye looks down -Z with Y up; screen rows grow downwards.
        ex, ey, ez = x + 0.5 - W / 2, H / 2 - y - 0.5, -f_after
        bx = m[0][0] * ex + m[0][1] * ey + m[0][2] * ez
        by = m[1][0] * ex + m[1][1] * ey + m[1][2] * ez
        bz = m[2][0] * ex + m[2][1] * ey + m[2][2] * ez
        if bz >= 0:
            continue
        px = math.floor(W / 2 + f_before * bx / -bz)
        py = math.floor(H / 2 - f_before * by / -bz)
        if not (2 <= px < W - 2 and 2 <= py < H - 2) or not outside_notice(px, py):
            continue
        total += abs(gray(after, x, y) - gray(before, px, py))
        n += 1
    # Too little overlap proves nothing.
    return total / n if n > len(POINTS) // 4 else float("inf")


def best_fit(before, after, view_before, name, around, reach, step):
    """The value of the view's field name, within around +- reach, that best
    explains the after shot: a coarse search, then a fine one about its best."""
    def search(centre, half, stride):
        count = int(round(half / stride))
        candidates = [centre + i * stride for i in range(-count, count + 1)]
        return min(candidates, key=lambda v: mismatch(before, after, view_before,
                                                      view_before.but(**{name: v})))
    return search(search(around, reach, step), step, step / 5)


def reaches(before, view_before, name, expected, reach, step, tolerance):
    """A condition on a later shot: best_fit finds the view's field name
    within tolerance of expected."""
    return lambda after: abs(best_fit(before, after, view_before, name, expected, reach, step) -
                             expected) <= tolerance


def settled(before=None, timeout=4.0, reached=None):
    """The screen once it has stayed the same for a moment and, given before,
    differs from it: the action has been drawn. Given reached, also once
    reached(shot) holds: under emulation the frames of one burst of input
    can come further apart than the moment, and an unchanged screen alone
    does not tell that the burst is over. Returns the last shot at the
    time-out."""
    end = time.monotonic() + slower(timeout)
    since = time.monotonic()
    last = Screen()
    while time.monotonic() < end:
        shot = Screen()
        if shot.data != last.data:
            since, last = time.monotonic(), shot
        elif (time.monotonic() - since >= slower(0.2) and
              (before is None or shot.data != before.data) and
              (reached is None or reached(shot))):
            return shot
    return last


def start_viewer(saver):
    """Waits for the viewer to show the photograph; returns that screen."""
    if not wait_for(lambda: xwindows(CAPTION), 20):
        raise AssertionError("no viewer window")
    shown = wait_for(lambda: max(Screen().mean(0, 0, W, 200)) > 40, 10)
    if not shown or not saver.running():
        raise AssertionError("the viewer shows nothing")
    return settled()


def xdotool(*argv):
    return subprocess.run(["xdotool", *argv], capture_output=True, text=True,
                          check=True).stdout


def move_to(x, y, drawn=True):
    """One mouse movement, absolute, so that no pointer acceleration applies.
    Wine merges movements that wait in the queue together, so each must
    arrive as an event of its own: given drawn, the movement brings the
    turn left by the one before, and the next waits until it is drawn (under
    emulation the program falls behind any fixed pace)."""
    before = Screen() if drawn else None
    xdotool("mousemove", str(x), str(y))
    if drawn:
        wait_for(lambda: Screen().data != before.data, 2, interval=0)
    else:
        time.sleep(0.1)


def pointer():
    out = xdotool("getmouselocation")
    fields = dict(word.split(":", 1) for word in out.split() if ":" in word)
    return int(fields["x"]), int(fields["y"])


class KeysAndMouse(unittest.TestCase):
    def test_arrows_turn_and_page_keys_zoom_as_the_camera_says(self):
        # key, presses, the view field it moves, its value afterwards, tolerance
        cases = [
            ("Right", 5, "ry", 5.0, 0.3),
            ("Left", 5, "ry", 0.0, 0.3),
            ("Down", 5, "rx", 5.0, 0.3),
            ("Up", 5, "rx", 0.0, 0.3),
            ("Prior", 4, "fov", 88.0, 1.0),
            ("Next", 2, "fov", 94.0, 1.0),
        ]
        with Saver("/s") as saver:
            with HoldTour():
                shot = start_viewer(saver)
                view = View()
                for name, presses, field, expected, tolerance in cases:
                    with self.subTest(key=name):
                        key(*[name] * presses)
                        after = settled(shot, reached=reaches(shot, view, field, expected,
                                                              3.0, 0.5, tolerance))
                        found = best_fit(shot, after, view, field, expected, 3.0, 0.5)
                        self.assertAlmostEqual(found, expected, delta=tolerance)
                        view, shot = view.but(**{field: expected}), after
            assert_ends_by_its_own_way_out(self, saver, "F10")

    def test_help_picture_f1_f9_and_escape_twice(self):
        width, height, help_rgb = decode_asset("help.jpg")
        # The 650 x 290 box at the centre; the picture starts at its inner
        # top-left corner, inside a one-pixel border.
        left, top = W // 2 - 325, H // 2 - 145

        def help_error(shot):
            err = n = 0
            for j in range(0, height, 5):
                for i in range(0, 648, 5):
                    k = (j * width + i) * 3
                    got = shot.pixel(left + 1 + i, top + 1 + j)
                    err += sum(abs(a - b) for a, b in zip(got, help_rgb[k:k + 3])) / 3
                    n += 1
            return err / n

        def help_shown():
            shot = Screen()
            return shot if help_error(shot) < 8 else None

        with Saver("/s") as saver:
            with HoldTour():
                # Early, while the quality notice shows: the help lies above it.
                before = start_viewer(saver)
                self.assertGreater(help_error(before), 30, "the panorama looks like the help")
                key("F1")
                shot = wait_for(help_shown, 5)
                self.assertIsNotNone(shot, "F1 did not show the help picture at the centre")
                frame = ([shot.pixel(x, y) for x in range(left, left + 650)
                          for y in (top, top + 289)] +
                         [shot.pixel(x, y) for y in range(top, top + 290)
                          for x in (left, left + 649)])
                self.assertEqual(len(set(frame)), 1, "no even border around 650 x 290")
                self.assertLess(max(frame[0]), 200)
                # The window colour fills the inner rows below the picture's 286.
                self.assertGreater(min(shot.mean(left + 1, top + 287, left + 649, top + 289)),
                                   250)

                key("F9")
                hidden = wait_for(lambda: help_error(Screen()) > 30, 5)
                self.assertTrue(hidden, "F9 did not hide the help picture")
                # What it uncovers is repainted with the unchanged view.
                uncovered = settled()
                diff = [abs(gray(uncovered, x, y) - gray(before, x, y)) for x, y in POINTS
                        if left <= x < left + 650 and top <= y < top + 290]
                self.assertLess(sum(diff) / len(diff), 6)

                key("Escape")
                self.assertIsNotNone(wait_for(help_shown, 5),
                                     "Escape did not show the help picture")
                self.assertTrue(saver.running())
            assert_ends_by_its_own_way_out(self, saver, "Escape")

    def test_wheel_zooms_and_mouse_turns(self):
        with Saver("/s") as saver:
            with HoldTour():
                shot = start_viewer(saver)
                view = View()
                # Button 4 turns the wheel away from the user, which narrows
                # the view by 4 degrees a step; button 5 widens it. The cursor
                # lies on the notice box at first.
                for button, clicks, expected in [("4", 2, 92.0), ("5", 3, 104.0)]:
                    with self.subTest(button=button):
                        for _ in range(clicks):
                            xdotool("click", button)
                            time.sleep(0.1)
                        after = settled(shot, reached=reaches(shot, view, "fov", expected,
                                                              6.0, 1.0, 1.0))
                        found = best_fit(shot, after, view, "fov", expected, 6.0, 1.0)
                        self.assertAlmostEqual(found, expected, delta=1.0)
                        view, shot = view.but(fov=expected), after

                # Mouse-look applies each movement one event late. Two small
                # movements leave one pixel unapplied; four steps of d pixels
                # then turn by (1 + 3 d) / 8 degrees.
                x, y = W // 2 - 12, H // 2
                move_to(x, y, drawn=False)
                for small, step, field in [((1, 0), (40, 0), "ry"), ((0, 1), (0, 24), "rx")]:
                    with self.subTest(step=step):
                        for _ in range(2):
                            x, y = x + small[0], y + small[1]
                            move_to(x, y)
                        shot = settled()
                        # Nothing has moved vertically before the second
                        # round, whose small movements add 1/8 degree about X.
                        before = view.but(rx=0.125 if field == "rx" else 0.0, ry=0.0)
                        for _ in range(4):
                            x, y = x + step[0], y + step[1]
                            move_to(x, y)
                        expected = getattr(before, field) + (1 + 3 * sum(step)) / 8
                        after = settled(shot, reached=reaches(shot, before, field, expected,
                                                              4.0, 0.5, 0.3))
                        found = best_fit(shot, after, before, field, expected, 4.0, 0.5)
                        self.assertAlmostEqual(found, expected, delta=0.3)

                # Near an edge the hidden cursor goes back to the centre, at
                # the event after the one that brought it there.
                move_to(W - 3, y)
                move_to(W - 3, y + 1)
                self.assertTrue(wait_for(lambda: pointer() == (W // 2, H // 2), 5),
                                f"the cursor stayed at {pointer()}")
                self.assertTrue(saver.running())
            assert_ends_by_its_own_way_out(self, saver, "F10")


if __name__ == "__main__":
    main()
