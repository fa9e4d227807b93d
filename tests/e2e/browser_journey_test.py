#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A user's folder of music in zef-manager, on a virtual display with real
mouse and key events: the list shows the folder's music files (sub-folders
first); a click on "Size" sorts by size; Ctrl+N makes a new folder that is
named in place; a file dragged onto it moves there after the question; the
folder is deleted to the Trash after its question. Screenshots of each step
go to SCREENSHOT_DIR.

usage: browser_journey_test.py BIN_DIR SOURCE_DIR SCREENSHOT_DIR
"""
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import check, failures, summary, wait_until  # noqa: E402


class ListProbe:
    """What the manager reports about its list (ZEF_BROWSER_PROBE)."""

    def __init__(self, manager):
        self.manager = manager

    def layout(self):
        found = re.findall(r"list rows (\d+) (\d+) (\d+) (\d+) header (\d+) (\d+)", self.manager.output())
        return tuple(int(v) for v in found[-1]) if found else None

    def sorts(self):
        return re.findall(r"list sorted (\d+) (\w+):(.*)", self.manager.output())


def main(bin_dir, source_dir, shots):
    os.environ["ZEF_BROWSER_PROBE"] = "1"
    data = os.path.join(source_dir, "tests", "data")
    with desktop.Display() as display:
        manager = desktop.Manager(display, bin_dir, home=None)
        home = manager.home
        # The work path of a first start is the home folder: the music goes there.
        os.makedirs(os.path.join(home, "Albums"))
        for source, name in [("mp3/mpeg1-vbr-xing.mp3", "Chirp.mp3"), ("wma/tagged.wma", "Morning Song.wma"),
                             ("ogg/plain.ogg", "Rain.ogg"), ("mp3/mpeg1-cbr-stereo.mp3", "Sunrise.mp3")]:
            shutil.copy(os.path.join(data, source), os.path.join(home, name))
        probe = ListProbe(manager)
        try:
            manager.wait_window()
            check(wait_until(lambda: probe.layout() is not None and probe.layout()[3] > 0, 20), "the folder is listed")
            rx, ry, _, rh, hx, hy = probe.layout()

            def row(i):
                return ry + i * rh + rh // 2

            def click(x, y):
                display.run("xdotool", "mousemove", "--sync", str(x), str(y))
                time.sleep(0.2)
                display.run("xdotool", "click", "1")
                time.sleep(0.3)

            manager.wait_for("Halvorn Cantabrix", present=False, timeout=5)  # the splash
            time.sleep(0.5)
            manager.screenshot(os.path.join(shots, "browser-journey-1-listed.png"))

            click(hx + 380, hy + 8)  # "Size", after "Name" (260) and "Marking" (90)
            check(wait_until(lambda: any(c == "2" for c, _, _ in probe.sorts())), "a click on Size sorts")
            by_size = [names for c, d, names in probe.sorts() if c == "2"][-1]
            check(by_size.split() == "[Albums] [Rain.ogg] [Morning Song.wma] [Sunrise.mp3] [Chirp.mp3]".split(),
                  f"folders first, then the files by size ({by_size.strip()})")
            manager.screenshot(os.path.join(shots, "browser-journey-2-sorted-by-size.png"))
            click(hx + 60, hy + 8)  # back to "Name": Albums, Chirp, Morning Song, Rain, Sunrise
            check(wait_until(lambda: probe.sorts()[-1][0] == "0"), "a click on Name sorts by name")

            click(rx + 80, row(1))
            display.run("xdotool", "key", "ctrl+n")
            check(wait_until(lambda: os.path.isdir(os.path.join(home, "New Folder"))), "Ctrl+N makes New Folder")
            time.sleep(0.5)
            display.run("xdotool", "type", "--delay", "40", "Keepers")
            display.run("xdotool", "key", "Return")
            check(wait_until(lambda: os.path.isdir(os.path.join(home, "Keepers"))), "it is named Keepers in place")
            check(not os.path.exists(os.path.join(home, "New Folder")), "and New Folder is gone")
            manager.screenshot(os.path.join(shots, "browser-journey-3-new-folder.png"))

            # Rain.ogg (row 3) onto Keepers (row 5, added at the end), in small steps as a hand moves.
            display.run("xdotool", "mousemove", "--sync", str(rx + 60), str(row(3)))
            time.sleep(0.2)
            display.run("xdotool", "mousedown", "1")
            for step in range(1, 13):
                display.run("xdotool", "mousemove", str(rx + 60 + step), str(row(3) + step * 2 * rh // 12))
                time.sleep(0.05)
            display.run("xdotool", "mousemove", "--sync", str(rx + 70), str(row(5)))
            time.sleep(0.3)
            display.run("xdotool", "mouseup", "1")
            time.sleep(1)
            display.screenshot(os.path.join(shots, "browser-journey-4-move-question.png"))
            display.run("xdotool", "key", "Return")
            check(wait_until(lambda: os.path.isfile(os.path.join(home, "Keepers", "Rain.ogg"))),
                  "the dragged file moves into the folder after the question")
            check(not os.path.exists(os.path.join(home, "Rain.ogg")), "and is no longer beside it")
            time.sleep(0.8)
            manager.screenshot(os.path.join(shots, "browser-journey-5-moved.png"))

            # Listed again by name: Albums, Keepers, ...; Keepers goes to the Trash.
            click(rx + 80, row(1))
            display.run("xdotool", "key", "Delete")
            time.sleep(1)
            display.screenshot(os.path.join(shots, "browser-journey-6-trash-question.png"))
            display.run("xdotool", "key", "Return")
            trash = os.path.join(home, ".local", "share", "Trash")
            check(wait_until(lambda: os.path.isfile(os.path.join(trash, "files", "Keepers", "Rain.ogg"))),
                  "Delete moves the folder to the Trash after the question")
            info = os.path.join(trash, "info", "Keepers.trashinfo")
            check(os.path.isfile(info) and f"Path={home}/Keepers\n" in open(info).read(),
                  "with the place it came from")
            check(not os.path.exists(os.path.join(home, "Keepers")), "and it is gone from the folder")
            time.sleep(0.5)
            manager.screenshot(os.path.join(shots, "browser-journey-7-deleted.png"))

            check(manager.close_by_button(), "the close button ends the program")
            check(manager.settings().get("WorkPath") == home + "/", "the listed folder is the work path kept")
            report = desktop.sanitizer_report(manager.output())
            check(report is None, f"no sanitizer report ({report})")
        finally:
            if failures:
                print(manager.output(), file=sys.stderr)
            manager.cleanup()
    return summary()


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
