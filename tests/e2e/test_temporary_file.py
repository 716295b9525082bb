"""What may lie at the temporary bitmap's path, C:\\tarmesk\\nelvita.com,
when the viewer starts: each row plants it on drive C of the Wine prefix,
starts the viewer and checks that it ran, what the screen shows, what the
disk holds afterwards and how much memory the viewer took at its peak.
And a drive C too small for the bitmap."""

import contextlib
import hashlib
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import unittest

from saver import (CAPTION, MAGENTA, POINTS_OFF_NOTICE, Background, H, HoldTour, Saver, Screen,
                   W, decode_asset, main, projection_error, texture_coordinate, wait_for,
                   wine_prefix, xwindows)

MB = 1024 * 1024
POINTS = POINTS_OFF_NOTICE
GREEN = (0, 255, 0)


def drive_c():
    return os.path.join(wine_prefix(), "drive_c")


def bmp(width, height, colour, bits=24, data=None):
    """A bottom-up BMP of one colour, or with the given bytes after its headers."""
    if data is None:
        row = bytes(reversed(colour)) * width
        row += b"\0" * (-len(row) % 4)
        data = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<iiiHHiiiiii", 40, width, height, 1, bits, 0, len(data), 0, 0, 0, 0)
    return header + info + data


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def snapshot(*roots):
    """Everything under the roots, links not followed: path -> kind and bytes."""
    found = {}

    def visit(path):
        mode = os.lstat(path).st_mode
        if stat.S_ISLNK(mode):
            found[path] = ("link", os.readlink(path))
        elif stat.S_ISDIR(mode):
            found[path] = ("folder", None)
            for name in os.listdir(path):
                visit(os.path.join(path, name))
        elif stat.S_ISREG(mode):
            with open(path, "rb") as f:
                found[path] = ("file", digest(f.read()))
        else:
            found[path] = ("special", stat.S_IFMT(mode))

    for root in roots:
        if os.path.lexists(root):
            visit(root)
    return found


def digest(data):
    """A file's bytes as the snapshot keeps them: short enough for a message."""
    return f"{len(data)} bytes, sha256 {hashlib.sha256(data).hexdigest()[:16]}"


def clear(*paths):
    for path in paths:
        if os.path.islink(path) or (os.path.lexists(path) and not os.path.isdir(path)):
            os.remove(path)
        elif os.path.isdir(path):
            shutil.rmtree(path)


SMALL_DRIVE = "pano-small-drive"  # the name the tests' own drives are mounted under


def small_drive_at(path):
    """Whether a drive of the tests' own is mounted at path."""
    path = os.path.realpath(path)
    with open("/proc/self/mounts") as f:
        for line in f:
            source, point = line.split()[:2]
            point = re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)), point)
            if source == SMALL_DRIVE and point == path:
                return True
    return False


def unmount(path):
    """Takes away a drive of the tests' own from path: once the programs that
    still use it have ended, or else detached at once. Nothing else there
    is touched."""
    def unmounted():
        return not small_drive_at(path) or \
            subprocess.run(["umount", path], capture_output=True).returncode == 0
    if not wait_for(unmounted, 20, interval=0.5):
        subprocess.run(["umount", "--lazy", path], check=True)


