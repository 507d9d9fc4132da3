#!/usr/bin/env python3
"""Writes the sample game's result-notice pictures under data/pack/bmp that the interface image
table names: ui_notice_frame (the quest and time-attack frame over the whole 1024 x 576 canvas: a
parchment sheet with the captioned rows of reward and bonus items, and the money and reliability
lines, each with its caption and that of its total), ui_notice_digits (ten 36 x 48 digits),
ui_notice_ranks (seven 96 x 96 rank medals, rank 0 first), ui_portrait (240 x 320: a portrait of
the swordsman, three pixels a dot, standing clear of the guild's menu button in the canvas's lower
right corner) and ui_harvest and ui_lacks (the harvest and lacks cards: the
notice's ten by three item cells over a titled band, the card as wide as leaves the same margin
either side of them; the lacks card says under its band what the items are missing from)."""
import os
import sys

from make_battle_hud_images import EDGE, Canvas
from sheet import lettering, text_width, write_picture

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
INK = (60, 40, 24, 255)
PAPER = (240, 228, 196, 255)
PAPER_EDGE = (150, 110, 70, 255)
CELL = (214, 198, 164, 255)
DIGIT = (40, 90, 160, 255)
# Rank 0 (none) first, then ranks 1 to 6 from gold down to grey.
MEDALS = [(80, 80, 80), (230, 190, 40), (200, 200, 210), (190, 120, 60), (90, 160, 90),
          (90, 120, 190), (130, 130, 130)]
# The segments of each digit: top, upper left, upper right, middle, lower left, lower right,
# bottom.
SEGMENTS = ["1110111", "0010010", "1011101", "1011011", "0111010",
            "1101011", "1101111", "1010010", "1111111", "1111011"]


def in_box(x, y, left, top, right, bottom):
    return left <= x < right and top <= y < bottom


# The notice writes its numbers right-aligned: money earned ending at x 329 above the line at 422,
# its total ending at 498 below it; reliability earned ending at 401 above the line at 520, its
# total ending at 496 below it. The captions stand left of the numbers, the item rows' right of
# the rows; the totals' end at x 358, left of where the longest money total (twelve digits)
# begins. Sums of money end in G, the sample's coin.
FRAME_CAPTIONS = lettering([("ITEMS", 2, 512, 152), ("BONUS", 2, 512, 248),
                            ("MONEY", 2, 184, 402), ("G", 2, 334, 403), ("TOTAL", 2, 300, 427),
                            ("G", 2, 502, 427),
                            ("TRUST", 2, 184, 500), ("TOTAL", 2, 300, 526)])


def frame_pixel(x, y):
    if not in_box(x, y, 140, 100, 580, 560):
        return CLEAR
    if not in_box(x, y, 144, 104, 576, 556):
        return PAPER_EDGE
    # The two item rows of ten cells each, as the notice lays its icons out.
    for top in (149, 245):
        if in_box(x, y, 184, top, 504, top + 96):
            return CELL if (x - 184) % 32 in range(1, 31) and (y - top) % 32 in range(1, 31) else PAPER
    # Underlines of the money and reliability rows, reaching over the G of the money total.
    for line in (422, 520):
        if in_box(x, y, 180, line, 516, line + 2):
            return PAPER_EDGE
    return INK if (x, y) in FRAME_CAPTIONS else PAPER


def digit_pixel(x, y):
    digit, cx = divmod(x, 36)
    on = SEGMENTS[digit]
    horizontal = 6 <= cx < 30
    if horizontal and (on[0] == "1" and 4 <= y < 9 or on[3] == "1" and 22 <= y < 27 or
                       on[6] == "1" and 40 <= y < 45):
        return DIGIT
    left, right = 4 <= cx < 9, 27 <= cx < 32
    upper, lower = 6 <= y < 25, 24 <= y < 43
    if (left and upper and on[1] == "1" or right and upper and on[2] == "1" or
            left and lower and on[4] == "1" or right and lower and on[5] == "1"):
        return DIGIT
    return CLEAR


