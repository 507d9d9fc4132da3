#!/usr/bin/env python3
"""Writes the sample game's title screen: its pictures under data/pack/bmp/title (the backdrop,
the button sheet with a column per state, the gallery thumbnails and the locked tile) and its item
files in data/pack/data: the layout records of the top menu ("tiTop") and of the gallery
("tiGallery"), 252 bytes each, and the motion records of the top menu ("tiTopMotion"), 48 bytes
each, all little-endian."""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "cursor"))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
from make_cursor_data import png  # noqa: E402
from make_picture_data import background, character  # noqa: E402

CANVAS = (1024, 576)
BUTTON = (240, 56)
THUMB = (160, 90)
LABELS = ["START", "GALLERY", "BACK"]
STATE_COLOURS = [((60, 50, 110), (230, 230, 250)),   # normal: dark plate, light letters
                 ((120, 90, 200), (255, 255, 255)),  # hover
                 ((200, 170, 90), (40, 30, 60))]     # pressed

# Letters of 5 x 7 dots, one string per row.
GLYPHS = {
    " ": ["....."] * 7,
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    "(": ["...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."],
    ")": [".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."],
}
DOT = 4  # screen pixels per dot


def text_mask(text, dot=DOT):
    """The set of (x, y) pixels the text covers, from its top-left corner, at `dot` pixels a
    dot; with the text's width and height."""
    covered = set()
    for index, letter in enumerate(text):
        for row, line in enumerate(GLYPHS[letter]):
            for column, mark in enumerate(line):
                if mark == "#":
                    left, top = (index * 6 + column) * dot, row * dot
                    covered.update((left + dx, top + dy) for dx in range(dot) for dy in range(dot))
    return covered, (len(text) * 6 - 1) * dot, 7 * dot


