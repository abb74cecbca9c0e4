#!/usr/bin/env python3
"""Writes content/textures/propblur1..3.png: the discs a spinning propeller is drawn as, from
two ghostly blades (just past idle) to an even disc (full power). White with alpha, so the
disc's material colour tints it."""
import math, os, struct, zlib

root = os.path.join(os.path.dirname(__file__), '..', 'textures')
N = 64
os.makedirs(root, exist_ok=True)

def png(path, pixels):
    raw = b''.join(b'\x00' + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', N, N, 8, 6, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

# Per stage: how much of the turn the blades smear over (0..1 of a half turn), the disc's
# own opacity and the blades' opacity.
STAGES = [(0.18, 0.05, 0.75), (0.45, 0.12, 0.45), (1.0, 0.30, 0.0)]
for i, (smear, disc, blade) in enumerate(STAGES, 1):
    rows = []
    for y in range(N):
        row = []
        for x in range(N):
            dx, dy = (x + 0.5) / N * 2 - 1, (y + 0.5) / N * 2 - 1
            r = math.hypot(dx, dy)
            a = 0.0
            if r <= 1:
                ang = math.atan2(dy, dx) % math.pi  # two blades, half a turn apart
                d = min(ang, math.pi - ang) / (math.pi / 2)  # 0 at the blade, 1 between
                ghost = max(0.0, 1 - d / max(smear, 1e-3)) if smear < 1 else 1.0
                a = disc + blade * ghost * (0.4 + 0.6 * r)
                a += 0.25 * max(0.0, 1 - abs(r - 0.93) / 0.05)  # the tips' ring
                a *= min(1.0, (1 - r) / 0.04 + 0.2)
                if r < 0.12:
                    a = 0
            row += [255, 255, 255, int(max(0, min(1, a)) * 255)]
        rows.append(row)
    png(os.path.join(root, 'propblur%d.png' % i), rows)
print('3 textures')
