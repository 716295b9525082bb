"""Drives the real screen saver under Wine on the test's X display.

The tests start the .scr, look at its windows with probe.exe (a helper that
runs inside Wine), type with xdotool and read the screen with ImageMagick.
"""

import argparse
import ctypes
import ctypes.util
import itertools
import math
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


def wine_prefix():
    """The Wine prefix the programs run in: tools/wine-run's default unless set."""
    return os.environ.get("WINEPREFIX") or os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "wineprefix")


# Wine's trace for the tools this module runs: enough to tell where a process
# that does not end got to, little enough to cost nothing.
TOOL_TRACE = "+timestamp,+pid,+loaddll,+seh"


def wine(*argv, timeout=60, check=True):
    """Runs a Windows program to its end and gives its output.

    The output goes through files, never pipes. A Wine process that the
    program starts inherits its handles: the desktop's explorer.exe, started
    by whichever program first needs a desktop that has closed, keeps that
    program's standard error until the desktop closes again, which a saver
    running beside it puts off for minutes. Reading a pipe to its end would
    wait for all that time."""
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
        mark = new_mark()
        proc = subprocess.Popen([args().wine, *argv], stdin=subprocess.DEVNULL, stdout=out,
                                stderr=err, env=dict(os.environ, WINEDEBUG=TOOL_TRACE,
                                                     PANO_E2E_START=mark))
        try:
            proc.wait(timeout=slower(timeout))
        except subprocess.TimeoutExpired:
            err.seek(0)
            report = diagnose(proc.pid, mark, err.read())
            end_marked(proc, mark, argv[0])
            raise AssertionError(f"{argv} did not end within {slower(timeout):.0f} s\n{report}")
        out.seek(0)
        err.seek(0)
        stdout, stderr = out.read(), err.read()
    if check and proc.returncode != 0:
        raise AssertionError(f"{argv} failed: {proc.returncode} {tail(stderr)}")
    return stdout


def tail(text, lines=25):
    return "\n".join(text.splitlines()[-lines:])


def _proc(pid, name):
    try:
        with open(f"/proc/{pid}/{name}", "rb") as f:
            return f.read()
    except OSError:
        return b""


def _cmdline(pid):
    return _proc(pid, "cmdline").replace(b"\0", b" ").decode(errors="replace")


def prefix_processes():
    """The Wine processes of our prefix (the x86 programs run in processes
    that Wine starts apart from ours): pid -> command line."""
    prefix = os.path.realpath(wine_prefix()).encode()
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        env = _proc(entry, "environ").split(b"\0")
        if not any(v.startswith(b"WINEPREFIX=") and os.path.realpath(v[11:]) == prefix
                   for v in env):
            continue
        cmdline = _cmdline(entry)
        if re.search(r"wine|\.exe|\.scr", cmdline, re.IGNORECASE):
            found[int(entry)] = cmdline
    return found


def describe_process(pid):
    """One process as a few lines: command line, then each thread's state,
    kernel wait and system call, and where its standard handles lead."""
    lines = [f"  pid {pid}: {_cmdline(pid).strip()[:200]}"]
    try:
        fds = {fd: os.readlink(f"/proc/{pid}/fd/{fd}") for fd in ("0", "1", "2")
               if os.path.lexists(f"/proc/{pid}/fd/{fd}")}
        lines.append(f"    standard handles: {fds}")
        for tid in sorted(os.listdir(f"/proc/{pid}/task"), key=int):
            task = f"task/{tid}/"
            state = _proc(pid, task + "stat").decode(errors="replace").rsplit(")", 1)[-1].split()[:1]
            wchan = _proc(pid, task + "wchan").decode(errors="replace")
            syscall = _proc(pid, task + "syscall").decode(errors="replace").split()[:1]
            lines.append(f"    thread {tid}: state {state} waits in {wchan or '-'} "
                         f"system call {syscall}")
    except OSError as e:
        lines.append(f"    gone ({e.strerror})")
    return lines


def diagnose(pid, mark, trace=""):
    """What a wait that ran out needs in the log: the process we started and
    those Wine started for it (they carry its mark), then the prefix's other
    processes, each with its threads; and the last Wine trace lines."""
    ours = [pid] + sorted(p for p in marked(mark) if p != pid)
    others = sorted(p for p in prefix_processes() if p not in ours)
    lines = ["the call's processes:"]
    for p in ours:
        lines += describe_process(p)
    lines.append("the prefix's other processes:")
    for p in others:
        lines += describe_process(p)
    if trace:
        lines += ["its last Wine trace lines:", tail(trace)]
    return "\n".join(lines)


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
    code, ms, _ = run_timed(command_line, timeout_ms)
    return code, ms


def run_timed(command_line, timeout_ms=20000):
    """Runs an exact Windows command line; returns (exit code or None, ms of
    the whole run, ms from the first sight of a window of it bearing the
    caption to its end, -1 when none was seen)."""
    out = probe("run", str(int(slower(timeout_ms))), command_line,
                timeout=timeout_ms / 1000 + 60)
    m = re.search(r"exit=(\d+) ms=(\d+) loaded=(-?\d+)", out)
    if not m:
        return None, None, None
    return int(m.group(1)), int(m.group(2)), int(m.group(3))


