"""Card faces: background, rank images, suit images (with the court figures) and backs.

Card geometry, in design units with the card centre at (0, 0) and y up (as the card
template places its children):
  background  80 x 110, centred at (0, 0)
  rank image  36 x 26, centred at (-26, 44); the glyph's centre lands 14 units from the
              left edge, cap height 17 from 3 to 20 units below the top edge
  suit image  80 x 110, centred at (0, 0): a small pip in the top-right corner (centre
              14 units from the right edge, 11.5 below the top), a smaller one under the
              rank (centre 14 from the left edge, 29.5 below the top), so a card covered
              all but its left strip still shows its suit, and the big symbol or the
              court portrait below the 22-unit index band (the portrait's frame leaves
              a notch for the pip under the rank).
"""

import math

import court
from style import (BLACK, RED, SUITS, MONO_BOLD, ink, glyph_run, suit_path)
from svg import Svg, rrect, poly, circle_path, star_points, clip_poly

W, H = 80, 110
RADIUS = 6

RANK_W, RANK_H = 36, 26
RANK_AT = (14, 11)          # centre of the rank image, from the card's top-left corner
RANK_CAP = 17
RANK_TOP = 3

PIP_AT = (66, 11.5)
PIP_SIZE = 14.5
INDEX_PIP_AT = (14, 29.5)
INDEX_PIP_SIZE = 11
NOTCH = (23, 39)            # right and bottom edge of the portrait frame's notch
BIG_AT = (40, 67)
BIG_SIZE = 50

RANK_TEXT = {1: "A", 11: "J", 12: "Q", 13: "K"}


def card_bg():
    s = Svg(W, H)
    face = s.lin([(0, "#ffffff"), (0.7, "#fefdfb"), (1, "#f6f4ef")])
    s.path(rrect(0.5, 0.5, W - 1, H - 1, RADIUS), fill=face, stroke="#4c5058", stroke_width=1)
    return s


def rank_image(rank, colour):
    s = Svg(RANK_W, RANK_H)
    ox, oy = RANK_AT[0] - RANK_W / 2, RANK_AT[1] - RANK_H / 2   # card coords of the sprite's corner
    text = RANK_TEXT.get(rank, str(rank))
    baseline = RANK_TOP + RANK_CAP - oy
    if text == "10":
        paths, _ = glyph_run(text, RANK_CAP, 15.6 - ox, baseline, colour, squeeze=0.84, gap=0.7)
    else:
        cx = RANK_AT[0] - ox
        paths, _ = glyph_run(text, RANK_CAP, cx, baseline, colour, fonts={"J": MONO_BOLD})
    s.add(paths)
    return s


def pip(s, suit, cx=PIP_AT[0], cy=PIP_AT[1], size=PIP_SIZE):
    s.path(suit_path(suit, cx, cy, size), fill=ink(suit))


def index_pip(s, suit):
    pip(s, suit, INDEX_PIP_AT[0], INDEX_PIP_AT[1], INDEX_PIP_SIZE)


def suit_image(suit):
    s = Svg(W, H)
    pip(s, suit)
    index_pip(s, suit)
    # The big symbol: a soft gradient of the ink so it does not look flat.
    base = ink(suit)
    grad = s.lin([(0, "#e8414c" if base == RED else "#4a4e5a"), (0.55, base), (1, base)], 0.2, 0, 0.8, 1)
    s.path(suit_path(suit, BIG_AT[0], BIG_AT[1], BIG_SIZE), fill=grad)
    return s


def court_image(suit, rank):
    s = Svg(W, H)
    pip(s, suit)
    court.portrait(s, suit, rank)
    court.notch(s, suit, NOTCH[0], NOTCH[1])
    index_pip(s, suit)
    return s


# --- backs -------------------------------------------------------------------

def _lattice(x0, y0, x1, y1, step, angle_pairs=(1, -1)):
    """Diagonal lines clipped to the box, as one path."""
    d = []
    w, h = x1 - x0, y1 - y0
    for sgn in angle_pairs:
        k = -int(h / step) - 2
        while k * step < w + h + step:
            # line x - sgn*y = c
            c = k * step
            pts = []
            for (x, y) in ((x0 + c, y0), (x0 + c + (h if sgn > 0 else -h), y1)):
                pts.append((x, y))
            (ax, ay), (bx, by) = pts
            seg = _clip(ax, ay, bx, by, x0, y0, x1, y1)
            if seg:
                d.append(f"M{seg[0]:.2f} {seg[1]:.2f}L{seg[2]:.2f} {seg[3]:.2f}")
            k += 1
    return "".join(d)


