#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole day of a user with zef-manager, on a virtual display with real
input events and the null audio output, in a temporary home folder whose
settings store is empty:

 1. the manager starts; the music folder is opened from the list;
 2. three songs (MP3, WMA, OGG) are marked from the built-in lyrics service
    through the batch dialog;
 3. a double click on a fourth song opens the lyrics search, a result is
    chosen with the keyboard and marked;
 4. a fifth song is synced by hand in the sync editor (typed lines, played,
    Space at three moments, shown in the player display preview, marked);
 5. that song's lyrics are moved 1.5 s later in the media panel;
 6. the lyrics of one song are deleted;
 7. a song is renamed in place (F2) and another goes to the Trash (Delete);
 8. the player model is changed; the window is moved and resized; closed;
 9. started again: the music folder, the model and the window's place come
    back; a last start at twice the pixel density shows the same window.

After each step the files are read with `zef info --json` and `zef show
--json`, and a screenshot goes to SCREENSHOT_DIR (day-NN-*.png).

usage: day_journey_test.py BIN_DIR SOURCE_DIR SCREENSHOT_DIR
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
import editor_journey_test as editing  # noqa: E402
import probe as probing  # noqa: E402

# The songs of the music folder, in the order the list sorts them by name.
MARKED_BY_BATCH = [("mp3/id3v2.mp3", "John Newton - Amazing Grace.mp3"),
                   ("wma/plain.wma", "Percy Montrose - Oh My Darling, Clementine.wma"),
                   ("ogg/bare.ogg", "Robert Burns - Auld Lang Syne.ogg")]
SYNCED = ("ogg/long.ogg", "Ten Seconds.ogg")
SEARCHED = ("mp3/mpeg1-cbr-stereo.mp3", "Twinkle.mp3")
SEARCH_WORDS = "Jane Taylor"


