#!/usr/bin/env python3
"""Draws every picture of the game as plain SVG into assets/art/ (rectangles, circles, paths, linear
gradients: what the game's SVG rasteriser draws). Letters and digits are paths of a small stroke font below,
since text elements are not drawn. Run it after changing the look; the files it writes are kept in the repo.

    python3 scripts/draw-art.py [OUTPUT_FOLDER]
"""
import math
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "art")

# ---- Palette ----------------------------------------------------------------------------------------------
INK = "#141C33"
NAVY = "#1D2847"
NAVY_LIGHT = "#2A3A66"
BOARD = "#17203A"
FRAME_TOP = "#3A4E85"
FRAME_BOTTOM = "#223059"
CELL = "#26345C"
CELL_LIGHT = "#31426F"
WHITE = "#FFFFFF"
PALE = "#C9D6FF"
GOLD = "#FFD54A"
GLOW = "#FFE27A"
STEEL = ("#E3E8F0", "#9AA6B8", "#55627A")
WOOD = ("#C58A55", "#8A5A30")
# Block colours by colour id (light, base, dark); the last is the special block's gold. Chosen to stay apart
# for the common colour-vision deficiencies too: simulated for deuteranopia, protanopia and tritanopia
# (Machado's matrices), every two base colours differ by a CIELAB distance of at least 21 (28 for
# deuteranopia, 25 for protanopia), and the gold by at least 24 from each. Their shapes tell the kinds
# apart besides: special blocks have cut corners and sparkles, chained ones a chain.
BLOCKS = [
    ("#EC8F85", "#E04A3A", "#A4362A"),
    ("#F8C074", "#F39A1E", "#B17016"),
    ("#7CD1B8", "#2BB58C", "#1F8466"),
    ("#829EE8", "#3563DA", "#27489F"),
    ("#EBABE9", "#DE78DC", "#A258A1"),
]
SPECIAL = ("#FFF6D0", "#FFE27A", "#B8860B")
BUTTONS = {
    "green": ("#4CC46E", "#23893F", "#17602C"),
    "blue": ("#5B8BEA", "#2F5DC4", "#1F3F8A"),
    "amber": ("#F7B955", "#D9801A", "#9C5A0F"),
    "slate": ("#6D7DA6", "#44547E", "#2C3858"),
    "red": ("#F27A74", "#C8352F", "#8C2420"),
    "purple": ("#A77BEB", "#7443C4", "#4F2A8A"),
    "teal": ("#4FD1C5", "#1F8F86", "#14615B"),
}


def luminance(colour):
    def channel(c):
        c = c / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (int(colour[i : i + 2], 16) for i in (1, 3, 5))
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


CONTRASTS = []

# ---- Stroke font: glyphs 40 wide and 60 high, drawn with a round pen --------------------------------------
GLYPHS = {
    "0": "M20 0C6 0 1 13 1 30C1 47 6 60 20 60C34 60 39 47 39 30C39 13 34 0 20 0Z",
    "1": "M8 12L23 0L23 60M9 60L37 60",
    "2": "M3 14C5 4 12 0 20 0C31 0 38 6 38 16C38 29 25 37 2 60L39 60",
    "3": "M4 7C9 2 14 0 20 0C30 0 37 6 37 15C37 24 30 29 18 29C31 29 39 35 39 45C39 55 30 60 20 60C12 60 6 57 2 52",
    "4": "M30 60L30 0L1 42L40 42",
    "5": "M36 0L7 0L4 27C9 24 14 23 20 23C32 23 39 31 39 41C39 52 31 60 19 60C12 60 6 57 2 53",
    "6": "M34 4C30 1 25 0 21 0C8 0 1 14 1 34C1 51 9 60 20 60C32 60 39 52 39 41C39 30 32 23 21 23C11 23 3 29 1 37",
    "7": "M1 0L39 0L14 60",
    "8": "M20 29C9 29 3 23 3 15C3 6 10 0 20 0C30 0 37 6 37 15C37 23 31 29 20 29C8 29 1 36 1 45C1 54 9 60 20 60"
    "C31 60 39 54 39 45C39 36 32 29 20 29Z",
    "9": "M6 56C10 59 15 60 19 60C32 60 39 46 39 26C39 9 31 0 20 0C8 0 1 8 1 19C1 30 8 37 19 37C29 37 37 31 39 23",
    "A": "M1 60L20 0L39 60M8 40L32 40",
    "B": "M3 0L3 60L24 60C34 60 39 54 39 45C39 36 33 30 23 30L3 30M3 0L22 0C31 0 36 6 36 15C36 24 31 30 22 30",
    "C": "M38 10C34 3 28 0 21 0C8 0 1 13 1 30C1 47 8 60 21 60C28 60 34 57 38 50",
    "D": "M3 0L3 60L16 60C32 60 39 48 39 30C39 12 32 0 16 0Z",
    "E": "M37 0L3 0L3 60L37 60M3 30L30 30",
    "F": "M37 0L3 0L3 60M3 30L30 30",
    "G": "M38 10C34 3 28 0 21 0C8 0 1 13 1 30C1 47 8 60 21 60C32 60 39 53 39 40L39 33L24 33",
    "H": "M3 0L3 60M37 0L37 60M3 30L37 30",
    "I": "M20 0L20 60M9 0L31 0M9 60L31 60",
    "K": "M3 0L3 60M37 0L3 38M15 26L38 60",
    "M": "M1 60L1 0L20 36L39 0L39 60",
    "N": "M3 60L3 0L37 60L37 0",
    "O": "M20 0C6 0 1 13 1 30C1 47 6 60 20 60C34 60 39 47 39 30C39 13 34 0 20 0Z",
    "P": "M3 60L3 0L24 0C34 0 39 7 39 16C39 25 34 32 24 32L3 32",
    "R": "M3 60L3 0L24 0C34 0 39 7 39 16C39 25 34 32 24 32L3 32M22 32L39 60",
    "S": "M37 9C33 3 27 0 20 0C10 0 3 5 3 15C3 35 38 25 38 45C38 55 31 60 20 60C12 60 5 57 1 50",
    "T": "M1 0L39 0M20 0L20 60",
    "U": "M3 0L3 40C3 53 9 60 20 60C31 60 37 53 37 40L37 0",
    "V": "M1 0L20 60L39 0",
    "x": "M7 26L33 60M33 26L7 60",
    "W": "M1 0L10 60L20 20L30 60L39 0",
    "L": "M3 0L3 60L37 60",
    "Y": "M1 0L20 30L39 0M20 30L20 60",
    "!": "M20 0L20 40M20 58L20 60",
}
GLYPH_GAP = 17
SPACE = 26


