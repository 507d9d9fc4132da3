#!/usr/bin/env python3
"""Writes data/pack/bmp/thumbnail_veyrith.bmp, the picture an exported save shows in the earlier
game's slot list: 256 x 144, 24-bit, a dusk sky over a hill with a lit window."""
import os
import struct
import sys

WIDTH, HEIGHT = 256, 144


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def pixel(x, y):
    hill = HEIGHT * 0.7 - 18 * ((x - WIDTH * 0.45) / WIDTH) ** 2 * 4
    if 150 <= x < 166 and hill - 30 <= y < hill - 14:
        return (250, 210, 120)  # the window
    if 140 <= x < 176 and hill - 40 <= y < hill:
        return (70, 50, 60)  # the house
    if y >= hill:
        return mix((60, 90, 70), (20, 30, 25), (y - hill) / (HEIGHT - hill))
    return mix((40, 50, 110), (240, 150, 110), y / hill)


def bmp(width, height, rows):
    """An uncompressed bottom-up 24-bit BMP; each row padded to four bytes."""
    pad = (4 - width * 3 % 4) % 4
    body = b"".join(
        b"".join(struct.pack("BBB", b, g, r) for r, g, b in row) + b"\0" * pad
        for row in reversed(rows))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + body


def main(root):
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    with open(os.path.join(root, "data", "pack", "bmp", "thumbnail_veyrith.bmp"), "wb") as out:
        out.write(bmp(WIDTH, HEIGHT, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else
         os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
