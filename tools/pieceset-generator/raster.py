"""Paths and their rasterisation onto a supersampled grid of labels.

Shapes are drawn in a 100 x 100 unit box (y grows downwards). A Path is a
list of closed polygons, built from lines and cubic curves; strokes turn a
polyline into segment quads with round joins. A Grid keeps, for every
subsample, the label of the last shape painted over it, so later parts of a
piece cover earlier ones, as paint would.
"""

import math

UNIT = 100.0


class Path:
    """Closed outlines in unit coordinates, filled with the nonzero rule."""

    def __init__(self):
        self.polygons = []
        self._current = None

    def move(self, x, y):
        self._current = [(x, y)]
        self.polygons.append(self._current)
        return self

    def line(self, x, y):
        self._current.append((x, y))
        return self

    def curve(self, x1, y1, x2, y2, x, y, steps=16):
        """Cubic Bezier from the current point through two control points."""
        x0, y0 = self._current[-1]
        for i in range(1, steps + 1):
            t = i / steps
            u = 1 - t
            px = u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x
            py = u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y
            self._current.append((px, py))
        return self

    def close(self):
        self._current = None
        return self

    def points(self):
        """All outline points, each polygon closed on its first point."""
        return [poly + [poly[0]] for poly in self.polygons]


def polygon(points):
    p = Path().move(*points[0])
    for x, y in points[1:]:
        p.line(x, y)
    return p.close()


def ellipse(cx, cy, rx, ry, steps=48):
    pts = [(cx + rx * math.cos(2 * math.pi * i / steps), cy + ry * math.sin(2 * math.pi * i / steps))
           for i in range(steps)]
    return polygon(pts)


def circle(cx, cy, r, steps=48):
    return ellipse(cx, cy, r, r, steps)


def rect(x0, y0, x1, y1, radius=0.0):
    if radius <= 0:
        return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])
    pts = []
    corners = [(x1 - radius, y0 + radius, -90), (x1 - radius, y1 - radius, 0),
               (x0 + radius, y1 - radius, 90), (x0 + radius, y0 + radius, 180)]
    for cx, cy, start in corners:
        for i in range(7):
            a = math.radians(start + 15 * i)
            pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return polygon(pts)


def stroke_shapes(points, width, closed=False):
    """Polygons covering a polyline drawn with a round pen of this width."""
    shapes = []
    pts = list(points)
    if closed and pts[0] != pts[-1]:
        pts.append(pts[0])
    h = width / 2.0
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy)
        if n == 0:
            continue
        nx, ny = -dy / n * h, dx / n * h
        shapes.append(polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny),
                               (x0 - nx, y0 - ny)]))
    for x, y in pts:
        shapes.append(circle(x, y, h, 12))
    return shapes


class Grid:
    """Labels of size x size subsamples covering the unit box."""

    def __init__(self, size):
        self.size = size
        self.rows = [bytearray(size) for _ in range(size)]

    def fill(self, path, label):
        scale = self.size / UNIT
        edges = []
        for poly in path.points():
            for (x0, y0), (x1, y1) in zip(poly, poly[1:]):
                if y0 == y1:
                    continue
                wind = 1 if y1 > y0 else -1
                edges.append((x0 * scale, y0 * scale, x1 * scale, y1 * scale, wind))
        if not edges:
            return
        ymin = max(0, int(min(min(e[1], e[3]) for e in edges)))
        ymax = min(self.size - 1, int(max(max(e[1], e[3]) for e in edges)) + 1)
        value = bytes([label])
        for row in range(ymin, ymax + 1):
            yc = row + 0.5
            crossings = []
            for x0, y0, x1, y1, wind in edges:
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    t = (yc - y0) / (y1 - y0)
                    crossings.append((x0 + t * (x1 - x0), wind))
            if not crossings:
                continue
            crossings.sort()
            winding = 0
            line = self.rows[row]
            for i, (x, wind) in enumerate(crossings[:-1]):
                winding += wind
                if winding != 0:
                    a = max(0, int(math.ceil(x - 0.5)))
                    b = min(self.size, int(math.ceil(crossings[i + 1][0] - 0.5)))
                    if b > a:
                        line[a:b] = value * (b - a)

    def stroke(self, points, width, label, closed=False):
        for shape in stroke_shapes(points, width, closed):
            self.fill(shape, label)

    def outline(self, path, width, label):
        for poly in path.polygons:
            self.stroke(poly, width, label, closed=True)
