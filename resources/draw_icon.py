#!/usr/bin/env python3
"""Draws app.ico, the launcher's program icon: a silver hourglass on a violet disc.

One 32x32 image with a 256-colour palette, as the program file's icon needs.
Run from anywhere: python3 draw_icon.py [output path]
"""
import math
import os
import struct
import sys

SIZE = 32


def palette():
    """256 colours: a violet ramp (0-127), a silver ramp (128-191), a sand ramp (192-255)."""
    colours = []
    for i in range(128):
        t = i / 127
        colours.append((int(20 + 90 * t), int(8 + 30 * t), int(40 + 140 * t)))
    for i in range(64):
        v = int(120 + 135 * i / 63)
        colours.append((v, v, min(255, v + 10)))
    for i in range(64):
        t = i / 63
        colours.append((int(150 + 100 * t), int(130 + 90 * t), int(80 + 60 * t)))
    return colours


def hourglass(x, y):
    """Palette index of the hourglass at pixel centre (x, y), or None outside it."""
    if 7 <= y <= 8 or 23 <= y <= 24:
        return 128 + 63 if 9 <= x <= 22 else None  # the two silver caps
    if 9 <= y <= 22:
        half = abs(y - 15.5) / 6.5  # 0 at the waist, 1 at the caps
        reach = 1.0 + 5.5 * half
        dx = abs(x - 15.5)
        if dx > reach + 0.5:
            return None
        if dx > reach - 0.5:
            return 128 + 40  # the glass outline
        sand = (y >= 18) or (12 <= y <= 14 and dx < reach - 1.5)
        return 192 + int(63 * (1 - half / 2)) if sand else 128 + 10
    return None


def pixel(x, y):
    """Palette index at (x, y) counted from the top left, or None where transparent."""
    cx, cy = x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2
    r = math.hypot(cx, cy)
    if r > 15.5:
        return None
    glass = hourglass(x, y)
    if glass is not None:
        return glass
    # The disc brightens towards the upper left.
    light = 1 - (r / 15.5) * 0.6 - (cx + cy) / 64
    return max(0, min(127, int(127 * light)))


def ico_bytes():
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    colour_rows = b""
    mask_rows = b""
    for row in reversed(rows):  # bitmaps are stored bottom-up
        colour_rows += bytes(0 if p is None else p for p in row)
        bits = 0
        for x, p in enumerate(row):
            if p is None:
                bits |= 1 << (31 - x)
        mask_rows += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0,
                         len(colour_rows) + len(mask_rows), 0, 0, 256, 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette())
    image = header + colours + colour_rows + mask_rows
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return icondir + entry + image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "app.ico")
    with open(out, "wb") as f:
        f.write(ico_bytes())


if __name__ == "__main__":
    main()
