#!/usr/bin/env python3
"""The item books' and the shop's pictures: in the list book that the status menu's items and the
synthesis selector share, the captions over the materials' counts and a two-digit needed count stand
on the left page clear of the spine, as does the item's description there and on the shop's book, and no ruled line crosses a row of the list, a line of the
materials block or the detail panel's number, name and rate; every image row the shop's writer prints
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

MARGIN = 6  # a letter's width of paper between a caption and the spine
# The list's rows: 15 of 27 pixels from (425, 58) of the book, their text 15 high on each row's middle.
LIST_LEFT, LIST_RIGHT = 425, 718
LIST_TEXTS = [(58 + 27 * row + 5, 58 + 27 * row + 21) for row in range(15)]
# The materials block: lines of 24 pixels from (44, 370), their text 18 high from each line's top; the
# needed count from 386, 8 pixels a digit.
MATERIALS_LEFT, MATERIALS_RIGHT = 44, 402
MATERIAL_TEXTS = [(370 + 24 * line, 370 + 24 * line + 17) for line in range(4)]
# The detail panel: the number and name from y 43, the rate from 191, each 16 high.
DETAIL_TEXTS = [(43, 59), (191, 207)]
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


# The detail panel's description box, from x 44 over 22 letters of 16 pixels.
DESCRIPTION_RIGHT = 44 + 22 * 16


def spine_left(pixel, spine):
    x = books.BOOK[0] // 4
    while pixel(x, 240) != spine:
        x += 1
    return x


def caption_failures():
    failures = []
    spine = spine_left(books.page_pixel, books.SPINE)
    right = max(x for x, _ in books.MATERIAL_CAPTIONS)
    if right > spine - 1 - MARGIN:
        failures.append("the materials' captions reach x %d, within %d pixels of the spine at %d"
                        % (right, MARGIN, spine))
    if MATERIALS_RIGHT >= spine:
        failures.append("a two-digit needed count reaches the spine at %d" % spine)
    for name, pixel, colour in (("list", books.page_pixel, books.SPINE),
                                ("shop", shop.book_pixel, shop.SPINE)):
        spine = spine_left(pixel, colour)
        if DESCRIPTION_RIGHT > spine - MARGIN:
            failures.append("the description on the %s book ends within %d pixels of its spine at %d"
                            % (name, MARGIN, spine))
    if min(y for _, y in books.MATERIAL_CAPTIONS) < PAGE_TOP:
        failures.append("the materials' captions stand on the cover")
    inked = [p for p in books.MATERIAL_CAPTIONS if books.book_pixel(*p) == books.RATE_INK]
    if len(inked) != len(books.MATERIAL_CAPTIONS):
        failures.append("the list book lacks the materials' captions")
    return failures


def crossed_lines(left, right, texts, name):
    """A failure for each ruled line that runs through one of the texts between left and right."""
    failures = []
    for top, bottom in texts:
        for y in range(top, bottom + 1):
            if any(books.page_pixel(x, y) == books.PAGE_LINE for x in range(left, right)):
                failures.append("a ruled line at y %d crosses %s at %d to %d" % (y, name, top, bottom))
    return failures


def rule_failures():
    return (crossed_lines(LIST_LEFT, LIST_RIGHT, LIST_TEXTS, "the list's row")
            + crossed_lines(MATERIALS_LEFT, MATERIALS_RIGHT, MATERIAL_TEXTS, "a material's line")
            + crossed_lines(MATERIALS_LEFT, MATERIALS_RIGHT, DETAIL_TEXTS, "the detail's text"))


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
    failures = caption_failures() + rule_failures()
    with open(os.path.join(ROOT, "data", "tables", "btlImage.txt"), encoding="utf-8") as table:
        lines = table.read().splitlines()
    failures += tab_failures(image_records(lines))
    lines = set(lines)
    failures += ["not in btlImage.txt: " + row for row in shop.image_rows() if row not in lines]

    failures += unlike_pack(ROOT, books.main) + unlike_pack(ROOT, shop.main)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
