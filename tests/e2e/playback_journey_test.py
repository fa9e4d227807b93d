#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The media panel in the running zef-manager, on a virtual display with the
null audio output: the Preview button shows the panel below the list area;
its play button without a selected music file says so in a message box; the
Preview button hides the panel again. Screenshots go to SCREENSHOT_DIR.

usage: playback_journey_test.py BIN_DIR SCREENSHOT_DIR
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import check, failures, summary  # noqa: E402
import probe as probing  # noqa: E402

def main(bin_dir, shots):
    os.environ["ZEF_AUDIO_OUTPUT"] = "null"
    os.environ["ZEF_WIDGET_PROBE"] = "1"
    with desktop.Display() as display:
        manager = desktop.Manager(display, bin_dir, args=["-nologo"])
        try:
            manager.wait_window()
            probe = probing.Probe(manager)
            preview = probe.button(3004)
            check(preview is not None, "the Preview button is there")
            probing.click_global(display, *probing.centre(preview))
            panel = probe.wait_line(r"shown mediaPanel (\d+) (\d+) (\d+) (\d+)")
            check(panel is not None, "the Preview button shows the media panel")
            x, y, width, height = manager.geometry()
            px, py, pw, ph = (int(v) for v in panel.groups())
            check(py + ph <= y + height - 24, f"the panel lies above the status bar ({py + ph} <= {y + height - 24})")
            check(ph >= 92, f"the panel is as high as it asks to be ({ph} px)")
            time.sleep(0.3)
            manager.screenshot(os.path.join(shots, "playback-media-panel.png"))

            play = probe.button(4002)
            check(play is not None, "the panel's play button is there")
            probing.click_global(display, *probing.centre(play))
            box = manager.wait_for("Halvorn Cantabrix")
            display.screenshot(os.path.join(shots, "playback-no-file.png"))
            manager.key(box, "Return")
            check(manager.wait_for("Halvorn Cantabrix", present=False) is None,
                  "play without a selected file says so, and the message closes")

            probing.click_global(display, *probing.centre(preview))
            check(probe.wait_line(r"hidden mediaPanel") is not None, "the Preview button hides the panel again")

            check(manager.close_by_button(), "the close button ends the program")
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
