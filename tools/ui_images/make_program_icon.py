#!/usr/bin/env python3
"""Writes the pictures of the sample game's icons by number under data/loose/icons, which is copied
beside the program: 197.png, the program icon that a dialog's icon control shows (the version
dialog's), a 48 x 48 shield in the guild's blue with a gold rim, a sword raised on it; and the four
standard icons that message boxes show left of their text, 32 x 32 each: 32513 (error, a red disc
with a white X), 32514 (question, a blue disc with a white question mark), 32515 (warning, a yellow
triangle with a dark exclamation mark) and 32516 (information, a blue disc with a white i)."""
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


BOX_ICON = 32
MARK_DOT = 3
# The marks on the standard icons, five by seven dots of three pixels.
MARKS = {
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    "!": ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
}
WHITE = (250, 250, 250, 255)
# number: (shape, fill, mark, mark colour)
STANDARD_ICONS = {
    32513: ("disc", (200, 40, 40, 255), "X", WHITE),
    32514: ("disc", (40, 100, 200, 255), "?", WHITE),
    32515: ("triangle", (240, 200, 40, 255), "!", EDGE),
    32516: ("disc", (40, 100, 200, 255), "i", WHITE),
}


def shape_distance(shape, x, y):
    """How far inside the shape the pixel's centre lies, in pixels (negative outside): a disc
    filling the icon, or a triangle standing on its bottom edge with its point at the top."""
    cx, cy = x + 0.5 - BOX_ICON / 2, y + 0.5
    if shape == "disc":
        return BOX_ICON / 2 - 1 - math.hypot(cx, cy - BOX_ICON / 2)
    # The sides slope by 1 across to 2 down.
    return min(BOX_ICON - 2 - cy, (cy - 1) / 2 - abs(cx))


def standard_pixel(number, x, y):
    shape, fill, mark, ink = STANDARD_ICONS[number]
    inside = shape_distance(shape, x, y)
    if inside < 0:
        return CLEAR
    if inside < 1:
        return EDGE
    # The mark stands in the middle, a little low in the triangle where the shape is wider.
    left, top = (BOX_ICON - 5 * MARK_DOT) // 2, (BOX_ICON - 7 * MARK_DOT) // 2
    if shape == "triangle":
        top += 4
    column, row = (x - left) // MARK_DOT, (y - top) // MARK_DOT
    if 0 <= column < 5 and 0 <= row < 7 and MARKS[mark][row][column] == "#":
        return ink
    return fill


def write_icon(folder, number, size, pixel_of):
    rows = [[pixel_of(x, y) for x in range(size)] for y in range(size)]
    with open(os.path.join(folder, "%d.png" % number), "wb") as out:
        out.write(png(size, size, rows))


def main(root):
    folder = os.path.join(root, "data", "loose", "icons")
    os.makedirs(folder, exist_ok=True)
    write_icon(folder, 197, SIZE, pixel)
    for number in STANDARD_ICONS:
        write_icon(folder, number, BOX_ICON, lambda x, y, n=number: standard_pixel(n, x, y))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