class Day(editing.Journey):
    def __init__(self, display, manager, bin_dir, shots, music):
        super().__init__(display, manager, bin_dir, shots)
        self.music = music
        self.step = 0

    # What the files hold.

    def zef(self, *args):
        return subprocess.run([os.path.join(self.bin_dir, "zef"), *args], capture_output=True, text=True)

    def info(self, path):
        out = self.zef("info", "--json", path)
        try:
            return json.loads(out.stdout)[0]
        except (ValueError, IndexError):
            return {}

    def records(self, path):
        out = self.zef("show", "--json", path)
        if out.returncode != 0:
            return None
        return json.loads(out.stdout)["records"]

    def path(self, name):
        return os.path.join(self.music, name)

    def shot(self, what, window=None):
        self.step += 1
        name = f"day-{self.step:02d}-{what}.png"
        if window:
            self.display.screenshot(os.path.join(self.shots, name), window)
        else:
            self.manager.screenshot(os.path.join(self.shots, name))

    # The list.

    def row_centre(self, name):
        x, y, _, height, _, _ = self.list_layout()
        row = self.row_of(name)
        return x + 80, y + row * height + height // 2

    def click_row(self, name, *modifiers, double=False):
        x, y = self.row_centre(name)
        self.display.run("xdotool", "mousemove", "--sync", str(x), str(y))
        time.sleep(0.2)
        for m in modifiers:
            self.display.run("xdotool", "keydown", m)
        self.display.run("xdotool", "click", *(["--repeat", "2", "--delay", "80"] if double else []), "1")
        for m in modifiers:
            self.display.run("xdotool", "keyup", m)
        time.sleep(0.3)

    def clear_selection(self):
        # Below the last row: a click there clears the selection without
        # starting a rename of a selected row.
        x, y, _, height, _, _ = self.list_layout()
        probing.click_global(self.display, x + 80, y + 12 * height)
        time.sleep(0.3)

    def answer(self, title, key="Return", what=None, timeout=20):
        box = self.manager.wait_for(title, timeout=timeout)
        time.sleep(0.3)
        if what:
            self.shot(what, box)
        self.manager.key(box, key)
        self.manager.wait_for(title, present=False)

    # The day.

    def open_music_folder(self):
        # The home folder holds the Music folder alone (hidden folders are
        # not listed), selected as the first row; a click on the list's empty
        # part gives the list the keys (a click on the selected row would
        # start renaming it).
        self.clear_selection()
        self.display.run("xdotool", "key", "Return")  # Enter opens a folder row
        check(self.probe.wait_line(rf"list sorted 0 ascending: \[{re.escape(MARKED_BY_BATCH[0][1])}\]", 20)
              is not None, "Enter on the Music row lists the music folder")
        time.sleep(0.4)
        self.shot("music-folder")

    def batch_mark(self):
        first, last = MARKED_BY_BATCH[0][1], MARKED_BY_BATCH[-1][1]
        self.click_row(first)
        self.click_row(last, "shift")
        self.click_button(3000)
        dialog = self.manager.wait_for("Marking the lyrics", timeout=10)
        finished = self.probe.wait_line(r"batch finished (.*?) \| (.*?) \| longest", 60)
        check(finished is not None and finished.group(1) == "3/3 file(s) marked.",
              f"the batch dialog marks the three songs ({finished and finished.group(1)})")
        time.sleep(0.3)
        self.shot("batch-marked", dialog)
        self.manager.key(dialog, "Return")
        self.manager.wait_for("Marking the lyrics", present=False)
        for _, name in MARKED_BY_BATCH:
            info = self.info(self.path(name))
            records = self.records(self.path(name)) or []
            check(info.get("marking_state") == 100 and info.get("model_name") == "MODEL1" and len(records) > 2,
                  f"{name}: marked for MODEL1 ({info.get('marking_state')}, {len(records)} records)")
        time.sleep(0.5)
        self.shot("list-marked")

    def search_and_mark(self):
        name = SEARCHED[1]
        self.clear_selection()
        self.click_row(name, double=True)
        search = self.manager.wait_for("Halvorn ZEF Search", timeout=10)
        check(search is not None, "a double click on a song opens the lyrics search")
        self.display.run("xdotool", "type", "--delay", "30", SEARCH_WORDS)
        self.manager.key(search, "Return")  # Search is the default button
        time.sleep(1.5)
        # From the artist box: the title, Search, then the results; Down
        # chooses the first result and shows its lyrics; Enter marks with it.
        self.manager.key(search, "Tab", "Tab", "Tab", "Down")
        time.sleep(1.0)
        self.shot("search-chosen", search)
        self.manager.key(search, "Return")
        self.answer("Halvorn Cantabrix", what="search-marked")
        check(search in self.manager.find("Halvorn ZEF Search"), "the search stays open after marking")
        self.manager.key(search, "Escape")
        self.manager.wait_for("Halvorn ZEF Search", present=False)
        records = self.records(self.path(name)) or []
        check(any("Twinkle" in r["text"] for r in records),
              f"{name} holds the chosen song's lyrics ({records[:1]})")
        time.sleep(0.5)
        self.shot("list-after-search")

    def sync_by_hand(self):
        reports = self.sync(self.path(SYNCED[1]), "day-editor", 0)
        # The editor's own journey checks the times; here: the file is marked.
        info = self.info(self.path(SYNCED[1]))
        check(info.get("marking_state") == 100 and len(reports) == 3,
              f"{SYNCED[1]} is marked from the editor ({info.get('marking_state')})")

    def move_sync(self):
        name = SYNCED[1]
        before = [r["time_cs"] for r in self.records(self.path(name)) or []]
        self.clear_selection()
        self.click_row(name)
        self.click_button(3004)  # Preview
        check(self.probe.wait_line(r"shown mediaPanel") is not None, "Preview shows the media panel")
        time.sleep(0.5)
        earlier = self.probe.button(4000)
        later = self.probe.button(4001)
        # The value edit lies right of the Earlier button.
        probing.click_global(self.display, earlier[0] + earlier[2] + 4 + 23, earlier[1] + earlier[3] // 2)
        self.display.run("xdotool", "key", "ctrl+a")
        self.display.run("xdotool", "type", "--delay", "60", "1.5")
        probing.click_global(self.display, *probing.centre(later))
        self.answer("Halvorn Cantabrix", what="sync-moved")
        after = [r["time_cs"] for r in self.records(self.path(name)) or []]
        check(len(before) == 3 and after == [t + 150 for t in before],
              f"the lyrics moved 1.5 s later ({before} -> {after})")
        self.click_button(3004)  # Preview off
        self.probe.wait_line(r"hidden mediaPanel")
        time.sleep(0.3)
        self.shot("preview-closed")

    def delete_lyrics(self):
        name = MARKED_BY_BATCH[2][1]
        self.clear_selection()
        self.click_row(name)
        self.click_button(3002)
        self.answer("Halvorn Cantabrix", key="Return", what="delete-question")  # Yes
        # The deletion dialog closes by itself when its run ends.
        finished = self.probe.wait_line(r"batch finished (.*?) \| (.*?) \| longest", 60)
        check(finished is not None and finished.group(1) == "1/1 file(s) unmarked.",
              f"the batch dialog deletes the lyrics ({finished and finished.group(1)})")
        self.manager.wait_for("Deleting the lyrics", present=False)
        time.sleep(0.5)
        self.shot("lyrics-deleted")
        check(self.records(self.path(name)) is None and self.info(self.path(name)).get("marking_state") != 100,
              f"{name} holds no lyrics")
        check(ogginfo_ok(self.path(name)), f"{name} is still a sound Ogg stream")

    def rename_and_trash(self):
        old, new = MARKED_BY_BATCH[1][1], "Clementine.wma"
        before = self.records(self.path(old))
        self.clear_selection()
        self.click_row(old)
        self.display.run("xdotool", "key", "F2")
        time.sleep(0.5)
        self.display.run("xdotool", "key", "ctrl+a")
        self.display.run("xdotool", "type", "--delay", "30", new)
        time.sleep(0.2)
        self.shot("renaming")
        self.display.run("xdotool", "key", "Return")
        check(wait_until(lambda: os.path.isfile(self.path(new))), "F2 renames the song in place")
        check(not os.path.exists(self.path(old)), "and the old name is gone")
        check(self.records(self.path(new)) == before, "the renamed song keeps its lyrics")

        gone = SEARCHED[1]  # not the first row, which a click on the empty part selects
        time.sleep(0.8)
        self.clear_selection()
        self.click_row(gone)
        self.display.run("xdotool", "key", "Delete")
        self.answer("Halvorn Cantabrix", key="Return", what="trash-question")
        trash = os.path.join(self.manager.home, ".local", "share", "Trash", "files", gone)
        check(wait_until(lambda: os.path.isfile(trash)), "Delete moves the song to the Trash")
        check(not os.path.exists(self.path(gone)), "and it is gone from the music folder")
        time.sleep(0.8)
        self.shot("renamed-and-trashed")

    def change_model(self):
        places = re.findall(r"place modelChooser (-?\d+) (-?\d+) (\d+) (\d+)", self.manager.output())
        if not check(bool(places), "the model chooser is on the screen"):
            return None
        probing.click_global(self.display, *probing.centre(tuple(int(v) for v in places[-1])))
        time.sleep(0.5)
        self.display.run("xdotool", "key", "Down", "Return")
        time.sleep(0.5)
        self.shot("model-changed")
        return "MODEL2"


def ogginfo_ok(path):
    if not shutil.which("ogginfo"):
        return True
    return subprocess.run(["ogginfo", path], capture_output=True).returncode == 0


def models(bin_dir):
    out = subprocess.run([os.path.join(bin_dir, "zef"), "--catalogue", os.path.join(bin_dir, "PlayerInfos.ini"),
                          "models", "--json"], capture_output=True, text=True)
    return [m["name"] for m in json.loads(out.stdout)]


def start(display, bin_dir, home):
    return desktop.Manager(display, bin_dir, args=["-nologo"], home=home)


def main(bin_dir, source_dir, shots):
    os.environ.update(ZEF_AUDIO_OUTPUT="null", ZEF_WIDGET_PROBE="1", ZEF_BROWSER_PROBE="1",
                      ZEF_LYRICS_PROBE="1", ZEF_BATCH_PACE_MS="100")
    bin_dir = os.path.abspath(bin_dir)
    os.makedirs(shots, exist_ok=True)
    data = os.path.join(source_dir, "tests", "data")
    home = os.path.realpath(desktop.tempfile.mkdtemp(prefix="zef-day-"))
    music = os.path.join(home, "Music")
    os.makedirs(music)
    for source, name in MARKED_BY_BATCH + [SYNCED, SEARCHED]:
        shutil.copy(os.path.join(data, source), os.path.join(music, name))
    catalogue = models(bin_dir)
    place = None
    try:
        with desktop.Display() as display:
            manager = start(display, bin_dir, home)
            try:
                manager.wait_window()
                day = Day(display, manager, bin_dir, shots, music)
                check(wait_until(lambda: day.list_layout() is not None, 20), "the home folder is listed")
                time.sleep(0.5)
                day.shot("first-start")
                day.open_music_folder()
                day.batch_mark()
                day.search_and_mark()
                day.sync_by_hand()
                day.move_sync()
                day.delete_lyrics()
                day.rename_and_trash()
                model = day.change_model()
                check(model == catalogue[1], f"the chooser's second entry is {catalogue[1]}")
                display.run("xdotool", "windowmove", "--sync", manager.window, "60", "40")
                display.run("xdotool", "windowsize", "--sync", manager.window, "960", "700")
                time.sleep(0.6)
                place = manager.geometry()
                check(place[2:] == (960, 700), f"the window took the new size ({place})")
                day.shot("moved-and-resized")
                check(manager.close_by_button(), "the close button ends the program")
                settings = manager.settings()
                check(settings.get("WorkPath") == music + "/", f"WorkPath is the music folder ({settings.get('WorkPath')})")
                check(settings.get("CurPlayerName") == catalogue[1] and settings.get("nPlayer") == "1",
                      f"the chosen model is kept ({settings.get('CurPlayerName')}, {settings.get('nPlayer')})")
                report = desktop.sanitizer_report(manager.output())
                check(report is None, f"no sanitizer report ({report})")
            except (RuntimeError, TimeoutError) as error:
                check(False, str(error))
            finally:
                if failures:
                    print(manager.output(), file=sys.stderr)
                manager.cleanup()

            # The next morning.
            manager = start(display, bin_dir, home)
            try:
                manager.wait_window()
                day = Day(display, manager, bin_dir, shots, music)
                check(wait_until(lambda: day.list_layout() is not None, 20), "the list is there again")
                time.sleep(0.8)
                check(manager.geometry() == place, f"the window is where it was left ({manager.geometry()})")
                sorted_rows = re.findall(r"list sorted \d+ \w+:(.*)", manager.output())
                check(bool(sorted_rows) and "[Clementine.wma]" in sorted_rows[-1],
                      "the music folder is listed again")
                check(manager.settings().get("CurPlayerName") == catalogue[1], "the model is still the chosen one")
                day.step = 20
                day.shot("next-start")
                check(manager.close_by_button(), "the close button ends the program again")
            except (RuntimeError, TimeoutError) as error:
                check(False, str(error))
            finally:
                if failures:
                    print(manager.output(), file=sys.stderr)
                manager.cleanup()

        # The same window at twice the pixel density.
        with desktop.Display(size="2400x1600x24") as display:
            os.environ["QT_SCALE_FACTOR"] = "2"
            manager = start(display, bin_dir, home)
            try:
                manager.wait_window()
                day = Day(display, manager, bin_dir, shots, music)
                check(wait_until(lambda: day.list_layout() is not None, 20), "the list is shown at scale 2")
                time.sleep(0.8)
                _, _, width, height = manager.geometry()
                check(place is not None and (width, height) == (2 * place[2], 2 * place[3]),
                      f"at scale 2 the window has twice the pixels ({width} x {height})")
                day.step = 30
                day.shot("scale-2")
                check(manager.close_by_button(scale=2), "the close button ends the program at scale 2")
            except (RuntimeError, TimeoutError) as error:
                check(False, str(error))
            finally:
                os.environ.pop("QT_SCALE_FACTOR", None)
                if failures:
                    print(manager.output(), file=sys.stderr)
                manager.cleanup()
    finally:
        shutil.rmtree(home, ignore_errors=True)
    return summary()


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
