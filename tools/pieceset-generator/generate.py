#!/usr/bin/env python3
"""Draws the program's three piece sets and writes them as palette BMP files.

Layout of a set (what the board reads): 6 columns (pawn, knight, bishop, rook,
queen, king) by 4 rows of square cells: white pictures, white masks, black
pictures, black masks. A white mask pixel makes the picture transparent there,
any other colour opaque. Picture pixels under the transparent part hold the
set's own background colour.

    generate.py [--out DIR] [--preview DIR] [--only NAME] [--scale N]

Every set is written at its own cell size (NAME.bmp) and at two and three
times it (NAME@2x.bmp, NAME@3x.bmp), drawn afresh from the same shapes for
screens with that many device pixels per pixel; --scale writes only one of
the three. --out defaults to the repository's resources folder; --preview
also writes enlarged PNG sheets of every set over light and dark squares, to
look at. Standard library only.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from imagefile import write_bmp, write_png  # noqa: E402
from pieces import DESIGNS  # noqa: E402
from raster import UNIT, Grid  # noqa: E402

EMPTY, FILL, OUTLINE, DETAIL = 0, 1, 2, 3
SUPERSAMPLE = 8
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


class Style:
    """Colours of the two sides and the pen widths of one set."""

    def __init__(self, fill, shade, outline, detail, outline_px, detail_scale=1.0,
                 light_at=0.38, shading=0.0):
        self.fill = fill  # per side: body colour where the light falls
        self.shade = shade  # per side: body colour away from the light
        self.outline = outline  # per side
        self.detail = detail  # per side
        self.outline_px = outline_px
        self.detail_scale = detail_scale
        self.light_at = light_at  # where across the piece the light falls, 0..1
        self.shading = shading  # 0 flat, 1 full cylinder shading

    def colour(self, label, side, u, v):
        if label == OUTLINE:
            return self.outline[side]
        if label == DETAIL:
            return self.detail[side]
        # A lit cylinder: brightest at light_at across, darker to both sides,
        # a little darker towards the foot.
        d = abs(u / UNIT - self.light_at) / (1.0 - self.light_at)
        t = self.shading * min(1.0, d * d * 1.4 + 0.15 * v / UNIT)
        return mix(self.fill[side], self.shade[side], t)


class PieceSet:
    def __init__(self, name, cell, bits, background, design, style):
        self.name = name
        self.cell = cell
        self.bits = bits
        self.background = background
        self.design = design
        self.style = style


SETS = [
    PieceSet("SETORVALE40", 40, 8, (150, 96, 48), "classic",
             Style(fill=[(252, 249, 240), (70, 62, 54)], shade=[(214, 204, 184), (30, 26, 22)],
                   outline=[(24, 18, 12), (6, 4, 2)], detail=[(24, 18, 12), (232, 222, 200)],
                   outline_px=1.5, shading=0.6)),
    PieceSet("Set40", 40, 4, (198, 232, 194), "bold",
             Style(fill=[(255, 255, 248), (36, 36, 40)], shade=[(255, 255, 248), (36, 36, 40)],
                   outline=[(0, 0, 0), (0, 0, 0)], detail=[(0, 0, 0), (250, 250, 250)],
                   outline_px=2.2, detail_scale=1.0)),
    PieceSet("SetCm36", 36, 8, (255, 255, 255), "turned",
             Style(fill=[(255, 244, 214), (128, 140, 170)], shade=[(196, 150, 92), (20, 24, 40)],
                   outline=[(92, 56, 20), (4, 6, 16)], detail=[(92, 56, 20), (196, 206, 230)],
                   outline_px=1.2, light_at=0.3, shading=1.0)),
]


SCALES = (1, 2, 3)


def render_piece(steps, style, side, cell, scale=1):
    """The piece's colours, cell x cell: None where it is transparent. The
    pen widths are pixels of the set at scale 1, so that a larger rendering
    keeps the proportions of the set's own size."""
    size = cell * SUPERSAMPLE
    grid = Grid(size)
    unit_per_px = UNIT / cell * scale
    for step in steps:
        kind = step[0]
        if kind == "part":
            grid.fill(step[1], FILL)
            grid.outline(step[1], style.outline_px * unit_per_px, OUTLINE)
        elif kind == "detail":
            grid.stroke(step[1], step[2] * style.detail_scale, DETAIL)
        elif kind == "dot":
            grid.fill(step[1], DETAIL)
    k = SUPERSAMPLE
    half = k * k / 2
    pixels = []
    for py in range(cell):
        row = []
        for px in range(cell):
            total = [0.0, 0.0, 0.0]
            n = 0
            for sy in range(py * k, py * k + k):
                line = grid.rows[sy]
                v = (sy + 0.5) / size * UNIT
                for sx in range(px * k, px * k + k):
                    label = line[sx]
                    if label != EMPTY:
                        c = style.colour(label, side, (sx + 0.5) / size * UNIT, v)
                        total[0] += c[0]
                        total[1] += c[1]
                        total[2] += c[2]
                        n += 1
            row.append(None if n < half else tuple(int(round(t / n)) for t in total))
        pixels.append(row)
    return pixels


