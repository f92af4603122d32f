#!/usr/bin/env python3
"""Draws Zellbild's program icon, a shaded orange small stellated dodecahedron on a transparent
background, and writes resources/zellbild.png (64 x 64 RGBA) and resources/zellbild.ico (one
64 x 64 image, 256 colours, 8 bits per pixel with a 1-bit transparency mask). Pure Python 3."""

import math
import os
import struct
import sys
import zlib

SIZE = 64
SAMPLES = 4  # supersampling per axis, for smooth edges in the PNG's alpha channel
BASE = (255, 150, 20)  # the orange of the faces
LIGHT = (-0.45, -0.6, 0.66)  # towards the viewer, from the upper left
TIP_RADIUS = 2.25  # spike tips, relative to the dodecahedron's vertices at radius 1


def normalize(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def icosahedron():
    phi = (1 + math.sqrt(5)) / 2
    vertices = []
    for a in (-1, 1):
        for b in (-phi, phi):
            vertices += [(0, a, b), (a, b, 0), (b, 0, a)]
    vertices = [normalize(v) for v in vertices]
    edge = min(math.dist(vertices[0], v) for v in vertices[1:])
    near = lambda i, j: abs(math.dist(vertices[i], vertices[j]) - edge) < 1e-6
    faces = [(i, j, k) for i in range(12) for j in range(i + 1, 12) for k in range(j + 1, 12)
             if near(i, j) and near(j, k) and near(i, k)]
    return vertices, faces


def stellated_triangles():
    """The 60 triangles of the spikes: each icosahedron vertex direction carries a tip over the
    pentagon of the five dodecahedron vertices (face centres) around it."""
    vertices, faces = icosahedron()
    centres = [normalize(tuple(sum(vertices[i][c] for i in f) / 3 for c in range(3))) for f in faces]
    triangles = []
    for v, direction in enumerate(vertices):
        tip = tuple(c * TIP_RADIUS for c in direction)
        ring = [centres[f] for f, face in enumerate(faces) if v in face]
        # Order the ring around the direction.
        u = normalize(sub(ring[0], tuple(direction[c] * dot(ring[0], direction) for c in range(3))))
        w = cross(direction, u)
        ring.sort(key=lambda p: math.atan2(dot(p, w), dot(p, u)))
        for i in range(5):
            a, b = ring[i], ring[(i + 1) % 5]
            normal = normalize(cross(sub(a, tip), sub(b, tip)))
            if dot(normal, direction) < 0:
                a, b, normal = b, a, tuple(-c for c in normal)
            triangles.append((tip, a, b, normal))
    return triangles


def rotate(p, yaw, pitch):
    x, y, z = p
    x, z = x * math.cos(yaw) + z * math.sin(yaw), -x * math.sin(yaw) + z * math.cos(yaw)
    y, z = y * math.cos(pitch) - z * math.sin(pitch), y * math.sin(pitch) + z * math.cos(pitch)
    return (x, y, z)


def shade(normal):
    light = normalize(LIGHT)
    diffuse = max(0.0, dot(normal, light))
    half = normalize(tuple(l + v for l, v in zip(light, (0, 0, 1))))
    specular = max(0.0, dot(normal, half)) ** 24
    level = 0.28 + 0.72 * diffuse
    return tuple(min(255.0, c * level + 255 * 0.55 * specular) for c in BASE)


def render():
    triangles = []
    for tip, a, b, normal in stellated_triangles():
        points = [rotate(p, 0.45, 0.35) for p in (tip, a, b)]
        n = rotate(normal, 0.45, 0.35)
        if n[2] > 0:  # faces turned away are hidden anyway; z points towards the viewer
            triangles.append((points, shade(n)))
    scale = (SIZE / 2 - 1.5) / TIP_RADIUS
    grid = SIZE * SAMPLES
    depth = [[-1e9] * grid for _ in range(grid)]
    colour = [[None] * grid for _ in range(grid)]
    for points, rgb in triangles:
        screen = [((p[0] * scale + SIZE / 2) * SAMPLES, (p[1] * scale + SIZE / 2) * SAMPLES, p[2])
                  for p in points]
        (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = screen
        area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
        if abs(area) < 1e-9:
            continue
        for sy in range(max(0, int(min(y0, y1, y2))), min(grid, int(max(y0, y1, y2)) + 1)):
            for sx in range(max(0, int(min(x0, x1, x2))), min(grid, int(max(x0, x1, x2)) + 1)):
                px, py = sx + 0.5, sy + 0.5
                w0 = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area
                w1 = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area
                w2 = 1 - w0 - w1
                if min(w0, w1, w2) < 0:
                    continue
                z = w0 * z0 + w1 * z1 + w2 * z2
                if z > depth[sy][sx]:
                    depth[sy][sx] = z
                    colour[sy][sx] = rgb
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            hits = [colour[y * SAMPLES + j][x * SAMPLES + i]
                    for j in range(SAMPLES) for i in range(SAMPLES)]
            hits = [h for h in hits if h is not None]
            if not hits:
                row.append((0, 0, 0, 0))
                continue
            rgb = tuple(round(sum(h[c] for h in hits) / len(hits)) for c in range(3))
            row.append(rgb + (round(255 * len(hits) / SAMPLES ** 2),))
        pixels.append(row)
    return pixels


def png(pixels):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def median_cut(colours, count):
    """At most count representative colours of a list of RGB triples."""
    boxes = [sorted(set(colours))]
    while len(boxes) < count:
        boxes.sort(key=lambda box: max(max(c[i] for c in box) - min(c[i] for c in box)
                                       for i in range(3)) if len(box) > 1 else -1)
        box = boxes.pop()
        if len(box) < 2:
            boxes.append(box)
            break
        axis = max(range(3), key=lambda i: max(c[i] for c in box) - min(c[i] for c in box))
        box.sort(key=lambda c: c[axis])
        boxes += [box[:len(box) // 2], box[len(box) // 2:]]
    return [tuple(round(sum(c[i] for c in box) / len(box)) for i in range(3)) for box in boxes]


def ico(pixels):
    opaque = [p[:3] for row in pixels for p in row if p[3] >= 128]
    palette = [(0, 0, 0)] + median_cut(opaque, 255)  # entry 0 under the transparent pixels
    palette += [(0, 0, 0)] * (256 - len(palette))
    nearest = {}

    def index(rgb):
        if rgb not in nearest:
            nearest[rgb] = min(range(1, 256), key=lambda i: sum((a - b) ** 2
                                                                for a, b in zip(palette[i], rgb)))
        return nearest[rgb]

    colour_rows, mask_rows = [], []
    for row in reversed(pixels):  # the bitmap is stored bottom-up
        colour_rows.append(bytes(index(p[:3]) if p[3] >= 128 else 0 for p in row))
        bits = 0
        for p in row:
            bits = bits << 1 | (1 if p[3] < 128 else 0)
        mask_rows.append(bits.to_bytes(SIZE // 8, "big"))  # 8 bytes: already a multiple of 4
    image = (struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, 0, 0, 0, 256, 0) +
             b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette) +
             b"".join(colour_rows) + b"".join(mask_rows))
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    os.makedirs(root, exist_ok=True)
    pixels = render()
    with open(os.path.join(root, "zellbild.png"), "wb") as out:
        out.write(png(pixels))
    with open(os.path.join(root, "zellbild.ico"), "wb") as out:
        out.write(ico(pixels))
    return 0


if __name__ == "__main__":
    sys.exit(main())
