#!/usr/bin/env python3
"""Writes the sample game's battle display pictures under data/pack/bmp/battle and prints the rows
of the interface image table that name them:

- B_panel: the panel atlas (status frames in three styles, each with the recess of the portrait,
  captioned HP, SKILL (over the skill gauge's troughs, with a rule that ties two or three troughs to it), BOMBS
  and CHARGE, HP bars, skill segments, bombs, the status icons (each with its short word and an
  arrow for a raised or lowered value), the skill frame with its charge digits, the HP separator,
  the item box captioned BAG, the command bar with its ITEMS, SKILL and BOMB captions, its
  selection frame, skill and bomb icons, the cover of a slot that cannot be used (a dim recess
  with a dashed rim, which the status book's list also shows as its entry that empties a slot), the
  centred-message backdrop, and the portraits of the swordsman and the mage, head and shoulders of
  their status page busts);
- B_pause and B_pause_items: the pause picture captioned PAUSED and the items panel headed BAG
  with its two grids captioned ITEMS and BONUS;
- B_enemycursor: the target cursor; B_Bomepoint and B_BomepointSub: the flash and its shadow."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
from make_cursor_data import png  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sheet import lettering, text_width  # noqa: E402
from status_portraits import portraits  # noqa: E402

CLEAR = (0, 0, 0, 0)
EDGE = (20, 24, 40, 255)
PANEL = (44, 52, 84, 220)
STYLE_ACCENTS = [(90, 150, 220, 255), (120, 200, 140, 255), (220, 170, 80, 255)]
HP = [(210, 50, 50, 255), (220, 80, 60, 255), (230, 110, 60, 255)]
SKILL = (70, 200, 240, 255)
BOMB = (250, 170, 40, 255)
# Status icons 1 to 14: raised values in warm colours, conditions in cold ones. Each says what it
# is: a short word for the value or the condition, with an arrow up over a raised value and down
# under a lowered one (the icon's balloon names it in full).
STATUS = [(230, 90, 60), (90, 130, 230), (240, 220, 80), (120, 230, 120), (250, 140, 40),
          (250, 250, 160), (180, 180, 200), (255, 255, 255), (150, 60, 190), (230, 120, 200),
          (230, 230, 60), (140, 100, 50), (80, 80, 160), (80, 160, 160)]
RAISED, LOWERED, CONDITION = 1, -1, 0
STATUS_MARKS = [("ATK", RAISED), ("DEF", RAISED), ("AGI", RAISED), ("SPD", RAISED),
                ("CRT", RAISED), ("SPR", RAISED), ("ARM", CONDITION), ("INV", CONDITION),
                ("PSN", CONDITION), ("CNF", CONDITION), ("PAR", CONDITION), ("ODR", CONDITION),
                ("DEF", LOWERED), ("AGI", LOWERED)]
DIGIT = (250, 250, 250, 255)
CAPTION = (226, 232, 248, 255)
DARK_CAPTION = (60, 40, 20, 255)
SEGMENTS = ["1110111", "0010010", "1011101", "1011011"]

ATLAS_WIDTH, ATLAS_HEIGHT = 512, 512
TROUGH = (24, 28, 46, 255)
# The recess of the portrait in the frame, and the portrait inside its 2-pixel rim of the style's
# colour. The status panel shows the portrait of race r as image PORTRAIT_BASE + r at the frame's
# origin; each portrait is the top of its character's status page bust, halved.
RECESS_LEFT, RECESS_TOP, RECESS_WIDTH, RECESS_HEIGHT = 32, 6, 74, 84
PORTRAIT_LEFT, PORTRAIT_TOP = RECESS_LEFT + 3, RECESS_TOP + 3
PORTRAIT_WIDTH, PORTRAIT_HEIGHT = RECESS_WIDTH - 6, RECESS_HEIGHT - 6
PORTRAIT_BASE = 350
# Per character (swordsman, mage): race, the top of the bust's crop (the mage's hat stands higher)
# and the portrait's place in the atlas, right of the frames.
PORTRAITS = [(10, 22, (420, 4)), (20, 4, (420, 92))]
# Where the status panel puts the skill segments of each style: (left, top, width) in the panel.
SKILL_SEGMENTS = [[(116, 48, 230)], [(116, 47, 110), (234, 51, 110)],
                  [(116, 46, 75), (196, 49, 75), (275, 52, 75)]]
# The status panel's HP anchor, and the HP bar's place and size in the panel.
HP_ANCHOR = (116, 23)
# Where the skill frame (image 330 at the skill-frame anchor) starts in the panel.
SKILL_FRAME_LEFT = 342
HP_BAR_LEFT, HP_BAR_TOP, HP_BAR_WIDTH, HP_BAR_HEIGHT = 115, 31, 220, 4


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [[CLEAR] * width for _ in range(height)]

    def fill(self, left, top, width, height, colour):
        for y in range(top, top + height):
            for x in range(left, left + width):
                self.rows[y][x] = colour

    def box(self, left, top, width, height, inside, edge=EDGE):
        self.fill(left, top, width, height, edge)
        self.fill(left + 1, top + 1, width - 2, height - 2, inside)

    def disc(self, left, top, size, colour, ring=None):
        r = size / 2
        for y in range(size):
            for x in range(size):
                d = math.hypot(x + 0.5 - r, y + 0.5 - r)
                if d <= r - 1:
                    self.rows[top + y][left + x] = colour
                elif ring and d <= r:
                    self.rows[top + y][left + x] = ring

    def caption(self, text, dot, left, top, colour=CAPTION):
        for x, y in lettering([(text, dot, left, top)]):
            self.rows[y][x] = colour

    def centred_caption(self, text, dot, left, width, top, colour=CAPTION):
        self.caption(text, dot, left + (width - text_width(text, dot)) // 2, top, colour)

    def write(self, root, name):
        with open(os.path.join(root, "data", "pack", "bmp", "battle", name), "wb") as out:
            out.write(png(self.width, self.height, self.rows))


ROWS = []


def row(image_id, origin, rect, file="battle\\B_panel"):
    ROWS.append((image_id, origin, rect, file))


def digit(canvas, left, top, width, height, value):
    on = SEGMENTS[value]
    w, h, t = width, height, 2
    mid = h // 2 - 1
    if on[0] == "1":
        canvas.fill(left + t, top, w - 2 * t, t, DIGIT)
    if on[3] == "1":
        canvas.fill(left + t, top + mid, w - 2 * t, t, DIGIT)
    if on[6] == "1":
        canvas.fill(left + t, top + h - t, w - 2 * t, t, DIGIT)
    if on[1] == "1":
        canvas.fill(left, top + t, t, mid - t, DIGIT)
    if on[2] == "1":
        canvas.fill(left + w - t, top + t, t, mid - t, DIGIT)
    if on[4] == "1":
        canvas.fill(left, top + mid + t, t, h - mid - 2 * t, DIGIT)
    if on[5] == "1":
        canvas.fill(left + w - t, top + mid + t, t, h - mid - 2 * t, DIGIT)


def empty_entry(canvas, left, top):
    """The status list's last entry, which empties a slot: a dim recess with a dashed rim, an empty
    place among the carried items rather than a mark of an error. The command bar lays the same
    picture over a slot that cannot be used, dimming its icon."""
    canvas.fill(left + 2, top + 2, 28, 28, (40, 32, 24, 110))
    for i in range(2, 30):
        if (i // 3) % 2 == 0:
            for x, y in ((left + i, top + 2), (left + i, top + 29), (left + 2, top + i),
                         (left + 29, top + i)):
                canvas.rows[y][x] = (120, 100, 80, 255)


def status_icon(canvas, left, top, colour, word, change):
    """A 24 x 24 icon in the status's colour: its word in the middle, or over an arrow up for a
    raised value and under an arrow down for a lowered one. Letters and arrow are dark on a light
    colour and white on a dark one."""
    canvas.box(left, top, 24, 24, colour + (255,))
    red, green, blue = colour
    ink = EDGE if red * 3 + green * 6 + blue > 1500 else (250, 250, 250, 255)
    word_top = {RAISED: 14, LOWERED: 3, CONDITION: 9}[change]
    canvas.centred_caption(word, 1, left, 24, top + word_top, ink)
    if change == CONDITION:
        return
    arrow_top = 3 if change == RAISED else 12
    for step in range(8):  # a triangle 15 wide at its base
        half = step if change == RAISED else 7 - step
        canvas.fill(left + 12 - half, top + arrow_top + step, 2 * half, 1, ink)


def skill_bracket(canvas, style, top):
    """The skill gauge of two or three troughs is one gauge that fills trough after trough: a rule
    runs from the SKILL caption over every trough to the last one's end, with a tick down to the
    start of each trough after the first, so that no trough stands there without its caption. The
    rule stops short of the skill frame, which covers the last trough's end."""
    segments = SKILL_SEGMENTS[style]
    if len(segments) < 2:
        return
    rule_top = 40
    rule_left = 116 + text_width("SKILL", 1) + 3
    canvas.fill(rule_left, top + rule_top, SKILL_FRAME_LEFT - 2 - rule_left, 1, CAPTION)
    for left, seg_top, _ in segments[1:]:
        canvas.fill(left, top + rule_top, 1, seg_top - 1 - rule_top, CAPTION)