def near(pixel, colour, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


class TemporaryFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.notice = decode_asset("notice_medium.jpg")

    def setUp(self):
        c = drive_c()
        self.folder = os.path.join(c, "tarmesk")
        self.file = os.path.join(self.folder, "nelvita.com")
        self.elsewhere = os.path.join(c, "elsewhere")
        self.rival = os.path.join(c, "rival")
        # Drives left mounted by a run that was stopped.
        unmount(self.folder)
        unmount(c)
        clear(self.folder, self.elsewhere, self.rival)
        self.addCleanup(clear, self.folder, self.elsewhere, self.rival)

    def start(self, hold_tour=False):
        """Starts the viewer and watches the screen until the notice has come
        and gone; returns the screens seen and the viewer's peak memory. With
        hold_tour the view stays the start view."""
        with Saver("/S") as saver, HoldTour() if hold_tour else contextlib.nullcontext():
            # Looked for through X, not by starting probe.exe again and
            # again while the viewer starts: such a start was seen to hang
            # now and then, for longer than any wait here.
            shown = wait_for(lambda: xwindows(CAPTION, visible=True), 40)
            self.assertTrue(shown, "the viewer's window never showed")
            screens = []

            def notice_gone():
                screens.append(Screen())
                return any(map(self.notice_showing, screens)) and \
                    not self.notice_showing(screens[-1])

            self.assertTrue(wait_for(notice_gone, 30, interval=0.5), "no notice came and went")
            self.assertTrue(saver.running(), "the viewer ended")
            return screens, saver.viewer_kb()

    def notice_showing(self, screen):
        """The medium-quality notice at the centre, within a box whose border
        hides the picture's edge."""
        w, _, data = self.notice
        err = []
        for j in range(4, 76, 8):
            for i in range(4, 604, 16):
                expected = data[(j * w + i) * 3:(j * w + i) * 3 + 3]
                got = screen.pixel(207 + 1 + i, 344 + 1 + j)
                err.append(sum(abs(a - b) for a, b in zip(got, expected)) / 3)
        return sum(err) / len(err) < 12

    def photograph_shown(self, screen):
        """The empty texture leaves the sphere one shade; the photograph varies."""
        values = [sum(screen.pixel(x, y)) / 3 for x, y in POINTS]
        mean = sum(values) / len(values)
        return (sum((v - mean) ** 2 for v in values) / len(values)) ** 0.5 > 20

    def test_what_lies_at_the_path(self):
        c = drive_c()
        person = b"a person's own notes\r\n" * 50
        green = bmp(64, 64, GREEN)
        hostile = bmp(16384, 16384, None, data=bytes(range(256)) * 4)
        magenta = os.path.join(self.rival, "magenta.bmp")

        def link_folder():
            write(os.path.join(self.elsewhere, "nelvita.com"), green)
            os.symlink(self.elsewhere, self.folder)

        def link_file():
            write(os.path.join(self.elsewhere, "picture.bmp"), green)
            os.makedirs(self.folder)
            os.symlink(os.path.join(self.elsewhere, "picture.bmp"), self.file)

        def pipe():
            os.makedirs(self.folder)
            os.mkfifo(self.file)

        # name, plant, rival program, photograph expected, disk afterwards
        # (None: as planted)
        rows = [
            ("nothing", lambda: None, None, True, {}),
            ("an earlier junk file", lambda: write(self.file, b"\xab" * 100000), None, True, {}),
            ("a folder that holds another file",
             lambda: write(os.path.join(self.folder, "other.txt"), person), None, True, None),
            ("C:\\tarmesk is a person's file", lambda: write(self.folder, person), None, False,
             None),
            ("nelvita.com is a folder", lambda: os.makedirs(self.file), None, False, None),
            ("a hostile header held open", lambda: write(self.file, hostile),
             ("hold", "C:\\tarmesk\\nelvita.com", "60000"), False, None),
            ("a rival swaps its picture in during the load",
             lambda: write(magenta, bmp(2048, 2048, MAGENTA)),
             ("swap", "C:\\tarmesk\\nelvita.com", "C:\\rival\\magenta.bmp", "60000"), True,
             "rival"),
            ("C:\\tarmesk is a link to another folder", link_folder, None, False, None),
            ("nelvita.com is a link to a file elsewhere", link_file, None, False, None),
            ("nelvita.com is a pipe", pipe, None, False, None),
        ]
        baseline = None
        for name, plant, rival, photograph, after in rows:
            with self.subTest(name):
                clear(self.folder, self.elsewhere, self.rival)
                plant()
                planted = snapshot(self.folder, self.elsewhere)
                if rival:
                    with Background("rival.exe", *rival) as helper:
                        self.assertTrue(helper.line(rival[0] == "hold" and "held" or "ready", 30),
                                        helper.output())
                        screens, peak = self.start()
                        report = [line for line in helper.output().splitlines()
                                  if line.startswith("tries=")]
                else:
                    screens, peak = self.start()
                disk = snapshot(self.folder, self.elsewhere)

                # Once the notice is gone the sphere has long been drawn.
                self.assertEqual(self.photograph_shown(screens[-1]), photograph)
                for screen in screens:
                    if not photograph:
                        self.assertFalse(self.photograph_shown(screen))
                    for colour in (MAGENTA, GREEN):
                        self.assertFalse(any(near(screen.pixel(x, y), colour) for x, y in POINTS),
                                         f"a picture not the saver's own is on screen: {colour}")

                if after == "rival":
                    # It tried while the file was there; what it swapped in
                    # after the load may stay, nothing else.
                    self.assertTrue(report and int(report[-1].split()[0][6:]) > 0, report)
                    with open(magenta, "rb") as f:
                        theirs = digest(f.read())
                    # The rival renames its picture in while the last step
                    # deletes the file and removes the folder. Wine carries
                    # out a delete on close by the file's name, so a delete
                    # that takes effect late can take the picture renamed in
                    # meanwhile, after the folder's removal found the folder
                    # not empty: the folder then stays, empty, as after any
                    # failed last step.
                    self.assertIn(disk, ({}, {self.folder: ("folder", None)},
                                         {self.folder: ("folder", None),
                                          self.file: ("file", theirs)}))
                else:
                    self.assertEqual(disk, planted if after is None else after)

                print(f"{name}: peak {peak} kB {report[-1:] if rival else ''}", file=sys.stderr)
                self.assertIsNotNone(peak, "not one process of this start runs the program")
                if baseline is None:
                    baseline = peak
                # A start never costs much more than a start with nothing there.
                self.assertLessEqual(peak, 1.5 * baseline + 50 * 1024,
                                     f"peak {peak // 1024} MB, normal {baseline // 1024} MB")

    def test_a_drive_too_small_for_the_bitmap(self):
        """Drive C with room for 8 of the bitmap's 12 MB: the save stops when
        the drive is full. The rows that reached it are the photograph's lower
        ones, up to about 30 degrees above the horizon; at the start view the
        top of the screen looks above that and shows black, the rest the
        photograph, and the viewer runs on. A drive mounted at C:\\tarmesk
        itself is a mount point, which Wine shows as a reparse point: nothing
        is written through it, as through any junction."""
        panorama = decode_asset("panorama_2048.jpg")
        points = [(x, y) for y in range(16, H, 32) for x in range(16, W, 32)
                  if not (180 <= x <= 850 and 320 <= y <= 450)]
        # 8 MB hold 1365 of the 2048 rows, up to t = 0.667.
        held = [p for p in points if texture_coordinate(*p)[1] < 0.62]
        lost = [p for p in points if texture_coordinate(*p)[1] > 0.70]
        c = drive_c()
        # name, where an 8 MB drive goes (None: nowhere), what the top of the
        # screen shows ("photograph", "black", None: no photograph at all)
        rows = [("room for the whole bitmap", None, "photograph"),
                ("drive C with 8 MB free", c, "black"),
                ("an 8 MB drive mounted at C:\\tarmesk", self.folder, None)]
        for name, where, top in rows:
            with self.subTest(name), contextlib.ExitStack() as mounted:
                clear(self.folder)
                if where:
                    self.mount_small_drive(mounted, where)
                screens, peak = self.start(hold_tour=True)
                shot = screens[-1]
                print(f"{name}: peak {peak} kB", file=sys.stderr)
                if top is None:
                    self.assertFalse(self.photograph_shown(shot))
                    # Left as it was: empty.
                    self.assertEqual(snapshot(self.folder), {self.folder: ("folder", None)})
                    continue
                self.assertLess(projection_error(shot, panorama, held), 12,
                                "the photograph's lower rows are not where the camera puts them")
                if top == "black":
                    self.assertLess(max(max(shot.pixel(x, y)) for x, y in lost), 16,
                                    "the rows the drive had no room for are not black")
                else:
                    self.assertLess(projection_error(shot, panorama, lost), 12,
                                    "the photograph's top rows are not shown")
                self.assertEqual(snapshot(self.folder), {}, "the file or folder stayed")

    def mount_small_drive(self, mounted, where):
        """An 8 MB drive at the folder `where`, taken away again when
        `mounted` closes. At drive C the drive takes what is written there,
        over the prefix's own files. Skips when the machine does not let the
        test mount."""
        def mount(*argv):
            try:
                out = subprocess.run(["mount", *argv], capture_output=True, text=True)
                reason = out.stderr.strip() if out.returncode else None
            except OSError as error:
                reason = str(error)
            if reason is not None:
                self.skipTest(f"no drive can be mounted here: {reason}")
            mounted.callback(unmount, argv[-1])

        if where != drive_c():
            os.makedirs(where)
            mounted.callback(clear, where)
            mount("-t", "tmpfs", "-o", "size=8m", SMALL_DRIVE, where)
            return
        room = tempfile.mkdtemp(prefix=SMALL_DRIVE + "-")
        mounted.callback(os.rmdir, room)
        mount("-t", "tmpfs", "-o", "size=8m", SMALL_DRIVE, room)
        for name in ("upper", "work"):
            os.mkdir(os.path.join(room, name))
        mount("-t", "overlay", "-o", f"lowerdir={where},upperdir={room}/upper,workdir={room}/work",
              SMALL_DRIVE, where)


if __name__ == "__main__":
    main()
