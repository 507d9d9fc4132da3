#!/usr/bin/env python3
"""Writes the sample game's item list pictures under data/pack/bmp and their interface image rows:
ui_item_list, a sheet of 28 x 28 cells: the 31 assortment buttons, each with its name in words
or, for the gear and goods kinds, a picture of them, in four rows (normal, on,
hovered, pressed: image ids n, n + 40, n + 80, n + 120), the on row doubling as the attribute tags
of the item detail panel (ids 44 to 71, the rare mark 71 among them); and ui_item_icons, one
64 x 64 large icon per item icon name of the icon table (each its own file under bmp\\icon) with
its 32 x 32 small icon beside it (the name followed by "_s", the same picture smaller, with a clear
margin), which lists and panels show: each a picture of its item."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "title"))
from make_cursor_data import png  # noqa: E402
from make_title_menu import text_mask  # noqa: E402

CELL = 28
BUTTONS = 31
STATES = 4
CLEAR = (0, 0, 0, 0)
# Per assortment group: order, fixture flags, kind, equipment, style.
GROUP_COLOURS = [(70, 110, 170), (150, 110, 60), (80, 140, 80), (150, 70, 70), (120, 80, 150)]
# Each button's name in words, a line or two of at most four letters (its help balloon says it in
# full): by number and by name; all furniture, the pieces that stand alone, that hold items, that
# go on top of one; any kind, wall pieces, rugs and tiles, crops, huts, the rest; any kind (the
# unfiltered kinds, 16 the arms that the furniture list sorts out); decoration, ornament, material,
# product; any gear, the first and the second character's, decorations alone; both qualities, the
# plain ones, the rare ones. Only the furniture button says ALL: every other unfiltered button
# says what it leaves open.
ANY_KIND = ("ANY", "KIND")
LABELS = [("BY", "NO."), ("BY", "NAME"), ("ALL",), ("SOLO",), ("HOLD", "ITEM"), ("ON", "TOP"),
          ANY_KIND, ("WALL",), ("RUGS",), ("CROP",), ("HUTS",), ("MISC",),
          ANY_KIND, ANY_KIND, ANY_KIND, ("ARMS",), ANY_KIND, ANY_KIND, ANY_KIND, ANY_KIND,
          ("DEC",), ("ORN",), ("MAT",), ("PRD",),
          ("ANY", "GEAR"), ("SW",), ("MG",), ("DEC",), ("BOTH",), ("NOT", "RARE"), ("RARE",)]
LINE_GAP = 2
# The gear and goods buttons, whose pictures the item detail panel also shows as the item's tags,
# carry a picture in place of words (their help balloons name them): a ring for decorations, a
# brooch for ornaments, a lump of ore for materials, an ingot for products, a sword for the first
# character's gear and a staff for the second's.
RING = ["......##......", ".....#..#.....", "......##......", "....######....",
        "...##....##...", "..##......##..", "..#........#..", "..#........#..",
        "..#........#..", "..##......##..", "...##....##...", "....######...."]
BROOCH = [".....####.....", "....######....", "..###.##.###..", ".####.##.####.",
          ".#####..#####.", "..###....###..", "......##......", "..###....###..",
          ".#####..#####.", ".####.##.####.", "..###.##.###..", "....######....",
          ".....####....."]
ORE = ["......###.....", "....#######...", "...##########.", "..###.#######.",
       ".#######.#####", ".####.########", "##############", "######.#######",
       ".#############", "..###########.", "....#######..."]
INGOT = ["...##########...", "..#..........#..", ".#............#.", "################",
         "#..............#", "#..............#", "#..............#", "################"]
SWORD = [".......##.......", "......####......", "......####......", "......####......",
         "......####......", "......####......", "......####......", "......####......",
         "......####......", "...##########...", "...##########...", ".......##.......",
         ".......##.......", "......####......", "......####......"]
STAFF = [".....####.....", "....##..##....", "...##....##...", "...##....##...",
         "....##..##....", ".....####.....", "......##......", "......##......",
         "......##......", "......##......", "......##......", "......##......",
         "......##......", "......##......", ".....####....."]
PICTURES = {21: RING, 22: BROOCH, 23: ORE, 24: INGOT, 26: SWORD, 27: STAFF, 28: RING}


def label_mask(lines):
    """The pixels of a label's lines, each centred on the widest, with the label's size."""
    masks = [text_mask(line, 1) for line in lines]
    width = max(w for _, w, _ in masks)
    covered = set()
    top = 0
    for mask, w, h in masks:
        covered.update((x + (width - w) // 2, y + top) for x, y in mask)
        top += h + LINE_GAP
    return covered, width, top - LINE_GAP


def picture_mask(rows):
    covered = {(x, y) for y, line in enumerate(rows) for x, mark in enumerate(line) if mark == "#"}
    return covered, max(len(line) for line in rows), len(rows)


LABEL_MASKS = [picture_mask(PICTURES[button]) if button in PICTURES else label_mask(label)
               for button, label in enumerate(LABELS, 1)]
ICON = 64
SMALL_ICON = 32
# Every icon name of the icon table gets a picture of its own thing, drawn on a grid of 10 x 10
# cells ("#" the thing's colour, "o" its darker part, "+" its light part), with a dark outline, so
# that a player tells the items of a list apart by their icons.
GRID = 10
# The lists draw a small icon in the two columns before the name, as wide as a line is high: a
# clear margin (the grid at 2 pixels a cell fills 20 of its 32) keeps the picture off the name's
# first character. The large icon draws a cell 6 pixels wide.
SMALL_CELL, LARGE_CELL = 2, 6
OUTLINE = (40, 30, 24, 255)
COPPER, STEEL, WOOD, SILVER = (200, 120, 70), (170, 180, 195), (150, 100, 55), (215, 215, 225)
PICTURES = {
    "i_ore": (COPPER, ["..........", "...####...", "..#o###+..", ".####o###.", ".#+#####o.",
                       ".###o####.", "..######..", "...o###...", "..........", ".........."]),
    "i_ingot": (COPPER, ["..........", "..........", "...++++...", "..######..", ".########.",
                         ".oooooooo.", "..........", "..........", "..........", ".........."]),
    "i_coal": ((70, 70, 75), ["..........", "....##....", "..######..", ".##+####..", ".#######o.",
                              "..##o####.", "..######..", "....##....", "..........", ".........."]),
    "i_sword": (STEEL, [".........+", "........#+", ".......##.", "......##..", ".....##...",
                        "..o.##....", "...o#.....", "...oo.....", "..o..o....", ".o........"]),
    "i_dagger": (STEEL, ["..........", "..........", "..........", ".......+#.", "......##..",
                         "..o..##...", "...o##....", "...oo.....", "..o..o....", ".........."]),
    "i_staff": (WOOD, ["...+++....", "..+oo+....", "..+oo+....", "...##.....", "...##.....",
                       "...##.....", "...##.....", "...##.....", "...##.....", "...oo....."]),
    "i_twin": (STEEL, ["#........#", ".#......#.", "..#....#..", "...#..#...", "....##....",
                       "....##....", "...o..o...", "..o....o..", ".o......o.", "o........o"]),
    "i_ring": ((230, 190, 70), ["....++....", "...+oo+...", "....++....", "..######..",
                                ".##....##.", ".#......#.", ".#......#.", ".##....##.",
                                "..######..", ".........."]),
    "i_bangle": (SILVER, ["..........", "..######..", ".##oooo##.", "##o....o##", "#o......o#",
                          "#o......o#", "##o....o##", ".##oooo##.", "..######..", ".........."]),
    "i_chair": (WOOD, ["..#.......", "..#.......", "..#.......", "..#.......", "..#######.",
                       "..oooooo#.", "..#....#..", "..#....#..", "..#....#..", ".........."]),
    "i_table": (WOOD, ["..........", "..........", "..........", "##########", "oooooooooo",
                       ".#......#.", ".#......#.", ".#......#.", ".#......#.", ".........."]),
    "i_cup": ((235, 235, 225), ["..........", "..........", ".+++++....", ".######oo.",
                                ".######..o", ".######..o", ".######oo.", "..####....",
                                ".oooooo...", ".........."]),
    "i_shelf": (WOOD, ["##########", "#........#", "#.+.o..+.#", "oooooooooo", "#........#",
                       "#.o.+..o.#", "oooooooooo", "#........#", "##########", ".........."]),
    "i_rug": ((170, 50, 50), ["..........", "oooooooooo", "o########o", "o#++##++#o", "o##oooo##o",
                              "o##oooo##o", "o#++##++#o", "o########o", "oooooooooo", ".........."]),
    "i_shed": (WOOD, ["....oo....", "...oooo...", "..oooooo..", ".oooooooo.", "..######..",
                      "..#+##+#..", "..######..", "..##oo##..", "..##oo##..", ".........."]),
    "i_tile": ((160, 160, 150), ["..........", ".####.####", ".#++#.#++#", ".####.####", "..........",
                                 ".####.####", ".#++#.#++#", ".####.####", "..........", ".........."]),
    "i_plant": ((90, 160, 70), ["...#..#...", ".##.##.##.", "..##.##...", "...####...", "....##....",
                                "..oooooo..", "..oooooo..", "...oooo...", "...oooo...", ".........."]),
    "i_musicbox": ((180, 120, 160), ["......#...", "......##..", "......#.#.", "....oo#...",
                                     "....oo....", "##########", "#+++#++++#", "#oooooooo#",
                                     "##########", ".........."]),
    "i_stick": (WOOD, [".........#", "........##", ".......##.", "......##..", ".....##...",
                       "....##....", "...##.....", "..##......", ".oo.......", ".........."]),
    "i_potion": ((210, 60, 60), ["..........", "..........", "..oooooo..", ".########.", ".#+######.",
                                 ".#+######.", ".########.", ".########.", "..######..", ".........."]),
    "i_antidote": ((80, 170, 90), ["...oooo...", "....++....", "...####...", "...####...",
                                   "..######..", "..#+####..", "..#+####..", "..######..",
                                   "..######..", ".........."]),
    "i_remedy": ((80, 130, 210), ["....oo....", "....++....", "....##....", "...####...", "..######..",
                                  ".##+#####.", ".#+######.", ".########.", "..######..", ".........."]),
    "i_small_remedy": ((80, 130, 210), ["..........", "..........", "....oo....", "....++....",
                                        "...####...", "..#+####..", "..#+####..", "..######..",
                                        "...####...", ".........."]),
    "i_recipe": ((120, 60, 40), ["..........", ".########.", ".#++++++#o", ".#+oooo+#o", ".#++++++#o",
                                 ".#+oooo+#o", ".#++++++#o", ".########o", "..oooooooo", ".........."]),
    "i_map": ((225, 205, 150), ["..........", "o########o", "o#+#####.o", "o##o#o##.o", "o###o###.o",
                                "o##o#o##.o", "o#######+o", "o########o", "..........", ".........."]),
}


def group_of(button):
    if button <= 2:
        return 0
    if button <= 6:
        return 1
    if button <= 24:
        return 2
    if button <= 28:
        return 3
    return 4


def sheet_pixel(x, y):
    button, cx = divmod(x, CELL)
    state, cy = divmod(y, CELL)
    if cx < 1 or cy < 1 or cx >= CELL - 1 or cy >= CELL - 1:
        return CLEAR
    red, green, blue = GROUP_COLOURS[group_of(button + 1)]
    lift = (0, 70, 40, -30)[state]
    red, green, blue = (max(0, min(255, c + lift)) for c in (red, green, blue))
    # A one-pixel rim leaves four letters (23 pixels) room inside.
    border = cx < 2 or cy < 2 or cx >= CELL - 2 or cy >= CELL - 2
    if border:
        return (red // 2, green // 2, blue // 2, 255)
    letters, width, height = LABEL_MASKS[button]
    if (cx - (CELL - width) // 2, cy - (CELL - height) // 2) in letters:
        return (255, 255, 255, 255)
    return (red, green, blue, 255)


def grid_colour(colour, mark):
    if mark == "o":
        return tuple(c * 3 // 5 for c in colour) + (255,)
    if mark == "+":
        return tuple(min(255, c + 70) for c in colour) + (255,)
    return tuple(colour) + (255,)


def icon_pixel(name, size, cell):
    """The name's picture, `cell` pixels a grid cell, centred in a `size` square and outlined."""
    colour, rows = PICTURES[name]
    left = (size - GRID * cell) // 2

    def mark(x, y):
        gx, gy = (x - left) // cell, (y - left) // cell
        inside = 0 <= gx < GRID and 0 <= gy < GRID and x >= left and y >= left
        return rows[gy][gx] if inside else "."

    def pixel(x, y):
        here = mark(x, y)
        if here != ".":
            return grid_colour(colour, here)
        near = any(mark(x + dx, y + dy) != "." for dx in (-1, 0, 1) for dy in (-1, 0, 1))
        return OUTLINE if near else CLEAR
    return pixel