def _clip(ax, ay, bx, by, x0, y0, x1, y1):
    t0, t1 = 0.0, 1.0
    dx, dy = bx - ax, by - ay
    for p, q in ((-dx, ax - x0), (dx, x1 - ax), (-dy, ay - y0), (dy, y1 - ay)):
        if p == 0:
            if q < 0:
                return None
            continue
        t = q / p
        if p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
    if t0 > t1:
        return None
    return ax + t0 * dx, ay + t0 * dy, ax + t1 * dx, ay + t1 * dy


def _frame(s, inset, r_in, colour="#ffffff", edge="#4c5058"):
    """White border: the card outline minus the inner panel, drawn over the pattern."""
    s.path(rrect(0.5, 0.5, W - 1, H - 1, RADIUS) + _ccw(inset, inset, W - 2 * inset, H - 2 * inset, r_in),
           fill=colour)
    s.path(rrect(0.5, 0.5, W - 1, H - 1, RADIUS), fill="none", stroke=edge, stroke_width=1)


def _ccw(x, y, w, h, r):
    from svg import rrect_ccw
    return rrect_ccw(x, y, w, h, r)


BACKS = [
    # name, base colours (light, dark), accent
    ("lattice", "#3f7fd6", "#1d4f9c", "#ffffff"),
    ("medallion", "#d8423c", "#98201f", "#ffd27a"),
    ("stripes", "#2f9a62", "#17663c", "#d6f5e1"),
    ("sunburst", "#7c4fc4", "#4b2a88", "#f1e3ff"),
    ("waves", "#1aa3a8", "#0c6b73", "#d9fbfb"),
    ("dots", "#f39a2b", "#c0620f", "#fff1d6"),
    ("compass", "#2c3e66", "#16213d", "#e3b23c"),
    ("deco", "#2a2a2e", "#111114", "#e3b23c"),
]