def halved_bust(bust, top):
    """The bust's head and shoulders from row top down, each pixel the mean of four: the portrait's
    size from a crop twice as large, centred across the bust."""
    left = (len(bust[0]) - 2 * PORTRAIT_WIDTH) // 2
    rows = []
    for y in range(PORTRAIT_HEIGHT):
        row = []
        for x in range(PORTRAIT_WIDTH):
            block = [bust[top + 2 * y + dy][left + 2 * x + dx] for dy in (0, 1) for dx in (0, 1)]
            row.append(tuple(round(sum(p[i] for p in block) / 4) for i in range(4)))
        rows.append(row)
    return rows


def atlas():
    c = Canvas(ATLAS_WIDTH, ATLAS_HEIGHT)
    for style in range(3):
        top = style * 96
        c.box(0, top, 400, 96, PANEL)
        c.box(RECESS_LEFT, top + RECESS_TOP, RECESS_WIDTH, RECESS_HEIGHT, STYLE_ACCENTS[style])
        # Each caption sits beside what the status panel draws there: the HP number from x 115,
        # y 18 to 30, the HP bar under it in its trough from y 30 to 35, the skill segments from
        # y 46, the bombs from x 113, y 58 to 86 in steps of 35 and the skill frame at x 342 to
        # 378, y 36 to 72.
        c.caption("HP", 1, 116, top + 9)
        c.fill(HP_BAR_LEFT - 1, top + HP_BAR_TOP - 1, HP_BAR_WIDTH + 2, HP_BAR_HEIGHT + 2, EDGE)
        c.caption("SKILL", 1, 116, top + 37)
        for left, seg_top, width in SKILL_SEGMENTS[style]:  # the troughs the skill fills
            c.box(left - 1, top + seg_top - 1, width + 2, 10, TROUGH)
        skill_bracket(c, style, top)
        c.caption("BOMBS", 1, 114, top + 88)
        c.centred_caption("CHARGE", 1, 342, 36, top + 27)
        row(300 + style, (0, 0), (0, top, 400, top + 96))
    # The bar stands under the number, never behind it: a number half over a short bar is hard
    # to read.
    for style in range(3):
        top = 288 + style * 12
        c.fill(0, top, HP_BAR_WIDTH, HP_BAR_HEIGHT, HP[style])
        row(303 + style, (HP_BAR_LEFT - HP_ANCHOR[0], HP_BAR_TOP - HP_ANCHOR[1]),
            (0, top, HP_BAR_WIDTH, top + HP_BAR_HEIGHT))
    for image_id, left, top, width in ((306, 0, 324, 230), (307, 0, 332, 110), (308, 110, 332, 110),
                                       (309, 0, 340, 75), (310, 75, 340, 75), (311, 150, 340, 75)):
        c.box(left, top, width, 8, SKILL)
        row(image_id, (0, 0), (left, top, left + width, top + 8))
    for style in range(3):
        left = style * 28
        c.disc(left, 348, 28, BOMB, EDGE)
        c.fill(left + 12, 350, 4, 6, STYLE_ACCENTS[style])  # the fuse
        row(312 + style, (0, -14), (left, 348, left + 28, 376))
    for index, colour in enumerate(STATUS):
        left = 84 + index * 24
        status_icon(c, left, 348, colour, *STATUS_MARKS[index])
        row(315 + index, (-12, -12), (left, 348, left + 24, 372))
    c.box(420, 348, 36, 36, PANEL, STYLE_ACCENTS[0])
    row(330, (-10, -18), (420, 348, 456, 384))
    for value in range(4):
        left = 456 + value * 14
        digit(c, left + 2, 350, 10, 14, value)
        row(175 + value, (-4, -9), (left, 348, left + 14, 366))
    for y in range(12):  # the separator: a slash
        x = 456 + 6 - y // 2
        c.fill(x, 366 + y, 2, 1, DIGIT)
    row(170, (-7, -5), (456, 366, 464, 378))
    c.box(0, 384, 56, 56, PANEL)
    row(331, (-28, -84), (0, 384, 56, 440))
    c.box(56, 384, 48, 48, (110, 90, 60, 255))
    c.centred_caption("BAG", 2, 56, 48, 401)
    row(332, (-24, -80), (56, 384, 104, 432))
    c.box(104, 384, 48, 48, (250, 220, 120, 255))
    c.centred_caption("BAG", 2, 104, 48, 401, DARK_CAPTION)
    row(333, (-24, -80), (104, 384, 152, 432))
    c.box(152, 384, 250, 62, PANEL)
    slot_left = [152 + 250 - 22 - 35 * (6 - slot) - 16 for slot in range(7)]
    for left in slot_left:
        c.box(left, 384 + 18, 32, 32, (30, 34, 56, 255))
    c.centred_caption("ITEMS", 1, slot_left[0], slot_left[4] + 32 - slot_left[0], 384 + 7)
    c.centred_caption("SKILL", 1, slot_left[5], 32, 384 + 7)
    c.centred_caption("BOMB", 1, slot_left[6], 32, 384 + 7)
    row(334, (-250, -62), (152, 384, 402, 446))
    c.box(402, 384, 36, 36, CLEAR, (255, 240, 80, 255))
    c.box(404, 386, 32, 32, CLEAR, (255, 240, 80, 255))
    row(335, (-18, -18), (402, 384, 438, 420))
    c.disc(438, 384, 28, SKILL, EDGE)
    row(336, (-14, -14), (438, 384, 466, 412))
    c.disc(466, 384, 28, BOMB, EDGE)
    row(337, (-14, -14), (466, 384, 494, 412))
    empty_entry(c, 402, 420)
    row(338, (-16, -16), (402, 420, 434, 452))
    c.fill(0, 446, 256, 24, (0, 0, 0, 140))
    row(344, (-128, -12), (0, 446, 256, 470))
    for (race, crop_top, (left, top)), bust in zip(PORTRAITS, portraits()):
        for y, pixels in enumerate(halved_bust(bust, crop_top)):
            c.rows[top + y][left:left + PORTRAIT_WIDTH] = pixels
        row(PORTRAIT_BASE + race, (PORTRAIT_LEFT, PORTRAIT_TOP),
            (left, top, left + PORTRAIT_WIDTH, top + PORTRAIT_HEIGHT))
    return c


