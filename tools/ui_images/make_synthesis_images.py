#!/usr/bin/env python3
"""Writes the synthesis selector's book under data/pack/bmp that the interface image table names:
ui_synthesis_book (800 x 480), the pages of make_book_images (with the detail panel's captions)
with captions over what each further number of the page is: on the right page over the recipe
list's columns (the item's number, the item with the pieces one synthesis makes, the pieces held),
on the left page over the two counts of the materials block (the pieces held, the pieces one
synthesis needs)."""
import os
import sys

import make_book_images
from sheet import lettering, write_picture

INK = make_book_images.RATE_INK
# The list stands at (425, 58) of the book as the status menu's does and draws a row's number from
# 15, its name from 68 and the pieces held from 278; its captions stand between the cover and the
# first page line (y 43). Every row's recipe is known, so that the materials block under the
# detail panel is always drawn: HAVE and NEED stand over its two counts.
CAPTIONS = lettering([("NO", 2, 440, 24), ("ITEM X YIELD", 2, 493, 24), ("HAVE", 2, 703, 24)]
                     ) | make_book_images.MATERIAL_CAPTIONS


def synthesis_book_pixel(x, y):
    return INK if (x, y) in CAPTIONS else make_book_images.page_pixel(x, y)


def main(root):
    write_picture(root, "ui_synthesis_book", *make_book_images.BOOK, synthesis_book_pixel)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
