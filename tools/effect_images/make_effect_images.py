#!/usr/bin/env python3
"""Writes the sample game's effect images into data/pack/bmp/effect: ball_02 (a soft white glow,
64 x 64, brightest and opaque at its centre), firefly (a small yellow-green light with a bright core,
32 x 32), spark_sheet (eight frames of a spark that opens into a ring and fades, 32 x 32 each, in
four columns and two rows), and the hit effects' pictures: glows (ball_03), a star (shine_00), rings
(circle_11, circle_18, circle_30, wind_00, and effect06 for ring models), streaks (hit1, hit2,
spark_ball), a cross (cross_00), a sheet of blood drops (blood_00), smoke (smoke, smoke_00), bolt
textures (thunder_00, thunder_04, thunder_10), and the popups' pictures: the digit atlas
B_dmg_hil_txt (240 x 96, ten 24 x 32 cells in three colours) and the words B_miss and B_lvup in
dot letters."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
from make_cursor_data import png  # noqa: E402

SHEET_COLUMNS = 4
SHEET_ROWS = 2
CELL = 32


def glow(size, colour, core):
    """A round light: alpha falls off with the square of the distance from the centre; inside
    `core` (a fraction of the radius) the colour whitens."""
    half = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x + 0.5 - half, y + 0.5 - half) / half
            alpha = max(0.0, 1.0 - d) ** 2
            white = max(0.0, 1.0 - d / core) if core > 0 else 0.0
            rgb = tuple(int(c + (255 - c) * white) for c in colour)
            row.append(rgb + (int(255 * alpha),))
        rows.append(row)
    return rows


def spark_pixel(x, y, frame):
    """Frame f of the spark: a ring of radius growing with f whose brightness fades with f."""
    cx = cy = CELL / 2
    radius = 2 + frame * 1.7
    width = 2.5
    d = abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - radius)
    strength = max(0.0, 1.0 - d / width) * (1.0 - frame / (SHEET_COLUMNS * SHEET_ROWS))
    return (255, int(180 + 60 * strength), int(90 * strength), int(255 * strength))


def spark_sheet():
    return [[spark_pixel(x % CELL, y % CELL, (y // CELL) * SHEET_COLUMNS + x // CELL)
             for x in range(CELL * SHEET_COLUMNS)] for y in range(CELL * SHEET_ROWS)]


def ring(size, radius, width, colour):
    """A soft ring of `radius` and `width` (fractions of the half size)."""
    half = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x + 0.5 - half, y + 0.5 - half) / half
            strength = max(0.0, 1.0 - abs(d - radius) / width)
            row.append(colour + (int(255 * strength),))
        rows.append(row)
    return rows


def streak(width, height, colour, sharpness):
    """A light stretched along y, brightest on its axis and in its middle."""
    rows = []
    for y in range(height):
        along = 1.0 - abs((y + 0.5) / height * 2 - 1)
        row = []
        for x in range(width):
            across = max(0.0, 1.0 - abs((x + 0.5) / width * 2 - 1)) ** sharpness
            row.append(colour + (int(255 * across * along),))
        rows.append(row)
    return rows


def star(size, colour):
    """Four rays along the axes over a small glow."""
    half = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = abs(x + 0.5 - half) / half, abs(y + 0.5 - half) / half
            rays = max(max(0.0, 1 - dx) * max(0.0, 1 - dy * 8), max(0.0, 1 - dy) * max(0.0, 1 - dx * 8))
            core = max(0.0, 1 - math.hypot(dx, dy) * 3)
            row.append(colour + (int(255 * min(1.0, rays + core)),))
        rows.append(row)
    return rows


def cross(size, colour):
    """A plus sign with soft edges."""
    def bar(a, b):
        return max(0.0, 1 - abs(a) * 6) * max(0.0, 1 - abs(b) ** 4)
    half = size / 2
    return [[colour + (int(255 * min(1.0, bar((x + 0.5 - half) / half, (y + 0.5 - half) / half)
                                       + bar((y + 0.5 - half) / half, (x + 0.5 - half) / half))),)
             for x in range(size)] for y in range(size)]


def wind(size):
    """A ring broken into three swirling arcs."""
    half = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x + 0.5 - half, y + 0.5 - half
            d = math.hypot(dx, dy) / half
            arc = 0.5 + 0.5 * math.sin(3 * math.atan2(dy, dx) + d * 4)
            strength = max(0.0, 1.0 - abs(d - 0.75) / 0.2) * arc
            row.append((230, 240, 255, int(255 * strength)))
        rows.append(row)
    return rows


def band(width, height):
    """The ring model's texture: bright across its middle rows, repeating round the ring."""
    return [[(255, 255, 255, int(255 * (0.6 + 0.4 * math.sin(x / width * 2 * math.pi))
                                  * (1 - abs((y + 0.5) / height * 2 - 1))))
             for x in range(width)] for y in range(height)]