def write(path, width, height, pixel):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    rows = [[pixel(x, y) for x in range(width)] for y in range(height)]
    with open(path, "wb") as out:
        out.write(png(width, height, rows))


# A button hangs centred on its point: the lists draw the on row's rare mark (71) at a row's middle,
# where a mark hanging from its corner would reach into the next row and out of the list at the
# last one, and the furniture list centres it in the gap between the name and the count.
ORIGIN = -CELL // 2


def image_rows():
    rows = []
    for state in range(STATES):
        for button in range(1, BUTTONS + 1):
            left, top = (button - 1) * CELL, state * CELL
            rows.append(f"image_id={button + 40 * state} origin_x={ORIGIN} origin_y={ORIGIN} "
                        f"left={left} top={top} right={left + CELL} bottom={top + CELL} "
                        "file=ui_item_list")
    return rows


def icon_names(root):
    """The icon names of the items: every row of the icon table, and the recipe books, the rows of
    the recipe table with a record number (those without one are no items)."""
    names = []
    for table, is_item in (("icon.txt", lambda fields: True),
                           ("btlRecipe.txt", lambda fields: fields.get("sort_number", "0") != "0")):
        with open(os.path.join(root, "data", "tables", table), encoding="utf-8") as source:
            for line in source:
                fields = dict(field.split("=", 1) for field in line.split() if "=" in field)
                name = fields.get("icon")
                if name and is_item(fields) and name not in names:
                    names.append(name)
    return names


def main(root):
    bmp = os.path.join(root, "data", "pack", "bmp")
    write(os.path.join(bmp, "ui_item_list.png"), CELL * BUTTONS, CELL * STATES, sheet_pixel)
    for name in icon_names(root):
        write(os.path.join(bmp, "icon", name + ".png"), ICON, ICON,
              icon_pixel(name, ICON, LARGE_CELL))
        write(os.path.join(bmp, "icon", name + "_s.png"), SMALL_ICON, SMALL_ICON,
              icon_pixel(name, SMALL_ICON, SMALL_CELL))
    print("\n".join(image_rows()))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