def card_back(index):
    name, light, dark, acc = BACKS[index]
    s = Svg(W, H)
    inset, r_in = 4.5, 3.5
    x0, y0, x1, y1 = inset, inset, W - inset, H - inset
    cx, cy = W / 2, H / 2
    base = s.rad([(0, light), (1, dark)], 0.5, 0.45, 0.75)
    s.path(rrect(x0, y0, x1 - x0, y1 - y0, r_in), fill=base)
    if name == "lattice":
        s.path(_lattice(x0, y0, x1, y1, 9), fill="none", stroke=acc, stroke_width=1.1, stroke_opacity=0.45)
        s.path(_lattice(x0 + 4.5, y0, x1, y1, 9), fill="none", stroke=acc, stroke_width=0.5, stroke_opacity=0.25)
        s.path(rrect(x0 + 3, y0 + 3, x1 - x0 - 6, y1 - y0 - 6, 2), fill="none", stroke=acc, stroke_width=1,
               stroke_opacity=0.8)
    elif name == "medallion":
        for i, r in enumerate((3, 7, 11)):
            s.path(rrect(x0 + r, y0 + r, x1 - x0 - 2 * r, y1 - y0 - 2 * r, 3), fill="none", stroke=acc,
                   stroke_width=0.9 if i else 1.3, stroke_opacity=0.75)
        s.circle(cx, cy, 15, fill=dark, stroke=acc, stroke_width=1.4)
        s.path(poly(star_points(cx, cy, 12, 5.5, 8, -90)), fill=acc, fill_opacity=0.9)
        s.circle(cx, cy, 3.2, fill=dark)
        for (px, py) in ((x0 + 11, y0 + 11), (x1 - 11, y0 + 11), (x0 + 11, y1 - 11), (x1 - 11, y1 - 11)):
            s.path(poly([(px, py - 4), (px + 4, py), (px, py + 4), (px - 4, py)]), fill=acc, fill_opacity=0.85)
    elif name == "stripes":
        d = _lattice(x0, y0, x1, y1, 6, (1,))
        s.path(d, fill="none", stroke=acc, stroke_width=2.2, stroke_opacity=0.28)
        s.path(rrect(x0 + 3, y0 + 3, x1 - x0 - 6, y1 - y0 - 6, 2), fill="none", stroke=acc, stroke_width=1.2,
               stroke_opacity=0.8)
        s.ellipse(cx, cy, 17, 24, fill=dark, stroke=acc, stroke_width=1.2)
        s.path(suit_path("club", cx, cy, 20), fill=acc, fill_opacity=0.95)
    elif name == "sunburst":
        rays = []
        n = 36
        for i in range(n):
            a0 = math.radians(i * 360 / n)
            a1 = math.radians((i + 0.5) * 360 / n)
            R = 90
            tri = clip_poly([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)),
                             (cx + R * math.cos(a1), cy + R * math.sin(a1))], x0, y0, x1, y1)
            if len(tri) >= 3:
                rays.append(poly(tri))
        s.path("".join(rays), fill=acc, fill_opacity=0.16)
        s.circle(cx, cy, 13, fill=dark, stroke=acc, stroke_width=1.2, stroke_opacity=0.9)
        s.path(poly(star_points(cx, cy, 9.5, 4, 5)), fill=acc)
    elif name == "waves":
        d = []
        y = y0 + 2
        while y < y1 - 2:
            pts = []
            x = x0 - 1
            while x <= x1 + 1.001:
                pts.append((x, y + 1.7 * math.sin((x - x0) * 2 * math.pi / 14)))
                x += 1
            d.append(poly(pts, close=False))
            y += 7
        s.path("".join(d), fill="none", stroke=acc, stroke_width=1.3, stroke_opacity=0.4, stroke_linejoin="round")
        s.path(rrect(x0 + 3, y0 + 3, x1 - x0 - 6, y1 - y0 - 6, 2), fill="none", stroke=acc, stroke_width=1,
               stroke_opacity=0.85)
    elif name == "dots":
        d = []
        row = 0
        y = y0 + 4
        while y < y1 - 2:
            x = x0 + (4 if row % 2 == 0 else 8.5)
            while x < x1 - 2:
                d.append(circle_path(x, y, 1.5))
                x += 9
            y += 7.5
            row += 1
        s.path("".join(d), fill=acc, fill_opacity=0.55)
        s.path(rrect(cx - 16, cy - 22, 32, 44, 16), fill=dark, stroke=acc, stroke_width=1.3)
        s.path(suit_path("diamond", cx, cy, 26), fill=acc)
    elif name == "compass":
        for r in (24, 19):
            s.circle(cx, cy, r, fill="none", stroke=acc, stroke_width=0.9, stroke_opacity=0.7)
        s.path(poly(star_points(cx, cy, 22, 4.5, 4, -90)), fill=acc)
        s.path(poly(star_points(cx, cy, 14, 3.2, 4, -45)), fill=acc, fill_opacity=0.6)
        s.circle(cx, cy, 2.2, fill=dark)
        for (px, py) in ((x0 + 7, y0 + 7), (x1 - 7, y0 + 7), (x0 + 7, y1 - 7), (x1 - 7, y1 - 7)):
            s.path(poly(star_points(px, py, 4, 1.4, 4)), fill=acc, fill_opacity=0.8)
        s.path(rrect(x0 + 2.5, y0 + 2.5, x1 - x0 - 5, y1 - y0 - 5, 2), fill="none", stroke=acc, stroke_width=0.8,
               stroke_opacity=0.8)
    elif name == "deco":
        # fans rising from the bottom and top edges
        for (fy, sgn) in ((y1 - 3, -1), (y0 + 3, 1)):
            for r in (40, 32, 24, 16):
                s.path(f"M{cx - r:.2f} {fy:.2f}A{r} {r} 0 0 {1 if sgn < 0 else 0} {cx + r:.2f} {fy:.2f}",
                       fill="none", stroke=acc, stroke_width=1, stroke_opacity=0.75)
            for i in range(1, 8):
                a = math.radians(180 * i / 8)
                s.path(f"M{cx:.2f} {fy:.2f}L{cx - 40 * math.cos(a):.2f} {fy + sgn * 40 * math.sin(a):.2f}",
                       fill="none", stroke=acc, stroke_width=0.6, stroke_opacity=0.5)
        s.path(poly([(cx, cy - 11), (cx + 8, cy), (cx, cy + 11), (cx - 8, cy)]), fill=dark, stroke=acc,
               stroke_width=1.2)
        s.path(poly([(cx, cy - 6), (cx + 4.2, cy), (cx, cy + 6), (cx - 4.2, cy)]), fill=acc)
    _frame(s, inset, r_in)
    return s


def generate(out):
    card_bg().write(out("GameScreen", "card_bg"))
    for rank in range(1, 14):
        rank_image(rank, BLACK).write(out("GameScreen", f"card_Black{rank}"))
        rank_image(rank, RED).write(out("GameScreen", f"card_Red{rank}"))
    for suit in SUITS:
        suit_image(suit).write(out("GameScreen", f"card_{suit}"))
        for rank in (11, 12, 13):
            court_image(suit, rank).write(out("GameScreen", f"card_{suit}{rank}"))
    for i in range(8):
        card_back(i).write(out("Setting", f"bg_cardback_{i}"))
