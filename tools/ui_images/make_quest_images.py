#!/usr/bin/env python3
"""Writes the sample game's quest board and fixture selector pictures under data/pack/bmp and
prints their interface image rows: ui_quest_book (the board, 940 x 520, a cork frame round one
parchment sheet: the chosen quest on its left half, the list on its right), ui_quest, a sheet of the
board's parts (the kind and flag icons, the requesters' among them, the cleared stamp, the tabs
with their names, the quest pictures and the deliver button, a parcel over HAND IN), and ui_fixture
(the fixture selector's
pave button in the four states of the item list's buttons). The selector's backdrop, image 404,
is the detail panel's backdrop of the equipment page."""
import os
import sys

import sheet
from quest_scenes import SCENES
from sheet import image_row, lettering, text_width, write_picture

CLEAR = (0, 0, 0, 0)
INK = (60, 50, 40, 255)
BOOK = (940, 520)
# The left page writes the chosen quest's rank centred on x 59 with its foot at y 60, its money
# reward right-aligned ending at x 152 and its reliability ending at 334, both with their feet at
# y 349; the list on the right page centres each row's rank on x 440, its first row from y 60. The
# captions stand above their numbers, clear of the longest of them; the money ends in G, the
# sample's coin. The level of a battle quest's stage ("Lv.3", which names itself) ends at x 380
# with its foot at y 60 and a delivery quest leaves that place empty, so no caption stands over
# it. A row's kind icon is centred on x 409 and its requester's on 381, the first row's from y 68:
# their captions stand right above them, between the level's foot and the icons, where the level's
# text, which reaches over the requester's icons, does not. That strip is seven pixels high and the
# icons 28 apart, too little for the dot letters: these two are in letters five pixels high, a
# pixel a dot, a pixel below the level's foot and two above the icons, well apart from each other.
SMALL_GLYPHS = {
    "F": ["###", "#..", "##.", "#..", "#.."], "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "O": [".#.", "#.#", "#.#", "#.#", ".#."], "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"], "I": ["###", ".#.", ".#.", ".#.", "###"],
    "N": ["#..#", "##.#", "#.##", "#..#", "#..#"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
}
ICON_CAPTION_TOP = 61


def small_width(text):
    return sum(len(SMALL_GLYPHS[letter][0]) + 1 for letter in text) - 1


def small_lettering(captions):
    """The pixels that captions [(text, centre x, top)] in the small letters cover."""
    covered = set()
    for text, centre, top in captions:
        left = centre - small_width(text) // 2
        for letter in text:
            glyph = SMALL_GLYPHS[letter]
            covered.update((left + x, top + y) for y, line in enumerate(glyph)
                           for x, mark in enumerate(line) if mark == "#")
            left += len(glyph[0]) + 1
    return covered


BOOK_CAPTIONS = lettering([
    ("RANK", 2, 59 - text_width("RANK", 2) // 2, 22),
    ("REWARD", 2, 152 - text_width("REWARD", 2), 312), ("G", 2, 156, 332),
    ("TRUST", 2, 334 - text_width("TRUST", 2), 312),
    ("RANK", 2, 440 - text_width("RANK", 2) // 2, 38)]) | small_lettering([
        ("FROM", 381, ICON_CAPTION_TOP), ("KIND", 409, ICON_CAPTION_TOP)])
# No line parts the sheet: the list's row icons stand left of its rows (which begin at x 425), below
# the left half's texts, whose description may reach past its box (ending at x 394) by one
# 14-pixel letter, and the list's RANK caption stands on both sides of x 425.
SHEET = (512, 256)
FIXTURE = (28, 112)
# Parts of the board's sheet: name -> (left, top, width, height).
PARTS = {
    "flag10": (0, 0, 24, 24), "flag11": (24, 0, 24, 24), "flag12": (48, 0, 24, 24),
    "flag13": (72, 0, 24, 24), "urgent": (96, 0, 24, 24),
    "delivery": (120, 0, 24, 24), "battle": (144, 0, 24, 24), "battle3": (168, 0, 24, 24),
    "cleared": (192, 0, 56, 24),
    "tab1": (0, 32, 96, 48), "tab2": (96, 32, 96, 48), "tab3": (192, 32, 96, 48),
    "tab1_on": (0, 80, 96, 48), "tab2_on": (96, 80, 96, 48), "tab3_on": (192, 80, 96, 48),
    "deliver": (288, 32, 44, 72), "deliver_on": (336, 32, 44, 72),
    "picture_slime": (0, 136, 144, 64), "picture_kobold": (160, 136, 144, 64),
    "picture_map": (320, 136, 144, 64), "picture_spare": (392, 32, 100, 64),
}
# A quest's picture stands at (214, 127) on the left half, beside the list's rows: a row's kind icon
# and its requester's icon stand 28 and 56 pixels left of the rows (ending at x 393 from x 369), so
# the pictures end at x 358, clear of both on the rows that pass beside them.
ICON_COLOURS = {
    "flag10": (200, 170, 40), "flag11": (60, 160, 200), "flag12": (160, 90, 200),
    "flag13": (90, 90, 90), "urgent": (220, 50, 40),
    "delivery": (70, 150, 70), "battle": (190, 80, 50), "battle3": (120, 60, 160),
}
# The board places the deliver button at x 890, which would leave its right half on the frame (from
# x 922): it is drawn 16 pixels left of that point, within the parchment.
DELIVER_ORIGIN = -16
# The image rows: id, part, origin x and y (the anchor's place in the picture).
ROWS = [
    (800, None, 0, 0),
    (801, "flag10", -28, -12), (802, "flag11", -28, -12), (803, "flag12", -28, -12),
    (804, "flag13", -28, -12), (805, "urgent", -28, -12),
    (806, "delivery", -28, -12), (807, "battle", -28, -12), (808, "battle3", -28, -12),
    (810, "cleared", 264, -12),  # at the row's right end (the list is 323 wide), after the name
    (811, "tab1", 0, -40), (812, "tab2", 0, -40), (813, "picture_slime", 0, 0),
    (814, "picture_kobold", 0, 0), (815, "picture_map", 0, 0), (816, "deliver", DELIVER_ORIGIN, 0),
    (817, "tab1_on", 0, -40), (818, "tab2_on", 0, -40), (819, "tab3", 0, -40),
    (820, "tab3_on", 0, -40), (821, "picture_spare", 0, 0), (822, "deliver_on", DELIVER_ORIGIN, 0),
]
# The first tab lists every quest on the board, the second those of rank 3 and below. The book
# covers a tab's last 8 rows, so its name is centred on the 40 rows above them.
TAB_NAMES = {"tab1": "ALL", "tab2": "EASY"}
TAB_SHOWN = 40
TAB_LETTERS = {
    name: lettering([(text, 2, (PARTS[name][2] - text_width(text, 2)) // 2, (TAB_SHOWN - 14) // 2)])
    for name, text in TAB_NAMES.items()}
LABEL_INK = (250, 244, 228, 255)
# The flags 10 and 11 of a quest name its requester (the sample's quests say so in btlQuest): the
# ranch, a barn, and the town's smith, a hammer, each on its icon's disc.
BARN_WALL = (170, 50, 40, 255)
BARN_ROOF = (90, 50, 30, 255)
BARN_DOOR = (250, 240, 220, 255)
HAMMER_HEAD = (215, 215, 225, 255)
HAMMER_EDGE = (50, 50, 60, 255)
HAMMER_HANDLE = (120, 80, 40, 255)
# The cleared stamp: DONE in red within a red frame.
STAMP = (200, 40, 40, 230)
STAMP_LETTERS = lettering([("DONE", 2, (PARTS["cleared"][2] - text_width("DONE", 2)) // 2,
                            (PARTS["cleared"][3] - 14) // 2)])
# The deliver button, which stands like a bookmark inside the book's right edge: a tied parcel over
# the words HAND IN, one pixel a dot.
DELIVER_WIDTH = PARTS["deliver"][2]
DELIVER_LETTERS = lettering([(word, 1, (DELIVER_WIDTH - text_width(word, 1)) // 2, top)
                             for word, top in (("HAND", 44), ("IN", 54))])
PARCEL = (10, 10, 24, 24)  # left, top, width, height
PARCEL_PAPER = (214, 176, 120, 255)
PARCEL_EDGE = (90, 60, 30, 255)
PARCEL_STRING = (170, 40, 40, 255)
BUTTON = 28
PAVE = (0, 0)  # the pave button's four states, one below the other


def book_pixel(x, y):
    width, height = BOOK
    if x < 4 or y < 4 or x >= width - 4 or y >= height - 4:
        return (70, 45, 25, 255)
    if x < 18 or y < 18 or x >= width - 18 or y >= height - 18:
        spot = (x * 7 + y * 13) % 11 == 0
        return (150, 105, 60, 255) if spot else (180, 130, 80, 255)
    return INK if (x, y) in BOOK_CAPTIONS else (244, 232, 200, 255)


def framed(cx, cy, w, h, fill, edge, border=2):
    return edge if cx < border or cy < border or cx >= w - border or cy >= h - border else fill


def barn_pixel(cx, cy):
    if cy <= 11 and abs(cx - 12) <= cy - 4 and cy >= 5:
        return BARN_ROOF
    if 7 <= cx <= 17 and 12 <= cy <= 18:
        return BARN_DOOR if 10 <= cx <= 14 and cy >= 14 else BARN_WALL
    return None


def hammer_pixel(cx, cy):
    if 5 <= cx <= 18 and 5 <= cy <= 10:
        edge = cx in (5, 18) or cy in (5, 10)
        return HAMMER_EDGE if edge else HAMMER_HEAD
    if 11 <= cx <= 13 and 11 <= cy <= 19:
        return HAMMER_HANDLE
    return None


REQUESTER_SYMBOLS = {"flag10": barn_pixel, "flag11": hammer_pixel}


def part_pixel(name, cx, cy, w, h):
    if name in ICON_COLOURS:
        if (cx - 12) ** 2 + (cy - 12) ** 2 > 121:
            return CLEAR
        symbol = REQUESTER_SYMBOLS.get(name)
        painted = symbol(cx, cy) if symbol else None
        if painted is not None:
            return painted
        return framed(cx, cy, w, h, ICON_COLOURS[name] + (255,), (30, 30, 30, 255), 3)
    if name == "cleared":
        return STAMP if (cx, cy) in STAMP_LETTERS else framed(cx, cy, w, h, CLEAR, STAMP, 2)
    if name.startswith("tab"):
        base = (150, 100, 60) if name.startswith("tab1") else (90, 120, 150)
        if name.startswith("tab3"):
            base = (110, 140, 90)
        if name.endswith("_on"):
            base = tuple(min(255, c + 60) for c in base)
        if (cx, cy) in TAB_LETTERS.get(name[:4], ()):
            return INK if name.endswith("_on") else LABEL_INK
        return framed(cx, cy, w, h, base + (255,), (40, 30, 20, 255))
    if name.startswith("deliver"):
        base = (70, 140, 80) if name == "deliver" else (110, 190, 120)
        if (cx, cy) in DELIVER_LETTERS:
            return LABEL_INK
        left, top, pw, ph = PARCEL
        if left <= cx < left + pw and top <= cy < top + ph:
            px, py = cx - left, cy - top
            if px in (0, pw - 1) or py in (0, ph - 1):
                return PARCEL_EDGE
            if px in (pw // 2 - 1, pw // 2) or py in (ph // 2 - 1, ph // 2):
                return PARCEL_STRING
            return PARCEL_PAPER
        # the string's bow over the parcel
        if top - 5 <= cy < top and abs(abs(cx - (left + pw // 2 - 0.5)) - 3.5) < 2.5:
            return PARCEL_STRING
        return framed(cx, cy, w, h, base + (255,), (30, 50, 30, 255), 3)
    if name in SCENES:
        if name not in PAINTED:
            PAINTED[name] = SCENES[name](w, h)
        return PAINTED[name][cy][cx]
    return CLEAR


PAINTED = {}


def sheet_pixel(x, y):
    return sheet.sheet_pixel(PARTS, part_pixel, x, y)


def fixture_pixel(x, y):
    cx, (state, cy) = x - PAVE[0], divmod(y, BUTTON)
    if state >= 4 or cx >= BUTTON or cx < 1 or cy < 1 or cx >= BUTTON - 1 or cy >= BUTTON - 1:
        return CLEAR
    base = [(150, 110, 60), (210, 170, 90), (180, 140, 80), (120, 90, 50)][state]
    # A floor of four tiles.
    if 7 <= cx <= 20 and 7 <= cy <= 20 and (cx == 13 or cy == 13 or cx in (7, 20) or cy in (7, 20)):
        return (60, 40, 20, 255)
    return framed(cx, cy, BUTTON, BUTTON, base + (255,), (40, 30, 20, 255))


def image_rows():
    lines = []
    for image_id, part, origin_x, origin_y in ROWS:
        file, box = ("ui_quest_book", (0, 0) + BOOK) if part is None else ("ui_quest", PARTS[part])
        lines.append(image_row(image_id, (origin_x, origin_y), box, file))
    for state in range(4):
        box = (PAVE[0], PAVE[1] + state * BUTTON, BUTTON, BUTTON)
        # Centred on its point, as the item list's buttons beside it are.
        lines.append(image_row(32 + 40 * state, (-BUTTON // 2, -BUTTON // 2), box, "ui_fixture"))
    return lines


def main(root):
    write_picture(root, "ui_quest_book", BOOK[0], BOOK[1], book_pixel)
    write_picture(root, "ui_quest", SHEET[0], SHEET[1], sheet_pixel)
    write_picture(root, "ui_fixture", FIXTURE[0], FIXTURE[1], fixture_pixel)
    print("\n".join(image_rows()))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