def rank_pixel(x, y):
    rank, cx = divmod(x, 96)
    dx, dy = cx - 48, y - 48
    distance = dx * dx + dy * dy
    if distance > 44 * 44:
        return CLEAR
    red, green, blue = MEDALS[rank]
    if distance > 38 * 38:
        return (red // 2, green // 2, blue // 2, 255)
    # Rank pips: one dot a rank in a row across the middle.
    for pip in range(rank):
        px = 48 - (rank - 1) * 7 + pip * 14
        if (cx - px) ** 2 + dy * dy <= 16:
            return INK
    return (red, green, blue, 255)


# The portrait is drawn a third of the picture's size and enlarged three
# times, on the picture's bottom edge. Its right edge stays 72 pixels inside the picture: the
# notice puts the picture's lower right corner on the canvas's, where the guild hall's menu button
# (64 pixels square, centred 36 pixels left of and 32 above that corner) shows through.
PORTRAIT_DOT = 3
PORTRAIT_SIZE = (240, 320)
FIGURE = (0, 25, 62, 82)  # left, top, width, height in dots; the last row is the bottom one


SKIN = (236, 196, 160, 255)
HAIR = (70, 50, 36, 255)
ARMOUR = (60, 100, 200, 255)
ARMOUR_LIGHT = (120, 160, 240, 255)


def portrait(canvas, left, top, width, height):
    """The swordsman's head and shoulders: armour, a face with eyes under short hair."""
    centre = left + width // 2
    canvas.fill(left + 6, top + height - 22, width - 12, 22, ARMOUR)  # shoulders
    canvas.fill(left + 10, top + height - 20, width - 20, 3, ARMOUR_LIGHT)
    canvas.fill(centre - 7, top + height - 30, 14, 10, SKIN)  # neck
    canvas.disc(centre - 19, top + 12, 38, SKIN, EDGE)  # face
    canvas.fill(centre - 18, top + 12, 36, 11, HAIR)
    canvas.fill(centre - 20, top + 16, 6, 14, HAIR)
    canvas.fill(centre + 14, top + 16, 6, 14, HAIR)
    for eye in (centre - 9, centre + 5):
        canvas.fill(eye, top + 30, 4, 5, EDGE)
    canvas.fill(centre - 5, top + 41, 10, 2, (170, 90, 80, 255))  # mouth


def portrait_dots():
    canvas = Canvas(PORTRAIT_SIZE[0] // PORTRAIT_DOT, PORTRAIT_SIZE[1] // PORTRAIT_DOT + 1)
    portrait(canvas, *FIGURE)
    return canvas.rows


PORTRAIT_DOTS = portrait_dots()


def portrait_pixel(x, y):
    # The dots' bottom row stands on the picture's bottom edge; the clear top row is cut short.
    cut = len(PORTRAIT_DOTS) * PORTRAIT_DOT - PORTRAIT_SIZE[1]
    return PORTRAIT_DOTS[(y + cut) // PORTRAIT_DOT][x // PORTRAIT_DOT]


# The notices lay their icons out from a corner 84 (harvest) or 85 (lacks) right of the card's
# left edge and 80 below its top, in ten columns and three rows of 32; each card is as wide as
# keeps as much room right of the cells as left of them. An icon's item balloon stands on a point 8
# pixels below the icon's top and rises from there, over the cells above it and the card's top: the
# title band and the lacks card's line stand under the cells, where no balloon reaches.
HARVEST_CELLS_LEFT, LACKS_CELLS_LEFT, CELLS_TOP, CELL_STEP = 84, 85, 80, 32
CELLS_WIDE, CELLS_HIGH = 10 * CELL_STEP, 3 * CELL_STEP
BAND_TOP = CELLS_TOP + CELLS_HIGH + 12
BAND_HEIGHT = 32
LINE_TOP = BAND_TOP + BAND_HEIGHT + 8
HARVEST_HEIGHT = BAND_TOP + BAND_HEIGHT + 24
LACKS_HEIGHT = LINE_TOP + 14 + 18


def card_width(cells_left):
    return 2 * cells_left + CELLS_WIDE


def band_title(title, width):
    """The title's pixels centred in the card's band, 24 pixels in from either side, three pixels a
    dot."""
    return lettering([(title, 3, 24 + (width - 48 - text_width(title, 3)) // 2, BAND_TOP + 5)])


HARVEST_WIDTH, LACKS_WIDTH = card_width(HARVEST_CELLS_LEFT), card_width(LACKS_CELLS_LEFT)
HARVEST_TITLE = band_title("HARVEST", HARVEST_WIDTH)
# The lacks are the materials a recipe asked for and the stock did not hold; the line under the
# band says so.
LACKS_TITLE = band_title("MATERIALS SHORT", LACKS_WIDTH)
LACKS_LINE = "STILL NEEDED BY THE RECIPE"
LACKS_LETTERS = lettering(
    [(LACKS_LINE, 2, 24 + (LACKS_WIDTH - 48 - text_width(LACKS_LINE, 2)) // 2, LINE_TOP)])


def card_pixel(x, y, width, height, cells_left, tint, title, letters=frozenset()):
    if x < 3 or y < 3 or x >= width - 3 or y >= height - 3:
        return PAPER_EDGE
    if in_box(x, y, cells_left, CELLS_TOP, cells_left + CELLS_WIDE, CELLS_TOP + CELLS_HIGH):
        inside = range(1, CELL_STEP - 1)
        cell = (x - cells_left) % CELL_STEP in inside and (y - CELLS_TOP) % CELL_STEP in inside
        return CELL if cell else PAPER
    if in_box(x, y, 24, BAND_TOP, width - 24, BAND_TOP + BAND_HEIGHT):
        return WHITE if (x, y) in title else tint
    return INK if (x, y) in letters else PAPER


def main(root):
    write_picture(root, "ui_notice_frame", 1024, 576, frame_pixel)
    write_picture(root, "ui_notice_digits", 360, 48, digit_pixel)
    write_picture(root, "ui_notice_ranks", 96 * 7, 96, rank_pixel)
    write_picture(root, "ui_portrait", PORTRAIT_SIZE[0], PORTRAIT_SIZE[1], portrait_pixel)
    write_picture(root, "ui_harvest", HARVEST_WIDTH, HARVEST_HEIGHT,
                  lambda x, y: card_pixel(x, y, HARVEST_WIDTH, HARVEST_HEIGHT, HARVEST_CELLS_LEFT,
                                          (120, 170, 90, 255), HARVEST_TITLE))
    write_picture(root, "ui_lacks", LACKS_WIDTH, LACKS_HEIGHT,
                  lambda x, y: card_pixel(x, y, LACKS_WIDTH, LACKS_HEIGHT, LACKS_CELLS_LEFT,
                                          (190, 110, 90, 255), LACKS_TITLE, LACKS_LETTERS))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
