#!/usr/bin/env python3
"""The status menu's pictures: each character's portrait is a picture of its own, drawn on the
book's left page beside the numbers' recess rather than off the canvas, and a painted bust that
covers its frame rather than a bare figure on the page; every image row the writer prints stands in
the interface image table; and the pack's pictures are the ones the writer makes."""
import os
import sys

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "tools", "ui_images"))
import make_status_images as pictures  # noqa: E402
from status_portraits import portraits  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pack_pictures import report, table_rows, unlike_pack  # noqa: E402

TABLES = os.path.join(ROOT, "data", "tables")
LEFT_PAGE = (16, 16, 396, 464)  # inside the cover, left of the gutter
RECESS_RIGHT = 232
PLAYER_RACES = (10, 20)
# Outline, skin, hair, eyes and each part of the outfit in its lit, plain and shadowed bands.
LEAST_COLOURS = 24


def rows(table):
    return table_rows(ROOT, table)


def portrait_failures(images):
    failures, shown = [], set()
    for player in rows("btlPlayer.txt"):
        if int(player["race"], 0) not in PLAYER_RACES:
            continue
        image = images.get(player["portrait"])
        if image is None:
            failures.append("race %s: portrait %s has no image row" % (player["race"],
                                                                       player["portrait"]))
            continue
        left, top = int(image["origin_x"]), int(image["origin_y"])
        right = left + int(image["right"]) - int(image["left"])
        bottom = top + int(image["bottom"]) - int(image["top"])
        page_left, page_top, page_right, page_bottom = LEFT_PAGE
        if left < RECESS_RIGHT or top < page_top or right > page_right or bottom > page_bottom:
            failures.append("race %s: the portrait covers (%d, %d)-(%d, %d), off the page beside "
                            "the numbers" % (player["race"], left, top, right, bottom))
        shown.add((image["file"], image["left"], image["top"]))
    if len(shown) != len(PLAYER_RACES):
        failures.append("the characters share a portrait")
    return failures


def painting_failures():
    failures = []
    for name, rows in zip(("swordsman", "mage"), portraits()):
        clear = sum(1 for row in rows for pixel in row if pixel[3] < 255)
        if clear:
            failures.append("the %s's portrait leaves %d pixels of its frame clear" % (name, clear))
        colours = {pixel for row in rows for pixel in row}
        if len(colours) < LEAST_COLOURS:
            failures.append("the %s's portrait is drawn in %d colours, a bare shape"
                            % (name, len(colours)))
    return failures


def main():
    images = {row["image_id"]: row for row in rows("btlImage.txt")}
    failures = portrait_failures(images) + painting_failures()
    with open(os.path.join(TABLES, "btlImage.txt"), encoding="utf-8") as table:
        lines = set(table.read().splitlines())
    failures += ["not in btlImage.txt: " + row for row in pictures.image_rows() if row not in lines]
    return report(failures + unlike_pack(ROOT, pictures.main))


if __name__ == "__main__":
    sys.exit(main())
