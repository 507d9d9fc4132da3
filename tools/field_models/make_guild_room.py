#!/usr/bin/env python3
"""Writes the guild hall's two rooms from their map definitions (data/maps/studio.map and
garden.map), so that what the player sees is what the grid lets him do: the studio
data/pack/mesh/guild/floor.x, a plank floor the size of its grid inside walls standing on the
map's wall cells, and the garden data/pack/mesh/guild/garden.x, a lawn the size of its grid with
the studio's front on its wall cells and a fence round its open edges; each with its picture and
its environment text ("floor_env.txt", "garden_env.txt").

A walker keeps 1 unit off every cell he cannot walk on (a fifth of these cells of 5), so a door
of two cells lets him through on all but that much of each side: its posts stand there, and the
opening left between them is exactly where he passes. Walls on the camera's side of a room (south
of every floor cell) are kept low, so that they never hide the room.

The studio's walls stand just outside its grid, its wall cells a flagstone border: the hall marks a
wall piece's place on its wall cell's floor and hangs the piece on the cell's inner edge (the shelf
is modelled back to the wall's face, a cell behind), and a piece in the room's last row keeps its
mark clear of the low wall and the door's posts on the camera's side, which stand in the wall."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_meadow import HEADER, Mesh, frame, grass_pixel, picture  # noqa: E402

UP = (0, 1, 0)
REACH = 1.0  # how far a walker keeps off a cell he cannot walk on
TALL_WALL, LOW_WALL = 7.5, 2.0
WAINSCOT = 2.5
STUDIO_WALL_THICKNESS = 1.0  # the studio's walls round the outside of its grid
BORDER_DROP = 0.03  # the flagstones over the floor's plane, under the hall's marks
DOOR_HEIGHT = 6.5
POST_HEIGHT = 4.0  # a door's posts where its wall has no lintel
FENCE_HEIGHT = 2.25
FLOOR_DROP = 0.05
FLOOR_PICTURE = 10  # the floor's picture repeats every 10 units

ENVIRONMENT = """// The guild room: a plank floor under warm light, seen steeply from the south,
// so that a piece placed a cell ahead of a player facing north shows over its head
// (the figure faces the screen and stands 3.2 high; a cell is 5 wide), and from far
// enough that the arrow 6 over the pot still shows while the player stands by it; zoomed in
// and turned down as far as its limits let it, the eye stays well above the walls.
@camera 0 2 0 0 65 60
@camera_pos -20 0 -20 20 10 20
@camera_axis 0 360
@camera_angle 30 80
@camera_zoom 30 100
@camera_speed 4 4 4 6 6 8
@perspective 40 1 2000

