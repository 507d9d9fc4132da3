#!/usr/bin/env python3
"""The result notices' pictures: the portrait that each of the sample's quest notices shows stands
on the canvas, anchored at its lower right corner, and keeps clear of the guild hall's menu button
there; and the pack's notice pictures are the ones the writer makes."""
import os
import re
import sys

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "tools", "ui_images"))
import make_notice_images as pictures  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pack_pictures import report, table_rows, unlike_pack  # noqa: E402

SCRIPTS = os.path.join(ROOT, "data", "pack", "script")
CANVAS = (1024, 576)
FIXED_PORTRAIT_RACE, FIXED_PORTRAIT = 50, "707"
MENU_BUTTON = (988 - 32, 544 - 32, 988 + 32, 544 + 32)  # its 64 x 64 frame on the canvas
# Pictures whose clear pixels the test knows; of any other, the whole part counts as shown.
PORTRAIT_PICTURES = {"ui_portrait": pictures.portrait_pixel}


def notice_races():
    """(script, race) of every quest notice the sample's scripts open: a number, or a local
    constant of the same script."""
    found = []
    for name in sorted(os.listdir(SCRIPTS)):
        with open(os.path.join(SCRIPTS, name), "rb") as source:
            text = source.read().decode("latin-1")
        constants = dict(re.findall(r"local (\w+) = (\d+)\n", text))
        for argument in re.findall(r"show_quest_result_\((\w+)\)", text):
            found.append((name, int(constants.get(argument, argument))))
    return found


def portrait_failures(images, players):
    failures = []
    races = notice_races()
    if not races:
        failures.append("no script opens a quest notice")
    for script, race in races:
        image_id = FIXED_PORTRAIT if race == FIXED_PORTRAIT_RACE else players.get(race)
        image = images.get(image_id)
        if image is None:
            failures.append("%s: race %d shows no notice portrait (image %s)" % (script, race,
                                                                                image_id))
            continue
        pixel = PORTRAIT_PICTURES.get(image["file"], lambda x, y: (0, 0, 0, 255))
        left = CANVAS[0] + int(image["origin_x"])
        top = CANVAS[1] + int(image["origin_y"])
        shown = [(left + x, top + y)
                 for y in range(int(image["top"]), int(image["bottom"]))
                 for x in range(int(image["left"]), int(image["right"]))
                 if pixel(x, y)[3] > 0]
        if not shown or any(not (0 <= x < CANVAS[0] and 0 <= y < CANVAS[1]) for x, y in shown):
            failures.append("%s: race %d's portrait is not on the canvas" % (script, race))
        b_left, b_top, b_right, b_bottom = MENU_BUTTON
        if any(b_left <= x < b_right and b_top <= y < b_bottom for x, y in shown):
            failures.append("%s: race %d's portrait covers the menu button" % (script, race))
    return failures


def main():
    images = {row["image_id"]: row for row in table_rows(ROOT, "btlImage.txt")}
    players = {int(row["race"], 0): row["portrait"] for row in table_rows(ROOT, "btlPlayer.txt")}
    failures = portrait_failures(images, players)
    return report(failures + unlike_pack(ROOT, pictures.main))


if __name__ == "__main__":
    sys.exit(main())
