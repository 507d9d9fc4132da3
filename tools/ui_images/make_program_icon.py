#!/usr/bin/env python3
"""Writes the sample game's program icon, data/loose/icons/197.png, which is copied beside the
program: the picture that a dialog's icon control shows for icon number 197 (the version dialog's).
A 48 x 48 shield in the guild's blue with a gold rim, a sword raised on it."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
from make_cursor_data import png  # noqa: E402

SIZE = 48
CLEAR = (0, 0, 0, 0)
RIM = (222, 176, 64, 255)
FIELD = (52, 84, 170, 255)
FIELD_LIGHT = (84, 120, 210, 255)
BLADE = (226, 232, 240, 255)
HILT = (120, 80, 40, 255)
EDGE = (20, 24, 40, 255)


def shield_distance(x, y):
    """How far inside the shield the pixel's centre lies, in pixels (negative outside): a flat top
    from x 6 to 42, straight sides down to y 24 and a curve to the point at the bottom."""
    cx, cy = x + 0.5, y + 0.5
    half = 18.0
    if cy < 4:
        return cy - 4
    if cy <= 24:
        return min(cy - 4, half - abs(cx - 24))
    # Below y 24 the sides close in on a circle's arc to the point at y 45.
    t = (cy - 24) / 21.0
    width = half * math.sqrt(max(0.0, 1 - t * t))
    return min(width - abs(cx - 24), 45 - cy)


def pixel(x, y):
    inside = shield_distance(x, y)
    if inside < 0:
        return CLEAR
    if inside < 1:
        return EDGE
    if inside < 4:
        return RIM
    # The sword: a blade down the middle, a cross guard and a grip with a pommel.
    if 22 <= x <= 25 and 9 <= y <= 31:
        return EDGE if x in (22, 25) or y == 9 else BLADE
    if 15 <= x <= 32 and 31 <= y <= 33:
        return HILT
    if 23 <= x <= 24 and 34 <= y <= 38:
        return HILT
    if 22 <= x <= 25 and 39 <= y <= 40:
        return RIM
    return FIELD_LIGHT if x < 24 else FIELD


def main(root):
    folder = os.path.join(root, "data", "loose", "icons")
    os.makedirs(folder, exist_ok=True)
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(os.path.join(folder, "197.png"), "wb") as out:
        out.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
