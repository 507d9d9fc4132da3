#!/usr/bin/env python3
"""Keeps the libraries in their order and the system headers in the folders that may use them.

A library includes headers of its own and of the libraries below it, never of one above it; SDL, GL,
EGL, GTK, FreeType, fontconfig, curl, FFmpeg, libpng, libjpeg and Lua headers belong to platform/
(Lua's also to script/). Tests and benchmarks stand outside the order: they drive the platform and
may include anything. Usage: check_layers.py [source root]; prints each breach and exits 1 on any.
"""
import os
import re
import sys

# Lowest first; a folder's library is the longest prefix that names one.
LIBRARIES = [
    ("platform", "platform/"),
    ("services", "services/"),
    ("shell_core", "core/"),
    ("media", "media/"),
    ("script", "script/"),
    ("menu2", "menu2/"),
    ("scenario", "scenario/"),
    ("gamedata", "gamedata/"),
    ("saveload", "saveload/"),
    ("modes", "modes/"),
    ("scene", "scene/"),
    ("battle", "battle/"),
    ("battle_units", "battle/units/"),
    ("efEffect", "efEffect/"),
    ("screens", "screens/"),
    ("guild", "guild/"),
    ("online", "online/"),
    ("shell", "shell/"),
    ("app", "app/"),
]
RANK = {name: rank for rank, (name, _) in enumerate(LIBRARIES)}

SYSTEM_HEADERS = re.compile(
    r"(SDL|GL/|GLES|EGL/|epoxy/|gtk/|gdk/|glib|gio/|ft2build|freetype|fontconfig/|curl/|libav|"
    r"libsw|png\.h|jpeglib|turbojpeg|lua|lauxlib|lualib|tolua)")
LUA_HEADERS = re.compile(r"(lua|lauxlib|lualib|tolua)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")


def library_of(path):
    best = None
    for name, prefix in LIBRARIES:
        if path.startswith(prefix) and (best is None or len(prefix) > len(dict(LIBRARIES)[best])):
            best = name
    return best


def breaches_in(root, path):
    library = library_of(path)
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, header = match.groups()
            where = f"{path}:{number}: "
            if quote == "<":
                if SYSTEM_HEADERS.match(header) and library != "platform" and not (
                        library == "script" and LUA_HEADERS.match(header)):
                    yield where + f"<{header}> belongs to platform/"
                continue
            target = library_of(header)
            if target is not None and RANK[target] > RANK[library]:
                yield where + f'{library} includes "{header}" of {target}, a library above it'


def library_sources(root):
    for name, prefix in LIBRARIES:
        folder = os.path.join(root, prefix)
        for base, _, files in os.walk(folder):
            for file in files:
                if file.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(base, file), root).replace(os.sep, "/")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = sorted({b for path in set(library_sources(root)) for b in breaches_in(root, path)})
    for breach in found:
        print(breach)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
