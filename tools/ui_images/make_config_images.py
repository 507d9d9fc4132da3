#!/usr/bin/env python3
"""Writes the sample game's input-config pictures under data/pack/bmp that the interface image table
names: ui_config, one sheet holding the keyboard page's and the pad page's panels (340 x 244 each,
side by side below a clear row of 56) and, right of them, the picture that every page shows on its
anchor: the tab header (340 x 56, with the page's name, how it closes and the list's column
captions) over the mouse page's panel, which the other two panels cover.
Each panel holds the recess of the seven-row list along its left side and the name of each row's
action beside it."""
import os
import sys

from sheet import lettering, text_width

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
from make_cursor_data import png  # noqa: E402

PANEL_WIDTH, TAB_HEIGHT, PANEL_HEIGHT = 340, 56, 244
WIDTH, HEIGHT = 3 * PANEL_WIDTH, TAB_HEIGHT + PANEL_HEIGHT
EDGE = (150, 110, 70, 255)
TAB = (120, 84, 60, 255)
TAB_BAND = (176, 136, 96, 255)
CLEAR = (0, 0, 0, 0)
INK = (60, 50, 40, 255)
# Paper and list recess of the keyboard panel, then of the pad panel, then of the mouse panel.
PANELS = [((214, 222, 236, 255), (170, 184, 212, 255)),
          ((222, 232, 206, 255), (178, 198, 160, 255)),
          ((232, 222, 214, 255), (206, 184, 170, 255))]
# The list's rows, 4 to 131 across and 8 to 237 down within a panel, each 32.75 high.
LIST = (4, 8, 131, 237)
ROW_HEIGHT = 32.75
# The actions in row order, named as the fight names what they do: the third row's command is the
# one the bar's BOMB slot gives, the fourth uses the bar's chosen slot; the mouse's first button
# walks to the pointer and attacks there.
ACTIONS = ["ATTACK", "SKILL", "BOMB", "USE SLOT", "NEXT SLOT", "PREV SLOT", "PAUSE"]
PANEL_ACTIONS = [ACTIONS, ACTIONS, ["MOVE ATTACK"] + ACTIONS[1:]]


def action_letters(names):
    """Each name right of its row, two pixels a dot, centred on the row's height."""
    return lettering([(name, 2, LIST[2] + 10, LIST[1] + int(ROW_HEIGHT * (row + 0.5)) - 7)
                      for row, name in enumerate(names)])


LETTERS = [action_letters(names) for names in PANEL_ACTIONS]
# The header names the page in its band, with four rows clear above and below the letters, and,
# below the band, the list's two columns: the input (a key, a pad button or a mouse button) over
# the recess and the action over the names.
HEADER_INK = (244, 234, 214, 255)
BAND = (7, 29)
# The page takes no clicks on the tabs beside it while it is open; the band's right end says how
# it closes, small, clear of the name.
CLOSE_HINT = "ESC TO CLOSE"
HEADER_LETTERS = lettering([("CONTROLS", 2, (PANEL_WIDTH - text_width("CONTROLS", 2)) // 2,
                             BAND[0] + 4),
                            (CLOSE_HINT, 1, PANEL_WIDTH - 9 - text_width(CLOSE_HINT, 1),
                             BAND[0] + 8),
                            ("INPUT", 2, LIST[0] + 8, 37), ("ACTION", 2, LIST[2] + 10, 37)])


def tab_pixel(x, y):
    if x < 2 * PANEL_WIDTH:
        return CLEAR
    x -= 2 * PANEL_WIDTH
    if x < 3 or y < 3 or x >= PANEL_WIDTH - 3:
        return EDGE
    in_band = BAND[0] <= y < BAND[1]
    if (x, y) in HEADER_LETTERS:
        return INK if in_band else HEADER_INK
    return TAB_BAND if in_band else TAB


def panel_pixel(x, y):
    index, px = divmod(x, PANEL_WIDTH)
    py = y - TAB_HEIGHT
    paper, recess = PANELS[index]
    if px < 3 or py >= PANEL_HEIGHT - 3 or px >= PANEL_WIDTH - 3:
        return EDGE
    if (px, py) in LETTERS[index]:
        return INK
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
