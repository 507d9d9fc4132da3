#!/usr/bin/env python3
"""Writes the sample game's book pictures under data/pack/bmp that the interface image table names:
ui_book (the list book of the status menu's item pages and of the synthesis selector, 800 x 480, as
tall as the status menu's own book: a leather cover round two cream pages with a spine between them,
and captions over the list's columns, the detail panel's numbers and the materials block) and
ui_book_tabs (the eight tabs of a book, 80 x 48 each,
in one row as they stand behind the book and in a second row as the tab of the page on display,
each with the name of its item list)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "title"))
from make_cursor_data import png  # noqa: E402
from make_title_menu import text_mask  # noqa: E402
from sheet import lettering, text_width  # noqa: E402

BOOK = (800, 480)
COVER = (110, 62, 38, 255)
COVER_EDGE = (70, 38, 22, 255)
PAGE = (238, 226, 198, 255)
PAGE_LINE = (214, 198, 164, 255)
SPINE = (150, 120, 90, 255)
# A book places its tabs from x 100 at a pitch of 115, the fourth and later ones 40 further right:
# the sixth starts at 715, and ends on the 800-wide books (ui_book, the status and shop books) only
# when a tab is at most 85 wide. At 80 it ends clear of the cover's outer edge.
TAB = (80, 48)
CLEAR = (0, 0, 0, 0)
# One hue a tab, behind the book and shown.
TAB_COLOURS = [(150, 60, 60), (60, 120, 60), (60, 80, 150), (150, 120, 40),
               (110, 60, 140), (40, 130, 130), (150, 90, 40), (90, 90, 90)]
# The item lists the tabs stand for: every item, then the kinds 2 (things to use), 3 (arms), 4
# (furniture), 5 (key items), the other kinds (materials), 6 and 900.
TAB_NAMES = ["ALL", "USE", "ARMS", "ROOM", "KEY", "MATS", "EXTRA", "MORE"]
TAB_MASKS = [text_mask(name, 2) for name in TAB_NAMES]
# The item detail panel on the left page writes the item's number centred on x 60 from y 43, the
# name right of it, and the synthesis success rate (or "---") from (45, 191) of the book; NO and
# SYNTH RATE stand above them, NO between the cover and the first page line (y 43). Between the
# name and the rate it writes from (42, 98) the item's influence on the guild: GUILD BONUS stands
# over those lines.
RATE_INK = (120, 88, 56, 255)
DETAIL_CAPTIONS = lettering([("NO", 2, 60 - text_width("NO", 2) // 2, 25),
                             ("GUILD BONUS", 2, 45, 80), ("SYNTH RATE", 2, 45, 171)])
# The item lists of the status menu and of the synthesis selector stand at (425, 58) of the book and
# draw a row's number from 15, its name (with the pieces one synthesis makes, in the selector) from
# 68 and the pieces held from 278.
LIST_CAPTIONS = lettering([("NO", 2, 440, 24), ("ITEM", 2, 493, 24), ("HAVE", 2, 703, 24)])
# The materials block under the detail panel begins at (44, 370), with the pieces held at 304 and
# the pieces one synthesis needs at 342 from there, the description box above it ending at 363 and
# the spine beginning at 397: the captions are small, and NEED ends a letter's width before the
# spine, over the first digit of the count. The block is drawn only for an item whose recipe is
# known; MATERIALS names it, so that over an item of an unknown recipe it reads as an empty list.
MATERIAL_CAPTIONS = lettering([("MATERIALS", 1, 44, 363), ("HAVE", 1, 338, 363),
                               ("NEED", 1, 366, 363)])


def book_pixel(x, y):
    """The list book: the pages with the list's and the materials block's captions."""
    if (x, y) in LIST_CAPTIONS or (x, y) in MATERIAL_CAPTIONS:
        return RATE_INK
    return page_pixel(x, y)


# The list's fifteen rows of 27 pixels from y 58 end at 463: the cover is narrower at the foot, so
# that paper shows below the last row.
FOOT = 8


def page_pixel(x, y):
    """The open book with the detail panel's captions."""
    width, height = BOOK
    if x < 3 or y < 3 or x >= width - 3 or y >= height - 3:
        return COVER_EDGE
    if x < 16 or y < 16 or x >= width - 16 or y >= height - FOOT:
        return COVER
    middle = width // 2
    if abs(x - middle) < 4:
        return SPINE
    if (x, y) in DETAIL_CAPTIONS:
        return RATE_INK
    return PAGE_LINE if (y - 16) % 28 == 27 and 40 <= abs(x - middle) <= middle - 40 else PAGE


def tab_pixel(x, y):
    index, cx = divmod(x, TAB[0])
    shown, cy = divmod(y, TAB[1])
    # Rounded upper corners: the corner squares outside a quarter circle of radius 8 stay clear.
    for corner_x in (8, TAB[0] - 9):
        dx, dy = cx - corner_x, cy - 8
        if cy < 8 and (cx < 8 or cx > TAB[0] - 9) and dx * dx + dy * dy > 64:
            return CLEAR
    red, green, blue = TAB_COLOURS[index]
    if shown:
        red, green, blue = (min(255, c + 80) for c in (red, green, blue))
    edge = cx < 2 or cx >= TAB[0] - 2 or cy < 2
    letters, width, _ = TAB_MASKS[index]
    if (cx - (TAB[0] - width) // 2, cy - 10) in letters:
        return (60, 40, 30, 255) if shown else (255, 255, 255, 255)
    factor = 0.6 if edge else 1.0
    return (int(red * factor), int(green * factor), int(blue * factor), 255)


def write(root, name, width, height, pixel):
    rows = [[pixel(x, y) for x in range(width)] for y in range(height)]
    with open(os.path.join(root, "data", "pack", "bmp", name + ".png"), "wb") as out:
        out.write(png(width, height, rows))


def main(root):
    write(root, "ui_book", BOOK[0], BOOK[1], book_pixel)
    write(root, "ui_book_tabs", TAB[0] * len(TAB_COLOURS), TAB[1] * 2, tab_pixel)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
