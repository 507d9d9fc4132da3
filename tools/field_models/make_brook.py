#!/usr/bin/env python3
"""Writes the sample field "brook": its model data/pack/mesh/map/brook/brook.x (text .x) with the
textures beside it.

The banks are two 60 x 17.5 planes at y = 0, x from -30 to 30, south of z = -2.5 and north of
z = 2.5; the ford joins them for x from -5 to 5. The brook runs between the banks on either side of
the ford, its bed 1.5 deep and its water surface at y = -0.4."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_meadow import HEADER, Mesh, grass_pixel, picture, water_pixel  # noqa: E402

HALF_X = 30
HALF_Z = 20
BANK = 2.5  # the brook runs from z = -BANK to BANK
FORD = 5  # the ford spans x from -FORD to FORD
BED_Y = -1.5
WATER_Y = -0.4
UP = (0, 1, 0)


def flat(mesh, x0, z0, x1, z1, y, material, uv_per_unit=0.1):
    corners = [(x0, y, z0), (x0, y, z1), (x1, y, z1), (x1, y, z0)]
    uvs = [(x * uv_per_unit, z * uv_per_unit) for x, _, z in corners]
    mesh.quad(corners, UP, uvs, material)


def frame(name, mesh):
    return "Frame %s {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n%s\n}" % (
        name, mesh.text())


def ground():
    mesh = Mesh("Ground")
    grass = mesh.material("ground", (1, 1, 1, 1), "grass.png")
    bed = mesh.material("bed", (0.5, 0.45, 0.35, 1), "grass.png")
    flat(mesh, -HALF_X, -HALF_Z, HALF_X, -BANK, 0, grass)
    flat(mesh, -HALF_X, BANK, HALF_X, HALF_Z, 0, grass)
    flat(mesh, -FORD, -BANK, FORD, BANK, 0, grass)
    for x0, x1 in ((-HALF_X, -FORD), (FORD, HALF_X)):
        flat(mesh, x0, -BANK, x1, BANK, BED_Y, bed)
        for z, normal in ((-BANK, (0, 0, 1)), (BANK, (0, 0, -1))):
            corners = [(x0, BED_Y, z), (x0, 0, z), (x1, 0, z), (x1, BED_Y, z)]
            mesh.quad(corners, normal, [(0, 0.15), (0, 0), (1, 0), (1, 0.15)], bed)
    return frame("Ground", mesh)


def water():
    mesh = Mesh("Water")
    surface = mesh.material("water", (1, 1, 1, 0.7), "water.png")
    for x0, x1 in ((-HALF_X, -FORD), (FORD, HALF_X)):
        flat(mesh, x0, -BANK, x1, BANK, WATER_Y, surface, 0.2)
    return frame("Brook", mesh)


def main(root):
    brook = os.path.join(root, "data", "pack", "mesh", "map", "brook")
    os.makedirs(brook, exist_ok=True)
    with open(os.path.join(brook, "brook.x"), "w", newline="\n") as out:
        out.write(HEADER + "\n" + "\n".join([ground(), water()]) + "\n")
    for name, pixel in (("grass.png", grass_pixel), ("water.png", water_pixel)):
        with open(os.path.join(brook, name), "wb") as out:
            out.write(picture(64, 64, pixel))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
