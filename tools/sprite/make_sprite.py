#!/usr/bin/env python3
"""Writes sprite files (".spr") from a small text description.

Usage: make_sprite.py DESCRIPTION OUTPUT_FOLDER

A description holds one or more sprites; each starts with a "sprite" line and is written to
OUTPUT_FOLDER/<name>.spr. Lines ("#" starts a comment line):

  sprite NAME MAGIC                  MAGIC: SPA2 SPA3 SPA4 SPA5 SPX0 SPX3 SPX4 SPX5
  texture FILE [BLEND]               image name relative to the sprite's folder; blend mode (0)
  part TEXTURE FRAME SX SY W H DX DY source rectangle and destination offset
  anchor FRAME X,Y [X,Y ...]         the anchor list of a frame (lists in between stay empty)
  extension FRAME ORDINAL RX RY RZ SX SY COLOUR   version 5 only
  animation NAME TEXT...             the rest of the line; \\n, \\t and \\xNN escapes allowed

Lines that spoil a written file on purpose (for tests of the reader):

  poke PLACE FORMAT VALUE            struct FORMAT ("<h", "<I", ...) written at PLACE
  fill PLACE LENGTH BYTE             LENGTH bytes of BYTE from PLACE
  truncate LENGTH                    the file cut to LENGTH bytes

PLACE is a byte offset or a name with an optional "+N": header.textures, header.parts,
header.anchors, header.animations, offsets.textures, offsets.anchors, offsets.parts,
offsets.extensions, offsets.animations, texture.I, anchor.I, part.I, extensions, extension.I,
animation.I, animation.I.offset, animation.I.length, text.I.

The sections follow the header in the order textures, anchor lists, parts, part extensions,
animation table, animation texts; version 5 files find them through their offset table.
"""
import codecs
import os
import struct
import sys

MAGICS = ("SPA2", "SPA3", "SPA4", "SPA5", "SPX0", "SPX3", "SPX4", "SPX5")
ANCHOR_END = 0x7FFF7FFF


class Sprite:
    def __init__(self, name, magic):
        if magic not in MAGICS:
            raise ValueError("unknown magic " + magic)
        self.name = name
        self.magic = magic
        self.textures = []  # (name, blend)
        self.parts = []  # (texture, frame, sx, sy, w, h, dx, dy)
        self.anchors = {}  # frame -> [(x, y)]
        self.extensions = []  # (frame, ordinal, rx, ry, rz, sx, sy, colour)
        self.animations = []  # (name, text bytes)
        self.spoilers = []  # ("poke" | "fill" | "truncate", arguments)

    @property
    def version(self):
        return int(self.magic[3])

    def anchor_section(self):
        lists = [self.anchors.get(i, []) for i in range(max(self.anchors, default=-1) + 1)]
        out = b""
        starts = []
        for points in lists:
            starts.append(len(out))
            words = [(x & 0xFFFF) | (y & 0xFFFF) << 16 for x, y in points]
            if self.version == 3:
                if len(words) > 2:
                    raise ValueError("a fixed-pair anchor record holds two points")
                out += struct.pack("<II", *(words + [ANCHOR_END] * (2 - len(words))))
            else:
                out += struct.pack("<i", len(words)) + b"".join(struct.pack("<I", w) for w in words)
        return starts, out

    def build(self):
        """The file's bytes and the offsets of its named places."""
        has_anchors = self.version != 0 and self.version != 2
        starts, anchors = self.anchor_section() if has_anchors else ([], b"")
        anchor_count = len(starts)
        places = {"header.textures": 4, "header.parts": 6, "header.anchors": 8,
                  "header.animations": 10}
        at = 12
        if self.version == 5:
            for i, name in enumerate(("textures", "anchors", "parts", "extensions", "animations")):
                places["offsets." + name] = 16 + 4 * i
            at = 36
        body = b""

        def section(name):
            places[name] = at + len(body)
            return places[name]

        offsets = {}
        offsets["textures"] = section("textures")
        for i, (name, blend) in enumerate(self.textures):
            places["texture.%d" % i] = at + len(body)
            body += field(name, 252) + struct.pack("<i", blend)
        offsets["anchors"] = section("anchors")
        for i, start in enumerate(starts):
            places["anchor.%d" % i] = offsets["anchors"] + start
        body += anchors
        offsets["parts"] = section("parts")
        for i, part in enumerate(self.parts):
            places["part.%d" % i] = at + len(body)
            body += struct.pack("<HHhhhhhh", *part)
        offsets["extensions"] = 0
        if self.version == 5 and self.extensions:
            offsets["extensions"] = section("extensions")
            body += struct.pack("<i", len(self.extensions))
            for i, e in enumerate(self.extensions):
                places["extension.%d" % i] = at + len(body)
                body += struct.pack("<Hhffffff", *e)
        elif self.extensions:
            raise ValueError("part extensions need a version 5 magic")
        offsets["animations"] = section("animations")
        table_at = at + len(body)
        text_at = table_at + 36 * len(self.animations)
        texts = b""
        for i, (name, text) in enumerate(self.animations):
            places["animation.%d" % i] = table_at + 36 * i
            places["animation.%d.offset" % i] = table_at + 36 * i + 32
            places["animation.%d.length" % i] = table_at + 36 * i + 34
            places["text.%d" % i] = text_at + len(texts)
            if text_at + len(texts) > 0xFFFF or len(text) > 0xFFFF:
                raise ValueError("animation texts start within the first 64 KiB")
            body += field(name, 32) + struct.pack("<HH", text_at + len(texts), len(text))
            texts += text
        body += texts

        head = self.magic.encode() + struct.pack(
            "<hhhh", len(self.textures), len(self.parts), anchor_count, len(self.animations))
        if self.version == 5:
            head += struct.pack("<6I", 0, offsets["textures"], offsets["anchors"], offsets["parts"],
                                offsets["extensions"], offsets["animations"])
        return bytearray(head + body), places

    def write(self):
        data, places = self.build()
        for kind, args in self.spoilers:
            if kind == "truncate":
                del data[int(args[0], 0):]
            elif kind == "poke":
                value = float(args[2]) if args[1][-1] in "fd" else int(args[2], 0)
                packed = struct.pack(args[1], value)
                start = place(args[0], places)
                data[start:start + len(packed)] = packed
            elif kind == "fill":
                start = place(args[0], places)
                data[start:start + int(args[1], 0)] = bytes([int(args[2], 0)]) * int(args[1], 0)
        return bytes(data)


