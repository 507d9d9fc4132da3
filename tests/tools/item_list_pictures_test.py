#!/usr/bin/env python3
"""The item list pictures: the buttons the furniture list shows each say something of their own
(ALL on one of them only), every label fits inside its button's rim, the sheet in the pack is the
one the writer makes, and every icon that an item's row names (the icon table's, and a recipe book's
in the recipe table) has its small and large picture in the pack."""
import os
import sys
import tempfile

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "tools", "ui_images"))
import make_item_list_images as pictures  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pack_pictures import report, table_rows  # noqa: E402

FURNITURE_LIST_BUTTONS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 29, 30, 31]
RIM = 2


def missing_icons():
    books = [row for row in table_rows(ROOT, "btlRecipe.txt") if row.get("sort_number", "0") != "0"]
    names = {row["icon"] for row in table_rows(ROOT, "icon.txt") + books if "icon" in row}
    folder = os.path.join(ROOT, "data", "pack", "bmp", "icon")
    return ["no picture icon/%s%s.png" % (name, size) for name in sorted(names)
            for size in ("", "_s") if not os.path.isfile(os.path.join(folder, name + size + ".png"))]


def main():
    failures = []
    labels = [pictures.LABELS[button - 1] for button in FURNITURE_LIST_BUTTONS]
    if len(set(labels)) != len(labels):
        failures.append("furniture list buttons share a label: %s" % (labels,))
    if labels.count(("ALL",)) != 1:
        failures.append("ALL stands on %d furniture list buttons" % labels.count(("ALL",)))
    for button, (_, width, height) in enumerate(pictures.LABEL_MASKS, 1):
        if width > pictures.CELL - 2 * RIM or height > pictures.CELL - 2 * RIM:
            failures.append("button %d: its label (%d x %d) runs over the rim"
                            % (button, width, height))
    with tempfile.TemporaryDirectory() as scratch:
        written = os.path.join(scratch, "ui_item_list.png")
        pictures.write(written, pictures.CELL * pictures.BUTTONS,
                       pictures.CELL * pictures.STATES, pictures.sheet_pixel)
        with open(written, "rb") as made, \
                open(os.path.join(ROOT, "data", "pack", "bmp", "ui_item_list.png"), "rb") as packed:
            if made.read() != packed.read():
                failures.append("data/pack/bmp/ui_item_list.png is not what the writer makes")
    return report(failures + missing_icons())


if __name__ == "__main__":
    sys.exit(main())
