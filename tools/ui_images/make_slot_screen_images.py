#!/usr/bin/env python3
"""Writes the sample game's slot screen pictures under data/pack/bmp, which the slot screen loads
by name, sized for its 1024 x 576 layout: frame0_save and frame0_load (720 x 464, the pale page
behind the ten cells and the page tabs, bluish for the screens that write a slot, rosy for those
that read one), the tags new and quick (29 high, their bottom-left corner in the cell's
bottom-left corner: an 11-row plate from the third row down, the rows above and below it clear, so
that it stands in the room between the thumbnail text and the date along the cell's bottom line
and covers neither), thumbnail_empty (160 x 90, shown at
the thumbnail's 133 x 75 for a slot without one), bin (28 x 44, right of the frame at its bottom)
and the titles load, save, import_src, export_src and export_dest (160 x 48, left of the frame
above the mode tabs)."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "cursor"))
sys.path.insert(0, os.path.join(HERE, "..", "title"))
from make_cursor_data import png  # noqa: E402
from make_title_menu import text_mask  # noqa: E402

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
# The tints of the frame lines: writing screens bluish, reading screens rosy.
WRITE_TINT = (178, 196, 250)
READ_TINT = (250, 178, 178)
FRAME_SIZE = (720, 464)
TITLE_SIZE = (160, 48)
TAG_HEIGHT = 29  # from the cell's bottom margin up to below the thumbnail text
TAG_PLATE_TOP = 2
TAG_PLATE_HEIGHT = 11  # the letters at one pixel a dot, a clear row and the edge around them
EMPTY_SIZE = (160, 90)
# The slot screen puts the bin's left edge half its width right of x 940 and centres it on y 532;
# the hall's round menu button, drawn under the screen, reaches left to x 981 from y 524 to 563. A
# bin 28 wide ends at x 982, clear of the button's round edge.
BIN_WIDTH, BIN_HEIGHT = 28, 44


def in_box(x, y, left, top, right, bottom):
    return left <= x < right and top <= y < bottom


def mix(a, b, t):
    return tuple(int(round(p + (q - p) * t)) for p, q in zip(a, b))


def page_pixel(tint):
    """A pale page washed with the tint, darkening a little towards the bottom; opaque, so that a
    question over it shows the page and not the dimmed scene under the screen."""
    paper = mix((248, 246, 240), tint, 0.18)

    def pixel(x, y):
        return mix(paper, tint, 0.25 * y / FRAME_SIZE[1]) + (255,)

    return pixel


def plate_pixel(width, height, plate, edge, lines):
    """A plate of width x height with a one-pixel edge and rounded corners, each line of dot
    letters centred across; `lines` holds (text, dot size, top) rows. Clear below the plate."""
    masks = []
    for text, dot, top in lines:
        covered, text_width, _ = text_mask(text, dot)
        masks.append((covered, (width - text_width) // 2, top))

    def pixel(x, y):
        if y >= height:
            return CLEAR
        corner_x, corner_y = min(x, width - 1 - x), min(y, height - 1 - y)
        if corner_x + corner_y < 2:
            return CLEAR
        if corner_x == 0 or corner_y == 0 or corner_x + corner_y == 2:
            return edge + (255,)
        for covered, left, top in masks:
            if (x - left, y - top) in covered:
                return WHITE
        return plate + (240,)

    return pixel


def title(word, tint, second=None):
    """The menu's word in large letters, with a smaller second line when one is given."""
    plate = mix(tint, (30, 30, 50), 0.65)
    lines = [(word, 3, 14 if second is None else 7)]
    if second is not None:
        lines.append((second, 2, 30))
    return TITLE_SIZE + (plate_pixel(*TITLE_SIZE, plate, tint, lines),)


def tag(word, plate):
    width = len(word) * 6 - 1 + 8
    plate_at = plate_pixel(width, TAG_PLATE_HEIGHT, plate, (255, 240, 200), [(word, 1, 2)])

    def pixel(x, y):
        return plate_at(x, y - TAG_PLATE_TOP) if y >= TAG_PLATE_TOP else CLEAR

    return width, TAG_HEIGHT, pixel


def empty_thumbnail_pixel(x, y):
    """A slate panel with a hollow picture mark: a frame, a sun and a hill."""
    width, height = EMPTY_SIZE
    mark = (150, 158, 178, 255)
    if x < 2 or y < 2 or x >= width - 2 or y >= height - 2:
        return (110, 118, 140, 255)
    if in_box(x, y, 56, 24, 104, 66) and not in_box(x, y, 58, 26, 102, 64):
        return mark
    if (x - 90) ** 2 + (y - 36) ** 2 <= 16:
        return mark
    if in_box(x, y, 58, 26, 102, 64) and y >= 64 - (18 - abs(x - 72)):
        return mark
    return mix((70, 76, 96), (56, 60, 78), y / height) + (255,)


def bin_pixel(x, y):
    """A waste bin: a lid with a handle over a tapering body with two ribs, outlined."""
    ink, body, lid = (40, 44, 60, 255), (170, 180, 200, 255), (200, 208, 224, 255)
    if in_box(x, y, 10, 2, 18, 8):
        return ink if not in_box(x, y, 12, 4, 16, 8) else CLEAR
    if in_box(x, y, 1, 8, 27, 14):
        return ink if y in (8, 13) or x in (1, 26) else lid
    if not 15 <= y < 43:
        return CLEAR
    inset = 3 + (y - 15) * 3 // 28
    left, right = inset, BIN_WIDTH - 1 - inset
    if not left <= x <= right:
        return CLEAR
    if x in (left, right) or y == 42:
        return ink
    if 19 <= y <= 38 and x in (10, 17):
        return ink
    return body


def write(root, name, width, height, pixel):
    rows = [[pixel(x, y) for x in range(width)] for y in range(height)]
    with open(os.path.join(root, "data", "pack", "bmp", name + ".png"), "wb") as out:
        out.write(png(width, height, rows))


def main(root):
    write(root, "frame0_save", *FRAME_SIZE, page_pixel(WRITE_TINT))
    write(root, "frame0_load", *FRAME_SIZE, page_pixel(READ_TINT))
    write(root, "new", *tag("NEW", (210, 80, 60)))
    write(root, "quick", *tag("QUICK", (40, 130, 150)))
    write(root, "thumbnail_empty", *EMPTY_SIZE, empty_thumbnail_pixel)
    write(root, "bin", BIN_WIDTH, BIN_HEIGHT, bin_pixel)
    write(root, "load", *title("LOAD", READ_TINT))
    write(root, "save", *title("SAVE", WRITE_TINT))
    write(root, "import_src", *title("IMPORT", READ_TINT))
    write(root, "export_src", *title("EXPORT", READ_TINT, "SOURCE"))
    write(root, "export_dest", *title("EXPORT", WRITE_TINT, "TARGET"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", ".."))
