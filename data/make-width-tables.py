#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the character width tables of the player models from GNU Unifont.

Unifont draws every character of the Basic Multilingual Plane it covers as
an 8-pixel (half-width) or a 16-pixel (full-width) glyph. A model's table
gives each UCS-2 code unit the model's single-byte width for a half-width
glyph and its double-byte width for a full-width one. Characters the display
cannot show get 0: code points without a glyph, control characters (whose
Unifont glyphs are only boxed code numbers), combining marks (they would
need to overlay the character before them) and surrogates.

Layout: a 16-byte header (not read by the program), then 65,536 bytes, one
per code unit.

Usage: make-width-tables.py OUT.uni HALF_DOTS FULL_DOTS [UNIFONT_DIR]
"""
import os
import struct
import sys


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    out, half, full = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    src = sys.argv[4] if len(sys.argv) == 5 else "/usr/share/unifont"

    combining = set()
    with open(os.path.join(src, "plane00-combining.txt")) as f:
        for line in f:
            code = line.split(":")[0].strip()
            if code:
                combining.add(int(code, 16))

    widths = bytearray(65536)
    with open(os.path.join(src, "unifont.hex")) as f:
        for line in f:
            code, glyph = line.strip().split(":")
            cp = int(code, 16)
            if cp > 0xFFFF:
                continue
            if cp < 0x20 or 0x7F <= cp < 0xA0 or 0xD800 <= cp < 0xE000 or cp in combining:
                continue
            widths[cp] = half if len(glyph) == 32 else full

    header = b"ZEFWIDTH" + struct.pack("<BBHI", half, full, 1, 0)
    assert len(header) == 16
    with open(out, "wb") as f:
        f.write(header + bytes(widths))


if __name__ == "__main__":
    main()
