#!/usr/bin/env python3
"""Writes the sample game's result-notice pictures under data/pack/bmp that the interface image
table names: ui_notice_frame (the quest and time-attack frame over the whole 1024 x 576 canvas: a
parchment sheet with two item rows, the money and reliability lines and the time-attack rows),
ui_notice_digits (ten 36 x 48 digits), ui_notice_ranks (seven 96 x 96 rank medals, rank 0 first),
ui_portrait (a 240 x 320 character portrait) and ui_harvest and ui_lacks (the 420 x 200 harvest and
lacks cards with a row of item cells)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
from make_cursor_data import png  # noqa: E402

CLEAR = (0, 0, 0, 0)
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


def frame_pixel(x, y):
    if not in_box(x, y, 140, 100, 580, 560):
        return CLEAR
    if not in_box(x, y, 144, 104, 576, 556):
        return PAPER_EDGE
    # The two item rows of ten cells each, as the notice lays its icons out.
    for top in (149, 245):
        if in_box(x, y, 184, top, 504, top + 96):
            return CELL if (x - 184) % 32 in range(1, 31) and (y - top) % 32 in range(1, 31) else PAPER
    # Underlines of the money, reliability and time-attack rows.
    for left, right, line in ((180, 500, 422), (180, 500, 520), (180, 500, 350), (180, 500, 410)):
        if in_box(x, y, left, line, right, line + 2):
            return PAPER_EDGE
    return PAPER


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


def portrait_pixel(x, y):
    head = (x - 120) ** 2 + (y - 100) ** 2 <= 60 * 60
    body = in_box(x, y, 50, 170, 190, 320) and (x - 120) ** 2 / 70 ** 2 + (y - 320) ** 2 / 150 ** 2 <= 1
    if head:
        return (235, 200, 170, 255)
    if body:
        return (70, 100, 160, 255)
    return CLEAR


def card_pixel(x, y, tint):
    if x < 3 or y < 3 or x >= 417 or y >= 197:
        return PAPER_EDGE
    if in_box(x, y, 84, 80, 404, 176):
        return CELL if (x - 84) % 32 in range(1, 31) and (y - 80) % 32 in range(1, 31) else PAPER
    if in_box(x, y, 24, 24, 396, 56):
        return tint
    return PAPER


def write(root, name, width, height, pixel):
    rows = [[pixel(x, y) for x in range(width)] for y in range(height)]
    with open(os.path.join(root, "data", "pack", "bmp", name), "wb") as out:
        out.write(png(width, height, rows))


def main(root):
    write(root, "ui_notice_frame.png", 1024, 576, frame_pixel)
    write(root, "ui_notice_digits.png", 360, 48, digit_pixel)
    write(root, "ui_notice_ranks.png", 96 * 7, 96, rank_pixel)
    write(root, "ui_portrait.png", 240, 320, portrait_pixel)
    write(root, "ui_harvest.png", 420, 200, lambda x, y: card_pixel(x, y, (120, 170, 90, 255)))
    write(root, "ui_lacks.png", 420, 200, lambda x, y: card_pixel(x, y, (190, 110, 90, 255)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
