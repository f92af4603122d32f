#!/usr/bin/env python3
"""Draws Zellbild's icons and writes them to resources/. Pure Python 3.

The program icon, a shaded orange small stellated dodecahedron on a transparent background:
resources/zellbild.png (64 x 64 RGBA), the same pixels as raw bytes R, G, B, A row by row in
resources/zellbild-64.rgba (the Qt window icon, which so needs no image decoder at start-up),
resources/zellbild.ico (one 64 x 64 image, 256 colours, 8 bits per pixel with a 1-bit
transparency mask: the Windows program icon) and resources/icons/apps/zellbild-<N>.png at the
desktop theme's sizes.

The icons of the installable web page, from the same picture: resources/icons/web/zellbild-192.png
and zellbild-512.png on a transparent background, and zellbild-maskable-512.png, whose picture
keeps inside the middle circle that every launcher's mask leaves whole, on a full square of the
window's face colour.

The saved-game icon, a sheet of paper with a partly filled board on it:
resources/icons/mimetypes/application-x-zellbild-savegame-<N>.png at the same sizes and
resources/zellbild-savegame.ico (16, 32, 48 and 256 pixels, 32-bit colour) for Windows."""

import math
import os
import struct
import sys
import zlib

SIZE = 64  # the window icon and the Windows program icon
THEME_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)  # the hicolor folders of the desktop theme
WINDOWS_SAVEGAME_SIZES = (16, 32, 48, 256)
WEB_SIZES = (192, 512)  # the web app manifest's icons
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

    def near(i, j):
        return abs(math.dist(vertices[i], vertices[j]) - edge) < 1e-6

    faces = [
        (i, j, k)
        for i in range(12)
        for j in range(i + 1, 12)
        for k in range(j + 1, 12)
        if near(i, j) and near(j, k) and near(i, k)
    ]
    return vertices, faces


def stellated_triangles():
    """The 60 triangles of the spikes: each icosahedron vertex direction carries a tip over the
    pentagon of the five dodecahedron vertices (face centres) around it."""
    vertices, faces = icosahedron()
    centres = [
        normalize(tuple(sum(vertices[i][c] for i in f) / 3 for c in range(3))) for f in faces
    ]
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
    half = normalize(tuple(a + b for a, b in zip(light, (0, 0, 1))))
    specular = max(0.0, dot(normal, half)) ** 24
    level = 0.28 + 0.72 * diffuse
    return tuple(min(255.0, c * level + 255 * 0.55 * specular) for c in BASE)


def render(size=SIZE, reach=None):
    """The picture at size x size; reach, a fraction of the size, is how far the spike tips may
    reach from the centre (by default to 1.5 pixels in 64 from the edge)."""
    triangles = []
    for tip, a, b, normal in stellated_triangles():
        points = [rotate(p, 0.45, 0.35) for p in (tip, a, b)]
        n = rotate(normal, 0.45, 0.35)
        if n[2] > 0:  # faces turned away are hidden anyway; z points towards the viewer
            triangles.append((points, shade(n)))
    # The margin keeps the spike tips off the edge; it is 1.5 pixels at 64 (the original design).
    scale = (size * reach if reach else size / 2 - 1.5 * size / 64) / TIP_RADIUS
    grid = size * SAMPLES
    depth = [[-1e9] * grid for _ in range(grid)]
    colour = [[None] * grid for _ in range(grid)]
    for points, rgb in triangles:
        screen = [
            ((p[0] * scale + size / 2) * SAMPLES, (p[1] * scale + size / 2) * SAMPLES, p[2])
            for p in points
        ]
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
    for y in range(size):
        row = []
        for x in range(size):
            hits = [
                colour[y * SAMPLES + j][x * SAMPLES + i]
                for j in range(SAMPLES)
                for i in range(SAMPLES)
            ]
            hits = [h for h in hits if h is not None]
            if not hits:
                row.append((0, 0, 0, 0))
                continue
            rgb = tuple(round(sum(h[c] for h in hits) / len(hits)) for c in range(3))
            row.append(rgb + (round(255 * len(hits) / SAMPLES**2),))
        pixels.append(row)
    return pixels


# A maskable icon's picture must stay within the circle of 40 % of the size around the centre, the
# part every launcher's mask keeps; its background fills the whole square.
MASKABLE_REACH = 0.38
MASKABLE_BACKGROUND = (240, 240, 240)  # the window's face colour, clBtnFace


def on_background(pixels, background):
    """The pixels over an opaque background colour."""

    def over(pixel):
        alpha = pixel[3]
        return tuple(
            round((c * alpha + b * (255 - alpha)) / 255) for c, b in zip(pixel[:3], background)
        ) + (255,)

    return [[over(pixel) for pixel in row] for row in pixels]


def png(pixels):
    def chunk(kind, data):
        return (
            struct.pack(">I", len(data))
            + kind
            + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        )

    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)
    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def median_cut(colours, count):
    """At most count representative colours of a list of RGB triples."""
    boxes = [sorted(set(colours))]
    while len(boxes) < count:
        boxes.sort(
            key=lambda box: max(max(c[i] for c in box) - min(c[i] for c in box) for i in range(3))
            if len(box) > 1
            else -1
        )
        box = boxes.pop()
        if len(box) < 2:
            boxes.append(box)
            break
        axis = max(range(3), key=lambda i: max(c[i] for c in box) - min(c[i] for c in box))
        box.sort(key=lambda c: c[axis])
        boxes += [box[: len(box) // 2], box[len(box) // 2 :]]
    return [tuple(round(sum(c[i] for c in box) / len(box)) for i in range(3)) for box in boxes]


def ico(pixels):
    opaque = [p[:3] for row in pixels for p in row if p[3] >= 128]
    palette = [(0, 0, 0)] + median_cut(opaque, 255)  # entry 0 under the transparent pixels
    palette += [(0, 0, 0)] * (256 - len(palette))
    nearest = {}

    def index(rgb):
        if rgb not in nearest:
            nearest[rgb] = min(
                range(1, 256), key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], rgb))
            )
        return nearest[rgb]

    colour_rows, mask_rows = [], []
    for row in reversed(pixels):  # the bitmap is stored bottom-up
        colour_rows.append(bytes(index(p[:3]) if p[3] >= 128 else 0 for p in row))
        bits = 0
        for p in row:
            bits = bits << 1 | (1 if p[3] < 128 else 0)
        mask_rows.append(bits.to_bytes(SIZE // 8, "big"))  # 8 bytes: already a multiple of 4
    image = (
        struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, 0, 0, 0, 256, 0)
        + b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette)
        + b"".join(colour_rows)
        + b"".join(mask_rows)
    )
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image