def pause():
    c = Canvas(320, 120)
    c.box(0, 0, 320, 120, PANEL)
    for bar in (130, 170):  # the two bars of a pause sign
        c.fill(bar, 22, 20, 60, (240, 240, 250, 255))
    c.centred_caption("PAUSED", 2, 0, 320, 92)
    row(339, (0, 0), (0, 0, 320, 120), "battle\\B_pause")
    return c


def pause_items():
    """The bag the item box opens: headed BAG with a line saying what it holds, and each of its
    two grids captioned at its left as the result notice captions them: the items the fight has
    brought so far (ITEMS) and those of encounters (BONUS). Before anything drops both grids are
    empty, which the heading explains."""
    c = Canvas(472, 300)
    c.box(0, 0, 472, 300, PANEL)
    c.centred_caption("BAG", 3, 0, 472, 14)
    c.centred_caption("PICKED UP IN THIS BATTLE", 1, 0, 472, 50)
    for top, caption in ((73, "ITEMS"), (169, "BONUS")):
        for y in range(3):
            for x in range(10):
                c.box(76 + x * 32 + 1, top + y * 32 + 1, 30, 30, (30, 34, 56, 255))
        c.centred_caption(caption, 2, 0, 76, top + 41)
    c.fill(8, 168, 456, 2, (90, 100, 140, 255))  # the two grids meet here: a rule parts them
    row(343, (0, 0), (0, 0, 472, 300), "battle\\B_pause_items")
    return c


