"""The six chess pieces as drawing steps in the 100 x 100 unit box.

Each piece is a list of steps, painted in order:
  ("part", path)             filled with the body colour, then outlined
  ("detail", points, width)  an inner line in the detail colour
  ("dot", path)              a filled mark in the detail colour (eye, nostril)
Three designs are given: "classic" (Staunton-like outlines), "turned" (the
classic knight and rook with lathe-turned pawn, bishop, queen and king, with
collars) and "bold" (flat, chunky shapes that stay legible with a 16-colour
palette).
"""

from raster import Path, circle, ellipse, polygon, rect


def _base(y0, y1, x0=22, x1=78):
    return ("part", rect(x0, y0, x1, y1, 3))


# ---- classic --------------------------------------------------------------

def classic_pawn():
    body = (Path().move(39, 46).curve(38, 58, 30, 68, 28, 80).line(72, 80)
            .curve(70, 68, 62, 58, 61, 46).close())
    return [
        ("part", body),
        ("part", ellipse(50, 46, 15, 4.5)),
        ("part", circle(50, 31, 12)),
        _base(79, 89, 24, 76),
    ]


def classic_rook():
    top = polygon([(25, 13), (35, 13), (35, 20), (44, 20), (44, 13), (56, 13), (56, 20),
                   (65, 20), (65, 13), (75, 13), (75, 29), (25, 29)])
    body = polygon([(32, 34), (68, 34), (70, 72), (30, 72)])
    return [
        ("part", body),
        ("part", rect(27, 28, 73, 35, 1.5)),
        ("part", top),
        ("part", rect(26, 71, 74, 79, 1.5)),
        _base(78, 89, 22, 78),
    ]


def classic_bishop():
    mitre = (Path().move(50, 16).curve(33, 28, 30, 46, 37, 58).line(63, 58)
             .curve(70, 46, 67, 28, 50, 16).close())
    foot = (Path().move(38, 62).curve(38, 70, 34, 75, 30, 80).line(70, 80)
            .curve(66, 75, 62, 70, 62, 62).close())
    return [
        ("part", foot),
        ("part", mitre),
        ("part", ellipse(50, 61, 15, 4.5)),
        ("part", circle(50, 12, 5)),
        ("detail", [(50, 31), (50, 49)], 2.4),
        ("detail", [(42.5, 39), (57.5, 39)], 2.4),
        _base(79, 89, 22, 78),
    ]


def classic_knight():
    head = (Path().move(33, 82)
            .curve(31, 72, 37, 64, 44, 58)      # chest up to the throat
            .curve(38, 59, 31, 61, 25, 64)      # under the jaw
            .curve(19, 67, 12, 63, 12, 56)      # chin and muzzle tip
            .curve(12, 50, 18, 44, 24, 38)      # nose bridge
            .curve(29, 31, 35, 25, 41, 21)      # forehead
            .line(43, 9)                        # ear
            .line(51, 16)
            .curve(68, 18, 81, 33, 81, 52)      # back of the head, mane
            .curve(81, 66, 77, 76, 77, 82)
            .close())
    return [
        ("part", head),
        ("dot", ellipse(35, 33, 3.4, 2.6)),
        ("dot", ellipse(17.5, 53, 2.0, 1.6)),
        ("detail", [(12.5, 59), (19, 60)], 1.8),
        ("detail", [(56, 20), (66, 26), (73, 36), (76, 48), (77, 60), (75, 72)], 2.0),
        _base(80, 90, 24, 80),
    ]


def _crown_body(tips, valleys, waist_y=80):
    p = Path().move(28, waist_y).curve(28, 70, 24, 54, tips[0][0], tips[0][1])
    for valley, tip in zip(valleys, tips[1:]):
        p.line(*valley).line(*tip)
    p.curve(76, 54, 72, 70, 72, waist_y)
    return p.close()


def classic_queen():
    tips = [(17, 30), (32, 21), (50, 16), (68, 21), (83, 30)]
    valleys = [(31, 50), (42, 45), (58, 45), (69, 50)]
    steps = [("part", _crown_body(tips, valleys))]
    for i, (x, y) in enumerate(tips):
        steps.append(("part", circle(x, y, 4.5 if i == 2 else 4)))
    steps += [
        ("part", rect(27, 68, 73, 75, 2)),
        _base(74, 88, 22, 78),
    ]
    return steps


def classic_king():
    body = (Path().move(29, 80).curve(29, 68, 20, 58, 20, 47)
            .curve(20, 37, 31, 33, 40, 39).curve(43, 31, 57, 31, 60, 39)
            .curve(69, 33, 80, 37, 80, 47).curve(80, 58, 71, 68, 71, 80).close())
    cross = polygon([(46.5, 8), (53.5, 8), (53.5, 14), (59, 14), (59, 20), (53.5, 20),
                     (53.5, 33), (46.5, 33), (46.5, 20), (41, 20), (41, 14), (46.5, 14)])
    return [
        ("part", cross),
        ("part", body),
        ("detail", [(50, 37), (50, 66)], 2.0),
        ("part", rect(27, 67, 73, 74, 2)),
        _base(73, 88, 22, 78),
    ]


# ---- bold -----------------------------------------------------------------

def bold_pawn():
    body = polygon([(40, 44), (60, 44), (72, 78), (28, 78)])
    return [
        ("part", body),
        ("part", circle(50, 31, 13)),
        _base(76, 89, 22, 78),
    ]


