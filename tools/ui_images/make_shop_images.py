#!/usr/bin/env python3
"""Writes the sample game's shop pictures under data/pack/bmp that the interface image table names:
ui_shop_book (the shop's open book, 800 x 480, a green cover round two cream pages), ui_shop_window
(the quantity window, 520 x 160) and ui_shop, a sheet of the small parts: the money panel, the
three group tabs in their states, the buy mark, the OK backdrops and label, the spinner frames and
arrows, and the list marker."""
import os
import sys

import sheet
from sheet import image_row, lettering, text_mask, text_width, write_picture

CLEAR = (0, 0, 0, 0)
INK = (60, 50, 40, 255)
# As tall as the other books: the list on the right page shows fifteen rows of 27 pixels from y 58,
# which end at 463, and its scroll bar runs from y 81 to 441; the cover is narrower at the foot, so
# that paper shows below the last row.
BOOK = (800, 480)
FOOT = 8
# The list writes its prices right-aligned ending at x 666 of the book and the owned counts ending
# at 714, its first row below y 64: the headers stand above the rows, PRICE(G) (the prices are sums
# of the sample's coin, and the rows, which scroll, carry no G of their own) ending a little left
# of its column and OWNED over the counts, with a letter's width between them.
# The detail panel on the left page writes the item's number centred on x 60 from y 43, the name
# right of it, and the synthesis success rate (or "---") from (45, 191); NO and SYNTH RATE stand
# above them, so that the number is not read as a price. Between the name and the rate it writes
# from (42, 98) the item's influence on the guild (on the synthesis success and rare rates, HP, ATK
# and CRIT, and the harvest): GUILD BONUS stands over those lines.
BOOK_CAPTIONS = lettering([("PRICE(G)", 2, 656 - text_width("PRICE(G)", 2), 42),
                           ("OWNED", 2, 670, 42), ("NO", 2, 60 - text_width("NO", 2) // 2, 25),
                           ("GUILD BONUS", 2, 45, 80), ("SYNTH RATE", 2, 45, 171)])
# Reaching 270 pixels left of the centre, so that the buy mark and the number, placed 240 and 227
# pixels left of it, stand inside the frame with a margin; and 250 right of it, clear of the page's
# assortment buttons.
WINDOW = (520, 160)
# The window writes, right-aligned, the unit price (small letters) ending at x 317 with its foot at
# y 66, the owned count ending at 468 with its foot at 38, the quantity ending at 448 on the row
# from y 50 to 69 and the total ending at 482 with its foot at 104. The price takes the room of ten
# digits, with its caption left of it on the quantity's line, as the other captions stand left of
# their numbers, clear of twelve-digit totals; it stands on the window's paper as they do, since a
# box round it would read as a field to type in.
PRICE_FIELD = (246, 50, 322, 70)  # left, top, right, bottom
# Sums of money end in G, the sample's coin: right of the price's field and of the total.
WINDOW_CAPTIONS = lettering([("PRICE", 2, PRICE_FIELD[0] - 6 - text_width("PRICE", 2), 53),
                             ("G", 2, PRICE_FIELD[2] + 4, 53),
                             ("OWNED", 2, 360, 24), ("QTY", 2, 356, 53), ("TOTAL", 2, 310, 90),
                             ("G", 2, 486, 90)])
SHEET = (512, 256)
# The buy mark is a stamp reading BUY, which only the purchase's window carries: the sale's window
# has none. It keeps 12 pixels inside the window's frame, 240 - 18 from the window's centre.
BUY_MARK = (44, 20)
BUY_MARK_WORD = lettering([("BUY", 2, (BUY_MARK[0] - text_width("BUY", 2)) // 2, 3)])
STAMP = (190, 50, 50, 255)
# Parts of the sheet: name -> (left, top, width, height).
PARTS = {
    # Tall enough to cover the guild hall's menu button, which stands in the same corner, and
    # narrow enough to stand right of the book, which ends 224 pixels left of the screen's edge.
    "money": (0, 160, 220, 64),
    "tab_buy": (0, 40, 110, 40), "tab_sell": (110, 40, 110, 40), "tab_leave": (220, 40, 110, 40),
    "tab_buy_on": (0, 80, 110, 40), "tab_sell_on": (110, 80, 110, 40),
    "tab_leave_on": (220, 80, 110, 40),
    "tab_buy_hover": (0, 120, 110, 40), "tab_sell_hover": (110, 120, 110, 40),
    "buy_mark": (340, 0, BUY_MARK[0], BUY_MARK[1]),
    "ok_buy": (340, 40, 64, 28), "ok_sell": (410, 40, 64, 28),
    "ok_buy_pointed": (340, 70, 64, 28), "ok_sell_pointed": (410, 70, 64, 28),
    "ok_label": (340, 100, 40, 16),
    "up_frame": (340, 120, 20, 18), "down_frame": (362, 120, 20, 18),
    "up": (384, 120, 16, 14), "down": (402, 120, 16, 14),
    "marker": (420, 120, 16, 16),
}
MARKER_WIDTH = 7
# The money panel writes the player's money right-aligned ending at x 168, from y 23 down; its
# caption stands above the number, where the longest sum never reaches, and the coin's G after it.
MONEY_CAPTION = lettering([("MONEY", 2, 12, 5), ("G", 2, 172, 23)])
# The panel's corner is the screen's: a dark rim along its right and bottom keeps its frame off the
# screen's edges, where a frame reads as cut, and still covers the menu button behind it.
MONEY_RIM = 4
MONEY_RIM_COLOUR = (34, 28, 24, 255)
TAB_COLOURS = {"buy": (60, 110, 170), "sell": (170, 110, 50), "leave": (120, 120, 120)}


def tab_word(word):
    """The word's pixels centred on a 110 x 40 tab, two pixels a dot."""
    _, width, height = text_mask(word, 2)
    return lettering([(word, 2, (110 - width) // 2, (40 - height) // 2)])


TAB_WORDS = {"buy": tab_word("BUY"), "sell": tab_word("SELL"), "leave": tab_word("CLOSE")}
# "OK" in a 5 x 7 cell per letter.
GLYPHS = {"O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
          "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"]}
# The image rows: id, part, origin x and y (the anchor's place in the picture).
ROWS = [
    (600, None, 0, 0), (601, "money", -220, -20),
    (602, "tab_buy_hover", -358, 8), (603, "tab_sell_hover", -238, 8),
    (604, "tab_buy", -358, 8), (605, "tab_sell", -238, 8), (606, "tab_leave", -118, 8),
    (608, "tab_buy_on", -358, 8), (609, "tab_sell_on", -238, 8), (610, "tab_leave_on", -118, 8),
    # The buy mark hangs below its anchor, under the number text, whose foot is 8 pixels above it.
    (650, None, -270, -80), (651, "buy_mark", -18, 0),
    (652, "ok_buy", -32, -14), (653, "ok_sell", -32, -14),
    (654, "ok_buy_pointed", -32, -14), (655, "ok_sell_pointed", -32, -14),
    (656, "ok_label", -20, -8),
    (451, "up_frame", -10, -9), (452, "down_frame", -10, -9),
    (453, "up", -8, -7), (454, "down", -8, -7),
    (809, "marker", 0, -8),
]


# The detail panel wraps the item's description from x 44 over 22 letters of 16 pixels, to 396, and
# the list's rows begin at 425: the spine stands between them, 10 right of the middle, as in the
# list book.
SPINE_MIDDLE = 410
SPINE = (120, 140, 110, 255)


def book_pixel(x, y):
    width, height = BOOK
    if x < 3 or y < 3 or x >= width - 3 or y >= height - 3:
        return (30, 60, 40, 255)
    if x < 16 or y < 16 or x >= width - 16 or y >= height - FOOT:
        return (50, 100, 70, 255)
    if abs(x - SPINE_MIDDLE) < 4:
        return SPINE
    return INK if (x, y) in BOOK_CAPTIONS else (238, 230, 204, 255)


def window_pixel(x, y):
    width, height = WINDOW
    if x < 3 or y < 3 or x >= width - 3 or y >= height - 3:
        return (80, 60, 40, 255)
    return INK if (x, y) in WINDOW_CAPTIONS else (246, 238, 214, 255)


def glyph_on(text, x, y, scale):
    if x < 0 or y < 0:
        return False
    letter, cx = divmod(x // scale, 6)
    cy = y // scale
    if letter >= len(text) or cx >= 5 or cy >= 7:
        return False
    return GLYPHS[text[letter]][cy][cx] == "1"


def framed(cx, cy, w, h, fill, edge):
    return edge if cx < 2 or cy < 2 or cx >= w - 2 or cy >= h - 2 else fill


def part_pixel(name, cx, cy, w, h):
    if name == "money":
        if cx >= w - MONEY_RIM or cy >= h - MONEY_RIM:
            return MONEY_RIM_COLOUR
        paper = INK if (cx, cy) in MONEY_CAPTION else (250, 244, 220, 255)
        return framed(cx, cy, w - MONEY_RIM, h - MONEY_RIM, paper, (120, 90, 40, 255))
    if name.startswith("tab_"):
        colour = TAB_COLOURS[name.split("_")[1]]
        if name.endswith("_on"):
            colour = tuple(min(255, c + 70) for c in colour)
        elif name.endswith("_hover"):
            colour = tuple(min(255, c + 35) for c in colour)
        if (cx, cy) in TAB_WORDS[name.split("_")[1]]:
            return (255, 255, 255, 255)
        return framed(cx, cy, w, h, colour + (255,), (40, 40, 40, 255))
    if name == "buy_mark":
        if (cx, cy) in BUY_MARK_WORD:
            return STAMP
        return framed(cx, cy, w, h, (250, 232, 222, 255), STAMP)
    if name == "ok_label":
        return (255, 255, 255, 255) if glyph_on("OK", cx - 4, cy - 1, 2) else CLEAR
    if name.startswith("ok_"):
        base = (60, 120, 200) if "buy" in name else (200, 130, 50)
        if name.endswith("pointed"):
            base = tuple(min(255, c + 50) for c in base)
        return framed(cx, cy, w, h, base + (255,), (30, 30, 30, 255))
    if name.endswith("frame"):
        return framed(cx, cy, w, h, (230, 220, 200, 255), (90, 70, 50, 255))
    if name in ("up", "down"):
        row = cy if name == "down" else h - 1 - cy
        half = max(0, 7 - row // 2)
        return (60, 60, 60, 255) if abs(cx - 8) < half else CLEAR
    if name == "marker":
        # A pennant on a pole, seven pixels wide: the quest board draws it at its row's left edge,
        # where the rank is centred 15 pixels in, and a wider mark reaches the rank's outline.
        # It keeps to the right of the anchor too: the item lists clip their rows at that edge.
        if cx < 2:
            return (120, 40, 40, 255) if 1 <= cy < 15 else CLEAR
        return (230, 60, 60, 255) if cx < MARKER_WIDTH and abs(cy - 6) <= MARKER_WIDTH - 1 - cx else CLEAR
    return CLEAR


def sheet_pixel(x, y):
    return sheet.sheet_pixel(PARTS, part_pixel, x, y)


def image_rows():
    lines = []
    for image_id, part, origin_x, origin_y in ROWS:
        if part is None:
            file, box = ("ui_shop_book", (0, 0) + BOOK) if image_id == 600 else (
                "ui_shop_window", (0, 0) + WINDOW)
        else:
            file, box = "ui_shop", PARTS[part]
        lines.append(image_row(image_id, (origin_x, origin_y), box, file))
    return lines


def main(root):
    write_picture(root, "ui_shop_book", BOOK[0], BOOK[1], book_pixel)
    write_picture(root, "ui_shop_window", WINDOW[0], WINDOW[1], window_pixel)
    write_picture(root, "ui_shop", SHEET[0], SHEET[1], sheet_pixel)
    print("\n".join(image_rows()))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
