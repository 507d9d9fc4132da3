#!/usr/bin/env python3
"""Writes the sample game's cursor table (data/pack/data/mainCursor.dat) and its cursor image
(data/pack/bmp/cursor.png): 8 shapes in columns, 4 animation frames in rows, 32 x 32 cells."""
import os
import struct
import sys
import zlib

CELL = 32
SHAPES = 8
FRAMES = 4


def record(name, image, hotspots, animations):
    data = name.encode("cp932").ljust(64, b"\0")[:64]
    data += image.encode("cp932").ljust(32, b"\0")[:32]
    data += struct.pack("<ii", CELL, CELL)
    for x, y in hotspots:
        data += struct.pack("<ii", x, y)
    for frames, milliseconds in animations:
        data += struct.pack("<iI", frames, milliseconds)
    assert len(data) == 232
    return data


def arrow_pixel(x, y, shape, frame):
    """An arrow pointing up-left; shape 1 (pointing at something) pulses through its frames."""
    if y >= 24 or x > y or x > 24 - y // 2:
        return (0, 0, 0, 0)
    edge = x == 0 or x == y or y == 23 or x == 24 - y // 2
    if edge:
        return (0, 0, 0, 255)
    shade = 255 - (frame * 40 if shape == 1 else 0)
    tint = [(255, 255, 255), (255, 220, 120), (160, 220, 255), (200, 255, 200)][shape % 4]
    return tuple(min(255, c * shade // 255) for c in tint) + (255,)


def png(width, height, rows):
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main(root):
    hot = [(0, 0)] * SHAPES
    still = [(1, 0)] * SHAPES
    pulsing = list(still)
    pulsing[1] = (FRAMES, 100)
    table = record("システム", "*", hot, still)
    table += record("矢印(静止)", "cursor", hot, still)
    table += record("矢印", "cursor", hot, pulsing)
    with open(os.path.join(root, "data", "pack", "data", "mainCursor.dat"), "wb") as out:
        out.write(table)
    rows = [[arrow_pixel(x % CELL, y % CELL, x // CELL, y // CELL) for x in range(CELL * SHAPES)]
            for y in range(CELL * FRAMES)]
    with open(os.path.join(root, "data", "pack", "bmp", "cursor.png"), "wb") as out:
        out.write(png(CELL * SHAPES, CELL * FRAMES, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
