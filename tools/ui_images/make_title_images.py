#!/usr/bin/env python3
"""Writes the sample game's title page pictures under data/pack/bmp that the interface image table
names: ui_title_unit (a unit's titles) and ui_title_set (a title set's), each a 640 x 490 sheet whose
bottom middle stands on the page's anchor, with four captioned slot recesses in a row at the top,
the list area of three columns and nine rows below them and the captioned description strip at the
bottom. The page stands on the canvas's bottom edge as a tray rising from it: framed at its top and
sides, the side frames and the description strip running on into the bottom edge."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "title"))
from make_cursor_data import png  # noqa: E402
from make_title_menu import text_mask  # noqa: E402

WIDTH, HEIGHT = 640, 490
EDGE = (150, 110, 70, 255)
RECESS = (90, 70, 50, 255)
# Slot centres from the sheet's left edge, wide and narrow by turns; all 35 from the top.
SLOTS = [(164, 160), (277, 58), (389, 160), (503, 58)]
CAPTION_INK = (70, 60, 50, 255)


# A unit's title reads its four slots' names in turn; the narrow slots take only the titles made
# for them. Each caption says which part of the title its slot holds, all four in one style (the
# narrow recesses hold the longest of them).
SLOT_CAPTIONS = ["FIRST", "SECOND", "THIRD", "FOURTH"]
# The page wraps the description in three 24-pixel lines from x 30, y 416 to the sheet's bottom
# edge but for 2 pixels, the last one's letters ending at 484: too close to the canvas's edge for
# a strip with a border under them, so the strip runs on into the bottom edge. It and the list area
# reach 8 pixels beyond the text on either side, and the strip's caption stands in the gap under
# the list.
LIST_AREA = (22, 58, 602, 382)  # left, top, right, bottom
DESCRIPTION_STRIP = (22, 406, 602, HEIGHT)
DESCRIPTION_CAPTION = ("DESCRIPTION", 22, 396)


def slot_captions():
    """Each slot's caption in small letters centred over its recess, between the frame and the
    recess's top, and the description strip's caption at its top-left."""
    covered = set()
    for caption, (centre, _) in zip(SLOT_CAPTIONS, SLOTS):
        mask, width, _ = text_mask(caption, 1)
        covered.update((centre - width // 2 + x, 10 + y) for x, y in mask)
    text, left, top = DESCRIPTION_CAPTION
    covered.update((left + x, top + y) for x, y in text_mask(text, 1)[0])
    return covered


CAPTIONS = slot_captions()


def in_box(x, y, left, top, right, bottom):
    return left <= x < right and top <= y < bottom


def sheet_pixel(x, y, paper, list_area):
    if x < 3 or y < 3 or x >= WIDTH - 3:
        return EDGE
    for centre, width in SLOTS:
        if in_box(x, y, centre - width // 2, 20, centre + width // 2, 51):
            return RECESS
    if (x, y) in CAPTIONS:
        return CAPTION_INK
    if in_box(x, y, *LIST_AREA):
        return list_area
    if in_box(x, y, *DESCRIPTION_STRIP):
        return list_area
    return paper


def write(root, name, paper, list_area):
    rows = [[sheet_pixel(x, y, paper, list_area) for x in range(WIDTH)] for y in range(HEIGHT)]
    with open(os.path.join(root, "data", "pack", "bmp", name), "wb") as out:
        out.write(png(WIDTH, HEIGHT, rows))


def main(root):
    write(root, "ui_title_unit.png", (200, 214, 236, 255), (160, 178, 210, 255))
    write(root, "ui_title_set.png", (206, 232, 200, 255), (166, 198, 158, 255))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
