#!/usr/bin/env python3
"""Writes the sample field "meadow": its model data/pack/mesh/map/meadow/meadow.x (text .x) with the
textures beside it, and the background and sky images under data/pack/mesh/map.

The ground is a 200 x 200 plane at y = 0 from -100 to 100 on x and z, cut into 10-unit squares; the
squares of the pool, x and z from 10 to 30, are left out and a basin 3 deep sits below them, its
water surface at y = -0.5. Beside it stand a hut and rocks (material names "wood", "roof",
"stone"), a fence post at (-10, -10) textured "post.png" and, in the far north-east corner, a
windmill at (87, 87) whose sails turn once every four seconds (animation set "Turn"): the sample
fight's camera, 30 from the player and 30 degrees up from the south-west, stays out of it wherever
the player stands. The rocks and the water have normal maps
("stone_normal.png", "water_normal.png"): tangent-space normals in red, green and blue, the height
in alpha."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cursor"))
from make_cursor_data import png  # noqa: E402

GROUND_HALF = 100
CELL = 10
POOL = (10, 30)  # x and z range of the pool
POOL_DEPTH = 3.0
WATER_Y = -0.5
TICKS = 30  # animation ticks per second

HEADER = """xof 0303txt 0032
template MeshMaterialName {
 <DC475F64-B932-4f21-95D2-9254B8D0157D>
 DWORD nMaterials;
 array STRING names[nMaterials];
}

