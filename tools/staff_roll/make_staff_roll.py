#!/usr/bin/env python3
"""Writes a staff roll data file from its text (ending.txt beside this script, into
data/pack/data/ending.dat): one record a line, 265 bytes each, little-endian: the command (32-bit
unsigned), the value (32-bit signed), the alignment character and 256 bytes of zero-terminated
Shift-JIS text.

A line of the text is a keyword and its arguments separated by tabs:
  start <ms>                   the scroll begins when the music has played this long
  duration <ms>                the whole scroll takes this long
  line <size 0-4> <C|L|R> <text>
  picture <C|L|R> <name>       scrolling with the lines
  fixed <C|L|R> <name> <fade-in ms>
  hide <name> <fade-out ms>    fades the fixed picture of that name out
  space <pixels>
  end <pixels>                 blank space, then the end of the roll
Blank lines and lines starting with "#" are skipped."""
import os
import struct
import sys

RECORD = 265
TEXT = 256
SIDES = "CLR"


def record(command, value=0, alignment="\0", text=""):
    data = text.encode("cp932")
    if len(data) >= TEXT:
        raise ValueError("longer than a record's text: " + text)
    return struct.pack("<Iic", command, value, alignment.encode("ascii")) + data + b"\0" * (TEXT - len(data))


def side(letter):
    if letter not in SIDES:
        raise ValueError("alignment must be C, L or R: " + letter)
    return SIDES.index(letter)


def encode(fields):
    keyword, args = fields[0], fields[1:]
    if keyword == "start":
        return record(0, int(args[0]))
    if keyword == "duration":
        return record(1, int(args[0]))
    if keyword == "line":
        size = int(args[0])
        if not 0 <= size <= 4:
            raise ValueError("a line's size is 0 to 4")
        side(args[1])
        return record(10 + size, 0, args[1], args[2] if len(args) > 2 else "")
    if keyword == "picture":
        return record(20 + side(args[0]), 0, "\0", args[1])
    if keyword == "fixed":
        return record(23 + side(args[0]), int(args[2]), "\0", args[1])
    if keyword == "hide":
        return record(26, int(args[1]), "\0", args[0])
    if keyword == "space":
        return record(100, int(args[0]))
    if keyword == "end":
        return record(101, int(args[0]))
    raise ValueError("unknown keyword: " + keyword)


def read_records(path):
    records = []
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            try:
                records.append(encode(line.split("\t")))
            except (ValueError, IndexError) as error:
                raise SystemExit("%s:%d: %s" % (path, number, error))
    return records


def main(source, target):
    data = b"".join(read_records(source))
    assert len(data) % RECORD == 0
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as out:
        out.write(data)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..")
    main(os.path.join(here, "ending.txt"), os.path.join(root, "data", "pack", "data", "ending.dat"))
