#!/usr/bin/env python3
"""Writes the sample game's sprites into data/pack/sprite with their pictures: "message" (the
message window and its eight buttons) with the window's background picture "MsgBack.png", "kelo" (the click-wait mark and the auto and skip
indicators), "voice" (the backlog's voice mark), "link" (a clickable plate) and "guild_player" (the guild hall's
player character, facing left, with its stand, move, carry, push, pull and turn animations and the
walks "walk1" and "walk7"); and into data/pack/sprite/unit the battle units "swordsman" and "mage"
(eight directions: variants "_0" to "_4"), "kobold", "slime" (a round blue blob, clear of the meadow's grass) and "golem" (a heavy
figure of stone blocks; four directions: "_1" and "_3"), "nest" (the slimes' nest, a mound of earth
with slime goo in its hole; four directions) and "box" (the treasure box, one direction)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "title"))
from make_cursor_data import png  # noqa: E402
from make_sprite import parse  # noqa: E402
from make_title_menu import text_mask  # noqa: E402

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


class Picture:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[CLEAR] * width for _ in range(height)]

    def put(self, x, y, colour):
        """Sets one pixel; what falls outside the picture is cut off."""
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def box(self, left, top, width, height, colour, border=None):
        for y in range(top, top + height):
            for x in range(left, left + width):
                edge = x in (left, left + width - 1) or y in (top, top + height - 1)
                self.put(x, y, border if edge and border else colour)

    def shape(self, left, top, size, inside, colour):
        """Fills the cells of a size x size square for which inside(u, v) holds (u, v in 0..1)."""
        for y in range(size):
            for x in range(size):
                if inside((x + 0.5) / size, (y + 0.5) / size):
                    self.pixels[top + y][left + x] = colour

    def ellipse(self, cx, cy, rx, ry, colour, upper_only=False):
        """Fills the ellipse centred on (cx, cy); only its upper half when upper_only."""
        for y in range(int(cy - ry), int(cy + ry) + 1):
            if upper_only and y > cy:
                break
            for x in range(int(cx - rx), int(cx + rx) + 1):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                    self.put(x, y, colour)

    def mirror(self, left, top, width, height):
        """Flips the rectangle from left to right."""
        for row in self.pixels[top:top + height]:
            row[left:left + width] = row[left:left + width][::-1]

    def paste(self, other, left, top):
        """Copies the other picture in with its top left corner at (left, top)."""
        for y, row in enumerate(other.pixels):
            self.pixels[top + y][left:left + other.width] = row

    def save(self, path):
        with open(path, "wb") as out:
            out.write(png(self.width, self.height, self.pixels))


# The message window: 1024 x 160 at the bottom-left of the canvas, eight buttons on its top edge.
WINDOW_W, WINDOW_H = 1024, 160
BUTTONS = ("SKIP", "AUTO", "LOG", "MENU", "SAVE", "QSAVE", "LOAD", "QLOAD")
STATES = ("ENABLE", "OVER", "DOWN", "DISABLE")
BUTTON_W, BUTTON_H = 56, 22
STATE_LOOKS = ((70, 90, 140, 230), (110, 140, 210, 255), (40, 55, 100, 255), (70, 70, 80, 120))


def message(folder):
    picture = Picture(WINDOW_W, 256)
    picture.box(0, 0, WINDOW_W, WINDOW_H, (16, 24, 48, 200), (150, 170, 230, 255))
    picture.box(2, 2, WINDOW_W - 4, 1, (90, 110, 170, 220))
    lines = ["sprite message SPA4", "texture message.png"]
    lines.append("part 0 1 0 0 %d %d 0 %d" % (WINDOW_W, WINDOW_H, -WINDOW_H))
    # Cursor, name plate, text origin and background picture, from the sprite's bottom-left.
    lines.append("anchor 1 984,-28 40,-142 56,-116 0,-160")
    lines.append("animation FRAME p1")
    for b, button in enumerate(BUTTONS):
        for s, state in enumerate(STATES):
            left, top = b * BUTTON_W, WINDOW_H + 8 + s * BUTTON_H
            picture.box(left, top, BUTTON_W - 2, BUTTON_H - 2, STATE_LOOKS[s], (200, 210, 240, 255))
            # The button's name, centred, in dot letters.
            letters, width, height = text_mask(button, 1)
            ink = WHITE if s < 3 else (150, 150, 150, 160)
            for x, y in letters:
                picture.pixels[top + (BUTTON_H - 2 - height) // 2 + y][
                    left + (BUTTON_W - 2 - width) // 2 + x] = ink
            frame = 10 + b * 4 + s
            x = WINDOW_W - 8 - (len(BUTTONS) - b) * (BUTTON_W + 2)
            lines.append("part 0 %d %d %d %d %d %d %d" % (frame, left, top, BUTTON_W - 2,
                                                          BUTTON_H - 2, x, -WINDOW_H + 6))
            lines.append("animation %s_%s p%d" % (button, state, frame))
    picture.save(os.path.join(folder, "message.png"))
    return lines


def message_back(folder):
    """The window's background: white, fading in from the top edge, so that the window colour
    setting tints it."""
    picture = Picture(WINDOW_W, WINDOW_H)
    for y in range(WINDOW_H):
        alpha = min(255, 120 + y * 135 // 40)
        for x in range(WINDOW_W):
            picture.pixels[y][x] = (255, 255, 255, alpha)
    picture.save(os.path.join(folder, "MsgBack.png"))


def arrow(u, v):
    return v > 0.25 and v < 0.75 and abs(u - 0.5) < (0.75 - v)


def ring(u, v):
    return 0.09 < (u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.2


def double_arrow(u, v):
    return 0.2 < v < 0.8 and (u % 0.5) < 0.5 - abs(v - 0.5)


def kelo(folder):
    """24 x 24 cells: the click-wait arrow, then the auto ring and the skip arrows at three sizes
    and two brightnesses."""
    cell = 24
    picture = Picture(cell * 8, cell * 2)
    picture.shape(0, 0, cell, arrow, (255, 240, 200, 255))
    for i, (shape, tint) in enumerate(((ring, (140, 230, 140)), (double_arrow, (250, 170, 90)))):
        for size in range(3):
            inset = (2 - size) * 4
            picture.shape(cell * (1 + size) + inset, cell * i + inset, cell - 2 * inset, shape,
                          tint + (255,))
        picture.shape(cell * 4, cell * i, cell, shape, tuple(c // 2 for c in tint) + (255,))
    lines = ["sprite kelo SPA2", "texture kelo.png"]
    for frame, dy in enumerate((0, -2, -4, -2), 1):
        lines.append("part 0 %d 0 0 %d %d -12 %d" % (frame, cell, cell, -cell + dy))
    for base, row in ((10, 0), (20, 1)):
        for k, column in enumerate((1, 2, 3, 4)):
            lines.append("part 0 %d %d %d %d %d -12 -24" % (base + 1 + k, cell * column,
                                                             cell * row, cell, cell))
    lines += [
        "animation STANDARD s120 p1-4",
        "animation AUTO_BEGIN s60 p11-13",
        "animation AUTO s300 p13 14",
        "animation AUTO_END s60 p13 12 11",
        "animation SKIP_BEGIN s60 p21-23",
        "animation SKIP s150 p23 24",
        "animation SKIP_END s60 p23 22 21",
    ]
    picture.save(os.path.join(folder, "kelo.png"))
    return lines


def voice(folder):
    """A speaker with one, two and three waves, standing left of its point: the backlog puts the
    mark where the page's first row begins, and the row's opening bracket stays clear of it."""
    cell = 24
    picture = Picture(cell * 3, cell)
    for frame in range(3):
        picture.box(frame * cell + 3, 8, 5, 8, WHITE)
        picture.shape(frame * cell + 6, 4, 8, lambda u, v: abs(v - 0.5) < u / 2 + 0.1, WHITE)
        for wave in range(frame + 1):
            x = frame * cell + 15 + wave * 3
            picture.box(x, 9 - wave * 2, 2, 6 + wave * 4, (180, 220, 255, 255))
    lines = ["sprite voice SPA2", "texture voice.png"]
    for frame in range(3):
        lines.append("part 0 %d %d 0 %d %d %d 0" % (frame + 1, frame * cell, cell, cell,
                                                      -cell - 2))
    lines.append("animation VOICE s200 p1-3")
    picture.save(os.path.join(folder, "voice.png"))
    return lines


LINK_WORD = "OPEN"


def link(folder):
    """A 160 x 32 plate with LINK_WORD across its middle: at rest, lit (two brightnesses), chosen
    (three flashes); animations 0 to 4 are rest, lit, chosen, lighting up and going out. Light
    letters on the dark plates, dark letters on the light ones."""
    width, height = 160, 32
    looks = ((60, 70, 110), (100, 120, 200), (130, 150, 230), (230, 230, 255), (200, 200, 240),
             (250, 250, 255))
    light, dark = (240, 240, 255, 255), (40, 40, 80, 255)
    covered, text_width, text_height = text_mask(LINK_WORD, 3)
    left, top = (width - text_width) // 2, (height - text_height) // 2
    picture = Picture(width, height * len(looks))
    for i, rgb in enumerate(looks):
        picture.box(0, i * height, width, height, rgb + (220,), WHITE)
        letters = light if sum(rgb) < 3 * 200 else dark
        for x, y in covered:
            picture.pixels[i * height + top + y][left + x] = letters
    lines = ["sprite link SPA4", "texture link.png"]
    for i in range(len(looks)):
        lines.append("part 0 %d 0 %d %d %d %d %d" % (i + 1, i * height, width, height,
                                                     -width // 2, -height // 2))
    lines.append("anchor 1 0,0")
    lines += [
        "animation 0 p1",
        "animation 1 s250 p2 3",
        "animation 2 s60 p4 5 6 4 5 6",
        "animation 3 s40 p1 2",
        "animation 4 s40 p2 1",
    ]
    picture.save(os.path.join(folder, "link.png"))
    return lines


def guild_player(folder):
    """48 x 64 cells of a figure standing on its feet, its face toward the left so that a
    mirrored drawing is told apart: the hall mirrors a figure whose heading turns to the right of
    the camera's. Standing, two steps, arms up (carrying) and leaning (pushing). The parts hang
    above the character's position."""
    cell_w, cell_h = 48, 64
    # The hall draws the figure scaled, with the texture wrapping and with the filter the drawing
    # before it left, linear on a scaled canvas: a clear texel round every cell keeps the feet on
    # the sheet's bottom row from showing as a line over the head, and the raised arms on its top
    # row from showing under the feet.
    gutter = 1
    pitch_w, pitch_h = cell_w + 2 * gutter, cell_h + 2 * gutter
    body, face, arms = (70, 110, 220, 255), (250, 220, 90, 255), (230, 120, 80, 255)
    picture = Picture(pitch_w * 5, pitch_h)
    for frame in range(5):
        cell = Picture(cell_w, cell_h)

        def part(x, top, width, height, colour):
            """A box placed from the cell's right edge, x pixels in."""
            cell.box(cell_w - x - width, top, width, height, colour)

        lean = 4 if frame == 4 else 0
        part(14 + lean, 20, 20, 30, body)  # trunk
        part(16 + lean, 2, 16, 18, body)  # head
        part(28 + lean, 6, 6, 8, face)  # the face, on the left
        feet = ((14, 20), (10, 26), (18, 22), (14, 20), (14, 20))[frame]
        for foot in feet:
            part(foot + lean, 50, 8, 14, body)
        if frame == 3:
            part(10, 0, 28, 4, arms)  # arms raised over the head
        if frame == 4:
            part(34 + lean, 26, 8, 5, arms)  # arms pushing forward
        picture.paste(cell, gutter + frame * pitch_w, gutter)
    lines = ["sprite guild_player SPA2", "texture guild_player.png"]
    for frame in range(5):
        lines.append("part 0 %d %d %d %d %d %d %d" % (frame + 1, gutter + frame * pitch_w, gutter,
                                                     cell_w, cell_h, -cell_w // 2, -cell_h))
    lines += [
        "animation G_stand p1",
        "animation G_move s150 p2 1 3 1",
        "animation G_CATCH p4",
        "animation G_STtoCT s100 p1 4",
        "animation G_CTtoST s100 p4 1",
        "animation G_PUSH s200 p5 1",
        "animation G_PULL s200 p1 5",
        "animation G_RO_L s100 p2 1",
        "animation G_RO_R s100 p3 1",
        "animation walk1 s150 p2 1 3 1",
        "animation walk7 s150 p3 1 2 1",
    ]
    picture.save(os.path.join(folder, "guild_player.png"))
    return lines


# A battle unit's poses, one column each: standing (two breaths), two steps, the swing's wind-up
# and strike, hurt, lying down and arms raised.
UNIT_POSES = 9
UNIT_CELL_W, UNIT_CELL_H = 96, 160
# The battle draws its units scaled and filtered, which reads a texel beyond a cell's edge (and
# wraps at the sheet's edges): every cell has a clear gutter round it on the sheet, so that no
# drawing of a neighbouring cell shows as a line along the edge of the one drawn.
UNIT_GUTTER = 1
UNIT_PITCH_W, UNIT_PITCH_H = UNIT_CELL_W + 2 * UNIT_GUTTER, UNIT_CELL_H + 2 * UNIT_GUTTER
# Animation name, period in ms and poses shown.
UNIT_ANIMATIONS = (
    ("STAND", 400, (0, 1)),
    ("WALK", 150, (2, 3)),
    ("ATTACK", 150, (4, 5, 5)),
    ("DAMAGE", 300, (6,)),
    ("LOSE", 500, (7,)),
    ("RESURRECT", 300, (7, 0)),
    ("WIN", 300, (8, 0)),
)


def unit_pose(picture, left, top, pose, direction, body, face):
    """A figure standing on the bottom edge of its cell. Its face shows where it looks: none from
    behind (direction 0), to the right from the side (2), in the middle from the front (4), and
    in between for 1 and 3, so that a mirrored drawing is told apart."""
    if pose == 7:  # lying on the ground
        picture.box(left + 8, top + 130, 80, 26, body)
        return
    lift = 0 if pose != 1 else 4
    lean = {4: -8, 5: 10, 6: -10}.get(pose, 0)
    picture.box(left + 30 + lean, top + 50 + lift, 36, 60, body)  # trunk
    picture.box(left + 32 + lean, top + 14 + lift, 32, 34, body)  # head
    if direction > 0:
        offset = (0, 18, 22, 14, 8)[direction]
        picture.box(left + 32 + lean + offset, top + 22 + lift, 10, 12, face)
    feet = ((32, 56), (32, 56), (24, 62), (40, 50), (30, 58), (30, 58), (30, 56), (0,), (32, 56))
    for foot in feet[pose]:
        picture.box(left + foot, top + 110, 10, 50, body)
    if pose == 8:
        picture.box(left + 22, top + 2, 52, 8, face)  # arms over the head
    if pose == 5:
        picture.box(left + 66 + lean, top + 60, 20, 8, face)  # the strike, forward to the edge


def slime_pose(picture, left, top, pose, direction, body, face):
    """A round blob resting on the bottom edge of its cell, its two eyes showing where it looks as
    the figure's face does; it squashes to wind up, stretches to strike and spreads flat when it
    falls."""
    bottom = top + UNIT_CELL_H - 2
    # Half width, height and sideways shift of each pose.
    rx, ry, shift = ((36, 40, 0), (38, 36, 0), (34, 42, -4), (34, 42, 4), (42, 28, -6),
                     (30, 52, 10), (40, 30, -10), (46, 10, 0), (28, 58, 0))[pose]
    cx = left + UNIT_CELL_W // 2 + shift
    picture.ellipse(cx, bottom, rx, ry, body, upper_only=True)
    picture.box(cx - rx + 6, bottom - 2, 2 * rx - 12, 3, tuple(c * 3 // 4 for c in body[:3]) + (255,))
    if pose == 7 or direction == 0:
        return
    offset = (0, 10, 16, 10, 0)[direction]
    for eye in (-12, 8):
        picture.box(cx + eye + offset, bottom - ry * 2 // 3, 6, 9, face)


def golem_pose(picture, left, top, pose, direction, body, face):
    """A broad figure of stone blocks: a wide trunk, a small head sunk between the shoulders, thick
    legs and block fists. Its glowing eye shows where it looks, as the figure's face does."""
    dark = tuple(c * 3 // 4 for c in body[:3]) + (255,)
    if pose == 7:  # fallen to a heap of blocks
        for x, w, h in ((4, 30, 22), (34, 30, 30), (64, 28, 18)):
            picture.box(left + x, top + UNIT_CELL_H - h, w, h, body, dark)
        return
    lift = 0 if pose != 1 else 3
    lean = {4: -6, 5: 8, 6: -8}.get(pose, 0)
    picture.box(left + 18 + lean, top + 52 + lift, 60, 62, body, dark)  # trunk
    picture.box(left + 34 + lean, top + 28 + lift, 28, 26, body, dark)  # head
    if direction > 0:
        offset = (0, 12, 16, 10, 6)[direction]
        picture.box(left + 34 + lean + offset, top + 36 + lift, 10, 6, face)
    # The fists, left and right: hanging at the sides, raised to the shoulders to wind up, the
    # right one thrust forward to strike, both over the head to cheer.
    fists = {4: ((4, 48), (76, 48)), 5: ((4, 92), (82, 60)), 8: ((12, 6), (68, 6))}.get(
        pose, ((2, 92), (78, 92)))
    for x, y in fists:
        picture.box(left + min(x + lean, 80), top + y + lift, 16, 20, body, dark)
    feet = ((24, 54), (24, 54), (18, 60), (30, 48), (22, 56), (22, 56), (22, 54), (0,), (24, 54))
    for foot in feet[pose]:
        picture.box(left + foot, top + 114, 18, 46, body, dark)


def shade(colour, tenths):
    return tuple(min(255, c * tenths // 10) for c in colour[:3]) + (255,)


def mound(picture, cx, bottom, rx, height, earth):
    """A heap of earth standing on `bottom`, rx across each side, its rounded top cut off at
    `height`: lit along its top, darker toward its foot and flecked with pebbles."""
    ry = height * 1.08
    for y in range(bottom - height, bottom + 1):
        reach = rx * max(0.0, 1 - ((bottom - y) / ry) ** 2) ** 0.5
        up = (bottom - y) / height
        band = 12 if up > 0.75 else (10 if up > 0.3 else 8)
        for x in range(int(cx - reach), int(cx + reach) + 1):
            fleck = (x * 73856093 ^ y * 19349663) % 31 == 0
            picture.put(x, y, shade(earth, band - 3 if fleck else band))


def nest_pose(picture, left, top, pose, direction, body, goo):
    """The slimes' nest: a brown mound of earth with a dark hole on its top and a little slime goo
    in it and running down its front; it has no eyes and looks the same from every side. Its goo
    sinks to wind up and gushes out of the hole when a slime is sent out; a blow throws clods off
    it, and felled it slumps to a low heap with the goo spilled beside it."""
    bottom = top + UNIT_CELL_H - 1
    cx = left + UNIT_CELL_W // 2 + {2: -2, 3: 2, 6: -4}.get(pose, 0)
    if pose == 7:
        mound(picture, cx - 6, bottom, 40, 16, body)
        picture.ellipse(cx + 28, bottom, 13, 4, goo, upper_only=True)
        return
    height = 46 if pose == 4 else 50
    mound(picture, cx, bottom, 42, height, body)
    rim = bottom - height
    picture.ellipse(cx, rim + 5, 14, 5, shade(body, 3))  # the hole
    sunk = {1: 0, 4: 2, 5: -1, 8: -1}.get(pose, 1)  # how low the goo lies in it
    picture.ellipse(cx + 2, rim + 6 + sunk, 6, 2, goo)
    drip = 8 if pose == 4 else 14  # down the front from the hole's rim
    picture.ellipse(cx + 3, rim + 9, 5, 3, goo)
    picture.box(cx + 2, rim + 9, 4, drip, goo)
    picture.ellipse(cx + 4, rim + 9 + drip, 3, 3, goo)
    if pose in (5, 8):  # the goo gushing up out of the hole
        gush = 40 if pose == 5 else 18
        picture.ellipse(cx, rim - gush // 2 + 3, 7, gush // 2 + 1, goo)
        picture.ellipse(cx, rim - gush, 12, 8, goo)
    if pose == 6:  # clods thrown off by the blow
        for x, y in ((-30, 10), (24, 2), (32, 18)):
            picture.box(cx + x, rim - y, 7, 6, shade(body, 8))


def unit(folder, name, body, face, directions, pose_of=unit_pose):
    """The battle picks variant 0 for a unit that faces the camera, 4 for one that turns its back
    and 2 for one that looks to the left of the screen (mirrored for the right), 1 and 3 between
    them: variant d is the pose seen from direction 4 - d, flipped."""
    picture = Picture(UNIT_PITCH_W * UNIT_POSES, UNIT_PITCH_H * len(directions))
    lines = ["sprite %s SPA2" % name, "texture %s.png" % name]
    for row, direction in enumerate(directions):
        for pose in range(UNIT_POSES):
            left, top = UNIT_GUTTER + pose * UNIT_PITCH_W, UNIT_GUTTER + row * UNIT_PITCH_H
            # Drawn on a cell of its own, so that a fist or a blob reaching past the edge is cut
            # off there rather than left in the next pose's cell.
            cell = Picture(UNIT_CELL_W, UNIT_CELL_H)
            pose_of(cell, 0, 0, pose, 4 - direction, body, face)
            cell.mirror(0, 0, UNIT_CELL_W, UNIT_CELL_H)
            picture.paste(cell, left, top)
            lines.append("part 0 %d %d %d %d %d %d %d" % (
                row * UNIT_POSES + pose + 1, left, top, UNIT_CELL_W, UNIT_CELL_H,
                -UNIT_CELL_W // 2, -UNIT_CELL_H))
        for animation, period, poses in UNIT_ANIMATIONS:
            frames = " ".join(str(row * UNIT_POSES + pose + 1) for pose in poses)
            lines.append("animation %s_%d s%d p%s" % (animation, direction, period, frames))
    picture.save(os.path.join(folder, name + ".png"))
    return lines


def box(folder):
    """A chest seen from the front, closed, shaken and opened; the same from every side."""
    cell_h = UNIT_CELL_H // 2
    picture = Picture(UNIT_PITCH_W * 3, cell_h + 2 * UNIT_GUTTER)
    wood, lid, gold = (140, 90, 40, 255), (110, 70, 30, 255), (240, 200, 60, 255)
    top = UNIT_GUTTER
    for pose in range(3):
        left = UNIT_GUTTER + pose * UNIT_PITCH_W + (4 if pose == 1 else 0)
        picture.box(left + 12, top + 40, 72, 40, wood)
        lid_top = top + (16 if pose == 2 else 28)
        picture.box(left + 12, lid_top, 72, 12, lid)
        picture.box(left + 42, lid_top + 8, 12, 10, gold)
    lines = ["sprite box SPA2", "texture box.png"]
    for pose in range(3):
        lines.append("part 0 %d %d %d %d %d %d %d" % (
            pose + 1, UNIT_GUTTER + pose * UNIT_PITCH_W, top, UNIT_CELL_W, cell_h,
            -UNIT_CELL_W // 2, -cell_h))
    lines += ["animation STAND s400 p1", "animation DAMAGE s150 p2 1", "animation LOSE s300 p3"]
    picture.save(os.path.join(folder, "box.png"))
    return lines


def write_sprites(folder, lines):
    os.makedirs(folder, exist_ok=True)
    for sprite in parse(lines):
        with open(os.path.join(folder, sprite.name + ".spr"), "wb") as out:
            out.write(sprite.write())


def main(root):
    folder = os.path.join(root, "data", "pack", "sprite")
    os.makedirs(folder, exist_ok=True)
    lines = message(folder) + kelo(folder) + voice(folder) + link(folder) + guild_player(folder)
    message_back(folder)
    write_sprites(folder, lines)
    units = os.path.join(folder, "unit")
    write_sprites(units, unit_sprites(units))


def unit_sprites(units):
    """Writes the battle units' pictures into the folder; the lines of their sprites."""
    os.makedirs(units, exist_ok=True)
    eight, four = (0, 1, 2, 3, 4), (1, 3)
    return (unit(units, "swordsman", (60, 90, 200, 255), (250, 220, 90, 255), eight) +
            unit(units, "mage", (120, 60, 160, 255), (250, 220, 90, 255), eight) +
            unit(units, "kobold", (150, 70, 50, 255), (240, 240, 120, 255), four) +
            unit(units, "slime", (70, 110, 220, 255), (250, 250, 250, 255), four, slime_pose) +
            unit(units, "golem", (120, 120, 110, 255), (230, 80, 40, 255), four, golem_pose) +
            unit(units, "nest", (132, 96, 60, 255), (70, 130, 225, 255), four, nest_pose) +
            box(units))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
