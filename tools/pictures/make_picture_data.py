#!/usr/bin/env python3
"""Writes the sample game's scenario pictures under data/pack/bmp: two backgrounds of the canvas
size in visual\\ (bg01 by day, bg02 at dusk), a character's two poses in stand\\ (s_aa01a,
s_aa02a), her face in face\\ (f_aa01), a diagonal wipe rule in trans\\ (rule01, the rule value in
its alpha), and the scenario sprite "star" (a turning star) in data/pack/sprite."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sprite"))
from make_cursor_data import png  # noqa: E402
from make_sprite import parse  # noqa: E402

CANVAS = (1024, 576)
CLEAR = (0, 0, 0, 0)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def background(sky_top, sky_low, hill, far_hill):
    """A sky fading toward the horizon over two rows of rolling hills."""
    width, height = CANVAS

    def pixel(x, y):
        near = height * 0.78 + 26 * math.sin(x / 97.0) + 12 * math.sin(x / 41.0 + 1.0)
        far = height * 0.62 + 38 * math.sin(x / 151.0 + 2.0)
        if y >= near:
            return mix(hill, (0, 0, 0), (y - near) / height) + (255,)
        if y >= far:
            return far_hill + (255,)
        return mix(sky_top, sky_low, y / far) + (255,)

    return [[pixel(x, y) for x in range(width)] for y in range(height)]


def character(dress, mouth_open):
    """A standing figure on a clear ground: head, hair, body and a mouth that differs by pose."""
    width, height = 240, 480
    skin, hair, eye = (250, 222, 200, 255), (92, 58, 40, 255), (40, 40, 60, 255)

    def pixel(x, y):
        dx = x - width / 2
        head = (dx / 52) ** 2 + ((y - 92) / 62) ** 2
        if head <= 1:
            if y < 70 or abs(dx) > 44:
                return hair
            if 84 <= y <= 94 and 12 <= abs(dx) <= 24:
                return eye
            mouth = 8 if mouth_open else 3
            if 122 <= y <= 122 + mouth and abs(dx) <= 12:
                return (170, 60, 70, 255)
            return skin
        if 150 <= y < 176 and abs(dx) <= 14:
            return skin
        half = 40 + (y - 170) * 0.22
        if 170 <= y < height - 4 and abs(dx) <= half:
            shade = 0.85 if abs(dx) > half - 8 else 1.0
            return tuple(int(c * shade) for c in dress) + (255,)
        return CLEAR

    return [[pixel(x, y) for x in range(width)] for y in range(height)]


def face(mouth_open):
    """The face alone on a round plate, for beside the message window. The scene stands the
    picture's bottom-left corner on the window's, at 0.8 of its size: a clear margin of 10 pixels
    round the plate keeps its ring 8 pixels off the window's left and bottom edges."""
    size, margin = 160, 10
    radius = size / 2 - margin

    def pixel(x, y):
        dx, dy = x - size / 2, y - size / 2
        if dx * dx + dy * dy > (radius - 1) ** 2:
            return CLEAR
        # The face is drawn for a plate filling the picture, and shrunk to the plate's size.
        dx, dy = dx * size / 2 / radius, dy * size / 2 / radius
        head = (dx / 56) ** 2 + ((dy + 4) / 64) ** 2
        if head > 1:
            return (60, 70, 120, 230)
        if dy < -30 or abs(dx) > 48:
            return (92, 58, 40, 255)
        if -10 <= dy <= 2 and 14 <= abs(dx) <= 28:
            return (40, 40, 60, 255)
        if 28 <= dy <= (38 if mouth_open else 32) and abs(dx) <= 14:
            return (170, 60, 70, 255)
        return (250, 222, 200, 255)

    return [[pixel(x, y) for x in range(size)] for y in range(size)]


def rule():
    """A diagonal wipe from the top-left: the rule value (alpha) falls along the diagonal."""
    width, height = 256, 144

    def pixel(x, y):
        value = 255 - int(255 * (x / width * 0.7 + y / height * 0.3))
        return (value, value, value, value)

    return [[pixel(x, y) for x in range(width)] for y in range(height)]


def star():
    """The sprite "star": a five-pointed star turning in four frames."""
    size, frames = 64, 4
    rows = [[CLEAR] * (size * frames) for _ in range(size)]
    for frame in range(frames):
        turn = frame * math.pi * 2 / 5 / frames
        for y in range(size):
            for x in range(size):
                dx, dy = x + 0.5 - size / 2, y + 0.5 - size / 2
                radius = math.hypot(dx, dy)
                angle = math.atan2(dy, dx) - turn
                edge = size / 2 * (0.55 + 0.45 * abs(math.cos(angle * 5 / 2)))
                if radius <= edge:
                    rows[y][frame * size + x] = (255, 230, 90, 255)
    lines = ["sprite star SPA4", "texture star.png"]
    for frame in range(frames):
        lines.append("part 0 %d %d 0 %d %d %d %d" % (frame + 1, frame * size, size, size,
                                                     -size // 2, -size // 2))
    lines.append("animation 0 s120 p1 2 3 4")
    return rows, size * frames, size, lines


def write(path, width, height, rows):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png(width, height, rows))


def main(root):
    bmp = os.path.join(root, "data", "pack", "bmp")
    pictures = {
        os.path.join("visual", "bg01.png"): background((96, 150, 230), (200, 225, 250),
                                                      (70, 140, 70), (120, 170, 150)),
        os.path.join("visual", "bg02.png"): background((40, 30, 90), (240, 140, 90),
                                                      (50, 60, 60), (110, 80, 100)),
        os.path.join("stand", "s_aa01a.png"): character((90, 120, 200), False),
        os.path.join("stand", "s_aa02a.png"): character((200, 90, 120), True),
        os.path.join("face", "f_aa01.png"): face(True),
        os.path.join("trans", "rule01.png"): rule(),
    }
    for name, rows in pictures.items():
        write(os.path.join(bmp, name), len(rows[0]), len(rows), rows)
    rows, width, height, lines = star()
    sprite_folder = os.path.join(root, "data", "pack", "sprite")
    write(os.path.join(sprite_folder, "star.png"), width, height, rows)
    for sprite in parse(lines):
        with open(os.path.join(sprite_folder, sprite.name + ".spr"), "wb") as out:
            out.write(sprite.write())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
