# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads what a zef-manager started with ZEF_WIDGET_PROBE=1 writes about
itself on standard error (see src/shell/qt/journey_probe.h): where its
skinned buttons are, which panels were shown or hidden, and other probe
lines; and clicks at global points."""
import re
import time


class Probe:
    def __init__(self, manager):
        self.manager = manager
        self.seen = 0  # output characters already looked at by wait_line

    def lines(self):
        return [line[len("zef-manager: "):] for line in self.manager.output().splitlines()
                if line.startswith("zef-manager: ")]

    def button(self, button_id, timeout=10):
        """The last reported place (x, y, width, height) of button `button_id`."""
        deadline = time.time() + timeout
        pattern = re.compile(rf"button {button_id} (-?\d+) (-?\d+) (\d+) (\d+)$")
        while time.time() < deadline:
            found = None
            for line in self.lines():
                match = pattern.match(line)
                if match:
                    found = tuple(int(v) for v in match.groups())
            if found:
                return found
            time.sleep(0.05)
        return None

    def wait_line(self, pattern, timeout=15):
        """The match of the first probe line after the last one waited for
        that matches `pattern`; None after `timeout` seconds."""
        regex = re.compile(pattern)
        deadline = time.time() + timeout
        while time.time() < deadline:
            output = self.manager.output()
            rest = output[self.seen:]
            offset = 0
            for line in rest.splitlines(keepends=True):
                offset += len(line)
                if not line.endswith("\n"):
                    break
                if line.startswith("zef-manager: "):
                    match = regex.search(line[len("zef-manager: "):].rstrip("\n"))
                    if match:
                        self.seen += offset
                        return match
            time.sleep(0.05)
        return None


def centre(place):
    x, y, width, height = place
    return x + width // 2, y + height // 2


def click_global(display, x, y, button=1):
    display.run("xdotool", "mousemove", "--sync", str(x), str(y))
    display.run("xdotool", "click", str(button))