def median_cut(colours, count):
    """count representative colours for a {colour: weight} table."""
    boxes = [list(colours.items())]
    while len(boxes) < count:
        best = None
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            spans = [max(c[a] for c, _ in box) - min(c[a] for c, _ in box) for a in range(3)]
            score = max(spans) * sum(w for _, w in box) ** 0.5
            if best is None or score > best[0]:
                best = (score, i, spans.index(max(spans)))
        if best is None or best[0] == 0:
            break
        _, i, axis = best
        box = sorted(boxes.pop(i), key=lambda cw: cw[0][axis])
        total = sum(w for _, w in box)
        acc = 0
        cut = 1
        for j, (_, w) in enumerate(box):
            acc += w
            if acc * 2 >= total:
                cut = max(1, min(len(box) - 1, j + 1))
                break
        boxes += [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        total = sum(w for _, w in box)
        palette.append(tuple(int(round(sum(c[a] * w for c, w in box) / total)) for a in range(3)))
    return palette


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((palette[i][a] - colour[a]) ** 2 for a in range(3)))


def build_sheet(piece_set, scale=1):
    """The set's rows of colours, 6 cells wide and 4 high."""
    c = piece_set.cell * scale
    sheet = [[piece_set.background] * (6 * c) for _ in range(4 * c)]
    for side in (0, 1):
        for kind, draw in enumerate(DESIGNS[piece_set.design]):
            pixels = render_piece(draw(), piece_set.style, side, c, scale)
            for y in range(c):
                for x in range(c):
                    colour = pixels[y][x]
                    picture_y = (2 * side) * c + y
                    mask_y = (2 * side + 1) * c + y
                    sheet[picture_y][kind * c + x] = colour or piece_set.background
                    sheet[mask_y][kind * c + x] = BLACK if colour else WHITE
    return sheet


def quantise(piece_set, sheet):
    """Palette and index rows for the set's bit depth."""
    fixed = [piece_set.background, WHITE, BLACK]
    fixed = list(dict.fromkeys(fixed))
    weights = {}
    for row in sheet:
        for colour in row:
            if colour not in fixed:
                weights[colour] = weights.get(colour, 0) + 1
    room = (1 << piece_set.bits) - len(fixed)
    if len(weights) <= room:
        palette = fixed + sorted(weights)
    else:
        palette = fixed + median_cut(weights, room)
    lookup = {colour: i for i, colour in enumerate(fixed)}
    rows = []
    for row in sheet:
        out = []
        for colour in row:
            if colour not in lookup:
                lookup[colour] = nearest(palette, colour)
            out.append(lookup[colour])
        rows.append(out)
    return palette, rows


def preview(palette, rows, path, scale=4):
    """The twelve pieces, masked, over light and dark squares of three
    boards, enlarged; then the raw sheet."""
    c = len(rows) // 4
    squares = [((240, 217, 181), (181, 136, 99)), ((192, 192, 192), (128, 128, 128)),
               ((238, 238, 210), (118, 150, 86))]
    out = []
    for light, dark in squares:
        for side in (0, 1):
            for y in range(c):
                line = []
                for kind in range(6):
                    for shade in (light, dark):
                        for x in range(c):
                            mask = palette[rows[(2 * side + 1) * c + y][kind * c + x]]
                            colour = palette[rows[2 * side * c + y][kind * c + x]]
                            line.append(shade if mask == WHITE else colour)
                out.append(line)
    width = len(out[0])
    for row in rows:
        line = [palette[i] for i in row]
        out.append(line + [(255, 255, 255)] * (width - len(line)))
    big = []
    for row in out:
        wide = [p for p in row for _ in range(scale)]
        big.extend([wide] * scale)
    write_png(path, big)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "resources"))
    parser.add_argument("--preview", help="folder for enlarged PNG previews")
    parser.add_argument("--only", help="generate only the set of this name")
    parser.add_argument("--scale", type=int, choices=SCALES,
                        help="write only this size of each set")
    args = parser.parse_args()
    for piece_set in SETS:
        if args.only and piece_set.name != args.only:
            continue
        for scale in SCALES:
            if args.scale and scale != args.scale:
                continue
            sheet = build_sheet(piece_set, scale)
            palette, rows = quantise(piece_set, sheet)
            name = piece_set.name + ("" if scale == 1 else "@%dx" % scale)
            target = os.path.join(args.out, name + ".bmp")
            write_bmp(target, rows, palette, piece_set.bits)
            print("%s: %d x %d, %d bits, %d colours" %
                  (target, len(rows[0]), len(rows), piece_set.bits, len(palette)))
            if args.preview:
                os.makedirs(args.preview, exist_ok=True)
                preview(palette, rows, os.path.join(args.preview, name + ".png"),
                        max(1, 4 // scale))


if __name__ == "__main__":
    main()
