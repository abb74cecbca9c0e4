#!/usr/bin/env python3
"""Draws the interface's small icons into content/sprites/*.png: white shapes on a clear
background (the images tint them), antialiased by supersampling. Run it again after
changing a shape here."""
import math, os, struct, zlib

SIZE = 64
SS = 4
out_dir = os.path.join(os.path.dirname(__file__), '..', 'sprites')


def write_png(path, w, h, rgba):
    raw = b''.join(b'\x00' + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(tag, data):
        c = struct.pack('>I', len(data)) + tag + data
        return c + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def draw(name, inside, shade=lambda x, y: 1.0):
    """inside(x, y) in 0..64 coordinates, y down; shade gives the grey level (1 white)."""
    px = []
    for y in range(SIZE):
        for x in range(SIZE):
            hits, tone = 0, 0.0
            for sy in range(SS):
                for sx in range(SS):
                    fx, fy = x + (sx + 0.5) / SS, y + (sy + 0.5) / SS
                    if inside(fx, fy):
                        hits += 1
                        tone += shade(fx, fy)
            a = hits / (SS * SS)
            g = tone / hits if hits else 1.0
            px += [int(255 * g), int(255 * g), int(255 * g), int(255 * a)]
    write_png(os.path.join(out_dir, name + '.png'), SIZE, SIZE, px)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def seg_dist(x, y, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def tri(a, b, c):
    def f(x, y):
        def s(p, q):
            return (x - q[0]) * (p[1] - q[1]) - (p[0] - q[0]) * (y - q[1])
        d1, d2, d3 = s(a, b), s(b, c), s(c, a)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return not (neg and pos)
    return f


# A coin: a disc with a darker rim and an embossed star-less centre line.
def coin_shade(x, y):
    d = math.hypot(x - 32, y - 32)
    if d > 25:
        return 0.72
    if 17 <= d <= 19.5:
        return 0.8
    return 1.0 - 0.18 * (y / 64)
draw('coin', circle(32, 32, 30), coin_shade)

# A padlock: the body and the shackle.
def lock(x, y):
    body = 12 <= x <= 52 and 28 <= y <= 58 and not (29 <= x <= 35 and 38 <= y <= 48)
    d = math.hypot(x - 32, y - 28)
    shackle = y <= 30 and 12 <= d <= 19
    return body or shackle
draw('lock', lock)

# Pause: two bars.
draw('pause', lambda x, y: box(16, 12, 27, 52)(x, y) or box(37, 12, 48, 52)(x, y))

# Play (a video): a triangle pointing right.
draw('play', tri((18, 10), (54, 32), (18, 54)))

# Back: an arrow pointing left.
draw('back', lambda x, y: seg_dist(x, y, (14, 32), (52, 32)) <= 5 or seg_dist(x, y, (14, 32), (32, 14)) <= 5
     or seg_dist(x, y, (14, 32), (32, 50)) <= 5)

# Chevrons left and right for browsing.
draw('chevronLeft', lambda x, y: seg_dist(x, y, (40, 10), (20, 32)) <= 6 or seg_dist(x, y, (20, 32), (40, 54)) <= 6)
draw('chevronRight', lambda x, y: seg_dist(x, y, (24, 10), (44, 32)) <= 6 or seg_dist(x, y, (44, 32), (24, 54)) <= 6)

# A five-pointed star (rank).
def star(x, y):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 30 if i % 2 == 0 else 12
        pts.append((32 + r * math.cos(a), 33 + r * math.sin(a)))
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside
draw('star', star)

# A ring marker (checkpoints counter).
draw('ringIcon', lambda x, y: 17 <= math.hypot(x - 32, y - 32) <= 27)

# A gear (settings).
def gear(x, y):
    d = math.hypot(x - 32, y - 32)
    a = math.atan2(y - 32, x - 32)
    teeth = 24 + 6 * (1 if math.cos(8 * a) > 0.3 else 0)
    return 9 <= d <= teeth
draw('gear', gear)

# A warning triangle with its mark.
def warning(x, y):
    outer = tri((32, 4), (62, 58), (2, 58))(x, y)
    mark = box(29, 22, 35, 42)(x, y) or circle(32, 50, 3.5)(x, y)
    return outer and not mark
draw('warning', warning)

# A small aircraft seen from above (level cards, the aircraft screen).
def plane(x, y):
    return (seg_dist(x, y, (32, 6), (32, 58)) <= 5 or seg_dist(x, y, (6, 30), (58, 30)) <= 4.5
            or seg_dist(x, y, (20, 54), (44, 54)) <= 3.5)
draw('plane', plane)
# ---- The cockpit's icons: fuel, the boosters, the camera and action buttons, the tutorial hand.

def ring_seg(x, y, cx, cy, r0, r1, a0, a1):
    """Part of a ring between radii r0..r1 and angles a0..a1 (degrees, y down, clockwise)."""
    d = math.hypot(x - cx, y - cy)
    a = math.degrees(math.atan2(y - cy, x - cx)) % 360
    inside = a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1)
    return r0 <= d <= r1 and inside

# A fuel pump: the body, its window, the hose and nozzle.
draw('fuel', lambda x, y: (box(12, 14, 38, 58)(x, y) and not box(17, 20, 33, 30)(x, y)) or box(8, 54, 42, 60)(x, y)
     or seg_dist(x, y, (38, 24), (50, 24)) <= 3 or seg_dist(x, y, (50, 24), (50, 46)) <= 3
     or seg_dist(x, y, (50, 46), (44, 50)) <= 3)

# Speed: two chevrons pointing up.
draw('boostSpeed', lambda x, y: seg_dist(x, y, (14, 34), (32, 16)) <= 5 or seg_dist(x, y, (32, 16), (50, 34)) <= 5
     or seg_dist(x, y, (14, 52), (32, 34)) <= 5 or seg_dist(x, y, (32, 34), (50, 52)) <= 5)

# Smoke: three puffs trailing a dot.
draw('boostSmoke', lambda x, y: circle(46, 22, 8)(x, y) or circle(30, 34, 11)(x, y) or circle(16, 48, 9)(x, y))

# Shield: a shield outline with its boss.
def shield(x, y):
    outer = (12 <= x <= 52 and 8 <= y <= 34) or tri((12, 33), (52, 33), (32, 60))(x, y)
    inner = (18 <= x <= 46 and 14 <= y <= 33) or tri((18, 32), (46, 32), (32, 52))(x, y)
    return (outer and not inner) or circle(32, 28, 6)(x, y)
draw('boostShield', shield)

# Barrel roll: a spiral of two turns.
def spiral(x, y):
    dx, dy = x - 32, y - 32
    r = math.hypot(dx, dy)
    a = (math.atan2(dy, dx) + math.pi) / (2 * math.pi)
    for turn in range(3):
        rr = 6 + 9 * (turn + a)
        if abs(r - rr) <= 2.8 and rr <= 29:
            return True
    return False
draw('boostRoll', spiral)

# Knife edge: an aircraft on its side (wings vertical), seen from behind.
draw('boostKnife', lambda x, y: seg_dist(x, y, (32, 6), (32, 58)) <= 4.5 or seg_dist(x, y, (14, 32), (50, 32)) <= 5
     or circle(32, 32, 8)(x, y))

# Cobra: an aircraft's side view with the nose pitched right up, and an arrow of the pitch.
draw('boostCobra', lambda x, y: seg_dist(x, y, (28, 56), (28, 12)) <= 5 or seg_dist(x, y, (28, 40), (42, 48)) <= 3.5
     or seg_dist(x, y, (28, 54), (38, 60)) <= 3 or ring_seg(x, y, 28, 56, 26, 31, 270, 360)
     or tri((54, 50), (60, 58), (48, 58))(x, y))

# Loop: a circle with an arrowhead.
draw('boostLoop', lambda x, y: ring_seg(x, y, 32, 32, 18, 25, 330, 270) or tri((40, 4), (56, 14), (40, 22))(x, y))

# A camera.
draw('camera', lambda x, y: (box(8, 20, 56, 54)(x, y) and not circle(32, 37, 7)(x, y) and
                             not (13 <= x <= 51 and 25 <= y <= 49 and not circle(32, 37, 12)(x, y)))
     or box(22, 13, 38, 20)(x, y))

# The objective marker: a down-pointing chevron over a dot.
draw('waypoint', lambda x, y: tri((8, 10), (56, 10), (32, 42))(x, y) and not tri((20, 16), (44, 16), (32, 32))(x, y)
     or circle(32, 52, 6)(x, y))

# The tutorial's hand: a pointing finger over a fist.
def hand(x, y):
    finger = seg_dist(x, y, (26, 8), (26, 34)) <= 6
    palm = (17 <= x <= 50 and 30 <= y <= 58) and not (x > 46 and y > 54)
    knuckles = circle(34, 32, 5)(x, y) or circle(42, 33, 5)(x, y) or circle(49, 35, 4)(x, y)
    return finger or palm or knuckles
draw('hand', hand, lambda x, y: 1.0 if not (26 <= y <= 28 and 20 <= x <= 32) else 0.75)

# Drops: a parcel, a water drop and a missile.
draw('dropBox', lambda x, y: box(10, 20, 54, 56)(x, y) and not box(29, 20, 35, 56)(x, y) or
     tri((10, 20), (32, 8), (54, 20))(x, y))
draw('dropWater', lambda x, y: circle(32, 40, 17)(x, y) or tri((32, 4), (17, 33), (47, 33))(x, y))
draw('missile', lambda x, y: seg_dist(x, y, (12, 52), (48, 16)) <= 6 or tri((44, 8), (56, 8), (56, 20))(x, y)
     or tri((10, 40), (24, 54), (6, 58))(x, y))
print('icons written to', os.path.normpath(out_dir))
