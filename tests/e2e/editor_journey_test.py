#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Syncing lyrics by hand in zef-manager, on a virtual display with the null
audio output and real input events: a song is chosen in the list and opened
in the sync editor; three lines are typed in the Input Lyrics dialog; X
plays; Space at three moments sets the three times; Mark writes them into
the file. The file's records (read with `zef show --json`) hold the times
the editor wrote, and those are within 50 ms of the positions the editor
read at the key presses. A second song is synced the same way with a tap
delay set in the Advanced dialog, which the times then lack.

Times are compared with the positions the editor itself reports (its probe
lines), never with the journey's own clock, so a slow machine changes
nothing but where the lines fall. Screenshots go to SCREENSHOT_DIR.

usage: editor_journey_test.py BIN_DIR SOURCE_DIR SCREENSHOT_DIR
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
import probe as probing  # noqa: E402

TAP_DELAY_MS = 150
LINES = ["first line", "second line", "third line"]
PRESS_AT = [1.0, 2.5, 4.0]  # seconds after playback starts


class Journey:
    def __init__(self, display, manager, bin_dir, shots):
        self.display = display
        self.manager = manager
        self.bin_dir = bin_dir
        self.shots = shots
        self.probe = probing.Probe(manager)

    def click_button(self, button_id):
        place = self.probe.button(button_id)
        if place is None:
            raise RuntimeError(f"button {button_id} was not reported")
        probing.click_global(self.display, *probing.centre(place))

    def list_layout(self):
        found = re.findall(r"list rows (\d+) (\d+) (\d+) (\d+) header (\d+) (\d+)", self.manager.output())
        return tuple(int(v) for v in found[-1]) if found else None

    def row_of(self, name):
        sorts = re.findall(r"list sorted \d+ \w+:(.*)", self.manager.output())
        if not sorts:
            return None
        names = re.findall(r"\[([^\]]*)\]", sorts[-1])
        return names.index(name) if name in names else None

    def select(self, name):
        check(wait_until(lambda: self.list_layout() is not None, 20), "the folder is listed")
        x, y, width, height, hx, hy = self.list_layout()
        if self.row_of(name) is None:
            # A click on the header sorts the list, and the probe tells the order.
            probing.click_global(self.display, hx + 40, hy + 8)
        check(wait_until(lambda: self.row_of(name) is not None, 10), f"{name} is listed")
        row = self.row_of(name)
        probing.click_global(self.display, x + 60, y + row * height + height // 2)
        time.sleep(0.3)

    def sync(self, song, shot_prefix, delay_ms):
        """Opens `song` in the editor, types the lines, plays, sets three times
        and marks; returns the editor's (row, position, written) reports."""
        self.select(os.path.basename(song))
        self.click_button(3003)  # Sync Editor
        check(self.probe.wait_line(r"editor opened") is not None, f"{shot_prefix}: the editor opens")
        self.probe.wait_line(r"shown syncEditorBar")
        time.sleep(0.3)

        self.click_button(2001)  # Input Lyrics
        dialog = self.manager.wait_for("orlo ZEF InputLyrics")
        for i, line in enumerate(LINES):
            if i:
                self.display.run("xdotool", "key", "Return")
            self.display.run("xdotool", "type", "--delay", "20", line)
        time.sleep(0.3)
        self.display.screenshot(os.path.join(self.shots, f"{shot_prefix}-input-lyrics.png"), dialog)
        self.manager.key(dialog, "Tab", "Return")  # to Ok, and press it
        question = self.manager.wait_for("Halvorn Cantabrix")
        self.manager.key(question, "Return")  # Yes: the rows are replaced
        self.manager.wait_for("orlo ZEF InputLyrics", present=False)
        time.sleep(0.3)

        self.display.run("xdotool", "key", "x")  # play
        started = self.probe.wait_line(r"media state 2", timeout=20)
        t0 = time.time()
        check(started is not None, f"{shot_prefix}: X plays the song")
        for at in PRESS_AT:
            time.sleep(max(0.0, t0 + at - time.time()))
            self.display.run("xdotool", "key", "space")
        reports = []
        for _ in PRESS_AT:
            match = self.probe.wait_line(r"set time row (\d+) position ([\d.]+) wrote (\d+)")
            if match:
                reports.append((int(match.group(1)), float(match.group(2)), int(match.group(3))))
        check(len(reports) == 3, f"{shot_prefix}: three times were set ({len(reports)})")
        time.sleep(0.4)
        self.manager.screenshot(os.path.join(self.shots, f"{shot_prefix}-editor-synced.png"))

        self.click_button(2004)  # Mark
        complete = self.manager.wait_for("Halvorn Cantabrix", timeout=20)
        self.display.screenshot(os.path.join(self.shots, f"{shot_prefix}-marked.png"))
        self.manager.key(complete, "Return")
        self.manager.wait_for("Halvorn Cantabrix", present=False)

        records = self.show(song)
        check([r["text"] for r in records] == LINES, f"{shot_prefix}: the file holds the three lines {records}")
        check([r["time_cs"] for r in records] == [w for _, _, w in reports],
              f"{shot_prefix}: the file's times are the times the editor wrote")
        for (row, position, written), record in zip(reports, records):
            expected_ms = position * 1000 - delay_ms
            off_ms = abs(record["time_cs"] * 10 - expected_ms)
            check(off_ms <= 50, f"{shot_prefix}: row {row}: {record['time_cs'] * 10} ms against the position "
                                f"{position * 1000:.0f} ms less {delay_ms} ms (off by {off_ms:.0f} ms)")
        self.click_button(2005)  # the bar's Close
        check(self.probe.wait_line(r"editor closed") is not None, f"{shot_prefix}: Close closes the editor")
        return reports

    def set_tap_delay(self, song, delay_ms):
        """Opens the editor on `song` and sets the tap delay in the Advanced dialog."""
        self.select(os.path.basename(song))
        self.click_button(3003)
        self.probe.wait_line(r"editor opened")
        self.probe.wait_line(r"shown syncEditorBar")
        time.sleep(0.3)
        self.click_button(2003)  # Advanced
        dialog = self.manager.wait_for("orlo ZEF Advanced")
        # The time step, the play offset, then the tap delay.
        self.manager.key(dialog, "Tab", "Tab", "ctrl+a")
        self.display.run("xdotool", "type", str(delay_ms))
        time.sleep(0.3)
        self.display.screenshot(os.path.join(self.shots, "editor-advanced.png"), dialog)
        self.manager.key(dialog, "Return")
        self.manager.wait_for("orlo ZEF Advanced", present=False)
        self.click_button(2005)
        self.probe.wait_line(r"editor closed")

    def show(self, song):
        out = subprocess.run([os.path.join(self.bin_dir, "zef"), "show", "--json", song], capture_output=True,
                             text=True)
        if out.returncode != 0:
            check(False, f"zef show {song}: {out.stderr.strip()}")
            return []
        return json.loads(out.stdout)["records"]


def main(bin_dir, source_dir, shots):
    os.environ.update(ZEF_AUDIO_OUTPUT="null", ZEF_WIDGET_PROBE="1", ZEF_BROWSER_PROBE="1")
    bin_dir = os.path.abspath(bin_dir)
    data = os.path.join(source_dir, "tests", "data")
    with desktop.Display() as display:
        manager = desktop.Manager(display, bin_dir, args=["-nologo"])
        songs = []
        for name in ["Ten Seconds.ogg", "Second Take.ogg"]:
            songs.append(os.path.join(manager.home, name))
            shutil.copy(os.path.join(data, "ogg", "long.ogg"), songs[-1])
        try:
            manager.wait_window()
            journey = Journey(display, manager, bin_dir, shots)
            journey.sync(songs[0], "editor", 0)
            journey.set_tap_delay(songs[1], TAP_DELAY_MS)
            journey.sync(songs[1], "editor-tap-delay", TAP_DELAY_MS)
            check(manager.close_by_button(), "the close button ends the program")
            check(manager.settings().get("SyncTapDelay") == str(TAP_DELAY_MS),
                  f"SyncTapDelay = {TAP_DELAY_MS} (got {manager.settings().get('SyncTapDelay')})")
            report = desktop.sanitizer_report(manager.output())
            check(report is None, f"no sanitizer report ({report})")
        except (RuntimeError, TimeoutError) as error:
            check(False, str(error))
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