def field(name, size):
    """A zero-terminated name in a field of `size` bytes; a name that fills it has no zero."""
    raw = name.encode("cp932") if isinstance(name, str) else name
    if len(raw) > size:
        raise ValueError("name longer than its field: %r" % name)
    return raw.ljust(size, b"\0")


def place(text, places):
    name, _, extra = text.partition("+")
    start = int(name, 0) if name[0].isdigit() else places[name]
    return start + (int(extra, 0) if extra else 0)


def numbers(text, kind=int):
    return [kind(v) for v in text.split(",")]


def parse(lines):
    """The sprites of a description, in order."""
    sprites = []
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            continue
        words = stripped.split()
        keyword, args = words[0], words[1:]
        try:
            if keyword == "sprite":
                sprites.append(Sprite(args[0], args[1]))
                continue
            sprite = sprites[-1]
            if keyword == "texture":
                sprite.textures.append((args[0], int(args[1], 0) if len(args) > 1 else 0))
            elif keyword == "part":
                sprite.parts.append(tuple(int(a, 0) for a in args[:8]))
            elif keyword == "anchor":
                sprite.anchors[int(args[0])] = [tuple(numbers(p)) for p in args[1:]]
            elif keyword == "extension":
                sprite.extensions.append(tuple(int(a) for a in args[:2]) +
                                         tuple(float(a) for a in args[2:8]))
            elif keyword == "animation":
                text = stripped.split(None, 2)[2] if len(args) > 1 else ""
                raw = codecs.decode(text, "unicode_escape").encode("latin-1")
                sprite.animations.append((args[0], raw))
            elif keyword in ("poke", "fill", "truncate"):
                sprite.spoilers.append((keyword, args))
            else:
                raise ValueError("unknown line")
        except (IndexError, ValueError) as error:
            raise SystemExit("line %d: %s: %s" % (number, error, stripped))
    return sprites


def write_all(description, folder):
    with open(description, encoding="utf-8") as source:
        sprites = parse(source)
    os.makedirs(folder, exist_ok=True)
    for sprite in sprites:
        with open(os.path.join(folder, sprite.name + ".spr"), "wb") as out:
            out.write(sprite.write())
    return sprites


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    write_all(sys.argv[1], sys.argv[2])