# The saved-game icon: a sheet with a folded corner and a board of 5 x 5 cells showing a heart.
SHEET = (0.17, 0.05, 0.83, 0.95)  # left, top, right, bottom, in units of the icon's size
FOLD = 0.2
BOARD = (0.27, 0.33, 0.73, 0.79)
HEART = (".#.#.", "#####", "#####", ".###.", "..#..")
PAPER, EDGE, FOLD_SHADE, GRID = (250, 250, 250), (90, 90, 90), (205, 205, 205), (120, 120, 120)


def savegame_colour(x, y, size):
    """The colour at (x, y) in units of the icon, or None where it is transparent."""
    left, top, right, bottom = SHEET
    if not (left <= x < right and top <= y < bottom):
        return None
    fold_left, fold_bottom = right - FOLD, top + FOLD
    if x >= fold_left and y < fold_bottom:
        if x - fold_left > y - top:
            return None  # the corner folded over
        if x - fold_left > y - top - max(1.0 / size, 0.025):
            return EDGE
        return FOLD_SHADE
    edge = max(1.0 / size, 0.025)
    if x < left + edge or x >= right - edge or y < top + edge or y >= bottom - edge:
        return EDGE
    if x < fold_left + edge and y < fold_bottom and x >= fold_left:
        return EDGE
    board_left, board_top, board_right, board_bottom = BOARD
    if board_left <= x < board_right and board_top <= y < board_bottom:
        cell = (board_right - board_left) / 5
        line = max(0.75 / size, 0.012)
        column, row = int((x - board_left) / cell), int((y - board_top) / cell)
        inner_x, inner_y = x - board_left - column * cell, y - board_top - row * cell
        if inner_x < line or inner_y < line or x >= board_right - line or y >= board_bottom - line:
            return GRID
        return BASE if HEART[row][column] == "#" else PAPER
    return PAPER


def render_savegame(size):
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            hits = [
                savegame_colour(
                    (x + (i + 0.5) / SAMPLES) / size, (y + (j + 0.5) / SAMPLES) / size, size
                )
                for j in range(SAMPLES)
                for i in range(SAMPLES)
            ]
            hits = [h for h in hits if h is not None]
            if not hits:
                row.append((0, 0, 0, 0))
                continue
            rgb = tuple(round(sum(h[c] for h in hits) / len(hits)) for c in range(3))
            row.append(rgb + (round(255 * len(hits) / SAMPLES**2),))
        pixels.append(row)
    return pixels


def ico_rgba(images):
    """An icon file of several sizes: 32-bit colour with alpha and a transparency mask for the
    small ones, the 256-pixel one as PNG, as Windows Vista and later read them."""
    blobs = []
    for pixels in images:
        size = len(pixels)
        if size >= 256:
            blobs.append((size, png(pixels)))
            continue
        colour = b"".join(
            bytes(c for r, g, b, a in row for c in (b, g, r, a)) for row in reversed(pixels)
        )
        stride = (size + 31) // 32 * 4
        mask = b""
        for row in reversed(pixels):
            bits = 0
            for p in row:
                bits = bits << 1 | (1 if p[3] == 0 else 0)
            bits <<= stride * 8 - size
            mask += bits.to_bytes(stride, "big")
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        blobs.append((size, header + colour + mask))
    offset = 6 + 16 * len(blobs)
    directory = struct.pack("<HHH", 0, 1, len(blobs))
    for size, blob in blobs:
        directory += struct.pack(
            "<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset
        )
        offset += len(blob)
    return directory + b"".join(blob for _, blob in blobs)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    pixels = render()
    write(os.path.join(root, "zellbild.png"), png(pixels))
    write(
        os.path.join(root, "zellbild-64.rgba"), bytes(c for row in pixels for p in row for c in p)
    )
    write(os.path.join(root, "zellbild.ico"), ico(pixels))
    savegame = {}
    for size in THEME_SIZES:
        write(
            os.path.join(root, "icons", "apps", f"zellbild-{size}.png"),
            png(pixels if size == SIZE else render(size)),
        )
        savegame[size] = render_savegame(size)
        write(
            os.path.join(root, "icons", "mimetypes", f"application-x-zellbild-savegame-{size}.png"),
            png(savegame[size]),
        )
    for size in WEB_SIZES:
        write(os.path.join(root, "icons", "web", f"zellbild-{size}.png"), png(render(size)))
    write(
        os.path.join(root, "icons", "web", f"zellbild-maskable-{WEB_SIZES[-1]}.png"),
        png(on_background(render(WEB_SIZES[-1], MASKABLE_REACH), MASKABLE_BACKGROUND)),
    )
    write(
        os.path.join(root, "zellbild-savegame.ico"),
        ico_rgba([savegame[size] for size in WINDOWS_SAVEGAME_SIZES]),
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
