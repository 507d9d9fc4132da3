#!/usr/bin/env python3
"""The item books' and the shop's pictures: the captions over the materials' counts stand on the
left page clear of the spine, in the list book that the status menu's items and the synthesis
selector share; every image row the shop's writer prints
stands in the interface image table; the six tabs of the item lists stand on each book, none past
its right edge; and the pack's pictures are the ones the writers make."""
import os
import sys

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "tools", "ui_images"))
import make_book_images as books  # noqa: E402
import make_shop_images as shop  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pack_pictures import report, unlike_pack  # noqa: E402

SPINE_LEFT = books.BOOK[0] // 2 - 3
MARGIN = 6  # a letter's width of paper between a caption and the spine
PAGE_TOP = 16
# The books the item lists' tabs stand on: the status menu's, the list book (the status menu's items
# and the synthesis selector), the shop's.
BOOKS = (500, 550, 600)
TAB_IMAGES = list(range(551, 565)) + [607, 611]
TAB_SLOTS = 6  # every item, then the five kinds


def tab_x(slot):
    """A tab's place from the book's left edge: from 100 at a pitch of 115, the fourth and later
    ones 40 further right."""
    return 100 + 115 * slot + (40 if slot >= 3 else 0)


def caption_failures():
    failures = []
    right = max(x for x, _ in books.MATERIAL_CAPTIONS)
    if right > SPINE_LEFT - 1 - MARGIN:
        failures.append("the materials' captions reach x %d, within %d pixels of the spine at %d"
                        % (right, MARGIN, SPINE_LEFT))
    if min(y for _, y in books.MATERIAL_CAPTIONS) < PAGE_TOP:
        failures.append("the materials' captions stand on the cover")
    inked = [p for p in books.MATERIAL_CAPTIONS if books.book_pixel(*p) == books.RATE_INK]
    if len(inked) != len(books.MATERIAL_CAPTIONS):
        failures.append("the list book lacks the materials' captions")
    return failures


def image_records(lines):
    records = {}
    for line in lines:
        if not line.startswith("image_id="):
            continue
        fields = dict(field.split("=", 1) for field in line.split())
        records[int(fields["image_id"])] = fields
    return records


def tab_failures(records):
    failures = []
    for book in BOOKS:
        width = float(records[book]["right"]) - float(records[book]["left"])
        for image in TAB_IMAGES:
            record = records[image]
            left = float(record["origin_x"])
            right = left + float(record["right"]) - float(record["left"])
            if tab_x(0) + left < 0:
                failures.append("tab %d stands left of book %d" % (image, book))
            if tab_x(TAB_SLOTS - 1) + right > width:
                failures.append("tab %d in the sixth place ends at %g, past book %d's edge at %g"
                                % (image, tab_x(TAB_SLOTS - 1) + right, book, width))
    return failures


def main():
    failures = caption_failures()
    with open(os.path.join(ROOT, "data", "tables", "btlImage.txt"), encoding="utf-8") as table:
        lines = table.read().splitlines()
    failures += tab_failures(image_records(lines))
    lines = set(lines)
    failures += ["not in btlImage.txt: " + row for row in shop.image_rows() if row not in lines]

    failures += unlike_pack(ROOT, books.main) + unlike_pack(ROOT, shop.main)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
