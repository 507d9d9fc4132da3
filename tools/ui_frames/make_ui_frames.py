#!/usr/bin/env python3
"""Writes the sample game's window frame pictures and the help balloon picture
(data/pack/bmp/frame0.png .. frame5.png, baloon.png) and the frame measures
(data/pack/data/mainFrame.dat: twelve little-endian 32-bit integers)."""
import os
import struct
import sys
import zlib

MARGIN = 12         # frame thickness on every side: a dark line, a shade and 9 pixels of page
INSET = 3           # the background reaches this far under the frame
TILE = 32           # background, edge and scroll-part pictures
BALLOON_CELL = 16   # quarter cell of the balloon picture

# A pale page in a dark brown frame: the menus write their rows in dark brown, teal and blue, and
# mark the chosen row with a pulsing blue band, all of which need a light ground to be seen;
# opaque, so that what lies behind a menu does not show through its text: a menu opened over
# another is drawn only where that one is not, and a page that let the screen through would show
# the dimmed scene under both instead of the menu beneath it.
CLEAR = (0, 0, 0, 0)
BORDER = (96, 64, 44, 255)
SHADE = (176, 142, 104, 255)
FILL = (246, 239, 222, 255)
GRAIN = (236, 226, 204, 255)
# Scroll parts and arrows stand also on the backlog's darkened screen: bright with a blue shade,
# seen on dark and on light ground alike.
PART_LINE = (236, 240, 255, 255)
PART_SHADE = (70, 86, 150, 255)


def png(rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, body):
        crc = zlib.crc32(kind + body) & 0xFFFFFFFF
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def picture(width, height, pixel):
    return [[pixel(x, y) for x in range(width)] for y in range(height)]


def edge_band(depth):
    """A band across the frame, `depth` pixels from its outer side: a dark line, a shade, then the
    page, so that rows as wide as their box keep a margin of page on either side."""
    if depth < 2:
        return BORDER
    if depth < 3:
        return SHADE
    return FILL


def background(x, y):
    return GRAIN if (x + y) % 8 == 0 else FILL


def sides(x, y):
    """Left edge in the left MARGIN columns, right edge in the right ones."""
    return edge_band(x if x < MARGIN else 2 * MARGIN - 1 - x)


def tops(x, y):
    return edge_band(y if y < MARGIN else 2 * MARGIN - 1 - y)


def corners(x, y):
    """Each corner a quarter of a rounded frame of radius MARGIN."""
    dx = MARGIN - 1 - x if x < MARGIN else x - MARGIN
    dy = MARGIN - 1 - y if y < MARGIN else y - MARGIN
    distance = (dx * dx + dy * dy) ** 0.5
    return edge_band(int(MARGIN - distance)) if distance < MARGIN else CLEAR


def arrow(x, y, size, up):
    """A solid triangle in a size x size square, pointing up or down."""
    row = y if up else size - 1 - y
    half = row // 2
    if 3 <= row < size - 3 and abs(x - size // 2) <= half:
        return PART_LINE if abs(x - size // 2) >= half - 1 else PART_SHADE
    return CLEAR


def scroll_parts(x, y):
    """Quadrants of TILE/2: thumb caps, thumb body, down arrow, up arrow."""
    q = TILE // 2
    qx, qy, lx, ly = x // q, y // q, x % q, y % q
    if qy == 0:
        inside = 4 <= lx < q - 4
        if qx == 1:
            return PART_LINE if lx in (4, q - 5) else PART_SHADE if inside else CLEAR
        cap = ly if ly < q // 2 else q - 1 - ly  # distance from the cap's outer end
        return (PART_LINE if cap < 2 else PART_SHADE) if inside and cap >= 1 else CLEAR
    return arrow(lx, ly, q, up=qx == 1)


def side_arrows(x, y):
    """Left arrow in the left half, right arrow in the right half (for the widget menus)."""
    q = TILE // 2
    lx = x % q
    return arrow(y, lx if x >= q else q - 1 - lx, q, up=False)


def balloon(x, y):
    """Columns 0-2 of rows 0-2 a nine-slice bubble; column 3, rows 0-1 the tail pointing down."""
    c = BALLOON_CELL
    white, ink = (255, 255, 250, 240), (40, 40, 60, 255)
    if x >= 3 * c:
        # The tail's base reaches over the bubble's bottom line (drawn before it), opening it.
        base, tip = c - 4, 2 * c - 2
        if y < base or y > tip:
            return CLEAR
        half = (tip - y) * 6 // (tip - base)
        offset = abs(x - (3 * c + c // 2))
        if offset > half:
            return CLEAR
        return ink if offset >= half - 1 else white
    if y >= 3 * c:
        return CLEAR
    dx = max(c - 1 - x, x - 2 * c, 0)
    dy = max(c - 1 - y, y - 2 * c, 0)
    if dx == 0 and dy == 0:
        return white
    radius = c - 2
    distance = (dx * dx + dy * dy) ** 0.5 if dx and dy else max(dx, dy)
    if distance > radius:
        return CLEAR
    return ink if distance > radius - 2 else white


def metrics():
    # The arrows stand on the frame, above and below the rows, never over them: a click on an
    # arrow scrolls and never picks the row beside it.
    values = [MARGIN, MARGIN,                 # horizontal and vertical margins
              INSET, INSET, INSET, INSET,     # background insets
              -MARGIN // 2, 0,                # thumb offset
              0, 0,                           # up-arrow offset
              0, 0]                           # down-arrow offset
    return struct.pack("<12i", *values)


def main(root):
    bmp = os.path.join(root, "data", "pack", "bmp")
    pictures = {
        "frame0.png": picture(TILE, TILE, background),
        "frame1.png": picture(2 * MARGIN, TILE, sides),
        "frame2.png": picture(TILE, 2 * MARGIN, tops),
        "frame3.png": picture(2 * MARGIN, 2 * MARGIN, corners),
        "frame4.png": picture(TILE, TILE, scroll_parts),
        "frame5.png": picture(TILE, TILE // 2, side_arrows),
        "baloon.png": picture(4 * BALLOON_CELL, 4 * BALLOON_CELL, balloon),
    }
    for name, rows in pictures.items():
        with open(os.path.join(bmp, name), "wb") as out:
            out.write(png(rows))
    with open(os.path.join(root, "data", "pack", "data", "mainFrame.dat"), "wb") as out:
        out.write(metrics())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
