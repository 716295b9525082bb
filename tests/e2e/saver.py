"""Drives the real screen saver under Wine on the test's X display.

The tests start the .scr, look at its windows with probe.exe (a helper that
runs inside Wine), type with xdotool and read the screen with ImageMagick.
"""

import argparse
import ctypes
import ctypes.util
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest

CAPTION = "Orvento Panoramik Ekran Koruyucusu"
APP_TITLE = "Orvento Panoramik Sanal Tur"

_args = None


def args():
    global _args
    if _args is None:
        parser = argparse.ArgumentParser()
        parser.add_argument("--exe", required=True)
        parser.add_argument("--bin", required=True)
        parser.add_argument("--wine", required=True)
        parser.add_argument("--time-factor", type=float, default=1.0)
        _args, rest = parser.parse_known_args()
        sys.argv = [sys.argv[0]] + rest
    return _args


def time_factor():
    """How many times longer than natively the program under test takes:
    1 for the x64 program, more for the x86 one under user-mode emulation.
    Every wait for a condition here allows that much longer."""
    return args().time_factor


def emulated():
    return time_factor() > 1


def slower(seconds):
    return seconds * time_factor()


def wine(*argv, timeout=60, check=True):
    out = subprocess.run([args().wine, *argv], capture_output=True, text=True,
                         timeout=slower(timeout))
    if check and out.returncode != 0:
        raise AssertionError(f"{argv} failed: {out.returncode} {out.stderr}")
    return out.stdout


def probe(*argv, timeout=60):
    return wine(os.path.join(args().bin, "tests", "probe.exe"), *argv, timeout=timeout)


def viewer_windows():
    """Top-level windows bearing the viewer caption, as dicts."""
    windows = []
    for line in probe("find").splitlines():
        fields = dict(part.split("=", 1) for part in line.split())
        fields["style"] = int(fields["style"], 16)
        fields["exstyle"] = int(fields["exstyle"], 16)
        fields["rect"] = tuple(int(v) for v in fields["rect"].split(","))
        fields["client"] = tuple(int(v) for v in fields["client"].split(","))
        fields["visible"] = fields["visible"] == "1"
        windows.append(fields)
    return windows


def run_exact(command_line, timeout_ms=20000):
    """Runs an exact Windows command line; returns (exit code or None, ms)."""
    out = probe("run", str(int(slower(timeout_ms))), command_line,
                timeout=timeout_ms / 1000 + 60)
    m = re.search(r"exit=(\d+) ms=(\d+)", out)
    if not m:
        return None, None
    return int(m.group(1)), int(m.group(2))


def saver_path_windows():
    return "Z:" + os.path.abspath(args().exe).replace("/", "\\")


class Saver:
    """The saver (or the program file given) as a process started through
    Wine, on the test's X display or on the one given."""

    def __init__(self, *switches, display=None, exe=None):
        self.display = display
        self.proc = subprocess.Popen([args().wine, exe or args().exe, *switches],
                                     env=on_display(display),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wait_exit(self, timeout):
        try:
            self.proc.wait(timeout=slower(timeout))
            return True
        except subprocess.TimeoutExpired:
            return False

    def running(self):
        return self.proc.poll() is None

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()
        # Give Wine a moment so the next test starts with an empty screen.
        wait_for(lambda: not xwindows(CAPTION, self.display), 5)


def wait_for(condition, timeout, interval=0.2):
    end = time.monotonic() + slower(timeout)
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(interval)
    return condition()


def on_display(display):
    """The environment for a program on the given X display (None: the test's)."""
    return dict(os.environ, DISPLAY=display) if display else None


def xwindows(name, display=None, visible=False):
    shown = ["--onlyvisible"] if visible else []
    out = subprocess.run(["xdotool", "search", *shown, "--name", "^" + re.escape(name) + "$"],
                         capture_output=True, text=True, env=on_display(display))
    return [w for w in out.stdout.split() if w]


def key(*keys, display=None):
    subprocess.run(["xdotool", "key", *keys], check=True, env=on_display(display))


class Display:
    """An X display of the test's own, with the given Xvfb options."""

    def __init__(self, *options):
        for n in range(200, 300):
            if os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
                continue
            self.name = f":{n}"
            self.proc = subprocess.Popen(
                ["Xvfb", self.name, "-screen", "0", "1024x768x24", "-nolisten", "tcp", *options],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Another program may have taken the number first: then Xvfb ends.
            if wait_for(lambda: self.proc.poll() is not None or
                        os.path.exists(f"/tmp/.X11-unix/X{n}"), 10, 0.05) and \
                    self.proc.poll() is None:
                return
            self.proc.wait()
        raise AssertionError("no free X display")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the masks.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class _Display:
    """One Xlib connection to the test's display, for screenshots: a shot
    takes about 20 ms this way, so a wait can catch a single frame."""
    _x11 = None
    _display = None

    @classmethod
    def grab(cls):
        if cls._display is None:
            x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
            x11.XOpenDisplay.restype = ctypes.c_void_p
            x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
            x11.XDefaultRootWindow.restype = ctypes.c_ulong
            x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
            x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p,
                                                                        ctypes.c_int]
            x11.XGetImage.restype = ctypes.POINTER(_XImage)
            x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
            x11.XFree.argtypes = [ctypes.c_void_p]
            display = x11.XOpenDisplay(None)
            if not display:
                raise AssertionError("cannot open the X display " + os.environ.get("DISPLAY", ""))
            cls._x11, cls._display = x11, display
        x11, display = cls._x11, cls._display
        width, height = x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0)
        z_pixmap = 2
        image = x11.XGetImage(display, x11.XDefaultRootWindow(display), 0, 0, width, height,
                              0xFFFFFFFF, z_pixmap)
        if not image:
            raise AssertionError("XGetImage failed")
        try:
            im = image.contents
            if (im.bits_per_pixel, im.byte_order, im.red_mask) != (32, 0, 0xFF0000):
                raise AssertionError("the display is not 24-bit BGRX")
            stride = im.bytes_per_line
            raw = ctypes.string_at(im.data, stride * height)
        finally:
            x11.XFree(image.contents.data)
            x11.XFree(image)
        if stride != width * 4:
            raw = b"".join(raw[y * stride:y * stride + width * 4] for y in range(height))
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
        return width, height, bytes(rgb)


