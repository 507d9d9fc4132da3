#!/usr/bin/env python3
"""Writes the sample game's effect images into data/pack/bmp/effect: ball_02 (a soft white glow,
64 x 64, brightest and opaque at its centre), firefly (a small yellow-green light with a bright core,
32 x 32) and spark_sheet (eight frames of a spark that opens into a ring and fades, 32 x 32 each, in
four columns and two rows)."""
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


def main(root):
    folder = os.path.join(root, "data", "pack", "bmp", "effect")
    os.makedirs(folder, exist_ok=True)
    images = {
        "ball_02": (64, 64, glow(64, (255, 255, 255), 0.0)),
        "firefly": (32, 32, glow(32, (200, 255, 90), 0.35)),
        "spark_sheet": (CELL * SHEET_COLUMNS, CELL * SHEET_ROWS, spark_sheet()),
    }
    for name, (width, height, rows) in images.items():
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(png(width, height, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
