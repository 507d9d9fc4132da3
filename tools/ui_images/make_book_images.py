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
# SYNTH RATE stand above them, NO between the cover and the number. Between the
# name and the rate it writes from (42, 98) the item's influence on the guild: GUILD BONUS stands
# over those lines.
RATE_INK = (120, 88, 56, 255)
DETAIL_CAPTIONS = lettering([("NO", 2, 60 - text_width("NO", 2) // 2, 25),
                             ("GUILD BONUS", 2, 45, 80), ("SYNTH RATE", 2, 45, 171)])
# The item lists of the status menu and of the synthesis selector stand at (425, 58) of the book and
# draw a row's number from 15, its name (with the pieces one synthesis makes, in the selector) from
# 68 and the pieces held from 278: fifteen rows of 27 pixels, each ruled at its foot, the first rule
# under the captions.
LIST_TOP, LIST_ROW, LIST_ROWS = 58, 27, 15
LIST_RULES = frozenset(LIST_TOP + LIST_ROW * row for row in range(LIST_ROWS + 1))
LIST_CAPTIONS = lettering([("NO", 2, 440, 24), ("ITEM", 2, 493, 24), ("HAVE", 2, 703, 24)])
# The materials block under the detail panel begins at (44, 370), a line of 24 pixels a material,
# its text 18 high, with the pieces held from 348 and the pieces one synthesis needs from 386:
# each line is ruled at its foot. The description box above it ends at 363, where the small captions
# stand; NEED ends over the needed count's second digit, clear of the spine. The block is drawn only
# for an item whose recipe is known; MATERIALS names it, so that over an item of an unknown recipe it
# reads as an empty list of up to four lines.
MATERIALS_TOP, MATERIAL_LINE, MATERIAL_LINES = 370, 24, 4
MATERIAL_RULES = frozenset(MATERIALS_TOP - 4 + MATERIAL_LINE * line
                           for line in range(1, MATERIAL_LINES + 1))
MATERIAL_CAPTIONS = lettering([("MATERIALS", 1, 44, 363), ("HAVE", 1, 344, 363),
                               ("NEED", 1, 376, 363)])
# The detail panel's rules: under the item's number and name (43 to 60) and under the success rate
# (191 to 206).
DETAIL_RULES = frozenset([62, 209])
# The spine stands right of the middle, so that the left page holds a two-digit needed count
# (to 402) with paper to spare and the right page's list (from 425) still stands clear of it.
SPINE_MIDDLE = 410
LEFT_PAGE, RIGHT_PAGE = (40, 398), (432, 760)


def book_pixel(x, y):
    """The list book: the pages with the list's and the materials block's captions."""
    if (x, y) in LIST_CAPTIONS or (x, y) in MATERIAL_CAPTIONS:
        return RATE_INK
    return page_pixel(x, y)


# The list's last row ends at 463: the cover is narrower at the foot, so that paper shows below it.
FOOT = 8


def ruled(x, y):
    """Whether the page's rule passes through the pixel: the list's rows on the right page, the
    detail panel's and the materials' lines on the left."""
    if RIGHT_PAGE[0] <= x <= RIGHT_PAGE[1]:
        return y in LIST_RULES
    if LEFT_PAGE[0] <= x <= LEFT_PAGE[1]:
        return y in DETAIL_RULES or y in MATERIAL_RULES
    return False


def page_pixel(x, y):
    """The open book with the detail panel's captions."""
    width, height = BOOK
    if x < 3 or y < 3 or x >= width - 3 or y >= height - 3:
        return COVER_EDGE
    if x < 16 or y < 16 or x >= width - 16 or y >= height - FOOT:
        return COVER
    if abs(x - SPINE_MIDDLE) < 4:
        return SPINE
    if (x, y) in DETAIL_CAPTIONS:
        return RATE_INK
    return PAGE_LINE if ruled(x, y) else PAGE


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
