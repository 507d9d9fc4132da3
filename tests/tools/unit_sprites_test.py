#!/usr/bin/env python3
"""The sprite sheets drawn scaled in the world, the battle units' and the guild hall's player: round
every frame lies a ring of fully clear texels (taken across the sheet's edges, where the texture
addressing of both wraps), so that a filtered draw of one frame picks up nothing of another; and
the pack's sprites are the writer's."""
import os
import struct
import sys
import tempfile
import zlib

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "tools", "sprite"))
import make_sprite_data as sprites  # noqa: E402
from make_sprite import parse  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pack_pictures import report  # noqa: E402


def alphas(path):
    """The alpha of each pixel of an RGBA picture as the writer saves it (one IDAT, rows with no
    filter), by row."""
    with open(path, "rb") as source:
        data = source.read()
    width, height = struct.unpack(">II", data[16:24])
    start = data.index(b"IDAT") + 4
    length = struct.unpack(">I", data[start - 8:start - 4])[0]
    raw = zlib.decompress(data[start:start + length])
    stride = 1 + 4 * width
    assert len(raw) == stride * height and all(raw[y * stride] == 0 for y in range(height))
    return [raw[y * stride + 4:(y + 1) * stride:4] for y in range(height)]


def ring_failures(folder, sprite):
    picture = alphas(os.path.join(folder, sprite.textures[0][0]))
    height, width = len(picture), len(picture[0])
    failures = []
    for _, frame, left, top, w, h, _, _ in sprite.parts:
        ring = [(x, top - 1) for x in range(left - 1, left + w + 1)]
        ring += [(x, top + h) for x in range(left - 1, left + w + 1)]
        ring += [(x, y) for y in range(top, top + h) for x in (left - 1, left + w)]
        shown = [(x, y) for x, y in ring if picture[y % height][x % width] != 0]
        if shown:
            failures.append("%s frame %d: %d texels round it are not clear, the first at %s" % (
                sprite.name, frame, len(shown), shown[0]))
    return failures


def main():
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for packed_folder, write in (("unit", sprites.unit_sprites), ("", sprites.guild_player)):
            made_folder = os.path.join(scratch, packed_folder)
            os.makedirs(made_folder, exist_ok=True)
            lines = write(made_folder)
            sprites.write_sprites(made_folder, lines)
            for sprite in parse(lines):
                failures += ring_failures(made_folder, sprite)
                for name in (sprite.name + ".spr", sprite.textures[0][0]):
                    packed = os.path.join("data", "pack", "sprite", packed_folder, name)
                    with open(os.path.join(made_folder, name), "rb") as made, open(
                            os.path.join(ROOT, packed), "rb") as kept:
                        if made.read() != kept.read():
                            failures.append("%s is not what the writer makes" % packed)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
