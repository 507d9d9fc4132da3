#!/usr/bin/env python3
"""Writes the sample game's status menu pictures under data/pack/bmp that the interface image table
names: ui_status_book (the open book of the menu's character page and its sub tabs, 800 x 480; the
item pages stand on the plain list book instead: a blue cover round two cream pages, the left page
with the recess of the numbers, each number with its caption, the captioned line of the titles and
the frame of the portrait beside them, the right one with those of the equipment rows, the battle
slots and the item grid), ui_status_portraits (the swordsman's and the mage's portraits side by
side, 150 x 300 each) and ui_status, a sheet of the small parts: the six group tabs, each with its
name, and their highlights, the characters' name plates (the shown character's below the tabs, the
other one's below it while the pointer is on the other-character tab), the three sub-tab
starters' named tabs in both states, the pointers of the command rows, the hover and selection
frames, the no-drop mark beside a carried item and the equipment list's decor mark; and the
equipment list's own pictures: ui_equip_window (420 x 566, the window at the canvas's right edge)
and ui_equip_detail (380 x 330, behind the item detail beside it, with the captions of its
number, guild bonus and synthesis rate). Prints the image rows."""
import os
import sys

import sheet
from sheet import image_row, lettering, text_width, write_picture
from status_portraits import portraits

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
INK = (60, 50, 40, 255)
BOOK = (800, 480)
SHEET = (512, 320)
GROUP_TAB = (80, 40)
HIGHLIGHT = (88, 48)
# Group tabs: status, items, save, load, close, other character.
GROUP_COLOURS = [(70, 110, 170), (170, 120, 60), (80, 150, 90), (90, 130, 150), (150, 70, 70),
                 (130, 90, 160)]
# The last tab shows the other character: its name says so on a second, smaller line.
GROUP_NAMES = ["STATUS", "ITEMS", "SAVE", "LOAD", "CLOSE", ("OTHER", "CHARACTER")]
CHARACTER_COLOURS = [(60, 100, 200), (200, 70, 60)]  # race 10, race 20
CHARACTER_NAMES = ["SWORDSMAN", "MAGE"]
NAME_PLATE = (120, 30)
STARTER_COLOURS = [(110, 110, 150), (110, 150, 110), (150, 120, 100)]  # mouse, pad, keyboard
STARTER_NAMES = ["MOUSE", "PAD", "KEYS"]
# The page writes its numbers from these points: level from x 134, the experience still needed
# from 110, hit points, power and critical rate from 110 (their bottoms at 192, 214 and 234), the
# guild rank from 168, reliability and money ending at 194. Each caption stands left of its number;
# the two right-aligned ones end before x 98, where the longest reliability (eight digits) and
# money (twelve) begin; the money ends in G, the sample's coin.
BOOK_CAPTIONS = lettering([("LV", 2, 104, 114), ("NEXT", 2, 56, 138), ("HP", 2, 80, 176),
                           ("POWER", 2, 44, 198), ("CRIT", 2, 56, 218), ("RANK", 2, 112, 378),
                           ("TRUST", 2, 28, 409), ("MONEY", 2, 28, 439), ("G", 2, 198, 439)])
# The titles' line ends at y 94 from x 44 (a click on it opens the titles); its caption stands
# above the recess, and a rule under the line shows where it is while a character wears none.
TITLE_CAPTION = lettering([("TITLES", 2, 28, 40)])
TITLE_RULE = (40, 95, 228, 97)
# The portrait (a row of its own per character) stands right of the recess, in a frame of its own.
PORTRAIT = (150, 300)
PORTRAIT_AT = (242, 132)
PORTRAIT_FRAME = (238, 128, 396, 436)


