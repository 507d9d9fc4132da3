#!/usr/bin/env python3
"""The battle display's pictures: each player character's portrait in the status panel is a picture
of its own that stands inside the panel's frame, under an image number that no item list button
takes; every image row the writer prints stands in the interface image table; and the pack's
pictures are the ones the writer makes."""
import os
import sys

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "tools", "ui_images"))
import make_battle_hud_images as battle  # noqa: E402
import make_item_list_images as item_list  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pack_pictures import report, table_rows  # noqa: E402

PLAYER_RACES = (10, 20)
FRAMES = (300, 301, 302)


def fields(row):
    return dict(field.split("=", 1) for field in row.split())


def box(image):
    """Where the image stands from its anchor: left, top, right, bottom."""
    left, top = int(image["origin_x"]), int(image["origin_y"])
    return (left, top, left + int(image["right"]) - int(image["left"]),
            top + int(image["bottom"]) - int(image["top"]))


def portrait_failures(images):
    failures, shown = [], set()
    button_ids = {fields(row)["image_id"] for row in item_list.image_rows()}
    players = {int(row["race"], 0) for row in table_rows(ROOT, "btlPlayer.txt")}
    for race in PLAYER_RACES:
        if race not in players:
            failures.append("race %d has no player row" % race)
        image_id = str(battle.PORTRAIT_BASE + race)
        if image_id in button_ids:
            failures.append("race %d: portrait %s is an item list button's" % (race, image_id))
        image = images.get(image_id)
        if image is None:
            failures.append("race %d: portrait %s has no image row" % (race, image_id))
            continue
        left, top, right, bottom = box(image)
        for frame_id in FRAMES:
            frame = box(images[str(frame_id)])
            if left < frame[0] or top < frame[1] or right > frame[2] or bottom > frame[3]:
                failures.append("race %d: the portrait covers (%d, %d)-(%d, %d), outside frame %d"
                                % (race, left, top, right, bottom, frame_id))
        shown.add((image["file"], image["left"], image["top"]))
    if len(shown) != len(PLAYER_RACES):
        failures.append("the characters share a portrait")
    return failures


def main():
    made, rows = battle.pictures()
    images = {row["image_id"]: row for row in table_rows(ROOT, "btlImage.txt")}
    failures = portrait_failures({fields(row)["image_id"]: fields(row) for row in rows})
    failures += ["not in btlImage.txt: " + row for row in rows
                 if images.get(fields(row)["image_id"]) != fields(row)]
    folder = os.path.join(ROOT, "data", "pack", "bmp", "battle")
    for name, canvas in sorted(made.items()):
        with open(os.path.join(folder, name), "rb") as packed:
            if packed.read() != battle.png(canvas.width, canvas.height, canvas.rows):
                failures.append("data/pack/bmp/battle/%s is not what the writer makes" % name)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