CURSOR_SIZE, POINTER_LEFT, MARK_RED = 128, 48, (255, 70, 60)


def cursor():
    """The target's two marks in one texture. The ground square under a target spreads the whole
    texture over its cells, so the texture is a red ring round its middle, clear at the edges so
    that nothing bleeds in from the far side. The cursor over the target's head is image 340, the
    32-pixel square in the middle: a downward arrow, which the ring leaves clear and which lies on
    the ground under the target's feet."""
    c = Canvas(CURSOR_SIZE, CURSOR_SIZE)
    middle = CURSOR_SIZE / 2
    for y in range(CURSOR_SIZE):
        for x in range(CURSOR_SIZE):
            d = math.hypot(x + 0.5 - middle, y + 0.5 - middle)
            cover = min(1.0, max(0.0, min(d - 50, 60 - d) + 0.5))  # soft edges at 50 and 60
            if cover > 0:
                c.rows[y][x] = (*MARK_RED, int(round(230 * cover)))
    for y in range(24):  # the arrow
        half = (24 - y) * 14 // 24
        c.fill(POINTER_LEFT + 16 - half, POINTER_LEFT + y, 2 * half, 1, (*MARK_RED, 255))
    row(340, (-16, -32), (POINTER_LEFT, POINTER_LEFT, POINTER_LEFT + 32, POINTER_LEFT + 32),
        "battle\\B_enemycursor")
    return c


def flash(shadow):
    c = Canvas(64, 64)
    for y in range(64):
        for x in range(64):
            d = math.hypot(x + 0.5 - 32, y + 0.5 - 32) / 32
            if d < 1:
                a = int(255 * (1 - d) ** (1.0 if shadow else 2.0))
                c.rows[y][x] = (120, 120, 120, a) if shadow else (255, 230, 160, a)
    return c


def pictures():
    """The pictures by file name, and the image rows that name them."""
    ROWS.clear()
    made = {"B_panel.png": atlas(), "B_pause.png": pause(), "B_pause_items.png": pause_items(),
            "B_enemycursor.png": cursor(), "B_Bomepoint.png": flash(False),
            "B_BomepointSub.png": flash(True)}
    rows = [f"image_id={image_id} origin_x={ox} origin_y={oy} left={left} top={top} "
            f"right={right} bottom={bottom} file={file}"
            for image_id, (ox, oy), (left, top, right, bottom), file in sorted(ROWS)]
    return made, rows


def main(root):
    os.makedirs(os.path.join(root, "data", "pack", "bmp", "battle"), exist_ok=True)
    made, rows = pictures()
    for name, canvas in made.items():
        canvas.write(root, name)
    print("\n".join(rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