def bold_rook():
    top = polygon([(22, 12), (34, 12), (34, 21), (44, 21), (44, 12), (56, 12), (56, 21),
                   (66, 21), (66, 12), (78, 12), (78, 34), (22, 34)])
    return [
        ("part", polygon([(30, 33), (70, 33), (72, 78), (28, 78)])),
        ("part", top),
        ("detail", [(31, 56), (69, 56)], 3.0),
        _base(76, 89, 18, 82),
    ]


def bold_bishop():
    mitre = (Path().move(50, 16).curve(30, 28, 26, 48, 34, 62).line(66, 62)
             .curve(74, 48, 70, 28, 50, 16).close())
    return [
        ("part", polygon([(38, 60), (62, 60), (70, 78), (30, 78)])),
        ("part", circle(50, 11, 6)),
        ("part", mitre),
        ("detail", [(41, 28), (58, 47)], 5.0),
        _base(76, 89, 20, 80),
    ]


def bold_knight():
    head = polygon([(30, 80), (34, 64), (42, 56), (24, 62), (12, 58), (10, 50), (28, 32),
                    (38, 20), (42, 8), (52, 16), (66, 18), (80, 32), (84, 52), (80, 80)])
    return [
        ("part", head),
        ("dot", circle(34, 33, 4.2)),
        ("detail", [(60, 22), (72, 34), (76, 50), (75, 66)], 3.5),
        _base(77, 90, 20, 84),
    ]


def bold_queen():
    tips = [(14, 26), (31, 18), (50, 12), (69, 18), (86, 26)]
    valleys = [(30, 48), (42, 42), (58, 42), (70, 48)]
    steps = [("part", _crown_body(tips, valleys, 78))]
    for x, y in tips:
        steps.append(("part", circle(x, y, 5.5)))
    steps += [("detail", [(30, 64), (70, 64)], 3.5), _base(76, 89, 20, 80)]
    return steps


def bold_king():
    body = polygon([(28, 78), (18, 44), (34, 36), (50, 42), (66, 36), (82, 44), (72, 78)])
    cross = polygon([(45, 4), (55, 4), (55, 12), (63, 12), (63, 21), (55, 21), (55, 38),
                     (45, 38), (45, 21), (37, 21), (37, 12), (45, 12)])
    return [
        ("part", cross),
        ("part", body),
        ("detail", [(28, 62), (72, 62)], 3.5),
        _base(76, 89, 20, 80),
    ]


# ---- turned: the classic pieces as turned on a lathe, with collars -----

def turned_pawn():
    body = (Path().move(41, 50).curve(40, 62, 33, 70, 31, 79).line(69, 79)
            .curve(67, 70, 60, 62, 59, 50).close())
    return [
        ("part", body),
        ("part", ellipse(50, 50, 13, 3.8)),
        ("part", ellipse(50, 43, 9, 3)),
        ("part", circle(50, 29, 11.5)),
        ("part", rect(27, 77, 73, 82, 2)),
        _base(81, 89, 22, 78),
    ]


def turned_bishop():
    mitre = (Path().move(50, 17).curve(34, 27, 31, 45, 38, 57).line(62, 57)
             .curve(69, 45, 66, 27, 50, 17).close())
    foot = (Path().move(40, 62).curve(40, 70, 35, 74, 31, 78).line(69, 78)
            .curve(65, 74, 60, 70, 60, 62).close())
    return [
        ("part", foot),
        ("part", mitre),
        ("part", ellipse(50, 60, 14, 3.8)),
        ("part", ellipse(50, 66, 10, 2.8)),
        ("part", circle(50, 13, 4.5)),
        ("detail", [(43, 28), (56, 44)], 3.6),
        ("part", rect(27, 77, 73, 82, 2)),
        _base(81, 89, 22, 78),
    ]


def turned_king():
    body = (Path().move(31, 78).curve(31, 66, 24, 56, 24, 46)
            .curve(24, 37, 34, 33, 42, 38).curve(45, 33, 55, 33, 58, 38)
            .curve(66, 33, 76, 37, 76, 46).curve(76, 56, 69, 66, 69, 78).close())
    cross = polygon([(46, 7), (54, 7), (53, 13), (59, 12), (59, 20), (53, 19), (54, 34),
                     (46, 34), (47, 19), (41, 20), (41, 12), (47, 13)])
    return [
        ("part", cross),
        ("part", body),
        ("part", rect(28, 62, 72, 68, 2)),
        ("part", rect(26, 77, 74, 82, 2)),
        _base(81, 89, 22, 78),
    ]


def turned_queen():
    tips = [(20, 28), (34, 20), (50, 15), (66, 20), (80, 28)]
    valleys = [(32, 46), (43, 42), (57, 42), (68, 46)]
    steps = [("part", _crown_body(tips, valleys, 78))]
    for x, y in tips:
        steps.append(("part", circle(x, y, 5)))
    steps += [
        ("part", rect(28, 62, 72, 68, 2)),
        ("part", rect(26, 77, 74, 82, 2)),
        _base(81, 89, 22, 78),
    ]
    return steps


DESIGNS = {
    "turned": [turned_pawn, classic_knight, turned_bishop, classic_rook, turned_queen,
               turned_king],
    "classic": [classic_pawn, classic_knight, classic_bishop, classic_rook, classic_queen,
                classic_king],
    "bold": [bold_pawn, bold_knight, bold_bishop, bold_rook, bold_queen, bold_king],
}