@light 255 240 220 45 60
@ambient 110 100 96
@bg_color 40 32 28
"""

# The garden: the room's camera over a lawn in daylight, so that the door out is seen to lead out.
GARDEN_CHANGES = [
    ("// The guild room: a plank floor under warm light", "// The garden: a lawn in daylight"),
    ("@camera_pos -20 0 -20 20 10 20", "@camera_pos -25 0 -15 25 10 15"),
    ("@light 255 240 220 45 60\n@ambient 110 100 96\n@bg_color 40 32 28",
     "@light 255 250 235 45 60\n@ambient 120 125 120\n@bg_color 120 170 220"),
]
GARDEN_ENVIRONMENT = ENVIRONMENT
for room_text, garden_text in GARDEN_CHANGES:
    GARDEN_ENVIRONMENT = GARDEN_ENVIRONMENT.replace(room_text, garden_text)

WALKABLE_SYMBOLS = {"　": True, "□": True, "×": True, "●": False, "■": False}


class GuildMap:
    """The cells of a map definition: walkable or not, and the unit each carries (None)."""

    def __init__(self, path):
        sections, section = {}, None
        with open(path, encoding="utf-8") as source:
            for line in source:
                line = line.rstrip("\n")
                if not line or line.startswith(";"):
                    continue
                if line.startswith("["):
                    section = sections.setdefault(line.strip("[]"), [])
                elif section is not None:
                    section.append(line)
        data = dict(line.split("=", 1) for line in sections["data"])
        self.base = [float(v) for v in data["base_pos"].split()]
        self.grid = float(data["grid"])
        unit_walkable = {}
        for line in sections["unit"]:
            number, value = line.split("=", 1)
            unit_walkable[int(number)] = any(WALKABLE_SYMBOLS.get(t, False) for t in value.split())
        self.rows = []
        for line in sections["map"]:
            row, i = [], 0
            while i < len(line):
                if line[i].isdigit():
                    unit = int(line[i:i + 2])
                    row.append((unit_walkable.get(unit, False), unit))
                    i += 2
                else:
                    row.append((WALKABLE_SYMBOLS[line[i]], None))
                    i += 1
            self.rows.append(row)
        self.width = max(len(r) for r in self.rows)
        self.height = len(self.rows)

    def cell(self, col, row):
        if 0 <= row < self.height and 0 <= col < len(self.rows[row]):
            return self.rows[row][col]
        return (False, None)

    def is_wall(self, col, row):
        walkable, unit = self.cell(col, row)
        return not walkable and unit is None

    def is_door(self, col, row):
        walkable, unit = self.cell(col, row)
        return walkable and unit is not None and 1 <= unit <= 9

    def floor_rows(self):
        return [r for r in range(self.height) for c in range(self.width)
                if self.cell(c, r)[0] and not self.is_door(c, r)]

    def x_of(self, col):
        return self.base[0] + col * self.grid

    def z_of(self, row):
        return self.base[2] - row * self.grid

    def corners(self):
        return self.x_of(0), self.x_of(self.width), self.z_of(self.height), self.z_of(0)

    def door_runs(self):
        """The doors as runs of cells along a row: (row, first col, last col)."""
        runs = []
        for row in range(self.height):
            col = 0
            while col < self.width:
                if not self.is_door(col, row):
                    col += 1
                    continue
                first = col
                while self.is_door(col + 1, row):
                    col += 1
                runs.append((row, first, col))
                col += 1
        return runs


def floor_quad(mesh, room, material, uv_size):
    """The grid's floor, a hair below the map's base height, so that the placement cursor and
    what lies flat on the floor never fight it for the same depth."""
    x0, x1, z0, z1 = room.corners()
    y = -FLOOR_DROP
    corners = [(x0, y, z0), (x0, y, z1), (x1, y, z1), (x1, y, z0)]
    mesh.quad(corners, UP, [(x / uv_size, z / uv_size) for x, _, z in corners], material)


def wall_boxes(room, col, row, thickness):
    """The ground plan of a wall on its cell as (x0, z0, x1, z1) rectangles: the whole cell, or
    with a thickness, a slab of it just outside each of the cell's sides that lie on the grid's
    edge, the slabs beside a corner cell reaching round the corner."""
    x0, z1 = room.x_of(col), room.z_of(row)
    x1, z0 = x0 + room.grid, z1 - room.grid
    if thickness is None:
        return [(x0, z0, x1, z1)]
    first_row, last_row = row == 0, row == room.height - 1
    south = z0 - (thickness if last_row else 0)
    north = z1 + (thickness if first_row else 0)
    slabs = []
    if col == 0:
        slabs.append((x0 - thickness, south, x0, north))
    if col == room.width - 1:
        slabs.append((x1, south, x1 + thickness, north))
    if first_row:
        slabs.append((x0, z1, x1, z1 + thickness))
    if last_row:
        slabs.append((x0, z0 - thickness, x1, z0))
    return slabs or [(x0, z0, x1, z1)]


def walls(mesh, room, tall, low, band, thickness=None):
    """A block on every wall cell (with a thickness, slabs outside its sides on the grid's edge):
    tall ones with a band of wood along the floor, low ones on the camera's side."""
    last_floor_row = max(room.floor_rows())
    for row in range(room.height):
        for col in range(room.width):
            if not room.is_wall(col, row):
                continue
            for x0, z0, x1, z1 in wall_boxes(room, col, row, thickness):
                if row > last_floor_row:
                    mesh.box((x0, 0, z0), (x1, LOW_WALL, z1), low)
                    continue
                mesh.box((x0, 0, z0), (x1, WAINSCOT, z1), band)
                mesh.box((x0, WAINSCOT, z0), (x1, tall[1], z1), tall[0])


def wall_border(mesh, room, material):
    """Flagstones on every wall cell, just over the floor: what the walls leave of their cells is
    seen as no floor to walk on."""
    for row in range(room.height):
        for col in range(room.width):
            if not room.is_wall(col, row):
                continue
            x0, z1 = room.x_of(col), room.z_of(row)
            x1, z0 = x0 + room.grid, z1 - room.grid
            y = -BORDER_DROP
            corners = [(x0, y, z0), (x0, y, z1), (x1, y, z1), (x1, y, z0)]
            mesh.quad(corners, UP, [(0, 1), (0, 0), (1, 0), (1, 1)], material)


def doors(mesh, room, post, lintel_height, threshold, thickness=None):
    """Each door's posts on the outer unit of its run (with a thickness, in its wall's slab outside
    the grid), a lintel over it when its wall is tall, and a threshold on the floor of its
    opening."""
    for row, first, last in room.door_runs():
        left, right = room.x_of(first), room.x_of(last + 1)
        z1 = room.z_of(row)
        z0 = z1 - room.grid
        post_z0, post_z1 = z0, z1
        if thickness is not None:
            post_z0, post_z1 = (z0 - thickness, z0) if row == room.height - 1 else (z1, z1 + thickness)
        for x0, x1 in ((left, left + REACH), (right - REACH, right)):
            mesh.box((x0, 0, post_z0), (x1, lintel_height or POST_HEIGHT, post_z1), post)
        if lintel_height:
            mesh.box((left, DOOR_HEIGHT, z0), (right, lintel_height, z1), post)
        mesh.box((left + REACH, 0, z0), (right - REACH, 0.1, z1), threshold)


def studio(room):
    mesh = Mesh("Studio")
    planks = mesh.material("planks", (1, 1, 1, 1), "floor.png")
    plaster = mesh.material("plaster", (0.86, 0.8, 0.68, 1))
    wood = mesh.material("wainscot", (0.5, 0.32, 0.18, 1))
    frame_wood = mesh.material("door_frame", (0.38, 0.22, 0.12, 1))
    mat = mesh.material("door_mat", (0.55, 0.2, 0.18, 1))
    flagstone = mesh.material("flagstone", (0.42, 0.38, 0.34, 1))
    floor_quad(mesh, room, planks, FLOOR_PICTURE)
    wall_border(mesh, room, flagstone)
    walls(mesh, room, (plaster, TALL_WALL), wood, wood, STUDIO_WALL_THICKNESS)
    doors(mesh, room, frame_wood, 0, mat, STUDIO_WALL_THICKNESS)
    return frame("Studio", (0, 0, 0), mesh.text())


def fence(mesh, room, wood):
    """Rails and posts along the grid's outer edge beside every floor cell that lies on it: the
    open sides, where only the grid's end holds the walker."""
    t = 0.2
    segments = []
    for row in range(room.height):
        for col in range(room.width):
            if not room.cell(col, row)[0] or room.is_door(col, row):
                continue
            x0, z1 = room.x_of(col), room.z_of(row)
            x1, z0 = x0 + room.grid, z1 - room.grid
            if col == 0:
                segments.append(((x0, z0), (x0, z1)))
            if col == room.width - 1:
                segments.append(((x1, z0), (x1, z1)))
            if row == room.height - 1:
                segments.append(((x0, z0), (x1, z0)))
            if row == 0:
                segments.append(((x0, z1), (x1, z1)))
    for (ax, az), (bx, bz) in segments:
        for y in (0.9, 1.9):
            mesh.box((ax - t, y, az - t), (bx + t, y + 0.25, bz + t), wood)
        for px, pz in ((ax, az), (bx, bz)):
            mesh.box((px - 0.25, 0, pz - 0.25), (px + 0.25, FENCE_HEIGHT, pz + 0.25), wood)


def garden(room):
    mesh = Mesh("Garden")
    grass = mesh.material("grass", (1, 1, 1, 1), "garden.png")
    front = mesh.material("house_front", (0.9, 0.86, 0.76, 1))
    timber = mesh.material("timber", (0.42, 0.27, 0.15, 1))
    dark = mesh.material("doorway", (0.08, 0.06, 0.05, 1))
    stone = mesh.material("step", (0.6, 0.6, 0.58, 1))
    floor_quad(mesh, room, grass, FLOOR_PICTURE)
    walls(mesh, room, (front, 10.0), timber, timber)
    doors(mesh, room, timber, 10.0, stone)
    # The way in shows dark behind each door in the house's front.
    for row, first, last in room.door_runs():
        z = room.z_of(row) - 0.1
        x0, x1 = room.x_of(first) + REACH, room.x_of(last + 1) - REACH
        mesh.quad([(x0, 0, z), (x0, DOOR_HEIGHT, z), (x1, DOOR_HEIGHT, z), (x1, 0, z)], (0, 0, -1),
                  [(0, 1), (0, 0), (1, 0), (1, 1)], dark)
    fence(mesh, room, timber)
    return frame("Garden", (0, 0, 0), mesh.text())


def plank_pixel(x, y):
    seam = y % 16 == 0 or (x + (y // 16) * 24) % 64 == 0
    grain = 0.5 + 0.5 * math.sin(x * 0.35 + math.sin(y * 0.7) * 2)
    base = (150 + 30 * grain, 100 + 20 * grain, 60 + 10 * grain)
    return tuple(int(c * (0.55 if seam else 1)) for c in base) + (255,)


def write(path, text):
    with open(path, "w", newline="\n") as out:
        out.write(text)


def main(root):
    guild = os.path.join(root, "data", "pack", "mesh", "guild")
    maps = os.path.join(root, "data", "maps")
    os.makedirs(guild, exist_ok=True)
    write(os.path.join(guild, "floor.x"),
          HEADER + "\n" + studio(GuildMap(os.path.join(maps, "studio.map"))) + "\n")
    write(os.path.join(guild, "floor_env.txt"), ENVIRONMENT)
    with open(os.path.join(guild, "floor.png"), "wb") as out:
        out.write(picture(64, 64, plank_pixel))
    write(os.path.join(guild, "garden.x"),
          HEADER + "\n" + garden(GuildMap(os.path.join(maps, "garden.map"))) + "\n")
    write(os.path.join(guild, "garden_env.txt"), GARDEN_ENVIRONMENT)
    with open(os.path.join(guild, "garden.png"), "wb") as out:
        out.write(picture(64, 64, grass_pixel))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
