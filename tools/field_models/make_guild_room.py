#!/usr/bin/env python3
"""Writes the guild hall's sample room: the flat floor field data/pack/mesh/guild/floor.x (a 16 x 16
plank floor at y = 0, x and z from -8 to 8) with its texture and its "floor_env.txt", the garden's
lawn data/pack/mesh/guild/garden.x (24 x 16 of grass, x from -12 to 12 and z from -8 to 8) under
daylight in "garden_env.txt", the small model data/pack/mesh/chair.x (a wooden chair 1.2 tall
standing on the origin, its back toward +z), the cup data/pack/mesh/cup.x (a white cup 0.5 tall
with a blue band, its handle toward +x) and the round floor shadow data/pack/bmp/shadow.png that
scene objects share."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_meadow import HEADER, Mesh, frame, grass_pixel, picture  # noqa: E402

HALF = 8
UP = (0, 1, 0)

ENVIRONMENT = """// The guild room: a plank floor under warm light, seen steeply from the south,
// so that a piece placed a cell ahead of a player facing north shows over its head
// (the figure faces the screen and stands 1.3 high; a cell is 2 wide).
@camera 0 0.8 0 0 60 12
@camera_pos -8 0 -8 8 4 8
@camera_axis 0 360
@camera_angle 10 80
@camera_zoom 4 40
@camera_speed 4 4 4 6 6 8
@perspective 30 1 2000