class Screen:
    """A screenshot of the whole X display as RGB bytes."""

    def __init__(self):
        self.width, self.height, self.data = _Display.grab()

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def save_png(self, path):
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8",
                        "rgb:-", path], input=self.data, check=True)

    def mean(self, x0, y0, x1, y1):
        total = [0, 0, 0]
        n = 0
        for y in range(y0, y1):
            for x in range(x0, x1):
                p = self.pixel(x, y)
                for c in range(3):
                    total[c] += p[c]
                n += 1
        return tuple(t / n for t in total)


def close(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def main():
    args()
    warm_up()
    unittest.main(verbosity=2)


def warm_up():
    """Starts Wine's background services once, with no pipe to inherit: a
    service started by a piped call would hold that pipe open for good."""
    subprocess.run([args().wine, os.path.join(args().bin, "tests", "probe.exe"), "find"],
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=slower(120), check=True)


def fields(line):
    """The key=value words of a helper's output line, as a dict of strings."""
    return dict(word.split("=", 1) for word in line.split() if "=" in word)


class Background:
    """A helper exe running under Wine in the background. Its output goes to a
    file, not a pipe, so no Wine process can hold a pipe that we wait on."""

    def __init__(self, exe, *argv):
        self.out = tempfile.NamedTemporaryFile(mode="w+", suffix=".txt")
        self.proc = subprocess.Popen([args().wine, os.path.join(args().bin, "tests", exe), *argv],
                                     stdin=subprocess.DEVNULL, stdout=self.out,
                                     stderr=subprocess.DEVNULL)

    def output(self):
        with open(self.out.name) as f:
            return f.read()

    def line(self, word, timeout):
        """The first output line that starts with word, waiting up to timeout s."""
        def find():
            return next((text for text in self.output().splitlines()
                         if text.split()[:1] == [word]), None)
        return wait_for(find, timeout, interval=0.05)

    def wait(self, timeout):
        self.proc.wait(timeout=slower(timeout))
        return self.output()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.out.close()


class HoldTour:
    """Presses Shift now and then while in use: any key starts the tour over,
    so the view moves only by what the test does."""

    def __init__(self, interval=0.25):
        self.interval = interval
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)

    def run(self):
        while not self.stop.is_set():
            # One lost press is harmless; the next comes soon.
            subprocess.run(["xdotool", "key", "shift"], capture_output=True)
            self.stop.wait(self.interval)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join()


def decode_asset(name):
    """A picture of assets/ as (width, height, RGB bytes), decoded by ImageMagick."""
    path = os.path.join(os.path.dirname(__file__), "..", "..", "assets", name)
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          text=True, check=True).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout
    return int(size[0]), int(size[1]), data



def assert_ends_by_its_own_way_out(test, saver, key_name):
    """Ends the running viewer with a key and checks that it took its own way
    out (put back what it changed, then end the program at once): every one
    of its windows stayed until the program ended, and the cursor shows
    again. A close request that destroyed the drawing surface instead, and
    left the end to the active-window watch, takes windows away first."""
    test.assertIn("showing=0", probe("cursor"))
    with Background("probe.exe", "exit-watch", "20000") as watch:
        test.assertIn("found=1", watch.line("watching", 60) or "", "probe.exe found no viewer")
        key(key_name)
        end = fields(watch.line("exit", 40) or "")
    test.assertTrue(saver.wait_exit(10), f"{key_name} did not end the viewer")
    test.assertEqual(end.get("gone"), "1", f"{key_name} did not end the viewer: {end}")
    test.assertEqual(end.get("fewest"), end.get("windows"),
                     f"{key_name} took the viewer's windows away before its end: {end}")
    test.assertEqual(viewer_windows(), [])
    test.assertIn("showing=1", probe("cursor"))


def shows_a_photograph(shot, x0=0, y0=0, x1=1024, y1=300):
    """True when the area holds many colours, as a photograph does; an empty
    surface, white, black or any one colour, does not."""
    colours = {shot.pixel(x, y) for y in range(y0, y1, 12) for x in range(x0, x1, 12)}
    return len(colours) > 100
