#!/usr/bin/env python3
"""Writes the sample game's interface images under data/pack/bmp that the interface image table
names: ui_digits (the digits 0-9 of item counts, 8 x 12 each in one row), ui_scroll_thumb (the
thumb of the list scroll bar, 24 x 32) and ui_star (the grade star, 16 x 16)."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
from make_cursor_data import png  # noqa: E402

CLEAR = (0, 0, 0, 0)
INK = (255, 255, 255, 255)
OUTLINE = (40, 30, 20, 255)
THUMB = (200, 180, 140, 255)
THUMB_EDGE = (110, 90, 60, 255)
STAR = (255, 210, 80, 255)
# The item detail panel sets an item's grade stars 18 pixels apart, right to left (closer for a
# long name): a star narrower than that step stands clear of its neighbour.
STAR_SIZE = 16

# 3 x 5 glyphs, one string of rows per digit.
DIGITS = [
    "111101101101111", "010110010010111", "111001111100111", "111001111001111",
    "101101111001001", "111100111001111", "111100111101111", "111001001010010",
    "111101111101111", "111101111001111",
]
CELL = (8, 12)
SCALE = 2  # a glyph pixel is 2 x 2, leaving a one-pixel outline around it


def glyph_ink(digit, x, y):
    gx, gy = (x - 1) // SCALE, (y - 1) // SCALE
    return 0 <= gx < 3 and 0 <= gy < 5 and x >= 1 and y >= 1 and DIGITS[digit][gy * 3 + gx] == "1"


def digit_pixel(x, y):
    digit, cx = divmod(x, CELL[0])
    if glyph_ink(digit, cx, y):
        return INK
    near = any(glyph_ink(digit, cx + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    return OUTLINE if near else CLEAR


def thumb_pixel(x, y):
    if x in (0, 23) or y in (0, 31):
        return THUMB_EDGE
    return THUMB_EDGE if y in (12, 16, 20) and 6 <= x <= 17 else THUMB


def star_pixel(x, y):
    # Inside a five-pointed star: the radius at this angle lies between the inner and outer one.
    half = STAR_SIZE / 2
    dx, dy = x + 0.5 - half, y + 0.5 - half
    angle = math.atan2(dx, -dy) % (2 * math.pi / 5)
    t = abs(angle - math.pi / 5) / (math.pi / 5)
    inner, outer = half * 13 / 32, half * 15 / 16
    limit = inner + (outer - inner) * t ** 2
    return STAR if math.hypot(dx, dy) <= limit else CLEAR


def write(root, name, width, height, pixel):
    rows = [[pixel(x, y) for x in range(width)] for y in range(height)]
    with open(os.path.join(root, "data", "pack", "bmp", name + ".png"), "wb") as out:
        out.write(png(width, height, rows))


def main(root):
    write(root, "ui_digits", CELL[0] * 10, CELL[1], digit_pixel)
    write(root, "ui_scroll_thumb", 24, 32, thumb_pixel)
    write(root, "ui_star", STAR_SIZE, STAR_SIZE, star_pixel)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