def blood_sheet(cell=32):
    """Sixteen frames in a 4 x 4 sheet: a red drop that spreads and thins."""
    rows = []
    for y in range(cell * 4):
        row = []
        for x in range(cell * 4):
            frame = (y // cell) * 4 + x // cell
            cx, cy = x % cell + 0.5 - cell / 2, y % cell + 0.5 - cell / 2
            radius = 0.25 + 0.04 * (frame % 4) + 0.02 * (frame // 4)
            d = math.hypot(cx, cy * 1.4) / (cell / 2)
            strength = max(0.0, 1 - d / radius) * (1 - 0.15 * (frame % 4))
            row.append((170, 10, 20, int(255 * min(1.0, strength * 2))))
        rows.append(row)
    return rows


def bolt(colour):
    """A bolt's texture: u runs across the bolt in quarters, bright on each quarter's middle."""
    size = 64
    return [[colour + (int(255 * max(0.0, 1 - abs((x % 16 + 0.5) / 8 - 1)) ** 0.7),)
             for x in range(size)] for _ in range(size)]


# Dot glyphs, 3 x 5, rows top to bottom.
GLYPHS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001001010010", "8": "111101111101111",
    "9": "111101111001111", "M": "101111111101101", "I": "111010010010111",
    "S": "111100111001111", "L": "100100100100111", "V": "101101101101010",
    "U": "101101101101111", "P": "111101111100100", "!": "010010010000010",
}


def dot_text(text, width, height, scale, colour, outline=(40, 20, 10)):
    """`text` in dot glyphs of `scale` pixels a dot, centred, with a one-pixel dark outline."""
    left = (width - (len(text) * 4 - 1) * scale) // 2
    top = (height - 5 * scale) // 2

    def ink(x, y):
        gx, gy = (x - left) // scale, (y - top) // scale
        if x < left or y < top or gy >= 5 or gx < 0:
            return False
        index, cx = divmod(gx, 4)
        return index < len(text) and cx < 3 and GLYPHS[text[index]][gy * 3 + cx] == "1"

    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if ink(x, y):
                row.append(colour + (255,))
            elif any(ink(x + dx, y + dy) for dx in (-2, 0, 2) for dy in (-2, 0, 2)):
                row.append(outline + (255,))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def digit_atlas():
    """Ten 24 x 32 cells a row: row 0 heals (green), row 1 damage (white), row 2 party damage
    (orange-red)."""
    colours = [(120, 255, 120), (255, 255, 255), (255, 110, 60)]
    rows = []
    for y in range(96):
        row = []
        for x in range(240):
            cell = dot_text(str(x // 24), 24, 32, 6, colours[y // 32])
            row.append(cell[y % 32][x % 24])
        rows.append(row)
    return rows


def main(root):
    folder = os.path.join(root, "data", "pack", "bmp", "effect")
    os.makedirs(folder, exist_ok=True)
    images = {
        "ball_02": (64, 64, glow(64, (255, 255, 255), 0.0)),
        "firefly": (32, 32, glow(32, (200, 255, 90), 0.35)),
        "spark_sheet": (CELL * SHEET_COLUMNS, CELL * SHEET_ROWS, spark_sheet()),
        "ball_03": (64, 64, glow(64, (255, 200, 150), 0.3)),
        "shine_00": (64, 64, star(64, (255, 240, 220))),
        "circle_11": (64, 64, ring(64, 0.8, 0.12, (255, 230, 200))),
        "circle_18": (64, 64, ring(64, 0.7, 0.3, (255, 255, 255))),
        "circle_30": (64, 64, ring(64, 0.85, 0.08, (255, 255, 255))),
        "wind_00": (64, 64, wind(64)),
        "effect06": (64, 16, band(64, 16)),
        "hit1": (32, 64, streak(32, 64, (255, 255, 255), 1.5)),
        "hit2": (16, 64, streak(16, 64, (255, 250, 230), 2.0)),
        "spark_ball": (64, 64, streak(64, 64, (255, 230, 160), 1.0)),
        "cross_00": (64, 64, cross(64, (255, 255, 255))),
        "blood_00": (128, 128, blood_sheet()),
        "smoke": (64, 64, glow(64, (235, 235, 235), 0.0)),
        "smoke_00": (64, 64, glow(64, (200, 200, 205), 0.0)),
        "thunder_00": (64, 64, bolt((230, 200, 255))),
        "thunder_04": (64, 64, bolt((255, 240, 160))),
        "thunder_10": (64, 64, bolt((200, 220, 255))),
        "B_dmg_hil_txt": (240, 96, digit_atlas()),
        "B_miss": (128, 64, dot_text("MISS", 128, 64, 6, (200, 220, 255))),
        "B_lvup": (128, 64, dot_text("LVUP", 128, 64, 6, (255, 230, 90))),
    }
    for name, (width, height, rows) in images.items():
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(png(width, height, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
