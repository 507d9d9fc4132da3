#!/usr/bin/env python3
"""Writes the guild hall's pictures under data/pack/bmp/guild: C_TargetIcon (a short golden arrow
at the bottom of a 64 x 64 picture, pointing down at what the player can act on) and mainmenu (the 64 x 128 menu button, two
64 x 64 frames one above the other: the round button, then the button lit while hovered)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
from make_cursor_data import png  # noqa: E402

CLEAR = (0, 0, 0, 0)
GOLD = (250, 200, 60, 255)
GOLD_EDGE = (150, 100, 20, 255)
BUTTON = [(70, 90, 140, 255), (110, 140, 210, 255)]
BUTTON_EDGE = (30, 40, 70, 255)
BARS = (245, 240, 225, 255)


def icon_pixel(x, y):
    # A short arrow pointing down, edged darker, in the picture's lower half: the hall draws the
    # picture's bottom edge at the point 6 over the pot's middle, and a player standing right behind
    # the pot shows over the arrow's top even with the camera zoomed out as far as the room lets it.
    def inside(x, y, grow):
        if 36 - grow <= y < 48 and abs(x - 31.5) <= 3 + grow:
            return True
        return 48 <= y < 61 + grow and abs(x - 31.5) <= (61 - y) * 0.8 + grow
    if inside(x, y, 0):
        return GOLD
    return GOLD_EDGE if inside(x, y, 2) else CLEAR


# The frame is centred on the canvas point (988, 544), whose left 36 pixels a full-screen book
# (ending at x 980) covers; the round button keeps to the frame's right part, clear of it.
BUTTON_CENTRE = (44.5, 31.5)
BUTTON_RADIUS = 19


def button_pixel(x, y):
    frame, y = divmod(y, 64)
    cx, cy = BUTTON_CENTRE
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    if d > BUTTON_RADIUS:
        return CLEAR
    if d > BUTTON_RADIUS - 2:
        return BUTTON_EDGE
    # Three bars: the menu sign.
    if abs(x - cx) < 9 and any(top <= y < top + 3 for top in (24, 30, 36)):
        return BARS
    return BUTTON[frame]


def write(root, name, width, height, pixel):
    folder = os.path.join(root, "data", "pack", "bmp", "guild")
    os.makedirs(folder, exist_ok=True)
    rows = [[pixel(x, y) for x in range(width)] for y in range(height)]
    with open(os.path.join(folder, name), "wb") as out:
        out.write(png(width, height, rows))


def main(root):
    write(root, "C_TargetIcon.png", 64, 64, icon_pixel)
    write(root, "mainmenu.png", 64, 128, button_pixel)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else
         os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
