#!/usr/bin/env python3
"""The quest board's pictures: the board's captions stand a pixel clear of every place where the
board draws a text, an icon or a row of the chosen quest or the list, for a delivery quest and a
battle quest alike, and none heads the stage's level, which only a battle quest fills; the deliver
button stands within the parchment, inside the frame; the writer's image rows are in the interface
image table; and the pack's pictures are the writer's."""
import os
import sys

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "tools", "ui_images"))
import make_quest_images as quest  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pack_pictures import report, unlike_pack  # noqa: E402

# Where the board draws on its picture at scale 1, as (left, top, right, bottom), right and bottom
# excluded: texts anchored by their foot are 18 pixels high (14 for the description), and a
# right-aligned number is given room for seven of its 10-pixel digits.
FRAME = 18
ROW_TOP, ROW_HEIGHT, ROWS = 60, 34, 12
LIST = (424, ROW_TOP, 748, ROW_TOP + ROW_HEIGHT * ROWS)
# A row's icons: the kind's, ending at x 421, and each further one 28 pixels left of it; the
# sample's quests show three at most (the kind, the requester and urgency).
ROW_ICONS = [(421 - 24 - 28 * i, ROW_TOP + 8 + ROW_HEIGHT * row, 421 - 28 * i,
              ROW_TOP + 32 + ROW_HEIGHT * row) for i in range(3) for row in range(ROWS)]
LEVEL = (380 - 60, 42, 380, 60)  # "Lv." and up to three digits, ending at x 380
DRAWN = {
    "the rank": (44, 42, 74, 60),
    "a battle quest's name": (86, 42, 86 + 253, 60),
    "a delivery quest's name": (86, 42, 86 + 295, 60),
    "the level": LEVEL,
    "the quest's picture": (214, 127, 358, 191),
    "the client's line": (100, 176, 100 + 16 * 18, 194),
    "the description": (44, 212, 44 + 25 * 14 + 14, 212 + 3 * 17),
    "the delivery line": (76, 282, 76 + 16 * 20, 282 + 24),
    "the delivery item's icon": (44, 276, 76, 308),
    "the money": (152 - 70, 331, 152, 349),
    "the reliability": (334 - 70, 331, 334, 349),
    "the reward grid": (57, 381, 57 + 32 * 10, 381 + 32 * 3),
    "the list's rows": LIST,
}
DRAWN.update({"a row's icon (%d, %d)" % box[:2]: box for box in ROW_ICONS})
DELIVER_AT = (890, 240)


def inside(point, box):
    x, y = point
    return box[0] <= x < box[2] and box[1] <= y < box[3]


def caption_failures():
    failures = []
    # A caption touching what the board draws reads as part of it: each keeps a pixel clear.
    for name, box in DRAWN.items():
        around = (box[0] - 1, box[1] - 1, box[2] + 1, box[3] + 1)
        covered = [p for p in quest.BOOK_CAPTIONS if inside(p, around)]
        if covered:
            failures.append("a caption stands on or against %s at %s" % (name, min(covered)))
    # Above the level up to the page's top stands no caption: a delivery quest leaves it empty.
    over_level = (LEVEL[0], FRAME, LEVEL[2], LEVEL[1])
    if any(inside(p, over_level) for p in quest.BOOK_CAPTIONS):
        failures.append("a caption heads the level, which a delivery quest leaves empty")
    return failures


def deliver_failures():
    failures = []
    parchment = (FRAME, FRAME, quest.BOOK[0] - FRAME, quest.BOOK[1] - FRAME)
    for image_id, part, origin_x, origin_y in quest.ROWS:
        if part is None or not part.startswith("deliver"):
            continue
        left, top = DELIVER_AT[0] + origin_x, DELIVER_AT[1] + origin_y
        _, _, width, height = quest.PARTS[part]
        corners = [(left, top), (left + width - 1, top + height - 1)]
        if not all(inside(corner, parchment) for corner in corners):
            failures.append("the deliver button %d spans x %d to %d, past the parchment's %d"
                            % (image_id, left, left + width, parchment[2]))
        if any(inside(corner, LIST) for corner in corners):
            failures.append("the deliver button %d stands on the list" % image_id)
    return failures


def main():
    failures = caption_failures() + deliver_failures()
    with open(os.path.join(ROOT, "data", "tables", "btlImage.txt"), encoding="utf-8") as table:
        lines = set(table.read().splitlines())
    failures += ["not in btlImage.txt: " + row for row in quest.image_rows() if row not in lines]
    failures += unlike_pack(ROOT, quest.main)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
