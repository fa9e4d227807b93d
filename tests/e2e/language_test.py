#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Korean language bundle on a real start: a program folder whose
ZEFVersion.dll says Lang=18 shows the bundle's bitmaps and texts (the
toolbar differs from the English one in the same place); Lang=9 shows the
built-in English even with the bundle beside it.

usage: language_test.py BIN_DIR SCREENSHOT_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402

PROGRAM_FILES = ["zef-manager", "ZEFUpdater.exe", "PlayerInfos.ini", "model1.uni", "model2.uni",
                 "ZODAZeriza_KOREAN.dll"]


def toolbar(bin_dir, lang, shot):
    """Starts the manager from a copy of the program folder with `lang`; the
    bytes of its toolbar band (a screenshot crop) and its log."""
    with tempfile.TemporaryDirectory() as folder, desktop.Display() as display:
        for name in PROGRAM_FILES:
            shutil.copy2(os.path.join(bin_dir, name), folder)
        with open(os.path.join(folder, "ZEFVersion.dll"), "w") as f:
            f.write(f"[LANG]\nLang={lang}\n")
        manager = desktop.Manager(display, folder, args=["-nologo"])
        try:
            manager.wait_window()
            time.sleep(1.0)
            manager.screenshot(shot)
            x, y, width, _ = manager.geometry()
            crop = subprocess.run(["convert", shot, "-crop", f"{width}x116+0+26", "rgb:-"],
                                  capture_output=True, check=True).stdout
            manager.close_by_button()
            return crop, manager.output()
        finally:
            manager.cleanup()


def main(bin_dir, shots):
    failures = []
    korean, log = toolbar(bin_dir, 18, os.path.join(shots, "language-korean.png"))
    english, log9 = toolbar(bin_dir, 9, os.path.join(shots, "language-english-with-bundle.png"))
    built_in, log0 = toolbar(bin_dir, 0, os.path.join(shots, "language-english-no-bundle.png"))
    log += log9 + log0
    report = desktop.sanitizer_report(log)
    checks = [
        (report is None, f"no sanitizer report ({report})"),
        (korean != english, "Lang=18 shows the Korean bundle's header and buttons"),
        (english == built_in, "Lang=9 shows the built-in English, as a missing bundle does"),
        (len(korean) > 0, "the header was captured"),
    ]
    for ok, what in checks:
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)
    if failures:
        print(log, file=sys.stderr)
    print(f"{len(checks) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