def parts():
    """Name -> (left, top, width, height) on the sheet."""
    table = {}
    for g in range(6):
        table["tab%d" % g] = (g * 80, 0) + GROUP_TAB
        table["high%d" % g] = (g * 88 if g < 5 else 0, 40 if g < 5 else 88) + HIGHLIGHT
    for r in range(2):
        table["badge%d" % r] = (r * NAME_PLATE[0], 256) + NAME_PLATE
        table["preview%d" % r] = ((2 + r) * NAME_PLATE[0], 256) + NAME_PLATE
    for s in range(3):
        table["starter%d" % s] = (s * 96, 160) + (96, 48)
        table["starter_on%d" % s] = (s * 96, 208) + (96, 48)
    for p in range(3):
        table["pointer%d" % p] = (288 + p * 20, 160, 20, 20)
    table["selection"] = (360, 160, 36, 36)
    table["hover"] = (396, 160, 36, 36)
    table["no_drop"] = (432, 160, 24, 24)
    table["decor_mark"] = (456, 160, 40, 40)
    return table


PARTS = parts()
ANCHOR = (904, 284)  # the group tabs' point in the book


def group_origin(g, size):
    """The tab of group g stands right of the book, 46 below the one before."""
    left, top = 830 - (size[0] - GROUP_TAB[0]) // 2, 30 + 46 * g - (size[1] - GROUP_TAB[1]) // 2
    return left - ANCHOR[0], top - ANCHOR[1]


# The image rows: id, part (None: the book), origin x and y (the anchor's place in the picture).
ROWS = [(500, None, 0, 0)]
ROWS += [(405 + g, "tab%d" % g) + group_origin(g, GROUP_TAB) for g in range(6)]
ROWS += [(411 + g, "high%d" % g) + group_origin(g, HIGHLIGHT) for g in range(6)]
# The shown character's name plate below the tabs, the other character's below that.
BADGE_ORIGIN, PREVIEW_ORIGIN = group_origin(6, NAME_PLATE), group_origin(7, NAME_PLATE)
ROWS += [(504, "badge0") + BADGE_ORIGIN, (505, "preview1") + PREVIEW_ORIGIN,
         (506, "badge1") + BADGE_ORIGIN, (507, "preview0") + PREVIEW_ORIGIN]
ROWS += [(508, "starter0", 0, -40), (509, "starter1", 0, -40), (510, "starter2", 0, -40),
         (514, "starter_on0", 0, -40), (515, "starter_on1", 0, -40), (516, "starter_on2", 0, -40)]
ROWS += [(517, "pointer0", -30, -10), (518, "pointer1", -30, -10), (519, "pointer2", -30, -10)]
ROWS += [(502, "selection", -18, -18), (503, "hover", -18, -18)]
# Below right of the pointer; the decor mark centred on its point, which the list mirrors.
ROWS += [(421, "no_drop", 4, 4), (521, "decor_mark", -20, -20)]
EQUIP_WINDOW = (420, 566)
EQUIP_DETAIL = (380, 330)
# Whole pictures: id, file, size, origin. The window stands 190 left of the list's anchor, the
# detail's backdrop round the detail panel's point.
PICTURES = [(404, "ui_equip_detail", EQUIP_DETAIL, (-190, -170)),
            (520, "ui_equip_window", EQUIP_WINDOW, (-190, 0))]
# The portraits, drawn from the book's origin: the swordsman's, then the mage's.
PORTRAIT_ROWS = [(708 + r, (r * PORTRAIT[0], 0) + PORTRAIT) for r in range(2)]


# The right page's captions: over the equipment rows (from y 80), over the battle slots (from x 500,
# y 236) and, small, left of the slots' foot over the item grid (from y 280).
PAGE_CAPTIONS = lettering([("EQUIPMENT", 2, 430, 62), ("BATTLE SLOTS", 2, 500, 218),
                           ("CARRIED", 1, 432, 272)])


