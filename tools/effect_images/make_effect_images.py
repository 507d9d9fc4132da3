#!/usr/bin/env python3
"""Writes the sample game's effect images into data/pack/bmp/effect: ball_02 (a soft white glow,
64 x 64, brightest and opaque at its centre), firefly (a small yellow-green light with a bright core,
32 x 32), spark_sheet (eight frames of a spark that opens into a ring and fades, 32 x 32 each, in
four columns and two rows), and the hit effects' pictures: glows (ball_03), a star (shine_00), rings
(circle_11, circle_18, circle_30, wind_00, and effect06 for ring models), streaks (hit1, hit2,
spark_ball), a cross (cross_00), a sheet of blood drops (blood_00), smoke (smoke, smoke_00), bolt
textures (thunder_00, thunder_04, thunder_10), the popups' pictures: the digit atlas
B_dmg_hil_txt (240 x 96, ten 24 x 32 cells in three colours) and the words B_miss and B_lvup in
dot letters, and the pictures of fire, smoke, sparks, rings and ice: a flame (explo_00), a sheet of
sixteen explosion frames (explo_16, 4 x 4), ice (ice_00), a heart (heart_01), glows (ball_05,
circle_01, circle_02), rings (ring00, circle_04, the dashed s_ring0 and the casting circle
circle_17), a four-pointed sparkle (cross_01) and two band textures (effect01, effect09), and the
pictures of blades and thrusts: a sheet of four glyph circles (recite_0, 2 x 2), a beam that runs
along its length (beam_00), and shards of stone and ice (stone_01, ice_01); and the pictures of
conditions: a sheet of four frames of a bubble that swells and pops (bubble_00, 2 x 2), a sheet of
four sparks (par01, 2 x 2: a glow, a star, a ring and a cross), a swirl over a confused head
(B_confueffect) and a zigzag spark of paralysis (B_paralyseffect); and the laser's beam (beam_02,
its last quarter across a bright core) and a sheet of twelve music notes (musical01, 4 x 4)."""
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


def star(size, colour, thinness=8, falloff=1, core=3):
    """Four rays along the axes over a small glow; thinner rays, a steeper fall-off along them and
    a smaller core make it sharper."""
    half = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = abs(x + 0.5 - half) / half, abs(y + 0.5 - half) / half
            rays = max(max(0.0, 1 - dx) ** falloff * max(0.0, 1 - dy * thinness),
                       max(0.0, 1 - dy) ** falloff * max(0.0, 1 - dx * thinness))
            glow = max(0.0, 1 - math.hypot(dx, dy) * core)
            row.append(colour + (int(255 * min(1.0, rays + glow)),))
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


def wind_puff(size):
    """A soft swirl of wind: a disc whose brightness runs in two arcs that curl toward the centre."""
    half = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x + 0.5 - half, y + 0.5 - half
            d = math.hypot(dx, dy) / half
            arc = 0.5 + 0.5 * math.sin(2 * math.atan2(dy, dx) + d * 7)
            strength = max(0.0, 1.0 - d) ** 0.7 * arc
            row.append((235, 245, 255, int(255 * strength)))
        rows.append(row)
    return rows


def blossom(size, colour):
    """A blossom of five round petals with a notch at each tip and a pale heart."""
    half = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x + 0.5 - half, y + 0.5 - half
            d = math.hypot(dx, dy) / half
            a = math.atan2(dy, dx)
            petal = 0.55 + 0.4 * abs(math.cos(2.5 * a))
            notch = 0.08 * max(0.0, math.cos(5 * a)) ** 8
            edge = petal - notch
            strength = max(0.0, min(1.0, (edge - d) * 8))
            heart = max(0.0, 1.0 - d / 0.25)
            r, g, b = colour
            row.append((int(r + (255 - r) * heart), int(g + (240 - g) * heart),
                        int(b + (200 - b) * heart), int(255 * strength)))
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


def flame(size, heat):
    """A ragged ball of fire: yellow-white at its heart, orange to red at its edge; `heat` (0..1)
    makes it larger and brighter."""
    half = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x + 0.5 - half, y + 0.5 - half
            a = math.atan2(dy, dx)
            edge = (0.55 + 0.35 * heat) * (1 + 0.12 * math.sin(5 * a) + 0.08 * math.sin(9 * a + 1))
            d = math.hypot(dx, dy) / half / edge
            strength = max(0.0, 1.0 - d) ** 0.8
            core = max(0.0, 1.0 - d * 1.8)
            rgb = (255, int(120 + 120 * core + 15 * heat), int(40 + 200 * core * heat))
            row.append(rgb + (int(255 * min(1.0, strength * 1.6)),))
        rows.append(row)
    return rows


