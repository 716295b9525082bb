"""Another program file renamed over the running viewer's path while it
starts, as an updater replaces a program: what the viewer shows comes from
the program that runs, never from the file that now lies at its path."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from saver import (MAGENTA, POINTS_OFF_NOTICE, Background, Saver, Screen, args, fields, key,
                   main, shows_a_photograph, slower, wait_for, windows_path)

POINTS = POINTS_OFF_NOTICE
STARTS = 4
FRAMES = 120


def magenta_program(program):
    """The program file with its large panorama replaced, at the same place
    and with the same length, by a magenta picture of the same size: a
    program that shows magenta wherever it reads that picture."""
    assets = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    with open(os.path.join(assets, "panorama_2048.jpg"), "rb") as f:
        panorama = f.read()
    at = program.find(panorama)
    if at < 0 or program.find(panorama, at + 1) >= 0:
        raise AssertionError("the large panorama is not once in the program file")
    magenta = subprocess.run(["convert", "-size", "2048x2048", "xc:#ff00ff", "-quality", "90",
                              "jpg:-"], capture_output=True, check=True).stdout
    if len(magenta) > len(panorama):
        raise AssertionError("the magenta picture does not fit")
    magenta += b"\0" * (len(panorama) - len(magenta))
    return program[:at] + magenta + program[at + len(panorama):]


def processes_mapping(identity):
    """The processes of ours that map the file of the given (device, inode):
    the program a Wine process runs is mapped from its file."""
    device, inode = identity
    device = f"{os.major(device):02x}:{os.minor(device):02x}"
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/maps") as f:
                if any(line.split()[3:5] == [device, str(inode)] for line in f):
                    found.append(int(pid))
        except OSError:
            pass
    return found


def magenta_points(shot):
    return sum(all(abs(a - b) <= 40 for a, b in zip(shot.pixel(x, y), MAGENTA))
               for x, y in POINTS)


def drawn(shot):
    """The sphere shows a picture: the photograph, or magenta."""
    return shows_a_photograph(shot) or magenta_points(shot) > 0


class ProgramFile(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="orvento-program-")
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        with open(args().exe, "rb") as f:
            self.program = f.read()
        self.magenta = os.path.join(self.folder, "magenta.scr")
        with open(self.magenta, "wb") as f:
            f.write(magenta_program(self.program))

    def test_the_magenta_program_shows_magenta(self):
        # The rival below is only a rival if it shows magenta where it runs.
        with Saver("/s", exe=self.magenta):
            self.assertTrue(wait_for(lambda: magenta_points(Screen()) > len(POINTS) // 2, 30,
                                     interval=0.05), "the magenta program shows no magenta")
            key("F10")

    def test_a_program_renamed_over_the_path_during_the_start_is_never_shown(self):
        magenta_frames = photograph_frames = total = 0
        for start in range(STARTS):
            with self.subTest(start=start):
                saver = os.path.join(self.folder, str(start), "OrventoPanoramik.scr")
                os.mkdir(os.path.dirname(saver))
                shutil.copyfile(args().exe, saver)
                status = os.stat(saver)
                original = (status.st_dev, status.st_ino)
                rival = Background("rival.exe", "update", windows_path(saver),
                                   windows_path(self.magenta), str(int(slower(60000))))
                with rival:
                    try:
                        swapped = fields(rival.line("swapped", 60) or "")
                        running = processes_mapping(original)
                        # Frames from the first that shows a picture on the sphere.
                        first = wait_for(lambda: (lambda s: s if drawn(s) else None)(Screen()),
                                         30, 0.02)
                        shots = [first] + [Screen() for _ in range(FRAMES - 1)] if first else []
                    finally:
                        key("F10")
                        ended = fields(rival.line("ended", 90) or "")
                magenta = sum(magenta_points(shot) > 0 for shot in shots)
                photograph = sum(map(shows_a_photograph, shots))
                magenta_frames += magenta
                photograph_frames += photograph
                total += len(shots)
                print(f"start {start}: {swapped}, {ended}, run by {running}, magenta in "
                      f"{magenta} and the photograph in {photograph} of {len(shots)} frames",
                      file=sys.stderr)
                self.assertTrue(shots, "nothing was drawn")
                self.assertEqual(magenta, 0, f"magenta in {magenta} of {len(shots)} frames")
                self.assertGreaterEqual(photograph, 0.9 * len(shots),
                                        "the viewer does not show its photograph")
                # The rival replaced the program file while the viewer started,
                # and the viewer that ran was the saver's own program file.
                self.assertGreater(int(swapped.get("swaps", "0")), 0, swapped)
                with open(saver, "rb") as f:
                    self.assertNotEqual(f.read(), self.program)
                self.assertTrue(running, "the saver's own program file is not what ran")
                self.assertEqual(ended.get("by"), "itself", "F10 did not end the viewer")
        print(f"all starts: magenta in {magenta_frames} and the photograph in "
              f"{photograph_frames} of {total} frames", file=sys.stderr)


if __name__ == "__main__":
    main()
