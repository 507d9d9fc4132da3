#!/usr/bin/env python3
"""Writes the sample game's input-config pictures under data/pack/bmp that the interface image table
names: ui_config, one sheet holding the tab header that stands on the page's anchor (340 x 56, the
top row) and below it the keyboard page's and the pad page's panels (340 x 244 each, side by side),
each panel with the recess of the seven-row list along its left side."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
from make_cursor_data import png  # noqa: E402

PANEL_WIDTH, TAB_HEIGHT, PANEL_HEIGHT = 340, 56, 244
WIDTH, HEIGHT = 2 * PANEL_WIDTH, TAB_HEIGHT + PANEL_HEIGHT
EDGE = (150, 110, 70, 255)
TAB = (120, 84, 60, 255)
TAB_BAND = (176, 136, 96, 255)
CLEAR = (0, 0, 0, 0)
# Paper and list recess of the keyboard panel, then of the pad panel.
PANELS = [((214, 222, 236, 255), (170, 184, 212, 255)),
          ((222, 232, 206, 255), (178, 198, 160, 255))]
# The list's rows, 4 to 131 across and 8 to 237 down within a panel.
LIST = (4, 8, 131, 237)


def tab_pixel(x, y):
    if x >= PANEL_WIDTH:
        return CLEAR
    if x < 3 or y < 3 or x >= PANEL_WIDTH - 3:
        return EDGE
    return TAB_BAND if 20 <= y < 36 else TAB


def panel_pixel(x, y):
    index, px = divmod(x, PANEL_WIDTH)
    py = y - TAB_HEIGHT
    paper, recess = PANELS[index]
    if px < 3 or py >= PANEL_HEIGHT - 3 or px >= PANEL_WIDTH - 3:
        return EDGE
    left, top, right, bottom = LIST
    return recess if left <= px < right and top <= py < bottom else paper


def sheet_pixel(x, y):
    return tab_pixel(x, y) if y < TAB_HEIGHT else panel_pixel(x, y)


def main(root):
    rows = [[sheet_pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    with open(os.path.join(root, "data", "pack", "bmp", "ui_config.png"), "wb") as out:
        out.write(png(WIDTH, HEIGHT, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
