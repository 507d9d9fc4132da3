"""The quest board's pictures of the sample's quests, each a small scene in a dark wooden frame,
drawn as the status portraits are (shapes with dark outlines, shaded in bands as lit from the upper
left): the slime nest on the meadow, slimes round it and a golem on the hill behind; the meadow's
patrol, the ranch's fence before a nest grown again; the smith's order, three copper ingots on the
anvil by the glowing forge; and the spare, the ranch's barn on the meadow."""
from status_portraits import OUTLINE, WHITE, Ellipse, Polygon, Portrait, bar, mix, tone

FRAME = (60, 40, 20, 255)
SKY_TOP = (118, 170, 226, 255)
SKY_LOW = (204, 226, 238, 255)
HILL = (126, 168, 96, 255)
GRASS = (104, 164, 72, 255)
EARTH = (132, 96, 60, 255)
SLIME = (64, 124, 222, 255)
STONE = (150, 146, 140, 255)
WOOD = (150, 104, 60, 255)
COPPER = (200, 112, 58, 255)
IRON = (92, 94, 104, 255)


def meadow(horizon, hills):
    """A sky lightening toward the horizon over a meadow, darker far off and striped with grass,
    with hills [(centre x, radius x, height)] along the horizon."""
    def pixel(x, y):
        for cx, rx, height in hills:
            if ((x - cx) / rx) ** 2 + ((y - horizon) / height) ** 2 < 1 and y < horizon:
                return tone(HILL, -0.5 if x > cx + rx * 0.4 else 0)
        if y < horizon:
            return mix(SKY_TOP, SKY_LOW, (y // 4) * 4 / max(1, horizon))
        near = (y - horizon) // 5
        base = tone(GRASS, min(0, near - 2) * 0.5)
        return tone(base, 0.5) if (x * 3 + y * 5) % 23 == 0 else base
    return pixel


def cloud(p, cx, cy, size):
    for dx, dy, r in ((-size, 1, size * 0.7), (0, 0, size), (size, 1, size * 0.8)):
        p.paint(Ellipse(cx + dx, cy + dy, r * 1.3, r * 0.8), WHITE, None)


def slime(p, cx, foot, size, colour=SLIME):
    """A slime seen from the front: a drop, its light on the upper left, two eyes and a shine."""
    body = Polygon([(cx - size, foot), (cx - size * 0.9, foot - size * 0.6),
                    (cx - size * 0.45, foot - size * 1.1), (cx, foot - size * 1.5),
                    (cx + size * 0.45, foot - size * 1.1), (cx + size * 0.9, foot - size * 0.6),
                    (cx + size, foot)])

    def shade(x, y):
        if x > cx + size * 0.45 or y > foot - size * 0.25:
            return tone(colour, -1)
        return colour
    p.paint(body, shade)
    p.paint(Ellipse(cx - size * 0.45, foot - size * 0.95, size * 0.22, size * 0.3), WHITE, None)
    for side in (-1, 1):
        p.paint(Ellipse(cx + side * size * 0.3 + size * 0.1, foot - size * 0.55, 1.1, 1.8),
                OUTLINE, None)


def golem(p, cx, foot):
    """A stone golem far off on a hill: a block of a body, a small head, heavy arms."""
    p.paint(Polygon([(cx - 4, foot - 6), (cx - 2, foot - 6), (cx - 2, foot), (cx - 5, foot)]),
            tone(STONE, -1))
    p.paint(Polygon([(cx + 1, foot - 6), (cx + 3, foot - 6), (cx + 4, foot), (cx + 1, foot)]),
            tone(STONE, -1))
    p.paint(Polygon([(cx - 6, foot - 16), (cx + 5, foot - 16), (cx + 4, foot - 5),
                     (cx - 5, foot - 5)]),
            lambda x, y: tone(STONE, 1 if x < cx - 2 else (-1 if x > cx + 2 else 0)))
    for side, top in ((-1, -15), (1, -15)):
        arm = Polygon([(cx + side * 5, foot + top), (cx + side * 9, foot + top + 1),
                       (cx + side * 9, foot - 4), (cx + side * 6, foot - 5)])
        p.paint(arm, tone(STONE, -1 if side > 0 else 0))
    p.paint(Polygon([(cx - 3, foot - 21), (cx + 2, foot - 21), (cx + 2, foot - 16),
                     (cx - 3, foot - 16)]), STONE)
    p.paint(Polygon([(cx - 2, foot - 19), (cx + 1, foot - 19), (cx + 1, foot - 18),
                     (cx - 2, foot - 18)]), (240, 200, 80, 255), None)


def nest(p, cx, foot, width, height):
    """The slimes' nest: a mound of earth with blue slime oozing from the hole on its top."""
    mound = Polygon([(cx - width, foot), (cx - width * 0.6, foot - height * 0.7),
                     (cx - width * 0.2, foot - height), (cx + width * 0.3, foot - height * 0.95),
                     (cx + width * 0.7, foot - height * 0.6), (cx + width, foot)])
    p.paint(mound, lambda x, y: tone(EARTH, 1 if x < cx - width * 0.4 else
                                     (-1 if x > cx + width * 0.35 else 0)))
    p.paint(Ellipse(cx, foot - height * 0.86, width * 0.35, height * 0.2), tone(EARTH, -2.5))
    ooze = [(-0.3, 0.85), (0.3, 0.85), (0.22, 0.4), (0.14, 0.6), (0.02, 0.3), (-0.1, 0.62),
            (-0.24, 0.5)]
    p.paint(Polygon([(cx + width * dx, foot - height * dy) for dx, dy in ooze]),
            lambda x, y: tone(SLIME, 1 if x < cx - width * 0.1 else 0), None)


def framed(p):
    for y in range(p.height):
        for x in range(p.width):
            if x < 2 or y < 2 or x >= p.width - 2 or y >= p.height - 2:
                p.rows[y][x] = FRAME
    return p.rows


def slime_nest(width, height):
    p = Portrait(width, height, meadow(26, [(118, 30, 12), (40, 44, 8)]))
    cloud(p, 30, 9, 5)
    cloud(p, 88, 12, 4)
    golem(p, 118, 25)
    nest(p, 70, 50, 24, 20)
    for cx, foot, size in ((30, 46, 7), (112, 52, 8), (48, 58, 6), (98, 38, 4.5), (22, 58, 5)):
        slime(p, cx, foot, size)
    return framed(p)


def patrol(width, height):
    """The ranch's fence in front; behind it a young nest with one slime climbing out."""
    p = Portrait(width, height, meadow(30, [(30, 36, 10), (120, 40, 7)]))
    cloud(p, 100, 9, 5)
    # The ranch's barn far off on the left hill.
    p.paint(Polygon([(14, 27), (30, 27), (30, 18), (22, 12), (14, 18)]),
            lambda x, y: (90, 50, 30, 255) if y < 18 else tone((170, 50, 40, 255), 0))
    nest(p, 84, 41, 16, 13)
    slime(p, 106, 43, 6)
    slime(p, 66, 38, 4)
    # The fence: posts and two rails.
    for top in (47, 54):
        p.paint(Polygon([(2, top), (142, top - 3), (142, top), (2, top + 3)]),
                lambda x, y, t=top: tone(WOOD, 1 if y < t else 0), tone(WOOD, -2))
    for x in range(8, 140, 22):
        p.paint(Polygon([(x, 44), (x + 4, 43), (x + 4, 62), (x, 62)]),
                lambda px, py, left=x: tone(WOOD, 1 if px < left + 2 else -1))
    return framed(p)


def ingot(p, left, top):
    """A copper ingot lying along x: its top lit, its front face, its right end in shadow."""
    p.paint(Polygon([(left + 3, top), (left + 25, top), (left + 28, top + 7), (left, top + 7)]),
            lambda x, y: tone(COPPER, 2 if y < top + 3 else 1))
    p.paint(Polygon([(left, top + 7), (left + 28, top + 7), (left + 28, top + 11),
                     (left, top + 11)]),
            tone(COPPER, -1))
    p.paint(bar((left + 6, top + 2.5), (left + 16, top + 2.5), 1), tone(COPPER, 3), None)


def smith_order(width, height):
    """In the smithy: the forge glowing on the left, the anvil with three copper ingots on it."""
    wall = (84, 62, 52, 255)

    def backdrop(x, y):
        if y >= 48:
            return tone((110, 96, 80, 255), -1 if (x // 12 + y // 6) % 2 else -0.5)
        glow = ((x - 30) ** 2 + (y - 34) ** 2) ** 0.5
        base = tone(wall, -1 if (y // 8 + (x // 16) * (y // 8 % 2)) % 3 == 0 else 0)
        return mix(base, (255, 170, 80), 0.35 if glow < 26 else (0.18 if glow < 40 else 0))
    p = Portrait(width, height, backdrop)
    # The forge: a stone hearth with fire in its mouth and a hood above.
    p.paint(Polygon([(8, 30), (52, 30), (52, 58), (8, 58)]),
            lambda x, y: tone(STONE, -1 if (x // 8 + y // 6) % 2 else -0.5))
    p.paint(Polygon([(16, 36), (44, 36), (44, 50), (16, 50)]), (60, 30, 20, 255))
    p.paint(Polygon([(18, 50), (22, 40), (26, 46), (30, 38), (34, 45), (38, 40), (42, 50)]),
            lambda x, y: (255, 228, 120, 255) if y > 46 else (240, 120, 40, 255), None)
    p.paint(Polygon([(4, 30), (56, 30), (46, 14), (14, 14)]), tone(STONE, -1))
    p.paint(Polygon([(22, 2), (38, 2), (38, 14), (22, 14)]), tone(STONE, -1.5))
    # The anvil: horn to the left, face on top, a waist down to a block.
    anvil = Polygon([(70, 28), (124, 28), (124, 36), (112, 38), (108, 46), (118, 50), (118, 58),
                     (76, 58), (76, 50), (86, 46), (82, 38), (76, 36), (64, 30)])
    p.paint(anvil, lambda x, y: tone(IRON, 1 if y < 31 else (-1 if x > 104 else 0)))
    # Three ingots, two side by side and one across them.
    ingot(p, 74, 18)
    ingot(p, 96, 18)
    ingot(p, 84, 8)
    # The smith's hammer leaning on the block.
    p.paint(bar((130, 60), (136, 38), 3), WOOD)
    p.paint(Polygon([(130, 33), (141, 36), (139, 42), (128, 39)]), IRON)
    return framed(p)


def barn(width, height):
    """The ranch's barn on the meadow, a slime by the gate."""
    p = Portrait(width, height, meadow(28, [(76, 40, 10)]))
    cloud(p, 24, 10, 4)
    wall = (170, 50, 40, 255)
    p.paint(Polygon([(30, 52), (70, 52), (70, 30), (50, 14), (30, 30)]),
            lambda x, y: tone(wall, 1 if x < 38 else (-1 if x > 62 else 0)))
    p.paint(Polygon([(26, 32), (50, 11), (74, 32), (70, 34), (50, 17), (30, 34)]),
            (90, 50, 30, 255))
    p.paint(Polygon([(42, 52), (58, 52), (58, 36), (42, 36)]), (250, 240, 220, 255))
    p.paint(bar((42, 36), (58, 52), 2), (170, 50, 40, 255), None)
    p.paint(bar((58, 36), (42, 52), 2), (170, 50, 40, 255), None)
    slime(p, 82, 56, 6)
    return framed(p)


SCENES = {"picture_slime": slime_nest, "picture_kobold": patrol, "picture_map": smith_order,
          "picture_spare": barn}
