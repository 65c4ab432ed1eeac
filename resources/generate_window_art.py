#!/usr/bin/env python3
"""Draws the window's own pictures: the two square tiles that lie beside the
program (bg002.bmp light maple, bg001.bmp dark walnut) and the program icon
at the sizes a Linux desktop asks for. Standard library only; the output is
the same on every run, and the files it writes are committed. The scalable
icon talvic-quadrilo.svg draws the same pawn by hand: a change to the icon
here belongs there too (the package test compares the two).

    python3 resources/generate_window_art.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TILE = 128  # the board tiles this over itself: every wave fits it whole


def wave(t):
    return 0.5 + 0.5 * math.sin(2.0 * math.pi * t)


def wood_pixel(x, y, base, dark, rings):
    """Grain of a plank seen from above, periodic in TILE on both axes so
    that the tiles meet without a seam."""
    u, v = x / TILE, y / TILE
    # Integer frequencies only: the pattern repeats exactly every TILE.
    bend = 0.10 * math.sin(2 * math.pi * (u + v)) + 0.04 * math.sin(2 * math.pi * (3 * u - v))
    ring = wave(rings * v + bend)
    fibre = wave(29 * v + 0.25 * math.sin(2 * math.pi * (2 * u)) + 2 * bend)
    k = 0.6 * ring ** 2 + 0.25 * fibre
    return tuple(int(round(b + (d - b) * k)) for b, d in zip(base, dark))


def write_bmp(path, width, height, pixel):
    """An uncompressed 24-bit bitmap, rows bottom-up padded to 4 bytes."""
    row_size = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def write_png(path, width, height, pixel):
    """An RGBA PNG."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---- The icon: a white pawn on a corner of a board ------------------------

def in_rounded_square(x, y, r):
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x <= 1 and 0 <= y <= 1


def in_pawn(x, y, grow=0.0):
    """The pawn in unit coordinates, widened by grow for its outline."""
    head = (x - 0.5) ** 2 + (y - 0.30) ** 2 <= (0.115 + grow) ** 2
    collar = abs(x - 0.5) <= 0.15 + grow and abs(y - 0.45) <= 0.03 + grow
    # The body narrows from the base to the collar.
    if 0.45 - grow <= y <= 0.74 + grow:
        t = (y - 0.45) / 0.29
        half = 0.09 + 0.13 * max(0.0, min(1.0, t)) ** 1.6
        body = abs(x - 0.5) <= half + grow
    else:
        body = False
    base = abs(x - 0.5) <= 0.25 + grow and 0.74 - grow <= y <= 0.82 + grow
    return head or collar or body or base


def icon_colour(x, y):
    if not in_rounded_square(x, y, 0.16):
        return None
    if in_pawn(x, y):
        return (250, 246, 236)
    if in_pawn(x, y, 0.035):
        return (40, 30, 24)
    light = (int(x * 2) + int(y * 2)) % 2 == 0
    return (222, 184, 135) if light else (139, 90, 43)


def icon_pixel(size):
    samples = 4

    def pixel(px, py):
        acc = [0, 0, 0]
        covered = 0
        for i in range(samples):
            for j in range(samples):
                c = icon_colour((px + (i + 0.5) / samples) / size, (py + (j + 0.5) / samples) / size)
                if c:
                    covered += 1
                    for k in range(3):
                        acc[k] += c[k]
        if not covered:
            return (0, 0, 0, 0)
        return tuple(int(round(a / covered)) for a in acc) + (int(round(255 * covered / samples**2)),)

    return pixel


def main():
    write_bmp(os.path.join(HERE, "bg002.bmp"), TILE, TILE,
              lambda x, y: wood_pixel(x, y, (232, 200, 150), (196, 152, 98), 3))
    write_bmp(os.path.join(HERE, "bg001.bmp"), TILE, TILE,
              lambda x, y: wood_pixel(x, y, (150, 98, 52), (92, 56, 28), 4))
    for size in (48, 64, 256):
        write_png(os.path.join(HERE, "talvic-quadrilo-%d.png" % size), size, size, icon_pixel(size))


if __name__ == "__main__":
    main()
