#!/usr/bin/env python3
"""Writes the models that stand in the guild hall's rooms under data/pack/mesh: the chair (a
wooden chair 1.2 tall standing on the origin, its back toward +z), the table (a wooden table whose
top, at the 0.8 where the pieces put on it stand, covers most of its two cells (2 by 2 each at the model's size), the long
side along x, on a leg near each corner), the cup (a white cup 0.5 tall
with a blue band, its handle toward +x) and the rare cup (the same with a golden band), the wall
shelf (a board on two brackets with jars on it: the hall puts a wall piece on its wall cell's inner
edge at the piece's height, its back toward +z, and the studio's wall stands just beyond that cell,
so the shelf is modelled that far back, its back against the wall's face and its board reaching
toward -z), the rug (a woven rug of two by two cells lying on the
floor, with its picture "rug.png"), the alchemy pot (a wide iron cauldron on three legs over two by
two cells, a green brew inside, standing on the origin) and the quest book (an open book on a
lectern), with the round floor shadow data/pack/bmp/shadow.png that scene objects share.

The models are drawn at 2.5 times their size (the gldObject rows' size) on the hall's cells of 5
units, so every length here is a 2.5th of the room's. The hall puts the book 1.4 west of its cell's
centre and 2.25 up, 0.56 and 0.9 at the model's size, facing the camera (which leaves the model
unturned); the lectern is modelled that far east and down from its origin, so that it stands on the
book's own cell, where the player clicks it."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_meadow import HEADER, Mesh, frame, picture  # noqa: E402

UP = (0, 1, 0)
BOOK_PLACEMENT = (-0.56, 0.9)  # the hall's move of the book object from its cell's centre (x, y)
# The lectern's column: the open book on its slanted top stays under the arrow that the hall shows
# 3 above the book's cell (1.2 at the model's size).
LECTERN = 0.85
RUG_HALF = 1.8  # within the two cells' 4 x 4
TABLE_TOP = 0.8  # where a piece put on the table stands
TABLE_HALF = (1.8, 0.8)  # within the two cells' 4 x 2
# From a wall cell's inner edge, where the hall hangs a wall piece, back to the studio's wall face
# beyond the cell's 5, at the model's size.
SHELF_BACK = 2.0


def square_uvs():
    return [(0, 1), (0, 0), (1, 0), (1, 1)]


def chair():
    mesh = Mesh("Chair")
    wood = mesh.material("wood", (0.62, 0.38, 0.18, 1))
    cushion = mesh.material("cushion", (0.75, 0.15, 0.15, 1))
    for x in (-0.3, 0.22):
        for z in (-0.3, 0.22):
            # The back legs rise into the posts of the back.
            mesh.box((x, 0, z), (x + 0.08, 1.2 if z > 0 else 0.5, z + 0.08), wood)
    mesh.box((-0.32, 0.5, -0.32), (0.32, 0.6, 0.32), cushion)
    mesh.box((-0.32, 0.9, 0.24), (0.32, 1.2, 0.32), wood)  # the top rail
    return frame("Chair", (0, 0, 0), mesh.text())


def table():
    mesh = Mesh("Table")
    wood = mesh.material("wood", (0.62, 0.38, 0.18, 1))
    top = mesh.material("top", (0.86, 0.64, 0.4, 1))
    hx, hz = TABLE_HALF
    under, inset, leg = TABLE_TOP - 0.1, 0.15, 0.12
    mesh.box((-hx, under, -hz), (hx, TABLE_TOP, hz), top)
    # The rails under the top's edges, into which the legs are set.
    x0, x1, z0, z1 = -hx + inset, hx - inset, -hz + inset, hz - inset
    for z in (z0, z1 - 0.05):
        mesh.box((x0, under - 0.12, z), (x1, under, z + 0.05), wood)
    for x in (x0, x1 - leg):
        mesh.box((x, under - 0.12, z0), (x + leg, under, z1), wood)
        for z in (z0, z1 - leg):
            mesh.box((x, 0, z), (x + leg, under, z + leg), wood)
    return frame("Table", (0, 0, 0), mesh.text())


def ring(radius, k, sides, y):
    angle = 2 * math.pi * k / sides
    return (radius * math.cos(angle), y, radius * math.sin(angle))


def lathe(mesh, profile, sides, material):
    """The surface swept by a profile of (radius, height) points round the vertical axis; it faces
    right of the way the profile runs (outward for a profile that rises)."""
    for k in range(sides):
        middle = 2 * math.pi * (k + 0.5) / sides
        for (r0, y0), (r1, y1) in zip(profile, profile[1:]):
            slope = math.atan2(r0 - r1, y1 - y0)
            out = (math.cos(middle) * math.cos(slope), math.sin(slope), math.sin(middle) * math.cos(slope))
            mesh.quad([ring(r0, k, sides, y0), ring(r1, k, sides, y1), ring(r1, k + 1, sides, y1),
                       ring(r0, k + 1, sides, y0)], out, square_uvs(), material)


def disc(mesh, radius, y, sides, material, normal=UP):
    for k in range(sides):
        mesh.quad([ring(radius, k, sides, y), ring(0, k, sides, y), ring(0, k + 1, sides, y),
                   ring(radius, k + 1, sides, y)], normal, square_uvs(), material)


def cup(name="Cup", band_colour=(0.2, 0.35, 0.75, 1)):
    mesh = Mesh(name)
    glaze = mesh.material("glaze", (0.95, 0.93, 0.88, 1))
    band = mesh.material("band", band_colour)
    sides, outer, inner, height = 16, 0.3, 0.25, 0.5

    for k in range(sides):
        middle = 2 * math.pi * (k + 0.5) / sides
        out = (math.cos(middle), 0, math.sin(middle))
        for y0, y1, material in ((0, 0.3, glaze), (0.3, 0.4, band), (0.4, height, glaze)):
            mesh.quad([ring(outer, k, sides, y0), ring(outer, k, sides, y1), ring(outer, k + 1, sides, y1),
                       ring(outer, k + 1, sides, y0)], out, square_uvs(), material)
        mesh.quad([ring(inner, k, sides, 0.05), ring(inner, k, sides, height), ring(inner, k + 1, sides, height),
                   ring(inner, k + 1, sides, 0.05)], tuple(-c for c in out), square_uvs(),
                  glaze)
        mesh.quad([ring(inner, k, sides, height), ring(outer, k, sides, height), ring(outer, k + 1, sides, height),
                   ring(inner, k + 1, sides, height)], UP, square_uvs(), glaze)
        mesh.quad([ring(outer, k, sides, 0), ring(0, k, sides, 0), ring(0, k + 1, sides, 0), ring(outer, k + 1, sides, 0)],
                  (0, -1, 0), square_uvs(), glaze)
        mesh.quad([ring(inner, k, sides, 0.05), ring(0, k, sides, 0.05), ring(0, k + 1, sides, 0.05),
                   ring(inner, k + 1, sides, 0.05)], UP, square_uvs(), glaze)
    mesh.box((0.28, 0.1, -0.04), (0.44, 0.16, 0.04), glaze)
    mesh.box((0.38, 0.16, -0.04), (0.44, 0.36, 0.04), glaze)
    mesh.box((0.28, 0.36, -0.04), (0.44, 0.42, 0.04), glaze)
    return frame(name, (0, 0, 0), mesh.text())


def rare_cup():
    return cup("RareCup", (0.95, 0.75, 0.15, 1))


def shelf():
    mesh = Mesh("Shelf")
    wood = mesh.material("wood", (0.55, 0.34, 0.16, 1))
    jar = mesh.material("jar", (0.3, 0.6, 0.45, 1))

    def box(low, high, material):
        mesh.box((low[0], low[1], low[2] + SHELF_BACK), (high[0], high[1], high[2] + SHELF_BACK), material)

    box((-0.8, -0.08, -0.5), (0.8, 0, 0), wood)
    for x in (-0.6, 0.52):
        box((x, -0.45, -0.4), (x + 0.08, -0.08, 0), wood)
    box((-0.25, 0, -0.35), (0.05, 0.35, -0.1), jar)
    box((0.25, 0, -0.3), (0.45, 0.22, -0.12), jar)
    return frame("Shelf", (0, 0, 0), mesh.text())


def pot():
    """A wide cauldron over the pot's two by two cells (4 by 4 at the model's size), its bulge
    within them by a margin, low enough that a player standing behind it shows over its brim."""
    mesh = Mesh("Pot")
    iron = mesh.material("iron", (0.3, 0.3, 0.34, 1))
    brew = mesh.material("brew", (0.35, 0.85, 0.45, 1))
    sides = 28
    outside = [(1.0, 0.25), (1.42, 0.36), (1.68, 0.65), (1.66, 1.0), (1.5, 1.26), (1.6, 1.36)]
    lathe(mesh, outside, sides, iron)
    lathe(mesh, [(1.6, 1.36), (1.46, 1.36)], sides, iron)
    lathe(mesh, [(1.46, 1.36), (1.46, 1.1)], sides, iron)
    disc(mesh, 1.0, 0.25, sides, iron, (0, -1, 0))
    disc(mesh, 1.46, 1.1, sides, brew)
    for k in range(3):
        angle = 2 * math.pi * k / 3 + math.pi / 2
        x, z = 1.1 * math.cos(angle), 1.1 * math.sin(angle)
        mesh.box((x - 0.14, 0, z - 0.14), (x + 0.14, 0.45, z + 0.14), iron)
    return frame("Pot", (0, 0, 0), mesh.text())


def book():
    """A lectern whose slanted top faces -z, an open book on it."""
    mesh = Mesh("Book")
    wood = mesh.material("lectern", (0.5, 0.3, 0.16, 1))
    cover = mesh.material("cover", (0.6, 0.12, 0.12, 1))
    paper = mesh.material("pages", (0.96, 0.94, 0.86, 1))
    dx, dy = -BOOK_PLACEMENT[0], -BOOK_PLACEMENT[1]

    def at(x, y, z):
        return (x + dx, y + dy, z)

    def box(low, high, material):
        mesh.box(at(*low), at(*high), material)

    box((-0.5, 0, -0.4), (0.5, 0.1, 0.4), wood)
    box((-0.12, 0.1, -0.12), (0.12, LECTERN, 0.12), wood)
    # The slanted top: higher at the back (+z), tilted 25 degrees toward the viewer.
    tilt = math.radians(25)
    rise = math.sin(tilt)

    def slanted(x, along, lift):
        return at(x, LECTERN + along * rise + lift, along * math.cos(tilt))

    normal = (0, math.cos(tilt), -math.sin(tilt))
    for lift, half, material in ((0.0, 0.55, wood), (0.06, 0.5, cover)):
        mesh.quad([slanted(-half, -0.4, lift), slanted(-half, 0.4, lift), slanted(half, 0.4, lift),
                   slanted(half, -0.4, lift)], normal, square_uvs(), material)
    for x0, x1 in ((-0.47, -0.02), (0.02, 0.47)):
        mesh.quad([slanted(x0, -0.36, 0.1), slanted(x0, 0.36, 0.1), slanted(x1, 0.36, 0.1),
                   slanted(x1, -0.36, 0.1)], normal, square_uvs(), paper)
    return frame("Book", (0, 0, 0), mesh.text())


def rug():
    mesh = Mesh("Rug")
    weave = mesh.material("weave", (1, 1, 1, 1), "rug.png")
    h, y = RUG_HALF, 0.03
    mesh.quad([(-h, y, -h), (-h, y, h), (h, y, h), (h, y, -h)], UP, square_uvs(), weave)
    return frame("Rug", (0, 0, 0), mesh.text())


def rug_pixel(x, y):
    edge = min(x, y, 63 - x, 63 - y)
    if edge < 4:
        return (200, 160, 60, 255)
    if edge < 7:
        return (120, 30, 30, 255)
    diamond = (abs(x - 31.5) + abs(y - 31.5)) % 16 < 3
    return (220, 190, 110, 255) if diamond else (160, 40, 40, 255)


def shadow_pixel(x, y):
    r = math.hypot(x - 31.5, y - 31.5) / 32
    v = int(150 * max(0.0, 1 - r * r)) if r < 1 else 0
    return (v, v, v, 255)


def main(root):
    mesh = os.path.join(root, "data", "pack", "mesh")
    for name, body in (("chair", chair), ("table", table), ("cup", cup), ("cup_rare", rare_cup), ("shelf", shelf),
                       ("pot", pot), ("book", book), ("rug", rug)):
        with open(os.path.join(mesh, name + ".x"), "w", newline="\n") as out:
            out.write(HEADER + "\n" + body() + "\n")
    with open(os.path.join(mesh, "rug.png"), "wb") as out:
        out.write(picture(64, 64, rug_pixel))
    with open(os.path.join(root, "data", "pack", "bmp", "shadow.png"), "wb") as out:
        out.write(picture(64, 64, shadow_pixel))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
