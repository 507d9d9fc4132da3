#!/usr/bin/env python3
"""Writes the sample game's room-browser pictures under data/pack/bmp that the interface image
table names: ui_room_frame (the browser's frame over the whole 1024 x 576 canvas: a wooden board
with a pale field behind the 4 x 4 grid of rooms), ui_room_cell (the 176 x 106 card under a room's
thumbnail and nickname), ui_room_arrow (a 48 x 48 arrow pointing down, turned for either page) and
ui_room_marks (four 16 x 16 favourite marks: marked, marked and lit, not marked, not marked and
lit)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
from make_cursor_data import png  # noqa: E402

CLEAR = (0, 0, 0, 0)
WOOD = (150, 108, 66, 255)
WOOD_EDGE = (96, 64, 36, 255)
FIELD = (236, 226, 200, 255)
CARD = (250, 246, 236, 255)
CARD_EDGE = (190, 170, 130, 255)
ARROW = (70, 110, 150, 255)
HEART = [(220, 60, 80, 255), (250, 110, 130, 255), (150, 150, 150, 255), (200, 200, 200, 255)]


def frame_pixel(x, y):
    # The grid stands 152 right of the left edge and 40 below the top: 720 x 440.
    if 140 <= x < 884 and 28 <= y < 492:
        return FIELD if 144 <= x < 880 and 32 <= y < 488 else WOOD_EDGE
    return WOOD if (x + y // 3) % 97 else WOOD_EDGE


def cell_pixel(x, y):
    if x < 2 or y < 2 or x >= 174 or y >= 104:
        return CARD_EDGE
    return CARD


def arrow_pixel(x, y):
    # A triangle pointing down with a short shaft.
    if 8 <= y < 40:
        half = (40 - y) * 20 // 32 if y >= 20 else 6
        if abs(x - 24) <= half:
            return ARROW
    return CLEAR


def marks_pixel(x, y):
    mark, cx = divmod(x, 16)
    # A heart: two circles over a triangle.
    inside = ((cx - 5) ** 2 + (y - 6) ** 2 <= 12 or (cx - 10) ** 2 + (y - 6) ** 2 <= 12 or
              (y >= 6 and abs(cx - 7.5) <= (14 - y) * 0.9))
    return HEART[mark] if inside else CLEAR


def write(root, name, width, height, pixel):
    rows = [[pixel(x, y) for x in range(width)] for y in range(height)]
    with open(os.path.join(root, "data", "pack", "bmp", name), "wb") as out:
        out.write(png(width, height, rows))


def main(root):
    write(root, "ui_room_frame.png", 1024, 576, frame_pixel)
    write(root, "ui_room_cell.png", 176, 106, cell_pixel)
    write(root, "ui_room_arrow.png", 48, 48, arrow_pixel)
    write(root, "ui_room_marks.png", 64, 16, marks_pixel)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
