#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The player display preview in the running zef-manager, on a virtual display
with the null audio output: a marked song in the work folder is selected and
played with the media panel shown; the panel is as high as the player's
display picture needs; the sync move refuses the value 0.0 with its message,
then moves the song's lyrics later by the 1.5 s typed into its edit. The
song's block is read back with zef. Screenshots go to SCREENSHOT_DIR.

usage: preview_journey_test.py BIN_DIR SOURCE_DIR SCREENSHOT_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import check, failures, summary  # noqa: E402
import probe as probing  # noqa: E402


def zef(bin_dir, *args):
    command = [os.path.join(bin_dir, "zef"), "--catalogue", os.path.join(bin_dir, "PlayerInfos.ini"),
               "--model", "MODEL1", *args]
    return subprocess.run(command, capture_output=True, text=True)


def main(bin_dir, source_dir, shots):
    os.environ["ZEF_AUDIO_OUTPUT"] = "null"
    os.environ["ZEF_WIDGET_PROBE"] = "1"
    os.environ["ZEF_BROWSER_PROBE"] = "1"
    # The work path of a first start is the home folder; its one song is
    # marked for the first model, the one a first start chooses.
    home = tempfile.mkdtemp(prefix="zef-e2e-")
    song = os.path.join(home, "Ten Seconds.ogg")
    shutil.copy(os.path.join(source_dir, "tests", "data", "ogg", "long.ogg"), song)
    lyrics = os.path.join(home, "..", os.path.basename(home) + "-lyrics.txt")
    with open(lyrics, "w") as f:
        f.write("[00:00:50]The first line of the song\r\n[00:03:00]and the second one\r\n")
    marked = zef(bin_dir, "mark-text", song, lyrics)
    os.remove(lyrics)
    check(marked.returncode == 0, f"the song is marked ({marked.stdout.strip()} {marked.stderr.strip()})")
    with desktop.Display() as display:
        manager = desktop.Manager(display, bin_dir, args=["-nologo"], home=home)
        try:
            manager.wait_window()
            probe = probing.Probe(manager)
            rows = probe.wait_line(r"list rows (\d+) (\d+) (\d+) (\d+) header", timeout=20)
            check(rows is not None, "the work folder is listed")
            rx, ry, _, rh = (int(v) for v in rows.groups())
            manager.wait_for("Halvorn Cantabrix", present=False, timeout=5)  # the splash
            probing.click_global(display, rx + 80, ry + rh // 2)
            time.sleep(0.3)

            preview = probe.button(3004)
            probing.click_global(display, *probing.centre(preview))
            panel = probe.wait_line(r"shown mediaPanel (\d+) (\d+) (\d+) (\d+)")
            check(panel is not None, "the Preview button shows the media panel")
            height = int(panel.group(4)) if panel else 0
            # The three-line display picture is 97 pixels high, with the
            # panel's margins 111.
            check(height >= 111, f"the panel has room for the player's display ({height} px)")

            probing.click_global(display, *probing.centre(probe.button(4002)))
            time.sleep(2.0)
            manager.screenshot(os.path.join(shots, "preview-journey-1-playing.png"))

            later = probe.button(4001)
            earlier = probe.button(4000)
            check(later is not None and earlier is not None, "the sync move buttons are there")
            def answered(what, picture):
                """Waits for a message box, keeps its picture and presses Return."""
                box = manager.wait_for("Halvorn Cantabrix")
                check(box is not None, what)
                time.sleep(0.3)
                display.screenshot(os.path.join(shots, picture))
                if box:
                    manager.key(box, "Return")
                    manager.wait_for("Halvorn Cantabrix", present=False)

            probing.click_global(display, *probing.centre(later))
            answered("the value 0.0 is refused with a message", "preview-journey-2-wrong-value.png")

            # The value edit lies right of the Earlier button.
            edit_x = earlier[0] + earlier[2] + 4 + 23
            edit_y = earlier[1] + earlier[3] // 2
            probing.click_global(display, edit_x, edit_y)
            display.run("xdotool", "key", "ctrl+a")
            display.run("xdotool", "type", "--delay", "60", "1.5")
            time.sleep(0.2)
            probing.click_global(display, *probing.centre(later))
            answered("the move says that it is done", "preview-journey-3-moved.png")

            shown = zef(bin_dir, "show", "--json", song)
            times = [r["time_cs"] for r in json.loads(shown.stdout)["records"]] if shown.returncode == 0 else []
            check(times[:1] == [200] and times[-1:] == [450], f"the lyrics moved 1.5 s later ({times})")

            check(manager.close_by_button(), "the close button ends the program")
            report = desktop.sanitizer_report(manager.output())
            check(report is None, f"no sanitizer report ({report})")
        finally:
            if failures:
                print(manager.output(), file=sys.stderr)
            manager.cleanup()
    shutil.rmtree(home, ignore_errors=True)
    return summary()


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