def text_width(text, height):
    scale = height / 60
    units = sum(SPACE if c == " " else 40 for c in text) + GLYPH_GAP * (len(text) - 1)
    return units * scale


def text(string, cx, top, height, colour, background, pen=7.5, outline=None):
    """Letters as stroked paths, centred on cx. The colour's contrast against what lies under it is kept."""
    CONTRASTS.append((string, colour, background, contrast(colour, background)))
    scale = height / 60
    x = cx - text_width(string, height) / 2
    paths = []
    for c in string:
        if c != " ":
            paths.append((x, GLYPHS[c]))
        x += ((SPACE if c == " " else 40) + GLYPH_GAP) * scale
    out = []
    for stroke, width in ([(outline, pen * 2.2)] if outline else []) + [(colour, pen)]:
        for gx, d in paths:
            out.append(
                f'<path transform="translate({gx:.2f} {top:.2f}) scale({scale:.4f})" d="{d}" fill="none" '
                f'stroke="{stroke}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>'
            )
    return "".join(out)


# ---- Building blocks of a picture -------------------------------------------------------------------------
class Picture:
    # `origin`: the drawing's point at the picture's top left, for a picture that shows part of a drawing.
    def __init__(self, name, width, height, origin=(0, 0)):
        self.name = name
        self.width = width
        self.height = height
        self.origin = origin
        self.defs = []
        self.body = []
        self.count = 0

    def gradient(self, stops, vertical=True):
        self.count += 1
        gid = f"{self.name}-g{self.count}"
        # In percent: the rasteriser reads bare numbers as user units, which would end the gradient a unit
        # from its start and paint the rest in its last colour.
        x2, y2 = ("0%", "100%") if vertical else ("100%", "0%")
        parts = "".join(
            f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
            for o, c, a in ((s + (1,)) if len(s) == 2 else s for s in stops)
        )
        self.defs.append(f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">{parts}</linearGradient>')
        return f"url(#{gid})"

    def add(self, element):
        self.body.append(element)

    def write(self):
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        body = "".join(self.body)
        if self.origin != (0, 0):
            body = f'<g transform="translate({-self.origin[0]:g} {-self.origin[1]:g})">{body}</g>'
        svg = (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
            f'viewBox="0 0 {self.width} {self.height}">{defs}{body}</svg>\n'
        )
        with open(os.path.join(OUT, self.name + ".svg"), "w") as f:
            f.write(svg)


def rect(x, y, w, h, rx=0, fill="none", extra=""):
    return f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{rx:g}" fill="{fill}" {extra}/>'


def circle(cx, cy, r, fill="none", extra=""):
    return f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{fill}" {extra}/>'


def path(d, fill="none", extra=""):
    return f'<path d="{d}" fill="{fill}" {extra}/>'


def stroke(colour, width, opacity=1, join="round"):
    extra = f' stroke-opacity="{opacity}"' if opacity != 1 else ""
    return f'stroke="{colour}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="{join}"{extra}'


def chamfered(x, y, w, h, c):
    return (
        f"M{x + c} {y}L{x + w - c} {y}L{x + w} {y + c}L{x + w} {y + h - c}L{x + w - c} {y + h}"
        f"L{x + c} {y + h}L{x} {y + h - c}L{x} {y + c}Z"
    )


def sparkle(cx, cy, r):
    k = r * 0.28
    return (
        f"M{cx} {cy - r}Q{cx + k} {cy - k} {cx + r} {cy}Q{cx + k} {cy + k} {cx} {cy + r}"
        f"Q{cx - k} {cy + k} {cx - r} {cy}Q{cx - k} {cy - k} {cx} {cy - r}Z"
    )


# ---- World pictures: 100 units a cell, drawn centred on their object -------------------------------------
def block(width, colour, special):
    light, base, dark = SPECIAL if special else BLOCKS[colour]
    name = f"block_{width}_{'special' if special else colour}"
    w = width * 100
    p = Picture(name, w, 100)
    face = p.gradient([(0, light), (0.5, base), (1, base)])
    # A 5-unit margin keeps neighbouring blocks apart; the darker lip at the bottom is the soft shade.
    if special:
        p.add(path(chamfered(5, 5, w - 10, 90, 22), dark))
        p.add(path(chamfered(5, 5, w - 10, 80, 20), face))
        p.add(path(chamfered(12, 12, w - 24, 66, 15), "none", stroke(WHITE, 3, 0.7, "miter")))
        for i in range(width):
            p.add(path(sparkle(100 * i + 50, 45, 24), WHITE))
            p.add(circle(100 * i + 50, 45, 5, SPECIAL[2]))
    else:
        p.add(rect(5, 5, w - 10, 90, 20, dark))
        p.add(rect(5, 5, w - 10, 80, 20, face))
        p.add(rect(16, 12, w - 32, 12, 6, WHITE, 'fill-opacity="0.35"'))
        for i in range(1, width):
            p.add(path(f"M{100 * i} 32L{100 * i} 72", "none", stroke(dark, 4, 0.35)))
        for i in range(width):
            p.add(circle(100 * i + 50, 52, 9, dark, 'fill-opacity="0.22"'))
    p.write()


def chain(width):
    w = width * 100
    p = Picture(f"chain_{width}", w, 100)
    light, base, dark = STEEL
    p.add(rect(0, 44, w, 12, 0, INK, 'fill-opacity="0.35"'))
    # Flat links spread evenly from end to end, each pair joined by a link seen edge-on.
    count = max(2, round((w - 44) / 54) + 1)
    centres = [22 + i * (w - 44) / (count - 1) for i in range(count)]
    for a, b in zip(centres, centres[1:]):
        middle = (a + b) / 2
        p.add(rect(middle - 15, 46, 30, 8, 4, light, stroke(dark, 2)))
    for x in centres:
        p.add(rect(x - 20, 38, 40, 24, 12, "none", stroke(dark, 10)))
        p.add(rect(x - 20, 38, 40, 24, 12, "none", stroke(light, 5)))
    cx = w / 2
    shackle = p.gradient([(0, light), (1, base)])
    p.add(path(f"M{cx - 14} 50L{cx - 14} 30C{cx - 14} 14 {cx + 14} 14 {cx + 14} 30L{cx + 14} 50", "none",
               stroke(dark, 11)))
    p.add(path(f"M{cx - 14} 50L{cx - 14} 30C{cx - 14} 14 {cx + 14} 14 {cx + 14} 30L{cx + 14} 50", "none",
               stroke(light, 5)))
    p.add(rect(cx - 24, 38, 48, 40, 8, shackle, stroke(dark, 4)))
    p.add(circle(cx, 54, 6, dark))
    p.add(rect(cx - 2.5, 54, 5, 13, 2, dark))
    p.write()


def outline(width):
    w = width * 100 + 24
    p = Picture(f"outline_{width}", w, 124)
    p.add(rect(6, 6, w - 12, 112, 26, "none", stroke(GLOW, 12, 0.45)))
    p.add(rect(6, 6, w - 12, 112, 26, "none", stroke(WHITE, 5)))
    p.write()


def crack(index):
    p = Picture(f"crack_{index}", 100, 100)
    lines = [
        ["M50 48L30 20L24 6", "M50 48L78 30L94 26", "M50 48L56 76L46 96", "M30 20L12 28", "M56 76L76 88"],
        ["M46 54L16 44L4 50", "M46 54L60 22L58 4", "M46 54L80 70L96 64", "M60 22L82 14", "M16 44L20 66"],
        ["M52 50L40 12", "M52 50L90 48", "M52 50L28 86", "M52 50L78 84L84 96", "M40 12L58 8", "M28 86L8 80"],
    ][index]
    for d in lines:
        p.add(path(d, "none", stroke(INK, 7, 0.8, "miter")))
    for d in lines[:3]:
        p.add(path(d, "none", stroke(WHITE, 2, 0.55, "miter")))
    p.write()


def shard(colour, index):
    light, base, dark = SPECIAL if colour == len(BLOCKS) else BLOCKS[colour]
    p = Picture(f"shard_{colour}_{index}", 100, 100)
    shape = ["M50 8L92 84L12 74Z", "M20 14L84 24L74 86L14 70Z", "M50 6L90 38L74 92L24 90L8 40Z"][index]
    p.add(path(shape, p.gradient([(0, light), (1, dark)]), stroke(dark, 4)))
    p.add(path(shape, "none", stroke(WHITE, 2, 0.5)))
    p.write()


# The board's frame in four strips of one drawing, around a plain box of the board's colour that the game
# draws under them: a picture of the whole board would be mostly that box, in memory as large as the board.
# The top and bottom strips hold the rounded corners; the sides reach 2 units into them and into the box.
BOARD_STRIP = 40
BOARD_SIDE = 20


def board(columns, rows):
    w, h = columns * 100 + 48, rows * 100 + 48
    side_height = h - 2 * BOARD_STRIP + 4
    strips = {
        "top": (w, BOARD_STRIP, (0, 0)),
        "bottom": (w, BOARD_STRIP, (0, h - BOARD_STRIP)),
        "left": (BOARD_SIDE, side_height, (0, BOARD_STRIP - 2)),
        "right": (BOARD_SIDE, side_height, (w - BOARD_SIDE, BOARD_STRIP - 2)),
    }
    for part, (width, height, origin) in strips.items():
        p = Picture(f"board_{columns}x{rows}_{part}", width, height, origin)
        p.add(rect(0, 0, w, h, 36, p.gradient([(0, FRAME_TOP), (1, FRAME_BOTTOM)])))
        p.add(rect(18, 18, w - 36, h - 36, 22, BOARD))
        p.write()


def board_cell():
    p = Picture("board_cell", 100, 100)
    p.add(rect(5, 5, 90, 90, 16, CELL))
    p.add(rect(5, 5, 90, 90, 16, "none", stroke(CELL_LIGHT, 2)))
    p.write()


def stretched_tint(name, stops, vertical):
    # Drawn stretched over several cells: no rounded corners or side edges that the stretch would widen.
    p = Picture(name, 100, 100)
    p.add(rect(0, 0, 100, 100, 0, p.gradient(stops, vertical)))
    p.write()


def grid_outline(name, colour, dashed):
    # Stretched across the block's width and tinted by the block's colour: bands at top and bottom only.
    p = Picture(name, 100, 100)
    p.add(rect(3, 8, 94, 84, 0, colour, 'fill-opacity="0.28"'))
    for y in (8, 84):
        if dashed:
            for x in range(3, 97, 20):
                p.add(rect(x, y, 12, 8, 0, colour))
        else:
            p.add(rect(3, y, 94, 8, 0, colour, 'fill-opacity="0.9"'))
    p.write()


def drop_target(width):
    # Where the held block would go: a bright frame over exactly its cells.
    w = width * 100
    p = Picture(f"drop_target_{width}", w, 100)
    p.add(rect(5, 5, w - 10, 90, 20, "none", stroke(GLOW, 12, 0.35)))
    p.add(rect(7, 7, w - 14, 86, 18, WHITE, 'fill-opacity="0.10" ' + stroke(WHITE, 5)))
    p.write()


def drop_ghost(width):
    # Where the held block would come to rest after its fall: a faint block, a thin edge and dots on its
    # cells, so it reads as a place and not as a block.
    w = width * 100
    p = Picture(f"drop_ghost_{width}", w, 100)
    p.add(rect(7, 7, w - 14, 86, 18, WHITE, 'fill-opacity="0.14" ' + stroke(WHITE, 4, 0.5)))
    for i in range(width):
        p.add(circle(100 * i + 50, 50, 8, WHITE, 'fill-opacity="0.45"'))
    p.write()


def hammer_shape(p, cx, cy, size):
    s = size / 160

    def t(x, y):
        return cx + (x - 80) * s, cy + (y - 80) * s

    hx, hy = t(71, 52)
    p.add(rect(hx, hy, 18 * s, 100 * s, 7 * s, p.gradient([(0, WOOD[0]), (1, WOOD[1])], False),
               stroke(INK, 4 * s)))
    kx, ky = t(26, 16)
    p.add(rect(kx, ky, 108 * s, 46 * s, 10 * s, p.gradient([(0, STEEL[0]), (1, STEEL[2])]), stroke(INK, 4 * s)))
    fx, fy = t(34, 22)
    p.add(rect(fx, fy, 92 * s, 8 * s, 4 * s, WHITE, 'fill-opacity="0.6"'))


def sword_shape(p, x, y, length):
    s = length / 260

    def t(px, py):
        return f"{x + px * s:.1f} {y + py * s:.1f}"

    blade = p.gradient([(0, STEEL[0]), (0.5, WHITE), (1, STEEL[1])])
    p.add(path(f"M{t(82, 28)}L{t(226, 28)}L{t(254, 40)}L{t(226, 52)}L{t(82, 52)}Z", blade, stroke(INK, 4 * s)))
    p.add(path(f"M{t(88, 40)}L{t(224, 40)}", "none", stroke(STEEL[2], 3 * s)))
    p.add(rect(x + 68 * s, y + 10 * s, 14 * s, 60 * s, 5 * s, GOLD, stroke(INK, 4 * s)))
    p.add(rect(x + 22 * s, y + 32 * s, 46 * s, 16 * s, 6 * s, WOOD[1], stroke(INK, 4 * s)))
    p.add(circle(x + 18 * s, y + 40 * s, 11 * s, GOLD, stroke(INK, 4 * s)))


def hammer():
    p = Picture("hammer", 160, 160)
    hammer_shape(p, 80, 80, 160)
    p.write()


def sword():
    p = Picture("sword", 260, 80)
    sword_shape(p, 0, 0, 260)
    p.write()


def tutorial_hand():
    # The fingertip is the picture's centre, where the hand is put.
    p = Picture("tutorial_hand", 160, 180)
    p.add(circle(80, 90, 22, "none", stroke(WHITE, 5, 0.6)))
    hand = (
        "M70 100C70 92 90 92 90 100L90 132C94 124 110 126 110 136C114 128 128 132 128 142L128 160"
        "C128 172 118 178 106 178L86 178C72 178 64 170 58 160L46 138C42 130 52 124 58 130L70 142Z"
    )
    p.add(path(hand, WHITE, stroke(INK, 5)))
    p.add(path("M90 132L90 148M110 136L110 150", "none", stroke(INK, 3)))
    p.write()


# ---- Interface pictures: stretched to the rectangle the scene gives them ---------------------------------
def panel_button(name, colour, icon, circular=False):
    light, base, dark = BUTTONS[colour]
    p = Picture(name, 140, 140)
    face = p.gradient([(0, light), (1, base)])
    if circular:
        p.add(circle(70, 72, 66, dark))
        p.add(circle(70, 66, 62, face))
    else:
        p.add(rect(4, 6, 132, 132, 32, dark))
        p.add(rect(4, 2, 132, 126, 32, face))
        p.add(rect(18, 10, 104, 14, 7, WHITE, 'fill-opacity="0.25"'))
    icon(p, base)
    p.write()


def play_button():
    # The menu's main control, wide and tall enough to be found at once.
    w, h = 560, 190
    light, base, dark = BUTTONS["green"]
    p = Picture("button_start", w, h)
    p.add(rect(4, 10, w - 8, h - 14, 70, dark))
    p.add(rect(4, 4, w - 8, h - 18, 70, p.gradient([(0, light), (1, base)])))
    p.add(rect(40, 16, w - 80, 18, 9, WHITE, 'fill-opacity="0.25"'))
    p.add(path("M96 52L166 93L96 134Z", WHITE, stroke(WHITE, 10)))
    # Outlined in the dark green, so the letters stand clear of the light top of the face.
    p.add(text("PLAY", 345, 58, 72, WHITE, dark, pen=13, outline=dark))
    p.write()


def icon_motion(p, base):
    # A ball on the move: speed lines behind it.
    p.add(circle(88, 66, 24, WHITE))
    for y, x0 in ((50, 30), (66, 22), (82, 30)):
        p.add(path(f"M{x0} {y}L{x0 + 24} {y}", "none", stroke(WHITE, 8)))


def icon_motion_on(p, base):
    icon_motion(p, base)


def icon_motion_off(p, base):
    icon_motion(p, base)
    p.add(path("M30 30L112 104", "none", stroke(base, 18)))
    p.add(path("M30 30L112 104", "none", stroke(WHITE, 8)))


def crossed_out(p, base):
    p.add(path("M30 30L112 104", "none", stroke(base, 18)))
    p.add(path("M30 30L112 104", "none", stroke(WHITE, 8)))


def icon_vibration(p, base):
    # A phone shaking: its outline between two zigzags.
    p.add(rect(50, 28, 40, 74, 9, "none", stroke(WHITE, 8)))
    p.add(circle(70, 88, 4, WHITE))
    p.add(path("M36 44L26 54L36 64L26 74L36 84", "none", stroke(WHITE, 7)))
    p.add(path("M104 44L114 54L104 64L114 74L104 84", "none", stroke(WHITE, 7)))


def icon_vibration_on(p, base):
    icon_vibration(p, base)


def icon_vibration_off(p, base):
    icon_vibration(p, base)
    crossed_out(p, base)


def icon_awake(p, base):
    # The screen kept lit: a sun and its rays.
    p.add(circle(70, 65, 17, WHITE))
    for dx, dy in ((1, 0), (0.707, 0.707), (0, 1), (-0.707, 0.707), (-1, 0), (-0.707, -0.707), (0, -1),
                   (0.707, -0.707)):
        p.add(path(f"M{70 + 28 * dx:.1f} {65 + 28 * dy:.1f}L{70 + 41 * dx:.1f} {65 + 41 * dy:.1f}", "none",
                   stroke(WHITE, 8)))


def icon_awake_on(p, base):
    icon_awake(p, base)


def icon_awake_off(p, base):
    icon_awake(p, base)
    crossed_out(p, base)


def icon_play(p, base):
    p.add(path("M54 36L100 65L54 94Z", WHITE, stroke(WHITE, 8)))


def icon_continue(p, base):
    # Play on from where the game stopped: a play sign after a bar.
    p.add(rect(34, 36, 16, 58, 5, WHITE))
    p.add(path("M62 36L104 65L62 94Z", WHITE, stroke(WHITE, 8)))


def icon_pause(p, base):
    p.add(rect(44, 36, 18, 58, 5, WHITE))
    p.add(rect(78, 36, 18, 58, 5, WHITE))


def icon_replay(p, base):
    p.add(path("M98 50C91 39 80 33 68 33C48 33 34 48 34 66C34 84 48 98 68 98C82 98 93 90 98 78", "none",
               stroke(WHITE, 11)))
    p.add(path("M104 30L104 58L76 54Z", WHITE, stroke(WHITE, 5)))


def icon_menu(p, base):
    for y in (40, 63, 86):
        p.add(path(f"M40 {y}L100 {y}", "none", stroke(WHITE, 11)))


def icon_close(p, base):
    p.add(path("M44 40L96 92M96 40L44 92", "none", stroke(WHITE, 13)))


def icon_back(p, base):
    # Back to where the player was: an arrow turning left.
    p.add(path("M46 60L96 60C106 60 112 67 112 77C112 87 106 94 96 94L70 94", "none", stroke(WHITE, 11)))
    p.add(path("M30 60L56 38L56 82Z", WHITE, stroke(WHITE, 6)))


def icon_power(p, base):
    p.add(path("M48 46C38 54 33 64 33 75C33 94 49 108 70 108C91 108 107 94 107 75C107 64 102 54 92 46", "none",
               stroke(WHITE, 11)))
    p.add(path("M70 28L70 70", "none", stroke(WHITE, 11)))


def icon_watch_ad(p, base):
    p.add(rect(26, 34, 70, 52, 10, WHITE))
    p.add(path("M96 52L118 40L118 80L96 68Z", WHITE, stroke(WHITE, 4)))
    p.add(path("M52 46L74 60L52 74Z", base))
    p.add(text("AD", 70, 96, 24, WHITE, base, pen=9))


def icon_speaker(p, colour):
    p.add(path("M30 54L46 54L68 36L68 94L46 76L30 76Z", colour, stroke(colour, 6)))


def icon_sound_on(p, base):
    icon_speaker(p, WHITE)
    p.add(path("M82 50C88 56 88 74 82 80", "none", stroke(WHITE, 8)))
    p.add(path("M94 40C106 52 106 78 94 90", "none", stroke(WHITE, 8)))


def icon_sound_off(p, base):
    icon_speaker(p, WHITE)
    p.add(path("M84 52L108 78M108 52L84 78", "none", stroke(WHITE, 9)))


def icon_note(p):
    p.add(path("M58 86L58 36L100 28L100 78", "none", stroke(WHITE, 8)))
    p.add(circle(48, 88, 13, WHITE))
    p.add(circle(90, 80, 13, WHITE))


def icon_music_on(p, base):
    icon_note(p)


def icon_music_off(p, base):
    icon_note(p)
    p.add(path("M30 30L112 104", "none", stroke(base, 18)))
    p.add(path("M30 30L112 104", "none", stroke(WHITE, 8)))


def icon_board(columns, rows):
    def draw(p, base):
        cell = 6.2
        gap = 1.2
        w = columns * (cell + gap) - gap
        h = rows * (cell + gap) - gap
        x0 = 70 - w / 2
        y0 = 16
        p.add(rect(x0 - 5, y0 - 5, w + 10, h + 10, 6, BUTTONS["blue"][2]))
        for r in range(rows):
            for c in range(columns):
                p.add(rect(x0 + c * (cell + gap), y0 + r * (cell + gap), cell, cell, 1.5, WHITE,
                           'fill-opacity="0.85"' if r >= rows - 3 else 'fill-opacity="0.3"'))
        p.add(text(f"{columns}x{rows}", 70, 104, 24, WHITE, base, pen=9))

    return draw


def icon_hammer(p, base):
    hammer_shape(p, 70, 66, 104)


def icon_sword(p, base):
    p.add(f'<g transform="rotate(-45 70 66)">')
    sword_shape(p, 14, 48, 112)
    p.add("</g>")


def icon_free_move(p, base):
    p.add(rect(46, 50, 48, 30, 8, GOLD, stroke(INK, 3)))
    for d in ("M20 65L38 52L38 78Z", "M120 65L102 52L102 78Z", "M70 18L57 36L83 36Z", "M70 112L57 94L83 94Z"):
        p.add(path(d, WHITE, stroke(WHITE, 4)))


def selection(name, size, circular):
    p = Picture(name, size, size)
    if circular:
        p.add(circle(size / 2, size / 2, size / 2 - 8, "none", stroke(GLOW, 14, 0.4)))
        p.add(circle(size / 2, size / 2, size / 2 - 8, "none", stroke(GLOW, 6)))
    else:
        p.add(rect(8, 8, size - 16, size - 16, 60, GLOW, 'fill-opacity="0.12"'))
        p.add(rect(8, 8, size - 16, size - 16, 60, "none", stroke(GLOW, 10)))
    p.write()


# The menu's backdrop is a gradient from NAVY_LIGHT at the top to INK at the bottom, drawn by the scene
# (app/authoring/menu_backdrop.cpp), not a picture of the screen's size. On it lie a few loose blocks in
# the corners, clear of the controls, each a picture of its own: (left, top, cells, colour, turn) in the
# backdrop's 1080 x 1920, turned about the block's middle.
MENU_BLOCKS = ((60, 70, 3, 0, -12), (820, 120, 2, 3, 10), (40, 1640, 2, 2, 8),
               (760, 1720, 3, 4, -8), (900, 1420, 1, 1, 14), (110, 1420, 1, 3, -6))


def menu_blocks():
    for i, (x, y, cells, colour, angle) in enumerate(MENU_BLOCKS):
        light, base, dark = BLOCKS[colour]
        length, turn = cells * 100, math.radians(abs(angle))
        # The turned block's bounds, rounded up to even sizes so its middle stays on a whole unit.
        w = 2 * math.ceil((length * math.cos(turn) + 100 * math.sin(turn)) / 2)
        h = 2 * math.ceil((length * math.sin(turn) + 100 * math.cos(turn)) / 2)
        p = Picture(f"menu_block_{i}", w, h)
        p.add(f'<g transform="translate({w / 2 - length / 2} {h / 2 - 50}) rotate({angle} {length / 2} 50)" '
              'opacity="0.35">')
        p.add(rect(0, 0, length, 100, 20, dark))
        p.add(rect(0, 0, length, 88, 20, base))
        p.add("</g>")
        p.write()


def menu_title():
    # Its own picture, so that it keeps its shape whatever the shape of the screen behind it.
    w, h = 1000, 220
    p = Picture("menu_title", w, h)
    p.add(rect(80, 0, 840, h, 40, INK, 'fill-opacity="0.55"'))
    p.add(text("SHIFTSTACK", w / 2, 50, 100, WHITE, INK, pen=9, outline=INK))
    for i, (light, base, dark) in enumerate(BLOCKS):
        p.add(rect(210 + i * 120, 180, 100, 16, 8, base))
    p.write()


def popup(name, title, extra=None, title_height=84, size=(900, 1100)):
    """Without a title, the panel of a question whose words the scene writes on it."""
    w, h = size
    p = Picture(name, w, h)
    p.add(rect(0, 8, w, h - 8, 60, INK, 'fill-opacity="0.6"'))
    p.add(rect(0, 0, w, h - 8, 60, p.gradient([(0, NAVY_LIGHT), (1, NAVY)]), stroke("#4A64A8", 8)))
    if title:
        p.add(rect(40, 40, w - 80, 160, 40, INK, 'fill-opacity="0.5"'))
        p.add(text(title, w / 2, 120 - title_height / 2, title_height, WHITE, INK, pen=8))
    if extra:
        extra(p)
    p.write()


def game_over_captions(p):
    # Over the figures the scene lays on the panel: the score's digits from 318 down, the best's from 534.
    p.add(text("SCORE", 450, 248, 40, PALE, NAVY_LIGHT, pen=8))
    p.add(text("BEST", 450, 466, 40, GOLD, NAVY_LIGHT, pen=8))


def second_chance_track(p):
    # The countdown ring lies over this track.
    p.add(circle(450, 400, 150, "none", stroke(INK, 40, 0.6)))


def second_chance_ring():
    p = Picture("second_chance_ring", 360, 360)
    p.add(circle(180, 180, 150, "none", stroke(p.gradient([(0, GLOW), (1, "#F5A623")]), 36)))
    p.add(circle(180, 180, 150, "none", stroke(WHITE, 4, 0.5)))
    p.write()


def countdown_digit(digit):
    p = Picture(f"countdown_digits_{digit}", 100, 120)
    p.add(text(str(digit), 50, 16, 88, WHITE, NAVY, pen=13, outline=INK))
    p.write()


def toast_background():
    p = Picture("toast_background", 1000, 120)
    p.add(rect(4, 4, 992, 112, 56, INK, 'fill-opacity="0.92" ' + stroke("#4A64A8", 6)))
    p.write()


def caption_background():
    # The line of words over the board's top row: dark enough for white text over any block.
    p = Picture("caption_background", 1000, 100)
    p.add(rect(4, 4, 992, 92, 46, INK, 'fill-opacity="0.9" ' + stroke("#4A64A8", 5)))
    p.write()


def new_best():
    # A gold ribbon: the game's score passed the best, and the game-over screen that crowns it.
    w, h = 600, 160
    p = Picture("new_best", w, h)
    for d in ("M60 40L0 40L30 85L0 130L90 130Z", f"M{w - 60} 40L{w} 40L{w - 30} 85L{w} 130L{w - 90} 130Z"):
        p.add(path(d, SPECIAL[2], stroke(INK, 5)))
    p.add(rect(50, 14, w - 100, 132, 30, p.gradient([(0, GLOW), (1, "#F5A623")]), stroke(INK, 6)))
    p.add(text("NEW BEST!", w / 2, 55, 50, INK, "#F5A623", pen=10))
    for x in (76, w - 76):
        p.add(path(sparkle(x, 80, 15), WHITE))
    p.write()


def spark():
    # A particle of a clear's burst: a four-pointed star, tinted and scaled by the drawer.
    p = Picture("spark", 100, 100)
    p.add(path(sparkle(50, 50, 46), GLOW))
    p.add(path(sparkle(50, 50, 24), WHITE))
    p.write()


def combo_banner(combo):
    w, h = 700, 240
    p = Picture(f"combo_banner_{combo}", w, h)
    # A ribbon: folded ends behind a band.
    for d in ("M70 70L0 70L40 130L0 190L110 190Z", f"M{w - 70} 70L{w} 70L{w - 40} 130L{w} 190L{w - 110} 190Z"):
        p.add(path(d, "#B8860B", stroke(INK, 5)))
    p.add(rect(60, 20, w - 120, 200, 36, p.gradient([(0, NAVY_LIGHT), (1, INK)]), stroke(GOLD, 8)))
    p.add(text("COMBO", w / 2, 42, 60, GOLD, NAVY_LIGHT, pen=10))
    p.add(text(f"x{combo}", w / 2, 118, 84, WHITE, INK, pen=12))
    for x in (112, w - 112):
        p.add(path(sparkle(x, 120, 26), GOLD))
    p.write()


def main():
    os.makedirs(OUT, exist_ok=True)
    for width in range(1, 6):
        for colour in range(len(BLOCKS)):
            block(width, colour, False)
        block(width, 0, True)
        chain(width)
        outline(width)
        drop_target(width)
        drop_ghost(width)
    for index in range(3):
        crack(index)
        for colour in range(len(BLOCKS) + 1):
            shard(colour, index)
    board(8, 10)
    board(10, 12)
    board_cell()
    stretched_tint("warning_area", [(0, "#FF4D4D", 0.5), (1, "#FF4D4D", 0.15)], True)
    stretched_tint("move_guide", [(0, WHITE, 0.04), (0.5, WHITE, 0.22), (1, WHITE, 0.04)], False)
    # Over a row the held block would complete, and over a row as it clears.
    stretched_tint("row_glow", [(0, GLOW, 0), (0.5, GLOW, 0.55), (1, GLOW, 0)], True)
    stretched_tint("row_flash", [(0, WHITE, 0.1), (0.5, WHITE, 0.95), (1, WHITE, 0.1)], True)
    grid_outline("grid_outline_normal", WHITE, False)
    grid_outline("grid_outline_special", GOLD, True)
    hammer()
    sword()
    tutorial_hand()

    play_button()
    panel_button("button_resume", "green", icon_play)
    panel_button("button_continue", "teal", icon_continue)
    panel_button("button_pause", "slate", icon_pause)
    panel_button("button_replay", "amber", icon_replay)
    panel_button("button_restart", "amber", icon_replay)
    panel_button("button_menu", "blue", icon_menu)
    panel_button("button_no_thanks", "red", icon_close)
    panel_button("button_watch_ad", "purple", icon_watch_ad)
    panel_button("button_cancel", "green", icon_back)
    panel_button("button_quit", "red", icon_power)
    panel_button("button_board_8x10", "blue", icon_board(8, 10))
    panel_button("button_board_10x12", "blue", icon_board(10, 12))
    panel_button("icon_sound_on", "slate", icon_sound_on)
    panel_button("icon_sound_off", "slate", icon_sound_off)
    panel_button("icon_music_on", "slate", icon_music_on)
    panel_button("icon_music_off", "slate", icon_music_off)
    panel_button("icon_motion_on", "slate", icon_motion_on)
    panel_button("icon_motion_off", "slate", icon_motion_off)
    panel_button("icon_vibration_on", "slate", icon_vibration_on)
    panel_button("icon_vibration_off", "slate", icon_vibration_off)
    panel_button("icon_awake_on", "slate", icon_awake_on)
    panel_button("icon_awake_off", "slate", icon_awake_off)
    panel_button("booster_Hammer", "teal", icon_hammer, circular=True)
    panel_button("booster_Sword", "teal", icon_sword, circular=True)
    panel_button("booster_FreeMove", "teal", icon_free_move, circular=True)
    selection("booster_outline", 160, True)
    selection("board_selected", 400, False)
    menu_blocks()
    menu_title()
    popup("popup_pause", "PAUSED")
    popup("popup_game_over", "GAME OVER", game_over_captions)
    popup("popup_second_chance", "SECOND CHANCE", second_chance_track, title_height=64)
    popup("popup_quit", None, size=(900, 640))
    second_chance_ring()
    for digit in range(6):
        countdown_digit(digit)
    toast_background()
    caption_background()
    new_best()
    spark()
    for combo in range(2, 11):
        combo_banner(combo)

    weakest = min(CONTRASTS, key=lambda c: c[3])
    for string, colour, background, ratio in CONTRASTS:
        if ratio < 4.5:
            sys.exit(f"draw-art: '{string}' in {colour} on {background} has a contrast of only {ratio:.2f}:1")
    print(f"draw-art: {len(CONTRASTS)} texts, weakest contrast {weakest[3]:.1f}:1 ('{weakest[0]}')")


main()
