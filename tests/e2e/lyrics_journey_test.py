#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Marking a folder of music in zef-manager, on a virtual display with real
mouse and key events: the three files of the listed folder are selected and
the ZEF Marking button marks them from the built-in lyrics service through
the batch dialog, which ends with its counts and OK; the list shows them
marked. Then the lyrics search opens on one file, searches by artist and
shows the result. The run prints how the window answered while files were
written (event loop gaps and repaints; the goal is 100 ms, read, not
checked). 
Screenshots of each step go to SCREENSHOT_DIR.

usage: lyrics_journey_test.py BIN_DIR SOURCE_DIR SCREENSHOT_DIR
"""
import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import check, failures, summary, wait_until  # noqa: E402

# Demo songs of the built-in library, as the files' names give them.
SONGS = [("mp3/id3v2.mp3", "John Newton - Amazing Grace.mp3"),
         ("wma/plain.wma", "Percy Montrose - Oh My Darling, Clementine.wma"),
         ("ogg/bare.ogg", "Robert Burns - Auld Lang Syne.ogg")]


def marking_state(bin_dir, path):
    out = subprocess.run([os.path.join(bin_dir, "zef"), "info", "--json", path], capture_output=True, text=True)
    try:
        return json.loads(out.stdout)[0]["marking_state"]
    except (ValueError, IndexError, KeyError):
        return None


def main(bin_dir, source_dir, shots):
    os.environ["ZEF_BROWSER_PROBE"] = "1"
    os.environ["ZEF_LYRICS_PROBE"] = "1"
    os.environ["ZEF_BATCH_PACE_MS"] = "150"
    data = os.path.join(source_dir, "tests", "data")
    with desktop.Display() as display:
        manager = desktop.Manager(display, bin_dir, home=None)
        home = manager.home
        paths = []
        for source, name in SONGS:
            paths.append(os.path.join(home, name))
            shutil.copy(os.path.join(data, source), paths[-1])
        output = manager.output
        try:
            manager.wait_window()
            check(wait_until(lambda: re.search(r"list rows \d+ \d+ \d+ [1-9]", output()), 20), "the folder is listed")
            rx, ry, _, rh = (int(v) for v in re.findall(r"list rows (\d+) (\d+) (\d+) (\d+)", output())[-1])
            check(wait_until(lambda: "lyrics buttons" in output()), "the lyrics commands are in the window")
            b = [int(v) for v in re.search(r"lyrics buttons ([\d ]+)", output()).group(1).split()]
            buttons = {3000 + i: (b[4 * i] + b[4 * i + 2] // 2, b[4 * i + 1] + b[4 * i + 3] // 2) for i in range(3)}
            manager.wait_for("Halvorn Cantabrix", present=False, timeout=5)  # the splash

            def click(x, y, *modifiers):
                display.run("xdotool", "mousemove", "--sync", str(x), str(y))
                time.sleep(0.2)
                for m in modifiers:
                    display.run("xdotool", "keydown", m)
                display.run("xdotool", "click", "1")
                for m in modifiers:
                    display.run("xdotool", "keyup", m)
                time.sleep(0.3)

            def row(i):
                return ry + i * rh + rh // 2

            # The three files, by a click and a shift-click, then ZEF Marking.
            click(rx + 80, row(0))
            click(rx + 80, row(2), "shift")
            click(*buttons[3000])
            dialog = manager.wait_for("Marking the lyrics", timeout=10)
            check(dialog is not None, "ZEF Marking opens the batch dialog")
            time.sleep(0.25)
            display.screenshot(os.path.join(shots, "lyrics-journey-1-marking.png"))
            check(wait_until(lambda: "batch finished" in output(), 60), "the run ends")
            finished = re.search(r"batch finished (.*) \| (.*) \| longest event loop gap (\d+) ms \| "
                                 r"longest repaint (\d+) ms", output())
            check(finished and finished.group(1) == "3/3 file(s) marked.", f"its counts: {finished and finished.group(1)}")
            check(finished and finished.group(2).strip() == "0 file(s) failed,", "and no failure")
            # A measurement to read (goal 100 ms), not a pass or a failure.
            if finished:
                print(f"measured while the files were written: longest event loop gap {finished.group(3)} ms, "
                      f"longest repaint {finished.group(4)} ms")
            time.sleep(0.3)
            display.screenshot(os.path.join(shots, "lyrics-journey-2-marked.png"))
            for path in paths:
                check(marking_state(bin_dir, path) == 100, f"{os.path.basename(path)} holds lyrics for the model")
            manager.key(dialog, "Return")  # OK has the focus
            check(wait_until(lambda: not manager.find("Marking the lyrics")), "OK closes the dialog")
            time.sleep(0.5)
            manager.screenshot(os.path.join(shots, "lyrics-journey-3-list-marked.png"))

            # The lyrics search on the first file alone.
            # (A click on a selected row would start renaming it: the empty
            # part of the list clears the selection first.)
            click(rx + 80, row(8))
            click(rx + 80, row(0))
            click(*buttons[3001])
            search = manager.wait_for("Halvorn ZEF Search", timeout=10)
            check(search is not None and f"search dialog 1 {paths[0]}" in output(), "Search opens on the selected file")
            display.run("xdotool", "type", "--delay", "30", "John Newton")
            manager.key(search, "Return")
            time.sleep(1.5)
            display.screenshot(os.path.join(shots, "lyrics-journey-4-search.png"))
            manager.key(search, "Escape")
            check(wait_until(lambda: not manager.find("Halvorn ZEF Search")), "Escape closes the search dialog")

            check(manager.close_by_button(), "the close button ends the program")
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