def book_pixel(x, y):
    width, height = BOOK
    if x < 3 or y < 3 or x >= width - 3 or y >= height - 3:
        return (30, 40, 80, 255)
    if x < 16 or y < 16 or x >= width - 16 or y >= height - 16:
        return (50, 70, 130, 255)
    if abs(x - width // 2) < 4:
        return (120, 130, 150, 255)
    if 24 <= x < 232 and 60 <= y < 460:
        # The numbers' recess.
        if TITLE_RULE[0] <= x < TITLE_RULE[2] and TITLE_RULE[1] <= y < TITLE_RULE[3]:
            return (150, 136, 110, 255)
        return INK if (x, y) in BOOK_CAPTIONS else (214, 206, 184, 255)
    left, top, right, bottom = PORTRAIT_FRAME
    if left <= x < right and top <= y < bottom:
        inside = left + 2 <= x < right - 2 and top + 2 <= y < bottom - 2
        return (222, 212, 188, 255) if inside else (150, 136, 110, 255)
    if (x, y) in TITLE_CAPTION:
        return INK
    if 426 <= x < 780 and (80 <= y < 122 or 126 <= y < 168):
        return (226, 218, 196, 255)  # the weapon and decor rows
    if 500 <= x < 700 and 236 <= y < 272:
        return (226, 218, 196, 255)  # the battle slots
    if 430 <= x < 770 and 280 <= y < 464:
        return (222, 214, 190, 255)  # the item grid
    return INK if (x, y) in PAGE_CAPTIONS else (238, 232, 210, 255)


def equip_window_pixel(x, y):
    """A dark wooden frame round a cream sheet, with a band at the top above the list."""
    width, height = EQUIP_WINDOW
    edge = min(x, y, width - 1 - x, height - 1 - y)
    if edge < 3:
        return (60, 40, 24, 255)
    if edge < 10:
        return (120, 84, 50, 255)
    if y < 34:
        return (150, 110, 70, 255)
    return (244, 236, 214, 240)


# The detail panel writes, from the backdrop's top left, the item's number centred on x 31 from
# y 20, its influence on the guild from (13, 75) and the synthesis success rate (or "---") from
# (16, 168); each has its caption above it, as on the list book's detail page, so that a panel left
# empty (a caption row under the cursor) reads as the empty form it is.
DETAIL_CAPTIONS = lettering([("NO", 1, 31 - text_width("NO", 1) // 2, 10),
                             ("GUILD BONUS", 2, 16, 54), ("SYNTH RATE", 2, 16, 148)])


def equip_detail_pixel(x, y):
    width, height = EQUIP_DETAIL
    edge = min(x, y, width - 1 - x, height - 1 - y)
    if edge < 2:
        return (90, 70, 50, 255)
    return (150, 130, 110, 255) if (x, y) in DETAIL_CAPTIONS else (250, 246, 232, 230)


def framed(cx, cy, w, h, fill, edge, thickness=2):
    inside = thickness <= cx < w - thickness and thickness <= cy < h - thickness
    return fill if inside else edge


def centred_name(name, size):
    """The name's pixels centred on a tab of the size, two pixels a dot; a pair of words stands on
    two lines, the second at one pixel a dot, three rows below the first."""
    if isinstance(name, tuple):
        first, second = name
        top = (size[1] - 24) // 2
        return lettering([(first, 2, (size[0] - text_width(first, 2)) // 2, top),
                          (second, 1, (size[0] - text_width(second, 1)) // 2, top + 17)])
    return lettering([(name, 2, (size[0] - text_width(name, 2)) // 2, (size[1] - 14) // 2)])


GROUP_LETTERS = [centred_name(name, GROUP_TAB) for name in GROUP_NAMES]
CHARACTER_LETTERS = [centred_name(name, NAME_PLATE) for name in CHARACTER_NAMES]
STARTER_LETTERS = [centred_name(name, (96, 48)) for name in STARTER_NAMES]


def named_tab(cx, cy, w, h, fill, edge, letters):
    return WHITE if (cx, cy) in letters else framed(cx, cy, w, h, fill, edge)


def part_pixel(name, cx, cy, w, h):
    if name.startswith("tab"):
        g = int(name[3:])
        return named_tab(cx, cy, w, h, GROUP_COLOURS[g] + (255,), (30, 30, 30, 255),
                         GROUP_LETTERS[g])
    if name.startswith("high"):
        return framed(cx, cy, w, h, CLEAR, (255, 220, 60, 255), 4)
    if name.startswith("badge"):
        r = int(name[5:])
        return named_tab(cx, cy, w, h, CHARACTER_COLOURS[r] + (255,), (30, 30, 30, 255),
                         CHARACTER_LETTERS[r])
    if name.startswith("preview"):
        # Paler than the shown character's plate: whom the other-character tab shows.
        r = int(name[7:])
        return named_tab(cx, cy, w, h, CHARACTER_COLOURS[r] + (150,), (250, 250, 250, 255),
                         CHARACTER_LETTERS[r])
    if name.startswith("starter_on"):
        s = int(name[10:])
        colour = tuple(min(255, c + 70) for c in STARTER_COLOURS[s])
        return named_tab(cx, cy, w, h, colour + (255,), (40, 40, 40, 255), STARTER_LETTERS[s])
    if name.startswith("starter"):
        s = int(name[7:])
        return named_tab(cx, cy, w, h, STARTER_COLOURS[s] + (255,), (40, 40, 40, 255),
                         STARTER_LETTERS[s])
    if name.startswith("pointer"):
        # A triangle pointing right.
        return (220, 60, 60, 255) if cx < 18 and abs(cy - 10) <= (18 - cx) // 2 else CLEAR
    if name == "selection":
        return framed(cx, cy, w, h, CLEAR, (60, 200, 240, 255), 3)
    if name == "hover":
        return framed(cx, cy, w, h, CLEAR, (250, 200, 40, 255), 2)
    if name == "no_drop":
        # A red ring crossed by a slash over a pale disc.
        r = (w - 1) / 2
        dx, dy = cx - r, cy - r
        if dx * dx + dy * dy > r * r:
            return CLEAR
        if dx * dx + dy * dy > (r - 3) ** 2 or abs(dx - dy) < 2.2:
            return (210, 30, 30, 255)
        return (255, 255, 255, 120)
    if name == "decor_mark":
        # A round badge with a gold ring and a blue stone on it.
        r = (w - 1) / 2
        dx, dy = cx - r, cy - r
        if dx * dx + dy * dy > r * r:
            return CLEAR
        if dx * dx + dy * dy > (r - 2.5) ** 2:
            return (90, 60, 30, 255)
        if 7 ** 2 <= dx * dx + (dy - 2.5) ** 2 <= 10 ** 2:
            return (230, 190, 60, 255)
        if dx * dx + (dy + 9.5) ** 2 <= 9:
            return (120, 200, 230, 255)
        return (170, 120, 70, 255)
    return CLEAR


def sheet_pixel(x, y):
    return sheet.sheet_pixel(PARTS, part_pixel, x, y)


def image_rows():
    lines = []
    for image_id, part, origin_x, origin_y in ROWS:
        if part is None:
            lines.append((image_id, image_row(image_id, (origin_x, origin_y), (0, 0) + BOOK,
                                              "ui_status_book")))
        else:
            lines.append((image_id, image_row(image_id, (origin_x, origin_y), PARTS[part],
                                              "ui_status")))
    for image_id, file, size, origin in PICTURES:
        lines.append((image_id, image_row(image_id, origin, (0, 0) + size, file)))
    for image_id, part in PORTRAIT_ROWS:
        lines.append((image_id, image_row(image_id, PORTRAIT_AT, part, "ui_status_portraits")))
    return [line for _, line in sorted(lines)]


def main(root):
    write_picture(root, "ui_status_book", BOOK[0], BOOK[1], book_pixel)
    write_picture(root, "ui_status", SHEET[0], SHEET[1], sheet_pixel)
    drawn = portraits()
    write_picture(root, "ui_status_portraits", 2 * PORTRAIT[0], PORTRAIT[1],
                  lambda x, y: drawn[x // PORTRAIT[0]][y][x % PORTRAIT[0]])
    write_picture(root, "ui_equip_window", EQUIP_WINDOW[0], EQUIP_WINDOW[1], equip_window_pixel)
    write_picture(root, "ui_equip_detail", EQUIP_DETAIL[0], EQUIP_DETAIL[1], equip_detail_pixel)
    print("\n".join(image_rows()))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