def button_sheet():
    """A column per state (normal, hover, pressed), a row per label."""
    width, height = BUTTON
    masks = [text_mask(label) for label in LABELS]
    rows = []
    for y in range(height * len(LABELS)):
        row = []
        covered, text_width, text_height = masks[y // height]
        for x in range(width * 3):
            plate, letters = STATE_COLOURS[x // width]
            cx, cy = x % width, y % height
            if cx < 2 or cy < 2 or cx >= width - 2 or cy >= height - 2:
                row.append((255, 255, 255, 255))
                continue
            tx, ty = cx - (width - text_width) // 2, cy - (height - text_height) // 2
            row.append(letters + (255,) if (tx, ty) in covered else plate + (235,))
        rows.append(row)
    return width * 3, height * len(LABELS), rows


def backdrop():
    """A night sky over a dark ridge, with a pale moon."""
    width, height = CANVAS

    def pixel(x, y):
        ridge = height * 0.8 + 30 * math.sin(x / 120.0) + 14 * math.sin(x / 37.0 + 2.0)
        if y >= ridge:
            return (20, 18, 40, 255)
        if (x - 780) ** 2 + (y - 140) ** 2 <= 50 ** 2:
            return (240, 236, 210, 255)
        t = y / ridge
        return (int(14 + 40 * t), int(16 + 30 * t), int(60 + 90 * t), 255)

    return width, height, [[pixel(x, y) for x in range(width)] for y in range(height)]


def shrink(picture, size):
    """Every n-th pixel of a canvas-size picture."""
    width, height = size
    step_x, step_y = CANVAS[0] / width, CANVAS[1] / height
    return [[picture[int(y * step_y)][int(x * step_x)] for x in range(width)] for y in range(height)]


# Where the scene's first page stands its character on the canvas: the top-left corner of her
# picture (make_picture_data's s_aa01a), as the page shows her over the day's hills.
SCENE_FIGURE = (137, 90)


def over(picture, figure, at):
    """The picture with the figure's opaque pixels laid over it from `at`."""
    left, top = at
    result = [row[:] for row in picture]
    for y, row in enumerate(figure):
        for x, pixel in enumerate(row):
            if pixel[3] and 0 <= top + y < len(result) and 0 <= left + x < len(result[0]):
                result[top + y][left + x] = pixel
    return result


def thumbnails():
    """The gallery's four entries side by side: the two backgrounds, the scene's first page (its
    character over the day's hills) and a blank for the placeholder."""
    day_picture = background((96, 150, 230), (200, 225, 250), (70, 140, 70), (120, 170, 150))
    day = shrink(day_picture, THUMB)
    dusk = shrink(background((40, 30, 90), (240, 140, 90), (50, 60, 60), (110, 80, 100)), THUMB)
    width, height = THUMB
    blank = [[(0, 0, 0, 0)] * width for _ in range(height)]
    scene = shrink(over(day_picture, character((90, 120, 200), False), SCENE_FIGURE), THUMB)
    rows = [day[y] + dusk[y] + scene[y] + blank[y] for y in range(height)]
    return width * 4, height, rows


def locked_tile():
    width, height = THUMB

    def pixel(x, y):
        stripe = (x + y) // 12 % 2
        return (90, 90, 100, 255) if stripe else (70, 70, 80, 255)

    return width, height, [[pixel(x, y) for x in range(width)] for y in range(height)]


def name(text):
    data = text.encode("ascii")
    return data + b"\0" * (32 - len(data))


def layout(item_id, pictures, layer, style, grid, size, steps, origin, sources, script, label,
           pick, right_pick=-1, gallery=-1, page=0):
    columns, rows, most, order = grid
    return (struct.pack("<i", item_id) + b"".join(name(p) for p in pictures) +
            struct.pack("<12i", layer, style, columns, rows, most, order, size[0], size[1],
                        steps[0], steps[1], origin[0], origin[1]) +
            struct.pack("<6i", *[v for source in sources for v in source]) +
            name(script) + name(label) + struct.pack("<4i", pick, right_pick, gallery, page))


def motion(item_id, mask, start, duration, kind, curve, reverse, parameters):
    return struct.pack("<2i3f3i4f", item_id, mask, start, duration, 0.0, kind, curve, reverse,
                       *parameters)


SHADOW, GLOW = 1, 2
MOVE, SCALE, COLOUR = 1, 2, 4
ONE_CELL = (1, 1, 1, 1)


def backdrop_record(label="*", right_pick=-1):
    return layout(0, ["back", "*", "*"], 0, 0, ONE_CELL, CANVAS, CANVAS, (0, 0),
                  [(0, 0)] * 3, "*", label, -1, right_pick)


def button_record(item_id, row, count, origin, pick):
    width, height = BUTTON
    return layout(item_id, ["buttons"] * 3, 9, SHADOW | GLOW, (1, count, count, 1), BUTTON,
                  (0, 72), origin, [(0, row * height), (width, row * height),
                                    (2 * width, row * height)], "*", "picked", pick)


def gallery_records():
    """A tile for each of the three entries that can show (the placeholder after them never
    does), in a row centred on the canvas, a step of 200 pixels from each to the next."""
    columns, step = 3, 200
    left = (CANVAS[0] - (columns - 1) * step - THUMB[0]) // 2
    grid, steps, origin = (columns, 1, columns, 1), (step, 0), (left, 200)
    unlocked = layout(2, ["thumbs", "thumbs", "thumbs"], 9, SHADOW | GLOW, grid, THUMB, steps,
                      origin, [(0, 0)] * 3, "*", "view", 0, gallery=2)
    locked = layout(3, ["locked", "*", "*"], 9, SHADOW, grid, THUMB, steps, origin,
                    [(0, 0)] * 3, "*", "*", 0, gallery=1)
    return unlocked + locked


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def main(root):
    bmp = os.path.join(root, "data", "pack", "bmp", "title")
    for file_name, (width, height, rows) in {"back.png": backdrop(), "buttons.png": button_sheet(),
                                             "thumbs.png": thumbnails(),
                                             "locked.png": locked_tile()}.items():
        write(os.path.join(bmp, file_name), png(width, height, rows))
    data = os.path.join(root, "data", "pack", "data")
    write(os.path.join(data, "tiTop.dat"),
          backdrop_record() + button_record(1, 0, 2, (392, 330), 1))
    # The buttons slide in from the left and fade in; a pressed button shrinks a little.
    write(os.path.join(data, "tiTopMotion.dat"),
          motion(1, 1, 0.0, 0.6, MOVE, 2, 1, (-400.0, 0.0, 0.0, 0.0)) +
          motion(1, 1, 0.0, 0.6, COLOUR, 3, 1, (1.0, 1.0, 1.0, 0.0)) +
          motion(1, 2, 0.0, 1.0e9, SCALE, 0, 0, (0.95, 0.95, 0.0, 0.0)))
    # In the gallery a right click anywhere (and Escape, which the title turns into one) is BACK.
    back = 9
    write(os.path.join(data, "tiGallery.dat"),
          backdrop_record("picked", back) + gallery_records() +
          button_record(4, 2, 1, (392, 420), back))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", ".."))
