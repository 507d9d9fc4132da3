"""The status page's portraits of the sample's two characters, each a bust on a backdrop of its
own: the swordsman in blue plate with gold-rimmed shoulder guards, the hilt of the sword on his
back over his shoulder, and the mage in a purple robe lined red under a wide hat, a staff with a
glowing stone in her hand. Shapes with dark outlines, shaded in bands as lit from the upper left."""
import math

OUTLINE = (34, 28, 44, 255)
SKIN = (236, 196, 160, 255)
WHITE = (250, 250, 246, 255)
GOLD = (222, 178, 70, 255)
LEATHER = (120, 78, 44, 255)
# The characters' colours: their battle figures' (blue plate, purple robe), with the mage's
# lining in the red of her name plate.
ARMOUR = (60, 100, 200, 255)
ROBE = (120, 60, 160, 255)
LINING = (200, 70, 60, 255)


def mix(colour, other, share):
    return tuple(round(a + (b - a) * share) for a, b in zip(colour[:3], other[:3])) + (255,)


def tone(colour, level):
    """The colour lit (level above 0) or in shadow (below 0), a band a step."""
    if level >= 0:
        return mix(colour, (255, 250, 236), 0.24 * level)
    return mix(colour, (24, 18, 44), 0.22 * -level)


def side_light(x, left, right):
    """The band of a rounded surface from left to right: lit on the left, shadowed on the right."""
    t = (x - left) / max(1, right - left)
    if t < 0.2:
        return 1
    if t > 0.9:
        return -2
    return -1 if t > 0.68 else 0


class Ellipse:
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.box = (int(cx - rx) - 1, int(cy - ry) - 1, int(cx + rx) + 2, int(cy + ry) + 2)

    def depth(self, x, y):
        """About how many pixels (x, y) lies inside the edge; below 0 outside."""
        dx, dy = x - self.cx, y - self.cy
        f = (dx / self.rx) ** 2 + (dy / self.ry) ** 2 - 1
        slope = 2 * ((dx / self.rx ** 2) ** 2 + (dy / self.ry ** 2) ** 2) ** 0.5
        return -f / slope if slope else min(self.rx, self.ry)

    def at(self, x, y):
        """(x, y) from the centre in radii."""
        return (x - self.cx) / self.rx, (y - self.cy) / self.ry


class Polygon:
    def __init__(self, points):
        self.points = points
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.box = (int(min(xs)) - 1, int(min(ys)) - 1, int(max(xs)) + 2, int(max(ys)) + 2)

    def depth(self, x, y):
        inside, nearest = False, None
        for (ax, ay), (bx, by) in zip(self.points, self.points[1:] + self.points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey or 1)))
            d = ((x - ax - t * ex) ** 2 + (y - ay - t * ey) ** 2) ** 0.5
            nearest = d if nearest is None else min(nearest, d)
        return nearest if inside else -nearest


def bar(start, end, width):
    """A straight band of the width from start to end."""
    (ax, ay), (bx, by) = start, end
    length = ((bx - ax) ** 2 + (by - ay) ** 2) ** 0.5
    nx, ny = -(by - ay) / length * width / 2, (bx - ax) / length * width / 2
    return Polygon([(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)])


def face_shape(cx, cy, rx, ry):
    """An oval narrowing to the chin."""
    points = []
    for step in range(48):
        angle = 2 * math.pi * step / 48
        down = max(0.0, math.sin(angle))
        narrowing = 1 - 0.3 * down ** 2
        points.append((cx + rx * math.cos(angle) * narrowing, cy + ry * math.sin(angle)))
    return Polygon(points)


