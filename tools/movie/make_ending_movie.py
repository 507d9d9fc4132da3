#!/usr/bin/env python3
"""Writes the sample game's ending movie, data/loose/movie/sample.avi: the sun setting behind the
hills while the guild's studio stands dark on its hilltop, smoke rising from its chimney, two birds
crossing the sky, its window lighting up and the first stars coming out; under it a soft chime.

Two seconds at 15 pictures a second (30 pictures of 160x90, square pixels, so 16:9), uncompressed
24-bit RGB, and 16-bit mono 22050 Hz PCM sound, interleaved a picture's worth of sound before each
picture, with an index. Every picture is drawn at 2x2 samples a pixel. The same script writes the
same bytes every time.

Run it from anywhere: make_ending_movie.py [repository root]."""
import math
import os
import struct
import sys

WIDTH = 160
HEIGHT = 90
RATE = 15
PICTURES = 30
SOUND_RATE = 22050
SOUND_PER_PICTURE = SOUND_RATE // RATE
SOUND_LEVEL = 32767 // 8  # the loudest sample: an eighth of full scale
FADE_IN_PICTURES = 5
SUBSAMPLES = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))

# Colours at the start (golden hour) and at the end (dusk) of the movie.
SKY_TOP = ((70, 96, 168), (22, 20, 58))
SKY_HORIZON = ((252, 178, 96), (206, 84, 78))
SUN = ((255, 228, 140), (255, 128, 64))
SUN_GLOW = ((255, 200, 120), (240, 96, 72))
FAR_HILLS = ((120, 78, 118), (62, 36, 72))
NEAR_HILL = ((44, 52, 42), (20, 20, 30))
STUDIO = ((32, 28, 34), (14, 12, 20))
WINDOW = (255, 206, 110)
SMOKE = (150, 140, 150)
BIRD = (30, 24, 36)

SUN_X = 118.0
SUN_RADIUS = 8.0
STUDIO_LEFT, STUDIO_RIGHT, STUDIO_EAVES = 37.0, 57.0, 41.0
ROOF_APEX = (47.0, 31.0)
CHIMNEY = (51.0, 54.0, 32.0)  # left, right, top
WINDOW_BOX = (43.0, 47.5, 43.5, 47.0)  # left, right, top, bottom
WINDOW_LIGHTS = (12, 16)  # the picture it starts to light on, and the one it is fully lit on
STARS = ((12, 8), (31, 17), (58, 6), (77, 21), (96, 10), (141, 7), (150, 22), (24, 29), (88, 30))


def mix(a, b, amount):
    return tuple(x + (y - x) * amount for x, y in zip(a, b))


def at(pair, t):
    return mix(pair[0], pair[1], t)


def clamp01(value):
    return max(0.0, min(1.0, value))


def far_ridge(x):
    return 58.0 + 3.0 * math.sin(x * 0.05 + 1.0) + 2.0 * math.sin(x * 0.13)


def near_hill(x):
    return 75.0 - 25.0 * math.exp(-(((x - 47.0) / 34.0) ** 2)) + 1.5 * math.sin(x * 0.09)


def in_studio(x, y):
    if STUDIO_LEFT <= x <= STUDIO_RIGHT and STUDIO_EAVES <= y <= 56.0:
        return True
    left, right, top = CHIMNEY
    if left <= x <= right and top <= y <= STUDIO_EAVES:
        return True
    apex_x, apex_y = ROOF_APEX
    half = (STUDIO_RIGHT - STUDIO_LEFT) / 2.0 + 2.0
    slope = (STUDIO_EAVES - apex_y) / half
    return apex_y <= y <= STUDIO_EAVES and abs(x - apex_x) <= (y - apex_y) / slope


def in_window(x, y):
    left, right, top, bottom = WINDOW_BOX
    return left <= x <= right and top <= y <= bottom


