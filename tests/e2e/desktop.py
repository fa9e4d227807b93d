#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real zef-manager on a virtual display (Xvfb) with real input
events (xdotool) and takes screenshots (ImageMagick's import).

As a library: Display starts Xvfb on a free display number; Manager starts
zef-manager there with its own HOME and XDG folders, finds its window, clicks
inside it, reads the settings it wrote. Later journeys add their steps on top.

As a program:
  desktop.py show BIN_DIR OUT.png [SECONDS]
starts BIN_DIR/zef-manager (as a user would, with an empty command line),
saves a screenshot of its main window to OUT.png after SECONDS (3), and
closes it with its close button.
"""
import configparser
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time


# What a journey checked: each check prints its line and is kept in one of
# these, for the summary and the exit status.
failures = []
passes = []


def check(condition, what):
    """Prints and keeps one check; returns `condition`."""
    print(("ok   " if condition else "FAIL ") + what)
    (passes if condition else failures).append(what)
    return condition


def summary():
    """Prints the counts; the exit status of the journey."""
    print(f"{len(passes)} passed, {len(failures)} failed")
    return 1 if failures else 0


def wait_until(condition, timeout=10):
    """Polls `condition` until it holds (True) or `timeout` seconds pass."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return False

CLOSE_BUTTON = (-18, 13)  # from the window's top-right corner: the centre of button 3012


class Display:
    """A virtual X display for the lifetime of the object, with a window
    manager (openbox) as a user's desktop has, when it is installed."""

    def __init__(self, size="1280x800x24", window_manager=True):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size, "-nolisten", "tcp"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.window_manager = None
        if window_manager and shutil.which("openbox"):
            self.window_manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(),
                                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.time() + 10
            # openbox owns the screen's WM_S0 selection once it manages it.
            while time.time() < deadline and "_NET_SUPPORTING_WM_CHECK" not in self.run("xprop", "-root", check=False):
                time.sleep(0.05)

    def env(self, base=None):
        env = dict(base or os.environ)
        env["DISPLAY"] = self.name
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        return env

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env(), check=check, capture_output=True, text=True).stdout

    def screenshot(self, path, window=None):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        self.run("import", "-window", window or "root", path)
        return path

    def close(self):
        if self.window_manager:
            self.window_manager.terminate()
            self.window_manager.wait(timeout=10)
        self.process.terminate()
        self.process.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Manager:
    """zef-manager on `display`, with a home of its own unless `home` is given."""

    def __init__(self, display, bin_dir, args=(), home=None):
        self.display = display
        self.bin_dir = os.path.abspath(bin_dir)
        self.own_home = home is None
        self.home = home or tempfile.mkdtemp(prefix="zef-e2e-")
        env = display.env()
        env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                   XDG_RUNTIME_DIR=self._runtime_dir())
        self.env = env
        self.log = tempfile.TemporaryFile("w+")
        self.first = subprocess.Popen([os.path.join(self.bin_dir, "zef-manager"), *args],
                                      env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.window = None
        self.pid = None

    def _runtime_dir(self):
        path = os.path.join(self.home, ".runtime")
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def start_another(self, *args, timeout=10):
        """Starts a second zef-manager with the same home; its exit status."""
        return subprocess.run([os.path.join(self.bin_dir, "zef-manager"), *args], env=self.env,
                              capture_output=True, timeout=timeout).returncode

    def wait_window(self, name="Cantabrix", timeout=20):
        """The main window's id, once it is mapped and enabled (start-up done)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            ids = self.display.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$",
                                   check=False).split()
            if ids:
                self.window = ids[0]
                self.pid = int(self.display.run("xdotool", "getwindowpid", self.window))
                return self.window
            time.sleep(0.1)
        raise TimeoutError(f"no window named {name}; log:\n{self.output()}")

    def find(self, name):
        """Ids of the visible windows titled `name` exactly."""
        return self.display.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False).split()

    def wait_for(self, name, present=True, timeout=10):
        """Waits until a window titled `name` is shown (or gone); its id, or None."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            ids = self.find(name)
            if bool(ids) == present:
                return ids[0] if ids else None
            time.sleep(0.1)
        raise TimeoutError(f"window {name!r} {'never came' if present else 'stayed'}")

    def key(self, window, *keys):
        """Real key presses in `window`: the pointer goes over it first, so
        that it has the keyboard also without a window manager."""
        out = self.display.run("xdotool", "getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.split())
        x = int(values["X"]) + int(values["WIDTH"]) // 2
        y = int(values["Y"]) + 8
        self.display.run("xdotool", "mousemove", "--sync", str(x), str(y))
        self.display.run("xdotool", "key", "--delay", "50", *keys)

    def geometry(self):
        out = self.display.run("xdotool", "getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def click(self, x, y, button=1):
        """A real click at (x, y) of the window; negative values count from the right or bottom."""
        wx, wy, width, height = self.geometry()
        px = wx + (x if x >= 0 else width + x)
        py = wy + (y if y >= 0 else height + y)
        self.display.run("xdotool", "mousemove", "--sync", str(px), str(py))
        self.display.run("xdotool", "click", str(button))

    def screenshot(self, path):
        return self.display.screenshot(path, self.window)

    def close_by_button(self, timeout=15, scale=1):
        """Presses the close button and waits for the program to end
        (`scale`: the window's device pixel ratio)."""
        self.click(CLOSE_BUTTON[0] * scale, CLOSE_BUTTON[1] * scale)
        deadline = time.time() + timeout
        while time.time() < deadline:
            if not os.path.exists(f"/proc/{self.pid}") or _zombie(self.pid):
                return True
            time.sleep(0.05)
        return False

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()

    def settings(self):
        """The settings file as a dict of name -> raw text."""
        path = os.path.join(self.home, ".config", "orlo ZEF Manager", "zef-manager.conf")
        parser = configparser.ConfigParser(interpolation=None, strict=False)
        parser.optionxform = str
        parser.read(path)
        return dict(parser["General"]) if parser.has_section("General") else {}

    def kill(self):
        for pid in (self.pid, self.first.pid):
            if pid and os.path.exists(f"/proc/{pid}"):
                try:
                    os.kill(pid, 9)
                except ProcessLookupError:
                    pass
        self.first.wait(timeout=10)

    def cleanup(self):
        self.kill()
        self.log.close()
        if self.own_home:
            shutil.rmtree(self.home, ignore_errors=True)


SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


def sanitizer_report(output):
    """The first line of a sanitizer's report in a program's output, or None."""
    for line in output.splitlines():
        if any(marker in line for marker in SANITIZER_REPORTS):
            return line
    return None


def _zombie(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().split(")")[-1].split()[0] == "Z"
    except OSError:
        return True


def byte_array(text):
    """The bytes of a QSettings @ByteArray(...) value."""
    match = re.fullmatch(r'"?@ByteArray\((.*)\)"?', text, re.S)
    if not match:
        raise ValueError(f"not a byte array: {text!r}")
    body = match.group(1)
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("latin-1")
            i += 1
            continue
        nxt = body[i + 1]
        if nxt == "x":
            j = i + 2
            while j < len(body) and j < i + 4 and body[j] in "0123456789abcdefABCDEF":
                j += 1
            out.append(int(body[i + 2:j], 16))
            i = j
        elif nxt == "0":
            out.append(0)
            i += 2
        else:
            out += {"n": b"\n", "r": b"\r", "t": b"\t", "\\": b"\\", '"': b'"'}.get(nxt, nxt.encode())
            i += 2
    return bytes(out)


def rectangle(text):
    """A 16-byte rectangle value: (left, top, right, bottom)."""
    return struct.unpack("<4i", byte_array(text)[:16])


def show(bin_dir, out, seconds=3.0):
    with Display() as display:
        manager = Manager(display, bin_dir, home=os.environ.get("HOME"))
        try:
            manager.wait_window()
            time.sleep(seconds)
            manager.screenshot(out)
            print(out)
            if not manager.close_by_button():
                print("zef-manager did not close; ended it", file=sys.stderr)
                return 1
            return 0
        finally:
            manager.cleanup()


if __name__ == "__main__":
    if len(sys.argv) in (4, 5) and sys.argv[1] == "show":
        sys.exit(show(sys.argv[2], sys.argv[3], float(sys.argv[4]) if len(sys.argv) == 5 else 3.0))
    print(__doc__, file=sys.stderr)
    sys.exit(2)
