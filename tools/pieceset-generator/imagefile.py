"""Writers for the two file formats the generator produces: uncompressed
palette BMP files (4 or 8 bits per pixel) for the piece sets, and true-colour
PNG files for looking at them."""

import struct
import zlib


def write_bmp(path, rows, palette, bits):
    """rows: lists of palette indexes, top row first; palette: (r, g, b)."""
    if bits not in (4, 8):
        raise ValueError("only 4 and 8 bits per pixel are written")
    colours = 1 << bits
    if len(palette) > colours:
        raise ValueError("palette has %d colours, at most %d fit" % (len(palette), colours))
    height = len(rows)
    width = len(rows[0])
    palette = list(palette) + [(0, 0, 0)] * (colours - len(palette))
    stride = ((width * bits + 31) // 32) * 4
    body = bytearray()
    for row in reversed(rows):  # bottom-up, as a positive height says
        line = bytearray()
        if bits == 8:
            line.extend(row)
        else:
            for i in range(0, width, 2):
                hi = row[i]
                lo = row[i + 1] if i + 1 < width else 0
                line.append((hi << 4) | lo)
        line.extend(b"\0" * (stride - len(line)))
        body.extend(line)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body), 2835, 2835,
                       colours, 0)
    with open(path, "wb") as f:
        f.write(header + info + table + bytes(body))


def write_png(path, rows):
    """rows: lists of (r, g, b), top row first."""
    height = len(rows)
    width = len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b in row:
            raw.extend((r, g, b))

    def chunk(kind, data):
        out = struct.pack(">I", len(data)) + kind + data
        return out + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
