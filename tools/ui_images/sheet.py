"""What the interface picture scripts share: writing a picture under data/pack/bmp from a pixel
function, the pixels of a sheet of parts, the dot letters of captions, and the image table's row of
a part of a picture."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "cursor"))
sys.path.insert(0, os.path.join(HERE, "..", "title"))
from make_cursor_data import png  # noqa: E402
from make_title_menu import text_mask  # noqa: E402


def write_picture(root, name, width, height, pixel):
    """data/pack/bmp/<name>.png, each pixel an RGBA tuple of pixel(x, y)."""
    rows = [[pixel(x, y) for x in range(width)] for y in range(height)]
    with open(os.path.join(root, "data", "pack", "bmp", name + ".png"), "wb") as out:
        out.write(png(width, height, rows))


def sheet_pixel(parts, part_pixel, x, y, clear=(0, 0, 0, 0)):
    """The pixel of a sheet of parts {name: (left, top, width, height)}: part_pixel(name, x, y,
    width, height) inside a part, clear elsewhere."""
    for name, (left, top, w, h) in parts.items():
        if left <= x < left + w and top <= y < top + h:
            return part_pixel(name, x - left, y - top, w, h)
    return clear


def lettering(captions):
    """The pixels that captions [(text, dot size, left, top)] cover, as one set of (x, y)."""
    covered = set()
    for text, dot, left, top in captions:
        mask, _, _ = text_mask(text, dot)
        covered.update((left + x, top + y) for x, y in mask)
    return covered


def text_width(text, dot):
    return text_mask(text, dot)[1]


def image_row(image_id, origin, part, file):
    """The btlImage row of the part (left, top, width, height) of the file, drawn with its
    top-left corner at the origin (x, y) from the anchor."""
    left, top, w, h = part
    return "image_id=%d origin_x=%d origin_y=%d left=%d top=%d right=%d bottom=%d file=%s" % (
        image_id, origin[0], origin[1], left, top, left + w, top + h, file)