def explosion_sheet(cell=64):
    """Sixteen frames in a 4 x 4 sheet: a fireball that swells, then cools to smoke and fades."""
    frames = []
    for frame in range(16):
        grow = min(1.0, frame / 6)
        fade = max(0.0, 1 - max(0, frame - 6) / 9.5)
        ball = flame(cell, grow)
        frames.append([[(r, int(g * fade + 90 * (1 - fade)), int(b * fade + 90 * (1 - fade)),
                         int(a * fade)) for r, g, b, a in line] for line in ball])
    return [[frames[(y // cell) * 4 + x // cell][y % cell][x % cell] for x in range(cell * 4)]
            for y in range(cell * 4)]


def ice(size):
    """Pale blue ice that tiles: bright cracks along two slanted directions over a soft gradient."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = x / size * 2 * math.pi, y / size * 2 * math.pi
            crack = max(0.0, math.sin(3 * u + 2 * v)) ** 12 + max(0.0, math.sin(2 * u - 5 * v)) ** 12
            glow = 0.6 + 0.25 * math.sin(u + v) + min(1.0, crack) * 0.4
            c = min(1.0, glow)
            row.append((int(150 + 105 * c), int(200 + 55 * c), 255, int(255 * c)))
        rows.append(row)
    return rows


def heart(size, colour):
    """A soft heart, point down."""
    half = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = (x + 0.5 - half) / half * 1.3, -(y + 0.5 - half) / half * 1.3 + 0.2
            f = (u * u + v * v - 1) ** 3 - u * u * v ** 3
            strength = max(0.0, min(1.0, -f * 4))
            row.append(colour + (int(255 * strength),))
        rows.append(row)
    return rows


def dashed_ring(size, radius, width, dashes, colour):
    """A ring broken into `dashes` bright arcs."""
    rows = ring(size, radius, width, colour)
    half = size / 2
    for y in range(size):
        for x in range(size):
            a = math.atan2(y + 0.5 - half, x + 0.5 - half)
            on = 0.5 + 0.5 * math.cos(a * dashes)
            r, g, b, alpha = rows[y][x]
            rows[y][x] = (r, g, b, int(alpha * min(1.0, on * 1.5)))
    return rows


def casting_circle(size, colour):
    """Two rings with a six-pointed star between them."""
    outer = ring(size, 0.9, 0.06, colour)
    inner = ring(size, 0.7, 0.05, colour)
    half = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = (x + 0.5 - half) / half, (y + 0.5 - half) / half
            a, d = math.atan2(dy, dx), math.hypot(dx, dy)
            star = 0.7 * math.cos(math.pi / 6) / max(0.01, math.cos((a % (math.pi / 3)) - math.pi / 6))
            line = max(0.0, 1 - abs(d - star) / 0.04) if d < 0.7 else 0.0
            alpha = max(outer[y][x][3], inner[y][x][3], int(255 * line))
            row.append(colour + (alpha,))
        rows.append(row)
    return rows


def stripes(width, height):
    """A band texture of soft diagonal stripes, bright at the top and clear at the bottom."""
    return [[(255, 255, 255, int(255 * (0.5 + 0.5 * math.sin((x + y) / width * 8 * math.pi))
                                  * (1 - (y + 0.5) / height)))
             for x in range(width)] for y in range(height)]


def soft_band(width, height):
    """A band texture that rises from clear at the top to bright at the bottom, with faint
    streaks going round."""
    return [[(255, 255, 255, int(255 * ((y + 0.5) / height) ** 1.5
                                  * (0.75 + 0.25 * math.sin(x / width * 6 * math.pi))))
             for x in range(width)] for y in range(height)]


# Dot glyphs, 3 x 5, rows top to bottom.
GLYPHS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001001010010", "8": "111101111101111",
    "9": "111101111001111", "M": "101111111101101", "I": "111010010010111",
    "S": "111100111001111", "L": "100100100100111", "V": "101101101101010",
    "U": "101101101101111", "P": "111101111100100", "!": "010010010000010",
}


def dot_text(text, width, height, scale, colour, outline=(40, 20, 10), rim=2):
    """`text` in dot glyphs of `scale` pixels a dot, centred, with a dark outline `rim` pixels
    wide."""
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
            elif any(ink(x + dx, y + dy) for dx in (-rim, 0, rim) for dy in (-rim, 0, rim)):
                row.append(outline + (255,))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def digit_atlas():
    """Ten 24 x 32 cells a row: row 0 heals (green), row 1 damage (white), row 2 party damage
    (orange-red). A popup sets its digits three quarters of a cell apart, so each glyph with its
    rim keeps within the middle 18 pixels of its cell and never runs into its neighbour."""
    colours = [(120, 255, 120), (255, 255, 255), (255, 110, 60)]
    cells = [[dot_text(str(digit), 24, 32, 5, colour, rim=1) for digit in range(10)]
             for colour in colours]
    return [[cells[y // 32][x // 24][y % 32][x % 24] for x in range(240)] for y in range(96)]


def glyph_sheet(cell):
    """Four glyph circles, one to a quarter: a ring with a different count of ticks round it. The
    clear texels are black, since the sheet is also drawn on the layer that darkens by colour."""
    def pixel(x, y, ticks):
        half = cell / 2
        dx, dy = x + 0.5 - half, y + 0.5 - half
        d = math.hypot(dx, dy) / half
        ring_strength = max(0.0, 1.0 - abs(d - 0.8) / 0.06)
        angle = math.atan2(dy, dx)
        tick = max(0.0, math.cos(angle * ticks)) ** 20 if 0.5 < d < 0.72 else 0.0
        a = min(1.0, ring_strength + tick)
        white = 255 if a > 0 else 0
        return (white, white, white, int(255 * a))
    counts = [6, 8, 5, 12]
    return [[pixel(x % cell, y % cell, counts[(y // cell) * 2 + x // cell])
             for x in range(cell * 2)] for y in range(cell * 2)]


def beam(width, height):
    """A vertical beam: a bright core that fades to the sides, with soft bands along its length so
    that a running texture shows its movement."""
    rows = []
    for y in range(height):
        band_light = 0.7 + 0.3 * math.sin(y / height * 4 * math.pi)
        row = []
        for x in range(width):
            across = abs(x + 0.5 - width / 2) / (width / 2)
            a = max(0.0, 1.0 - across) ** 1.5 * band_light
            row.append((255, 255, 255, int(255 * a)))
        rows.append(row)
    return rows


def shard(size, colour, points):
    """An angular shard: a polygon of the given corner fractions, lit toward its top left."""
    corners = [(px * size, py * size) for px, py in points]

    def inside(x, y):
        crossings = False
        for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                crossings = not crossings
        return crossings
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if not inside(x + 0.5, y + 0.5):
                row.append((0, 0, 0, 0))
                continue
            light = 0.6 + 0.4 * (1 - (x + y) / (2 * size))
            row.append(tuple(int(c * light) for c in colour) + (255,))
        rows.append(row)
    return rows


def bubble_pixel(x, y, frame, cell):
    """Frame f of the bubble: a thin rim with a highlight that swells, then breaks into dots."""
    half = cell / 2
    radius = (0.45 + 0.12 * frame) * half
    d = math.hypot(x + 0.5 - half, y + 0.5 - half)
    rim = max(0.0, 1.0 - abs(d - radius) / 2.5)
    if frame == 3:
        rim *= 1.0 if (int(math.atan2(y - half, x - half) * 4) % 2) == 0 else 0.0
    shine = max(0.0, 1.0 - math.hypot(x + 0.5 - half * 0.7, y + 0.5 - half * 0.7) / (radius * 0.3))
    alpha = min(1.0, rim + 0.15 * (d < radius) + shine)
    return (230, 255, 230, int(255 * alpha * (1.0 - 0.25 * frame / 3)))


def bubble_sheet(cell=64):
    return [[bubble_pixel(x % cell, y % cell, (y // cell) * 2 + x // cell, cell)
             for x in range(cell * 2)] for y in range(cell * 2)]


def par_sheet(cell=64):
    """Four sparks in a 2 x 2 sheet: a glow, a star, a ring and a cross."""
    parts = [glow(cell, (255, 255, 255), 0.4), star(cell, (255, 255, 255)),
             ring(cell, 0.7, 0.2, (255, 255, 255)), cross(cell, (255, 255, 255))]
    return [[parts[(y // cell) * 2 + x // cell][y % cell][x % cell] for x in range(cell * 2)]
            for y in range(cell * 2)]


def swirl(size, colour):
    """A spiral of two turns narrowing to the centre, the mark over a confused head."""
    half = size / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x + 0.5 - half, y + 0.5 - half
            d = math.hypot(dx, dy) / half
            turn = (math.atan2(dy, dx) / (2 * math.pi)) % 1.0
            gap = abs(((d * 2 - turn) % 1.0) - 0.5)
            alpha = max(0.0, 1.0 - gap * 5) * (d < 0.95)
            row.append(colour + (int(255 * alpha),))
        rows.append(row)
    return rows


def zigzag(size, colour):
    """A spark bent three times from the left edge to the right, bright at its core."""
    points = [(0.05, 0.5), (0.35, 0.2), (0.55, 0.75), (0.95, 0.4)]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = (x + 0.5) / size, (y + 0.5) / size
            best = 1.0
            for (ax, ay), (bx, by) in zip(points, points[1:]):
                t = max(0.0, min(1.0, ((u - ax) * (bx - ax) + (v - ay) * (by - ay)) /
                                 ((bx - ax) ** 2 + (by - ay) ** 2)))
                best = min(best, math.hypot(u - ax - t * (bx - ax), v - ay - t * (by - ay)))
            alpha = max(0.0, 1.0 - best / 0.07)
            white = max(0.0, 1.0 - best / 0.02)
            rgb = tuple(int(c + (255 - c) * white) for c in colour)
            row.append(rgb + (int(255 * alpha),))
        rows.append(row)
    return rows


def laser_beam(width, height):
    """A beam whose last quarter of u holds a white core fading to orange at its sides, streaked
    along v so that scrolling shows."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            u = (x + 0.5) / width
            if u < 0.75:
                row.append((0, 0, 0, 0))
                continue
            across = 1.0 - abs((u - 0.875) / 0.125)
            streaks = 0.75 + 0.25 * math.sin(2 * math.pi * 4 * y / height)
            alpha = max(0.0, across) ** 1.5 * streaks
            white = max(0.0, across - 0.5) * 2
            row.append((255, int(160 + 95 * white), int(80 + 175 * white), int(255 * alpha)))
        rows.append(row)
    return rows


def note_sheet(cell=32):
    """Twelve notes in a 4 x 4 sheet (the last row empty): a head and a stem, some with a flag or
    a beam to a second note."""
    size = cell * 4
    rows = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for k in range(12):
        ox, oy = (k % 4) * cell, (k // 4) * cell
        heads = [(0.35, 0.72)] if k % 3 != 2 else [(0.28, 0.74), (0.68, 0.66)]
        for y in range(cell):
            for x in range(cell):
                fx, fy = (x + 0.5) / cell, (y + 0.5) / cell
                ink = 0.0
                for hx, hy in heads:
                    d = math.hypot((fx - hx) / 0.13, (fy - hy) / 0.09)
                    ink = max(ink, 1.0 - max(0.0, d - 0.8) / 0.3)
                    if abs(fx - (hx + 0.11)) < 0.035 and hy - 0.55 < fy < hy:
                        ink = 1.0
                if k % 3 == 1 and 0.46 < fx < 0.62 and abs(fy - (0.17 + (fx - 0.46))) < 0.05:
                    ink = 1.0
                if k % 3 == 2 and 0.36 < fx < 0.83 and abs(fy - (0.19 - 0.16 * (fx - 0.39))) < 0.05:
                    ink = 1.0
                if ink > 0:
                    rows[oy + y][ox + x] = (255, 255, 255, int(255 * min(1.0, ink)))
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
        "wind_03": (64, 64, wind_puff(64)),
        "sakura": (32, 32, blossom(32, (255, 190, 210))),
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
        "explo_00": (64, 64, flame(64, 0.6)),
        "explo_16": (256, 256, explosion_sheet()),
        "ice_00": (64, 64, ice(64)),
        "heart_01": (64, 64, heart(64, (255, 170, 200))),
        "ball_05": (64, 64, glow(64, (200, 220, 255), 0.4)),
        "circle_01": (64, 64, glow(64, (255, 255, 255), 0.2)),
        "circle_02": (64, 64, glow(64, (255, 255, 255), 0.6)),
        "ring00": (64, 64, ring(64, 0.8, 0.06, (255, 255, 255))),
        "circle_04": (64, 64, ring(64, 0.75, 0.2, (255, 255, 255))),
        "s_ring0": (64, 64, dashed_ring(64, 0.8, 0.1, 8, (255, 255, 255))),
        "circle_17": (128, 128, casting_circle(128, (255, 255, 255))),
        "cross_01": (64, 64, star(64, (255, 255, 255), 14, 2, 5)),
        "effect01": (64, 16, stripes(64, 16)),
        "effect09": (64, 16, soft_band(64, 16)),
        "recite_0": (128, 128, glyph_sheet(64)),
        "beam_00": (32, 64, beam(32, 64)),
        "stone_01": (32, 32, shard(32, (170, 130, 90),
                                   [(0.2, 0.1), (0.7, 0.2), (0.9, 0.6), (0.5, 0.9), (0.1, 0.6)])),
        "ice_01": (32, 32, shard(32, (200, 235, 255), [(0.5, 0.0), (0.8, 0.5), (0.5, 1.0), (0.2, 0.5)])),
        "bubble_00": (128, 128, bubble_sheet()),
        "par01": (128, 128, par_sheet()),
        "B_confueffect": (64, 64, swirl(64, (255, 230, 120))),
        "B_paralyseffect": (64, 64, zigzag(64, (255, 240, 90))),
        "beam_02": (64, 64, laser_beam(64, 64)),
        "musical01": (128, 128, note_sheet()),
    }
    for name, (width, height, rows) in images.items():
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(png(width, height, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
