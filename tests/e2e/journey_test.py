#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A user's first day with zef-manager, on a virtual display: started with an
empty command line it goes through ZEFUpdater.exe and comes back with its
splash; its window appears; the Setup and About dialogs open from their
buttons and close with Escape; full screen and back; a second start only
brings the first to the front; the close button ends it, and the settings it
wrote are there. Screenshots of each window go to SCREENSHOT_DIR.

usage: journey_test.py BIN_DIR SCREENSHOT_DIR
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import check, failures, summary  # noqa: E402

def main(bin_dir, shots):
    with desktop.Display() as display:
        manager = desktop.Manager(display, bin_dir)
        try:
            window = manager.wait_window()
            check(manager.pid != manager.first.pid, "the updater started the manager again")
            check(manager.first.wait(timeout=10) == 0, "the first process handed over and ended")
            x, y, width, height = manager.geometry()
            check((width, height) == (800, 600), f"the window opens at 800 x 600 (got {width} x {height})")
            check((x, y) == ((1280 - 800) // 2, (800 - 600) // 2), f"the window is centred on the screen (at {x}, {y})")
            if manager.find("Halvorn Cantabrix"):
                display.screenshot(os.path.join(shots, "journey-splash.png"))
            check(manager.wait_for("Halvorn Cantabrix", present=False, timeout=5) is None,
                  "the splash goes by itself")
            time.sleep(0.5)
            path = manager.screenshot(os.path.join(shots, "journey-main-window.png"))
            check(os.path.getsize(path) > 10000, f"screenshot {path}")

            manager.click(-(6 + 8 + 64 + 4 + 32), 26 + 36)  # the Setup button
            setup = manager.wait_for("orlo ZEF Setup")
            display.screenshot(os.path.join(shots, "journey-setup.png"))
            manager.key(setup, "Escape")
            check(manager.wait_for("orlo ZEF Setup", present=False) is None, "Setup opens and closes")

            manager.click(-(6 + 8 + 32), 26 + 36)  # the About button
            about = manager.wait_for("About ZEF Manager")
            display.screenshot(os.path.join(shots, "journey-about.png"))
            manager.key(about, "Escape")
            check(manager.wait_for("About ZEF Manager", present=False) is None, "About opens and closes")

            manager.click(-39, 13)  # full screen
            time.sleep(0.5)
            check(manager.geometry() == (0, 0, 1280, 800), f"full screen covers the screen {manager.geometry()}")
            manager.screenshot(os.path.join(shots, "journey-full-screen.png"))
            manager.click(-39, 13)  # restore
            time.sleep(0.5)
            check(manager.geometry() == (x, y, width, height), "restore brings the window back")

            check(manager.start_another("-nologo") == 0, "a second start ends at once")
            windows = display.run("xdotool", "search", "--onlyvisible", "--name", "^Cantabrix$").split()
            check(windows == [window], "and leaves one main window")

            check(manager.close_by_button(), "the close button ends the program")
            settings = manager.settings()
            expected = {"InitSetting": "1", "ID3v1Tag": "2", "SyncZEFMaker": "1", "SyncDigitSecond": "20",
                        "CurPlayerName": "MODEL1", "nPlayer": "0", "TreeWith": "257", "FullScreen": "0",
                        "WorkPath": manager.home + "/"}
            for name, value in expected.items():
                check(settings.get(name) == value, f"{name} = {value} (got {settings.get(name)})")
            restore = desktop.rectangle(settings.get("WndPosRestore", ""))
            check(restore == (x, y, x + width, y + height), f"WndPosRestore is the window's rectangle {restore}")
            placement = desktop.byte_array(settings.get("WndPos", ""))
            check(len(placement) == 44 and placement[0] == 44, "WndPos holds a 44-byte placement")
            check("PlayerInfos" in settings, "the catalogue's text is kept")
            report = desktop.sanitizer_report(manager.output())
            check(report is None, f"no sanitizer report ({report})")
        finally:
            if failures:
                print(manager.output(), file=sys.stderr)
            manager.cleanup()
    return summary()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