def near_segment(x, y, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    along = clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(x - ax - dx * along, y - ay - dy * along) <= width


class Picture:
    """What moves in one picture, worked out once for all its samples."""

    def __init__(self, index):
        t = index / (PICTURES - 1)
        self.t = t
        self.seconds = index / RATE
        self.sun_y = 46.0 + 17.0 * t
        self.window = clamp01((index - WINDOW_LIGHTS[0]) / (WINDOW_LIGHTS[1] - WINDOW_LIGHTS[0]))
        self.stars = clamp01((t - 0.45) / 0.55)
        self.fade = clamp01((index + 1) / FADE_IN_PICTURES)
        # Two birds flying left, wings beating.
        self.birds = []
        for start_x, y, phase in ((150.0, 20.0, 0.0), (170.0, 26.0, 1.7)):
            x = start_x - 40.0 * self.seconds
            flap = 2.0 * math.sin(self.seconds * 9.0 + phase)
            self.birds.append((x, y, flap))
        # Three puffs of smoke rising from the chimney and drifting right, each fading as it rises.
        self.puffs = []
        chimney_x = (CHIMNEY[0] + CHIMNEY[1]) / 2.0
        for k in range(3):
            age = (self.seconds + k * 0.67) % 2.0
            self.puffs.append((chimney_x + 5.0 * age, CHIMNEY[2] - 2.0 - 9.0 * age,
                               1.4 + 1.2 * age, 0.55 * (1.0 - age / 2.0)))

    def sky(self, x, y):
        colour = mix(at(SKY_TOP, self.t), at(SKY_HORIZON, self.t), clamp01(y / 62.0) ** 1.3)
        distance = math.hypot(x - SUN_X, y - self.sun_y)
        glow = 0.65 * (1.0 - 0.5 * self.t) * math.exp(-max(0.0, distance - SUN_RADIUS) / 16.0)
        colour = mix(colour, at(SUN_GLOW, self.t), glow)
        if distance <= SUN_RADIUS:
            colour = at(SUN, self.t)
        for px, py, radius, alpha in self.puffs:
            if math.hypot(x - px, y - py) <= radius:
                colour = mix(colour, SMOKE, alpha)
        for bx, by, flap in self.birds:
            if (near_segment(x, y, bx - 3.0, by - flap, bx, by, 0.5)
                    or near_segment(x, y, bx, by, bx + 3.0, by - flap, 0.5)):
                colour = BIRD
        return colour

    def sample(self, x, y):
        if in_studio(x, y):
            if self.window > 0.0 and in_window(x, y):
                return mix(at(STUDIO, self.t), WINDOW, self.window)
            return at(STUDIO, self.t)
        if y >= near_hill(x):
            return at(NEAR_HILL, self.t)
        if y >= far_ridge(x):
            return at(FAR_HILLS, self.t)
        return self.sky(x, y)

    def star(self, column, row):
        if self.stars <= 0.0 or (column, row) not in STARS:
            return 0.0
        twinkle = 0.75 + 0.25 * math.sin(self.seconds * 7.0 + column)
        return self.stars * twinkle


def draw(index):
    """One picture as BGR rows, bottom row first, as an uncompressed AVI picture is stored."""
    picture = Picture(index)
    rows = []
    for row in range(HEIGHT):
        line = bytearray()
        for column in range(WIDTH):
            total = [0.0, 0.0, 0.0]
            for sx, sy in SUBSAMPLES:
                colour = picture.sample(column + sx, row + sy)
                for c in range(3):
                    total[c] += colour[c]
            colour = [value / len(SUBSAMPLES) for value in total]
            star = picture.star(column, row)
            if star > 0.0:
                colour = mix(colour, (255, 250, 230), star)
            red, green, blue = (max(0, min(255, round(value * picture.fade))) for value in colour)
            line += bytes((blue, green, red))
        rows.append(bytes(line))
    return b"".join(reversed(rows))


def chime():
    """Four bell notes climbing an A major chord, each dying away, the whole fading out at the end."""
    count = SOUND_PER_PICTURE * PICTURES
    notes = ((0.10, 440.0), (0.55, 554.37), (1.00, 659.26), (1.40, 880.0))
    samples = [0.0] * count
    for start, frequency in notes:
        for i in range(int(start * SOUND_RATE), count):
            age = i / SOUND_RATE - start
            envelope = min(1.0, age / 0.01) * math.exp(-age / 0.45)
            phase = 2.0 * math.pi * frequency * age
            samples[i] += envelope * (math.sin(phase) + 0.3 * math.sin(2.0 * phase))
    fade = int(0.08 * SOUND_RATE)
    for k in range(fade):
        samples[count - 1 - k] *= k / fade
    peak = max(abs(value) for value in samples)
    return [round(SOUND_LEVEL * value / peak) for value in samples]


def chunk(fourcc, data):
    return fourcc + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def riff_list(kind, fourcc, parts):
    return chunk(kind, fourcc + b"".join(parts))


def movie(pictures, sound):
    picture_size = WIDTH * HEIGHT * 3
    sound_size = SOUND_PER_PICTURE * 2
    micro_seconds = round(1000000 / RATE)
    avih = struct.pack("<10I4I", micro_seconds, (picture_size + sound_size) * RATE, 0,
                       0x10 | 0x100, PICTURES, 0, 2, picture_size, WIDTH, HEIGHT, 0, 0, 0, 0)
    video_header = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"\0\0\0\0", 0, 0, 0, 0, 1, RATE,
                               0, PICTURES, picture_size, 0xFFFFFFFF, 0, 0, 0, WIDTH, HEIGHT)
    video_format = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, picture_size, 0, 0, 0, 0)
    sound_header = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"auds", b"\0\0\0\0", 0, 0, 0, 0, 2,
                               SOUND_RATE * 2, 0, len(sound), sound_size, 0xFFFFFFFF, 2, 0, 0, 0, 0)
    sound_format = struct.pack("<HHIIHHH", 1, 1, SOUND_RATE, SOUND_RATE * 2, 2, 16, 0)
    header = riff_list(b"LIST", b"hdrl", [
        chunk(b"avih", avih),
        riff_list(b"LIST", b"strl", [chunk(b"strh", video_header), chunk(b"strf", video_format)]),
        riff_list(b"LIST", b"strl", [chunk(b"strh", sound_header), chunk(b"strf", sound_format)]),
    ])

    # Each picture's sound comes just before it; the index's offsets count from the "movi" name.
    parts = []
    index = []
    offset = 4
    for number, picture in enumerate(pictures):
        part = sound[number * SOUND_PER_PICTURE:(number + 1) * SOUND_PER_PICTURE]
        for fourcc, data in ((b"01wb", struct.pack("<%dh" % len(part), *part)), (b"00db", picture)):
            parts.append(chunk(fourcc, data))
            index.append(struct.pack("<4sIII", fourcc, 0x10, offset, len(data)))
            offset += len(parts[-1])
    body = riff_list(b"LIST", b"movi", parts)
    return riff_list(b"RIFF", b"AVI ", [header, body, chunk(b"idx1", b"".join(index))])


def main(root):
    folder = os.path.join(root, "data", "loose", "movie")
    os.makedirs(folder, exist_ok=True)
    data = movie([draw(index) for index in range(PICTURES)], chime())
    with open(os.path.join(folder, "sample.avi"), "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
