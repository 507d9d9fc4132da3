#!/usr/bin/env python3
"""Writes the title screen's data files "tiName.dat", "tiBalloon.dat" and "tiPage.dat" into
data/pack/data from a text list of gallery entries (title_entries.txt beside this script): names
and balloons as 64-byte records of zero-terminated Shift-JIS text, page counts as little-endian
32-bit integers."""
import os
import struct
import sys

RECORD = 64


def record(text):
    data = text.encode("cp932")
    if len(data) >= RECORD:
        raise ValueError("longer than a record: " + text)
    return data + b"\0" * (RECORD - len(data))


def read_entries(path):
    entries = []
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, balloon, pages = line.split("\t")
            entries.append((name, balloon, int(pages)))
    return entries


def main(source, folder):
    entries = read_entries(source)
    os.makedirs(folder, exist_ok=True)
    files = {
        "tiName.dat": b"".join(record(name) for name, _, _ in entries),
        "tiBalloon.dat": b"".join(record(balloon) for _, balloon, _ in entries),
        "tiPage.dat": b"".join(struct.pack("<i", pages) for _, _, pages in entries),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..")
    main(os.path.join(here, "title_entries.txt"), os.path.join(root, "data", "pack", "data"))