class Portrait:
    def __init__(self, width, height, backdrop):
        self.width, self.height = width, height
        self.rows = [[backdrop(x, y) for x in range(width)] for y in range(height)]

    def paint(self, shape, colour, outline=OUTLINE):
        """Fills the shape with colour(x, y) (a colour, or None to leave the pixel), its edge a
        pixel wide in the outline colour (None: no edge)."""
        left, top, right, bottom = shape.box
        for y in range(max(0, top), min(self.height, bottom)):
            for x in range(max(0, left), min(self.width, right)):
                depth = shape.depth(x + 0.5, y + 0.5)
                if depth < 0:
                    continue
                ink = outline if outline and depth < 1.2 else (colour(x, y) if callable(colour)
                                                                else colour)
                if ink:
                    self.rows[y][x] = ink


def backdrop(top_colour, bottom_colour, halo_at):
    """A backdrop darkening downward in bands, lighter round the head."""
    def pixel(x, y):
        base = mix(top_colour, bottom_colour, (y // 20) * 20 / 300)
        dx, dy = x - halo_at[0], y - halo_at[1]
        distance = (dx * dx + dy * dy) ** 0.5
        if distance < 62:
            return tone(base, 1)
        return base if distance > 70 else tone(base, 0.5)
    return pixel


def face(p, cx, cy, iris, brow, frown):
    """Ears, head, eyes under their brows (lowered inward by frown pixels), nose and mouth; the
    head's centre at (cx, cy)."""
    for side in (-1, 1):
        ear = Ellipse(cx + side * 27, cy + 4, 6, 10)
        p.paint(ear, lambda x, y, s=side: tone(SKIN, -1 if s > 0 else 0))
    head = face_shape(cx, cy, 28, 34)

    def skin(x, y):
        nx, ny = (x - cx) / 28, (y - cy) / 34
        if nx > 0.45:
            return tone(SKIN, -1)
        if nx < -0.45 and -0.1 < ny < 0.5:
            return tone(SKIN, 0.6)
        return SKIN
    p.paint(head, skin)
    for side in (-1, 1):
        ex = cx + side * 12
        p.paint(Ellipse(ex, cy + 3, 6.5, 4), WHITE)
        p.paint(Ellipse(ex + 0.5, cy + 3, 3, 3.8), iris, None)
        p.paint(Ellipse(ex + 0.5, cy + 3, 1.4, 1.8), OUTLINE, None)
        p.paint(Ellipse(ex - 0.8, cy + 1.5, 0.9, 0.9), WHITE, None)
        inner, outer = (ex - side * 7, cy - 4 + frown), (ex + side * 7, cy - 5)
        p.paint(bar(inner, outer, 3), brow, None)
    p.paint(Polygon([(cx + 1, cy + 9), (cx + 4, cy + 16), (cx - 1, cy + 17)]), tone(SKIN, -1), None)
    p.paint(bar((cx - 7, cy + 24), (cx + 7, cy + 24), 2.2), (150, 70, 64, 255), None)
    p.paint(bar((cx - 4, cy + 26.5), (cx + 4, cy + 26.5), 1.6), tone(SKIN, -1), None)


def swordsman():
    p = Portrait(150, 300, backdrop((200, 214, 232), (118, 138, 176), (75, 90)))
    # The sword on his back: its hilt over his left shoulder, the blade hidden behind him.
    p.paint(bar((112, 150), (133, 96), 9), LEATHER)
    for band in range(3):
        y = 104 + band * 13
        p.paint(bar((113 + (145 - y) * 0.39, y), (109 + (145 - y) * 0.39, y - 2), 3),
                tone(LEATHER, -1), None)
    p.paint(Ellipse(136, 90, 7, 7), lambda x, y: tone(GOLD, 1 if x < 135 and y < 89 else 0))
    p.paint(bar((98, 130), (130, 144), 8), lambda x, y: tone(GOLD, 1 if y < 136 else -1))
    # Arms in dark blue under the plate, hanging at his sides.
    for cx in (22, 128):
        p.paint(Polygon([(cx - 16, 160), (cx + 16, 160), (cx + 18 - (cx < 75) * 4, 300),
                         (cx - 18 + (cx > 75) * 4, 300)]),
                lambda x, y, c=cx: tone(ARMOUR, side_light(x, c - 16, c + 16) - 1.5))
    # The breastplate with its ridge, and the tunic below the belt.
    p.paint(Polygon([(30, 260), (120, 260), (126, 300), (24, 300)]),
            lambda x, y: tone(ARMOUR, side_light(x, 24, 126) - 1))
    p.paint(Polygon([(34, 146), (116, 146), (122, 248), (104, 268), (46, 268), (28, 248)]),
            lambda x, y: tone(ARMOUR, side_light(x, 28, 122) + (1 if 73 <= x < 77 else 0)))
    # The baldric from the sword's shoulder to the other hip, studded.
    p.paint(bar((114, 150), (38, 258), 12), lambda x, y: tone(LEATHER, 1 if x + y * 0.7 < 190
                                                                 else 0))
    for k in range(1, 6):
        sx, sy = 114 - 76 * k / 6, 150 + 108 * k / 6
        p.paint(Ellipse(sx, sy, 2.2, 2.2), tone(GOLD, 0))
    # The belt and its buckle.
    p.paint(Polygon([(28, 256), (122, 256), (123, 272), (27, 272)]),
            lambda x, y: tone(LEATHER, -1 if x > 100 else 0))
    p.paint(Polygon([(66, 253), (84, 253), (84, 275), (66, 275)]), GOLD)
    p.paint(Polygon([(70, 258), (80, 258), (80, 270), (70, 270)]), tone(LEATHER, -1))
    # The gorget round the neck, then the neck itself.
    p.paint(Ellipse(75, 142, 31, 12), lambda x, y: tone(ARMOUR, -1 if y > 142 else 0))
    p.paint(Polygon([(60, 110), (90, 110), (91, 140), (59, 140)]),
            lambda x, y: tone(SKIN, -1 if y < 126 or x > 82 else 0))
    # The shoulder guards: a gold rim round a blue plate, lighter on top.
    for cx in (28, 122):
        guard = Ellipse(cx, 160, 27, 21)
        p.paint(guard, lambda x, y, g=guard: tone(GOLD, 1 if g.at(x, y)[1] < -0.4 else -0.5))
        inner = Ellipse(cx, 163, 22, 16)
        p.paint(inner, lambda x, y, g=inner: tone(ARMOUR, 2 if g.at(x, y)[1] < -0.5 else
                                                   (1 if g.at(x, y)[0] < -0.2 else 0)), None)
    face(p, 75, 86, (50, 96, 180, 255), (58, 40, 28, 255), 2)
    # Short brown hair: a cap over the top of the head, its locks falling over the brow.
    hair = (82, 56, 38, 255)
    cap = Polygon([(41, 92), (40, 70), (46, 54), (58, 44), (75, 40), (92, 44), (104, 54),
                   (110, 70), (109, 92), (104, 84), (102, 70), (95, 78), (90, 65), (80, 76),
                   (72, 64), (63, 76), (58, 66), (50, 78), (47, 88)])
    p.paint(cap, lambda x, y: tone(hair, -1 if x > 96 else 0))
    for strand in (((50, 66), (58, 52)), ((60, 58), (70, 47)), ((72, 54), (80, 45))):
        p.paint(bar(*strand, 3), tone(hair, 1), None)
    return p.rows


def mage():
    p = Portrait(150, 300, backdrop((216, 204, 230), (140, 116, 168), (75, 96)))
    hair = (134, 70, 44, 255)
    # Long hair behind her shoulders.
    p.paint(Polygon([(44, 80), (106, 80), (114, 150), (118, 196), (32, 196), (36, 150)]),
            lambda x, y: tone(hair, -1 if x > 96 else 0))
    # The robe: sloping shoulders, a red lining down the front between gold trims, a red sash.
    p.paint(Polygon([(58, 140), (92, 140), (130, 164), (140, 190), (146, 300), (4, 300), (10, 190),
                     (20, 164)]), lambda x, y: tone(ROBE, side_light(x, 8, 144)))
    p.paint(Polygon([(60, 142), (90, 142), (82, 300), (68, 300)]),
            lambda x, y: tone(LINING, -1 if x > 76 else 0))
    for edge in ((60, 142, 66, 300), (90, 142, 84, 300)):
        p.paint(bar(edge[:2], edge[2:], 5), lambda x, y: tone(GOLD, 1 if x < 75 else -0.5), None)
    p.paint(Polygon([(10, 246), (140, 246), (141, 262), (9, 262)]),
            lambda x, y: tone(LINING, side_light(x, 9, 141)))
    # The standing collar and the brooch that closes it.
    for side in (-1, 1):
        p.paint(Polygon([(75 + side * 14, 146), (75 + side * 30, 124), (75 + side * 32, 150),
                         (75 + side * 20, 160)]), tone(ROBE, -1 if side > 0 else 1))
    p.paint(Polygon([(63, 118), (87, 118), (88, 150), (62, 150)]),
            lambda x, y: tone(SKIN, -1 if y < 132 or x > 80 else 0))
    p.paint(Ellipse(75, 156, 8, 8), GOLD)
    p.paint(Ellipse(75, 156, 4.5, 4.5), lambda x, y: tone(LINING, 1 if x < 75 and y < 155 else 0))
    # The staff in her right hand, its stone glowing over her shoulder.
    p.paint(Polygon([(112, 228), (140, 221), (150, 258), (150, 300), (108, 300)]),
            lambda x, y: tone(ROBE, -1 if x > 130 else 0))
    p.paint(bar((112, 229), (140, 222), 5), GOLD, None)
    p.paint(Polygon([(122, 58), (130, 58), (132, 300), (124, 300)]),
            lambda x, y: tone(LEATHER, 1 if x < 126 else 0))
    for side in (-1, 1):
        p.paint(bar((126, 62), (126 + side * 11, 30), 4), GOLD)
    stone = Ellipse(126, 38, 11, 11)
    p.paint(stone, lambda x, y: (250, 252, 255, 255) if (x - 122) ** 2 + (y - 34) ** 2 < 10 else
            tone((100, 190, 236, 255), 1 if stone.at(x, y)[0] + stone.at(x, y)[1] < 0 else 0))
    p.paint(Ellipse(127, 218, 12, 10), lambda x, y: tone(SKIN, -1 if x > 130 else 0))
    for knuckle in (212, 218, 224):
        p.paint(bar((118, knuckle), (126, knuckle), 1), tone(SKIN, -1.5), None)
    face(p, 75, 96, (120, 70, 170, 255), (104, 52, 34, 255), -1)
    # Locks framing her face down to the shoulders.
    for side in (-1, 1):
        p.paint(Polygon([(75 + side * 22, 68), (75 + side * 34, 72), (75 + side * 36, 132),
                         (75 + side * 28, 146), (75 + side * 26, 112), (75 + side * 22, 84)]),
                tone(hair, 1 if side < 0 else -1))
    # The wide hat: a brim over the brow, a crooked cone with a gold band.
    p.paint(Ellipse(75, 70, 62, 13), lambda x, y: tone(ROBE, 1 if y < 68 else -1))
    cone = Polygon([(42, 68), (108, 68), (96, 40), (110, 8), (84, 26), (58, 38)])
    p.paint(cone, lambda x, y: tone(GOLD, 0 if x < 90 else -1) if 52 <= y < 62 else
            tone(ROBE, side_light(x, 42, 108) - 0.5))
    p.paint(Polygon([(70, 50), (80, 50), (80, 64), (70, 64)]), tone(GOLD, 1))
    p.paint(Polygon([(72.5, 52.5), (77.5, 52.5), (77.5, 61.5), (72.5, 61.5)]), ROBE, None)
    return p.rows


def portraits():
    """The swordsman's rows of pixels, then the mage's."""
    return [swordsman(), mage()]