def windows_path(path):
    """A Linux path as Windows programs under Wine see it: drive Z: is /."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def saver_path_windows():
    return windows_path(args().exe)


_starts = itertools.count()


def status_kb(pid, field):
    """A kB figure of a Linux process's status, such as VmRSS; None once the
    process is gone."""
    for line in _proc(pid, "status").decode(errors="replace").splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1])
    return None


def new_mark():
    """A mark for the environment of a program we start. Wine hands the
    environment on to every process it starts for that one, so the mark
    tells them from those of other starts and other runs."""
    return f"{os.getpid()}.{next(_starts)}.{time.time_ns()}"


def marked(mark, program=None):
    """Processes that carry the mark, and run the program (by its file name)
    when one is named: pid -> command line. For an x86 program that includes
    the process Wine starts for it apart from the launcher we started, which
    may outlive the launcher."""
    tag = f"PANO_E2E_START={mark}".encode()
    name = os.path.basename(program).lower() if program else ""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        if tag in _proc(entry, "environ").split(b"\0"):
            cmdline = _cmdline(entry)
            if name in cmdline.lower():
                found[int(entry)] = cmdline
    return found


def end_marked(proc, mark, program):
    """Ends a program we started: the launcher first, so that it starts
    nothing more, then every process of the start that runs the program."""
    if proc.poll() is None:
        proc.kill()
    proc.wait()
    for pid in marked(mark, program):
        try:
            os.kill(pid, 9)
        except OSError:
            pass


class Saver:
    """The saver as a process started through Wine, on the test's X display
    or on the one given; the program under test unless exe names another."""

    def __init__(self, *switches, display=None, exe=None):
        self.display = display
        self.exe = exe or args().exe
        self.mark = new_mark()
        env = dict(on_display(display) or os.environ, PANO_E2E_START=self.mark)
        self.proc = subprocess.Popen([args().wine, self.exe, *switches], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def viewer_pids(self):
        """The processes of this start that have the program file mapped: the
        started process itself for the x64 program; for the x86 one the
        32-bit Wine loader under qemu-i386, which Wine starts on its own, not
        as a child of the started launcher."""
        program = os.path.realpath(self.exe)

        def maps_program(pid):
            lines = _proc(pid, "maps").decode(errors="replace").splitlines()
            return any(line.split(None, 5)[5:] == [program] for line in lines)

        return [pid for pid in marked(self.mark) if maps_program(pid)]

    def viewer_kb(self, field="VmHWM"):
        """A memory figure of the process that runs the program, in kB: the
        peak resident size unless another field is named; None unless
        exactly one process runs it."""
        pids = self.viewer_pids()
        return status_kb(pids[0], field) if len(pids) == 1 else None

    def wait_exit(self, timeout):
        try:
            self.proc.wait(timeout=slower(timeout))
            return True
        except subprocess.TimeoutExpired:
            return False

    def running(self):
        return self.proc.poll() is None

    def kill(self):
        # Killed early in its start, the x86 launcher leaves the program it
        # was starting to run on by itself.
        end_marked(self.proc, self.mark, self.exe)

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
        self.exe = os.path.join(args().bin, "tests", exe)
        self.mark = new_mark()
        self.proc = subprocess.Popen([args().wine, self.exe, *argv],
                                     env=dict(os.environ, PANO_E2E_START=self.mark),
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
        end_marked(self.proc, self.mark, self.exe)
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



# The test display's size.
W, H = 1024, 768
# Points away from the notice at the centre of the screen.
POINTS_OFF_NOTICE = [(x, y) for y in range(20, H, 37) for x in range(20, W, 41)
                     if not (180 <= x <= 850 and 320 <= y <= 450)]
MAGENTA = (255, 0, 255)


def texture_coordinate(x, y, fov=100.0, eye_z=18.0, radius=4800.0, mirror=False):
    """The panorama's (s, t) that the default camera shows at a screen pixel:
    eye at (0, 0, 18) looking at the origin, the sphere of radius 8000 * 0.6."""
    half = math.tan(math.radians(fov) / 2)
    dx = (2 * (x + 0.5) / W - 1) * half * W / H
    dy = (1 - 2 * (y + 0.5) / H) * half
    dz = -1.0
    # |E + k d| = R with E = (0, 0, eye_z)
    a = dx * dx + dy * dy + dz * dz
    b = 2 * eye_z * dz
    c = eye_z * eye_z - radius * radius
    k = (-b + math.sqrt(b * b - 4 * a * c)) / (2 * a)
    px, py, pz = k * dx, k * dy, eye_z + k * dz
    s = (math.atan2(pz, px) / (2 * math.pi)) % 1.0
    t = math.asin(py / math.sqrt(px * px + py * py + pz * pz)) / math.pi + 0.5
    return (1.0 - s if mirror else s), t


def sample(picture, s, t, box=2):
    """Mean colour of a small patch: the screen shows the texture filtered."""
    w, h, data = picture
    cx, cy = int(s * w) % w, min(h - 1, int((1 - t) * h))
    total = [0, 0, 0]
    n = 0
    for yy in range(max(0, cy - box), min(h, cy + box + 1)):
        for xx in range(cx - box, cx + box + 1):
            i = (yy * w + xx % w) * 3
            for ch in range(3):
                total[ch] += data[i + ch]
            n += 1
    return [v / n for v in total]


def projection_error(screen, picture, points, mirror=False):
    err = 0.0
    for x, y in points:
        s, t = texture_coordinate(x, y, mirror=mirror)
        expected = sample(picture, s, t)
        err += sum(abs(a - b) for a, b in zip(screen.pixel(x, y), expected)) / 3
    return err / len(points)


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