@light 255 240 220 45 60
@ambient 110 100 96
@bg_color 40 32 28
"""

# The garden: the room's camera over a lawn in daylight, so that the door out is seen to lead out.
GARDEN_CHANGES = [
    ("// The guild room: a plank floor under warm light", "// The garden: a lawn in daylight"),
    ("@camera_pos -8 0 -8 8 4 8", "@camera_pos -10 0 -6 10 4 6"),
    ("@light 255 240 220 45 60\n@ambient 110 100 96\n@bg_color 40 32 28",
     "@light 255 250 235 45 60\n@ambient 120 125 120\n@bg_color 120 170 220"),
]
GARDEN_ENVIRONMENT = ENVIRONMENT
for room_text, garden_text in GARDEN_CHANGES:
    GARDEN_ENVIRONMENT = GARDEN_ENVIRONMENT.replace(room_text, garden_text)


def ground(name, half_x, half_z, picture_file):
    mesh = Mesh(name)
    surface = mesh.material(name.lower(), (1, 1, 1, 1), picture_file)
    corners = [(-half_x, 0, -half_z), (-half_x, 0, half_z), (half_x, 0, half_z),
               (half_x, 0, -half_z)]
    uvs = [(x / 4, z / 4) for x, _, z in corners]
    mesh.quad(corners, UP, uvs, surface)
    return frame(name, (0, 0, 0), mesh.text())


def chair():
    mesh = Mesh("Chair")
    wood = mesh.material("wood", (0.62, 0.38, 0.18, 1))
    cushion = mesh.material("cushion", (0.75, 0.15, 0.15, 1))
    for x in (-0.3, 0.22):
        for z in (-0.3, 0.22):
            mesh.box((x, 0, z), (x + 0.08, 0.5, z + 0.08), wood)
    mesh.box((-0.32, 0.5, -0.32), (0.32, 0.6, 0.32), cushion)
    mesh.box((-0.32, 0.6, 0.24), (0.32, 1.2, 0.32), wood)
    return frame("Chair", (0, 0, 0), mesh.text())


def cup():
    mesh = Mesh("Cup")
    glaze = mesh.material("glaze", (0.95, 0.93, 0.88, 1))
    band = mesh.material("band", (0.2, 0.35, 0.75, 1))
    sides, outer, inner, height = 16, 0.3, 0.25, 0.5

    def ring(radius, k, y):
        angle = 2 * math.pi * k / sides
        return (radius * math.cos(angle), y, radius * math.sin(angle))

    for k in range(sides):
        middle = 2 * math.pi * (k + 0.5) / sides
        out = (math.cos(middle), 0, math.sin(middle))
        for y0, y1, material in ((0, 0.3, glaze), (0.3, 0.4, band), (0.4, height, glaze)):
            mesh.quad([ring(outer, k, y0), ring(outer, k, y1), ring(outer, k + 1, y1),
                       ring(outer, k + 1, y0)], out, [(0, 1), (0, 0), (1, 0), (1, 1)], material)
        mesh.quad([ring(inner, k, 0.05), ring(inner, k, height), ring(inner, k + 1, height),
                   ring(inner, k + 1, 0.05)], tuple(-c for c in out), [(0, 1), (0, 0), (1, 0), (1, 1)],
                  glaze)
        mesh.quad([ring(inner, k, height), ring(outer, k, height), ring(outer, k + 1, height),
                   ring(inner, k + 1, height)], UP, [(0, 1), (0, 0), (1, 0), (1, 1)], glaze)
        mesh.quad([ring(outer, k, 0), ring(0, k, 0), ring(0, k + 1, 0), ring(outer, k + 1, 0)],
                  (0, -1, 0), [(0, 1), (0, 0), (1, 0), (1, 1)], glaze)
        mesh.quad([ring(inner, k, 0.05), ring(0, k, 0.05), ring(0, k + 1, 0.05),
                   ring(inner, k + 1, 0.05)], UP, [(0, 1), (0, 0), (1, 0), (1, 1)], glaze)
    mesh.box((0.28, 0.1, -0.04), (0.44, 0.16, 0.04), glaze)
    mesh.box((0.38, 0.16, -0.04), (0.44, 0.36, 0.04), glaze)
    mesh.box((0.28, 0.36, -0.04), (0.44, 0.42, 0.04), glaze)
    return frame("Cup", (0, 0, 0), mesh.text())


def plank_pixel(x, y):
    seam = y % 16 == 0 or (x + (y // 16) * 24) % 64 == 0
    grain = 0.5 + 0.5 * math.sin(x * 0.35 + math.sin(y * 0.7) * 2)
    base = (150 + 30 * grain, 100 + 20 * grain, 60 + 10 * grain)
    return tuple(int(c * (0.55 if seam else 1)) for c in base) + (255,)


def shadow_pixel(x, y):
    r = math.hypot(x - 31.5, y - 31.5) / 32
    v = int(150 * max(0.0, 1 - r * r)) if r < 1 else 0
    return (v, v, v, 255)


def main(root):
    mesh = os.path.join(root, "data", "pack", "mesh")
    guild = os.path.join(mesh, "guild")
    os.makedirs(guild, exist_ok=True)
    with open(os.path.join(guild, "floor.x"), "w", newline="\n") as out:
        out.write(HEADER + "\n" + ground("Floor", HALF, HALF, "floor.png") + "\n")
    with open(os.path.join(guild, "floor_env.txt"), "w", newline="\n") as out:
        out.write(ENVIRONMENT)
    with open(os.path.join(guild, "floor.png"), "wb") as out:
        out.write(picture(64, 64, plank_pixel))
    with open(os.path.join(guild, "garden.x"), "w", newline="\n") as out:
        out.write(HEADER + "\n" + ground("Garden", 12, HALF, "garden.png") + "\n")
    with open(os.path.join(guild, "garden_env.txt"), "w", newline="\n") as out:
        out.write(GARDEN_ENVIRONMENT)
    with open(os.path.join(guild, "garden.png"), "wb") as out:
        out.write(picture(64, 64, grass_pixel))
    with open(os.path.join(mesh, "chair.x"), "w", newline="\n") as out:
        out.write(HEADER + "\n" + chair() + "\n")
    with open(os.path.join(mesh, "cup.x"), "w", newline="\n") as out:
        out.write(HEADER + "\n" + cup() + "\n")
    with open(os.path.join(root, "data", "pack", "bmp", "shadow.png"), "wb") as out:
        out.write(picture(64, 64, shadow_pixel))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