AnimTicksPerSecond { %d; }
""" % TICKS


def number(v):
    text = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class Mesh:
    """Triangles with per-vertex position, normal and texture coordinates, by material."""

    def __init__(self, name):
        self.name = name
        self.vertices = []  # (position, normal, uv)
        self.faces = []  # (a, b, c, material)
        self.materials = []  # (name, diffuse rgba, texture or None)

    def material(self, name, diffuse, texture=None):
        for i, m in enumerate(self.materials):
            if m[0] == name:
                return i
        self.materials.append((name, diffuse, texture))
        return len(self.materials) - 1

    def vertex(self, position, normal, uv):
        self.vertices.append((position, normal, uv))
        return len(self.vertices) - 1

    def quad(self, corners, normal, uvs, material):
        """Four corners in order round the face; wound so that the side the normal points to is
        the front (clockwise as seen from it)."""
        a, b, c = corners[0], corners[1], corners[2]
        e1 = [b[i] - a[i] for i in range(3)]
        e2 = [c[i] - a[i] for i in range(3)]
        cross = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                 e1[0] * e2[1] - e1[1] * e2[0])
        if sum(cross[i] * normal[i] for i in range(3)) < 0:
            corners = list(reversed(corners))
            uvs = list(reversed(uvs))
        ids = [self.vertex(p, normal, uv) for p, uv in zip(corners, uvs)]
        self.faces.append((ids[0], ids[1], ids[2], material))
        self.faces.append((ids[0], ids[2], ids[3], material))

    def box(self, low, high, material, uv_scale=1.0, bottom=True):
        """An axis-aligned box from `low` to `high`. A box standing on the ground takes
        bottom=False: its bottom face would lie in the ground's plane, where the two fight in the
        depth buffer and a prop drawn two-sided shows its bottom through the grass."""
        x0, y0, z0 = low
        x1, y1, z1 = high
        sides = [
            ((0, 0, -1), [(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)]),
            ((0, 0, 1), [(x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (x0, y0, z1)]),
            ((-1, 0, 0), [(x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0)]),
            ((1, 0, 0), [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)]),
            ((0, 1, 0), [(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)]),
            ((0, -1, 0), [(x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1)]),
        ]
        if not bottom:
            sides.pop()
        for normal, corners in sides:
            uvs = [(0, uv_scale), (0, 0), (uv_scale, 0), (uv_scale, uv_scale)]
            self.quad(corners, normal, uvs, material)

    def text(self, indent=" "):
        i1 = indent + " "
        lines = ["%sMesh %s {" % (indent, self.name), "%s%d;" % (i1, len(self.vertices))]
        lines += ["%s%s;%s;%s;%s" % (i1, *map(number, v[0]), "," if k + 1 < len(self.vertices) else ";")
                  for k, v in enumerate(self.vertices)]
        lines.append("%s%d;" % (i1, len(self.faces)))
        lines += ["%s3;%d,%d,%d;%s" % (i1, f[0], f[1], f[2], "," if k + 1 < len(self.faces) else ";")
                  for k, f in enumerate(self.faces)]
        lines.append("%sMeshNormals {" % i1)
        lines.append("%s %d;" % (i1, len(self.vertices)))
        lines += ["%s %s;%s;%s;%s" % (i1, *map(number, v[1]), "," if k + 1 < len(self.vertices) else ";")
                  for k, v in enumerate(self.vertices)]
        lines.append("%s %d;" % (i1, len(self.faces)))
        lines += ["%s 3;%d,%d,%d;%s" % (i1, f[0], f[1], f[2], "," if k + 1 < len(self.faces) else ";")
                  for k, f in enumerate(self.faces)]
        lines.append("%s}" % i1)
        lines.append("%sMeshTextureCoords {" % i1)
        lines.append("%s %d;" % (i1, len(self.vertices)))
        lines += ["%s %s;%s;%s" % (i1, *map(number, v[2]), "," if k + 1 < len(self.vertices) else ";")
                  for k, v in enumerate(self.vertices)]
        lines.append("%s}" % i1)
        lines.append("%sMeshMaterialList {" % i1)
        lines.append("%s %d;" % (i1, len(self.materials)))
        lines.append("%s %d;" % (i1, len(self.faces)))
        lines.append("%s %s;" % (i1, ", ".join(str(f[3]) for f in self.faces)))
        for name, diffuse, texture in self.materials:
            lines.append("%s Material {" % i1)
            lines.append("%s  %s;;" % (i1, ";".join(number(c) for c in diffuse)))
            lines.append("%s  8;" % i1)
            lines.append("%s  0;0;0;;" % i1)
            lines.append("%s  0;0;0;;" % i1)
            if texture:
                lines.append('%s  TextureFilename { "%s"; }' % (i1, texture))
            lines.append("%s }" % i1)
        lines.append("%s}" % i1)
        names = "; ".join('"%s"' % m[0] for m in self.materials)
        lines.append("%sMeshMaterialName { %d; %s; }" % (i1, len(self.materials), names))
        lines.append("%s}" % indent)
        return "\n".join(lines)


def frame(name, translation, body, indent=""):
    x, y, z = translation
    return "%sFrame %s {\n%s FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, %s,%s,%s,1;; }\n%s\n%s}" % (
        indent, name, indent, number(x), number(y), number(z), body, indent)


def in_pool(x, z):
    return POOL[0] <= x < POOL[1] and POOL[0] <= z < POOL[1]


def ground():
    mesh = Mesh("Ground")
    grass = mesh.material("ground", (1, 1, 1, 1), "grass.png")
    bed = mesh.material("poolbed", (0.55, 0.5, 0.4, 1), "grass.png")
    up = (0, 1, 0)
    for x in range(-GROUND_HALF, GROUND_HALF, CELL):
        for z in range(-GROUND_HALF, GROUND_HALF, CELL):
            if in_pool(x, z):
                continue
            corners = [(x, 0, z), (x, 0, z + CELL), (x + CELL, 0, z + CELL), (x + CELL, 0, z)]
            mesh.quad(corners, up, [(p[0] / CELL, -p[2] / CELL) for p in corners], grass)
    low, high, d = POOL[0], POOL[1], -POOL_DEPTH
    mesh.quad([(low, d, low), (low, d, high), (high, d, high), (high, d, low)], up,
              [(0, 2), (0, 0), (2, 0), (2, 2)], bed)
    walls = [((1, 0, 0), low, None), ((-1, 0, 0), high, None), ((0, 0, 1), None, low),
             ((0, 0, -1), None, high)]
    for normal, wx, wz in walls:
        if wx is not None:
            corners = [(wx, d, low), (wx, 0, low), (wx, 0, high), (wx, d, high)]
        else:
            corners = [(low, d, wz), (low, 0, wz), (high, 0, wz), (high, d, wz)]
        mesh.quad(corners, normal, [(0, 0.3), (0, 0), (2, 0), (2, 0.3)], bed)
    return frame("Ground", (0, 0, 0), mesh.text())


def water():
    mesh = Mesh("Water")
    m = mesh.material("water", (1, 1, 1, 0.7), "water.png")
    low, high = POOL
    mesh.quad([(low, WATER_Y, low), (low, WATER_Y, high), (high, WATER_Y, high),
               (high, WATER_Y, low)], (0, 1, 0), [(0, 2), (0, 0), (2, 0), (2, 2)], m)
    return frame("Pool", (0, 0, 0), mesh.text())


def props():
    mesh = Mesh("Props")
    wood = mesh.material("wood", (0.6, 0.42, 0.25, 1))
    roof = mesh.material("roof", (0.7, 0.2, 0.15, 1))
    stone = mesh.material("stone", (1, 1, 1, 1), "stone.png")
    mesh.box((40, 0, -50), (56, 8, -38), wood, bottom=False)  # the hut
    mesh.box((38, 8, -52), (58, 10, -36), roof)
    for x, z, s in [(-30, -40, 3), (-24, -46, 2), (60, 40, 4), (-70, 10, 2.5), (0, 60, 3)]:
        mesh.box((x - s, 0, z - s), (x + s, s * 1.2, z + s), stone, bottom=False)
    return frame("Props", (0, 0, 0), mesh.text())


def post():
    mesh = Mesh("Post")
    m = mesh.material("post", (1, 1, 1, 1), "post.png")
    mesh.box((-0.6, 0, -0.6), (0.6, 9, 0.6), m, bottom=False)
    return frame("Post", (-10, 0, -10), mesh.text())


def windmill():
    tower = Mesh("Tower")
    wood = tower.material("wood", (0.6, 0.42, 0.25, 1))
    tower.box((-3, 0, -3), (3, 20, 3), wood, bottom=False)
    sails = Mesh("Sails")
    cloth = sails.material("sail", (0.95, 0.93, 0.85, 1))
    for k in range(4):
        a = k * math.pi / 2
        c, s = math.cos(a), math.sin(a)
        # A blade from the hub outwards along (c, s) in the sail plane (z = 0), 2.4 wide.
        w = (-s * 1.2, c * 1.2)
        corners = [(w[0], w[1], 0), (w[0] + c * 14, w[1] + s * 14, 0),
                   (-w[0] + c * 14, -w[1] + s * 14, 0), (-w[0], -w[1], 0)]
        sails.quad(corners, (0, 0, -1), [(0, 1), (1, 1), (1, 0), (0, 0)], cloth)
        sails.quad(corners, (0, 0, 1), [(0, 1), (1, 1), (1, 0), (0, 0)], cloth)
    turning = frame("Sails", (0, 0, 0), sails.text(" "), " ")
    hub = frame("Hub", (0, 17, -3.5), turning, " ")
    return frame("Windmill", (87, 0, 87), tower.text() + "\n" + hub)


def turn_animation():
    keys = []
    for k in range(5):
        a = k * math.pi / 2
        keys.append("%d;4;%s,0,0,%s;;" % (k * TICKS, number(math.cos(a / 2)), number(math.sin(a / 2))))
    return ("AnimationSet Turn {\n Animation { { Sails } AnimationKey { 0; 5; %s; } }\n}\n"
            % ", ".join(keys))


def noise(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 144665) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h >> 16) & 0xFF


def picture(width, height, pixel):
    return png(width, height, [[pixel(x, y) for x in range(width)] for y in range(height)])


def grass_pixel(x, y):
    n = noise(x, y, 1) / 255.0
    return (int(70 + 40 * n), int(130 + 50 * n), int(50 + 20 * n), 255)


def water_pixel(x, y):
    wave = 0.5 + 0.5 * math.sin((x + 2 * y) * math.pi / 16)
    return (int(40 + 30 * wave), int(100 + 40 * wave), int(170 + 40 * wave), 170)


def post_pixel(x, y):
    ring = 20 if (y // 8) % 2 else 0
    return (120 + ring, 80 + ring, 45, 255)


def detail_pixel(x, y):
    v = 110 + noise(x, y, 2) // 4
    return (v, v, v, 255)


def stone_pixel(x, y):
    v = 120 + noise(x, y, 4) // 5
    return (v, v, v + 6, 255)


def stone_height(x, y):
    """Rounded lumps on a 16-texel grid, repeating across the 64-texel map."""
    cx, cy = (x % 16) - 7.5, (y % 16) - 7.5
    return max(0.0, 1.0 - (cx * cx + cy * cy) / 64.0)


def water_height(x, y):
    """Crossing swells that repeat across the 64-texel map."""
    return 0.5 + 0.25 * math.sin(x * 2 * math.pi / 32) + 0.25 * math.sin((x + y) * 2 * math.pi / 64)


def normal_map(height, size, strength):
    """Tangent-space normals of a repeating height field, the height kept in alpha."""
    def pixel(x, y):
        dx = height((x + 1) % size, y) - height((x - 1) % size, y)
        dy = height(x, (y + 1) % size) - height(x, (y - 1) % size)
        n = (-dx * strength, -dy * strength, 1.0)
        length = math.sqrt(sum(c * c for c in n))
        rgb = [int(round((c / length * 0.5 + 0.5) * 255)) for c in n]
        return (rgb[0], rgb[1], rgb[2], int(round(height(x, y) * 255)))
    return pixel


def background_pixel(x, y):
    """A panorama 512 x 128: sky fading to haze above rolling blue hills."""
    t = y / 127.0
    hill = 78 + 12 * math.sin(x * 2 * math.pi / 512 * 3) + 6 * math.sin(x * 2 * math.pi / 512 * 7 + 1)
    if y > hill:
        return (96, 128, 150, 255)
    return (int(120 + 60 * t), int(160 + 50 * t), int(220 + 20 * t), 255)


def sky_pixel(x, y):
    cloud = noise(x // 8, y // 8, 3) > 200
    return (235, 240, 248, 255) if cloud else (150, 190, 235, 255)


def main(root):
    meadow = os.path.join(root, "data", "pack", "mesh", "map", "meadow")
    os.makedirs(meadow, exist_ok=True)
    text = HEADER + "\n" + "\n".join([ground(), water(), props(), post(), windmill()]) + "\n\n"
    text += turn_animation()
    with open(os.path.join(meadow, "meadow.x"), "w", newline="\n") as out:
        out.write(text)
    images = [(meadow, "grass.png", 64, 64, grass_pixel), (meadow, "water.png", 64, 64, water_pixel),
              (meadow, "post.png", 16, 64, post_pixel),
              (meadow, "grass_detail.png", 32, 32, detail_pixel),
              (meadow, "stone.png", 32, 32, stone_pixel),
              (meadow, "stone_normal.png", 64, 64, normal_map(stone_height, 64, 4.0)),
              (meadow, "water_normal.png", 64, 64, normal_map(water_height, 64, 3.0)),
              (os.path.dirname(meadow), "meadow_bg.png", 512, 128, background_pixel),
              (os.path.dirname(meadow), "meadow_sky.png", 128, 128, sky_pixel)]
    for folder, name, width, height, pixel in images:
        with open(os.path.join(folder, name), "wb") as out:
            out.write(picture(width, height, pixel))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
