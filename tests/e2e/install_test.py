#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""zef installed like a desktop program: `cmake --install` into a temporary
prefix lays out the program folder (the executables beside PlayerInfos.ini,
the width tables, ding.wav, ZEFVersion.dll and the Korean language bundle),
links zef-manager, zef and zef-lyricsd on the prefix's bin, and installs the
menu entry (checked with desktop-file-validate) and the icon in the theme's
sizes. The installed zef reads its catalogue; the installed zef-manager,
started from bin/ with an empty command line as the menu entry starts it,
shows its window on a virtual display. A screenshot goes to SCREENSHOT_DIR.

usage: install_test.py BUILD_DIR SCREENSHOT_DIR
"""
import configparser
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import check, failures, summary  # noqa: E402


PROGRAM_FILES = ["zef-manager", "zef", "zef-lyricsd", "ZEFUpdater.exe", "PlayerInfos.ini", "model1.uni",
                 "model2.uni", "ding.wav", "ZEFVersion.dll", "ZODAZeriza_KOREAN.dll"]
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def main(build_dir, shots):
    prefix = tempfile.mkdtemp(prefix="zef-prefix-")
    try:
        out = subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix], capture_output=True, text=True)
        if not check(out.returncode == 0, "cmake --install into a temporary prefix"):
            print(out.stdout, out.stderr, file=sys.stderr)
            return 1

        program = os.path.join(prefix, "lib", "zef")
        for name in PROGRAM_FILES:
            check(os.path.isfile(os.path.join(program, name)), f"the program folder holds {name}")
        for name in ["zef-manager", "zef", "zef-lyricsd"]:
            link = os.path.join(prefix, "bin", name)
            check(os.path.islink(link) and os.path.realpath(link) == os.path.join(os.path.realpath(program), name)
                  and os.access(link, os.X_OK), f"bin/{name} leads to the program folder")

        entry = os.path.join(prefix, "share", "applications", "zef-manager.desktop")
        validate = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        check(validate.returncode == 0 and not validate.stdout.strip(),
              f"desktop-file-validate accepts the menu entry {validate.stdout.strip()}")
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(entry)
        fields = dict(parser["Desktop Entry"]) if parser.has_section("Desktop Entry") else {}
        check(fields.get("Exec", "").split()[:1] == ["zef-manager"] and fields.get("Icon") == "zef-manager",
              f"it starts zef-manager with the zef-manager icon ({fields.get('Exec')}, {fields.get('Icon')})")

        icons = os.path.join(prefix, "share", "icons", "hicolor")
        for size in ICON_SIZES:
            png = os.path.join(icons, f"{size}x{size}", "apps", "zef-manager.png")
            check(os.path.isfile(png) and png_size(png) == (size, size), f"a {size} x {size} icon")
        check(os.path.isfile(os.path.join(icons, "scalable", "apps", "zef-manager.svg")), "a scalable icon")

        models = subprocess.run([os.path.join(prefix, "bin", "zef"), "models"], capture_output=True, text=True)
        check(models.returncode == 0 and "MODEL1" in models.stdout,
              "the installed zef finds its catalogue through its link")

        with desktop.Display() as display:
            # As the menu starts it: by name, from the prefix's bin on PATH.
            env_path = os.path.join(prefix, "bin") + os.pathsep + os.environ.get("PATH", "")
            os.environ["PATH"] = env_path
            manager = desktop.Manager(display, os.path.join(prefix, "bin"))
            try:
                manager.wait_window()
                check(manager.first.wait(timeout=10) == 0, "the installed manager hands over to its updater")
                exe = os.path.realpath(f"/proc/{manager.pid}/exe")
                check(exe == os.path.join(os.path.realpath(program), "zef-manager"),
                      f"the window belongs to the installed program ({exe})")
                manager.wait_for("Halvorn Cantabrix", present=False, timeout=5)  # the splash
                manager.screenshot(os.path.join(shots, "installed-manager.png"))
                check(manager.close_by_button(), "the close button ends the installed manager")
            except (RuntimeError, TimeoutError) as error:
                check(False, str(error))
            finally:
                if failures:
                    print(manager.output(), file=sys.stderr)
                manager.cleanup()
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
    return summary()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
