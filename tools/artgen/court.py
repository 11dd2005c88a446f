"""Court portraits: a framed bust of a jack, a queen or a king in the suit's colours.

Everything is drawn in card coordinates (80 x 110, y down) into the suit image. The
frame sits below the index band: x 8..72, y 24..104.

  king   tall crown with pearls, full beard and moustache, ermine collar, a sceptre
         topped with the suit
  queen  small arched crown over long hair, pearl necklace with the suit as a pendant,
         a flower in her hand
  jack   feathered cap with the suit as a badge, short hair, no beard, a halberd
"""

import math

from style import GOLD, GOLD_DARK, GOLD_LIGHT, SUIT_RED, ink, suit_path
from svg import rrect, poly, parse_shape

FX0, FY0, FX1, FY1 = 8, 24, 72, 104
CX = 40

SKIN = "#f5d3b3"
SKIN_SHADE = "#d9a27e"
LIPS = "#c8323f"

PALETTES = {
    # robe, robe dark, robe light, hair, hair dark, backdrop tint
    "spade": dict(robe="#2f4373", dark="#1a2648", light="#4d66a3", hair="#3a2a22", hair_dark="#1f1510",
                  tint="#e7ecf6", beard="#d9d9d6", beard_dark="#a7a8a6"),
    "heart": dict(robe="#c52636", dark="#851320", light="#e4505c", hair="#a8561f", hair_dark="#6e340f",
                  tint="#f9e6e2", beard="#b5652a", beard_dark="#7a3e14"),
    "club": dict(robe="#2d6a4a", dark="#17422d", light="#4a9169", hair="#5b3b22", hair_dark="#35210f",
                 tint="#e5f1e8", beard="#6b4a2e", beard_dark="#3e2914"),
    "diamond": dict(robe="#d3562c", dark="#922f12", light="#ee7f4f", hair="#d6a64a", hair_dark="#a0731f",
                    tint="#fbeedd", beard="#d0a04a", beard_dark="#93691b"),
}


def _frame(s, suit, pal):
    line = ink(suit)
    back = s.lin([(0, "#ffffff"), (1, pal["tint"])], 0, 0, 0, 1)
    s.path(rrect(FX0, FY0, FX1 - FX0, FY1 - FY0, 3), fill=back)
    # a faint halo behind the head
    s.circle(CX, 56, 22, fill=s.rad([(0, "#ffffff", 0.9), (1, pal["tint"], 0)], 0.5, 0.5, 0.5))


def _frame_edge(s, suit):
    s.path(rrect(FX0, FY0, FX1 - FX0, FY1 - FY0, 3), fill="none", stroke=ink(suit), stroke_width=1)


def notch(s, suit, x1, y1, r=3):
    """Cuts the frame's top-left corner back to the card face up to (x1, y1), with an
    edge in the suit's ink, so the index pip under the rank sits clear of the portrait."""
    x0, y0 = FX0 - 1.5, FY0 - 1.5
    s.path(f"M{x0} {y0}H{x1}V{y1 - r}Q{x1} {y1} {x1 - r} {y1}H{x0}Z", fill="#fefdfb")
    s.path(f"M{FX0} {y1}H{x1 - r}Q{x1} {y1} {x1} {y1 - r}V{FY0}", fill="none", stroke=ink(suit),
           stroke_width=1)


def _face(s, cx, cy, rx, ry, kind, pal):
    # ears, face, neck shading
    s.ellipse(cx - rx + 0.3, cy + 1, 1.8, 2.8, fill=SKIN, stroke=SKIN_SHADE, stroke_width=0.5)
    s.ellipse(cx + rx - 0.3, cy + 1, 1.8, 2.8, fill=SKIN, stroke=SKIN_SHADE, stroke_width=0.5)
    d = (f"M{cx - rx} {cy - 1}A{rx} {ry} 0 0 1 {cx + rx} {cy - 1}"
         f"C{cx + rx} {cy + ry * 0.55} {cx + rx * 0.45} {cy + ry} {cx} {cy + ry}"
         f"C{cx - rx * 0.45} {cy + ry} {cx - rx} {cy + ry * 0.55} {cx - rx} {cy - 1}Z")
    s.path(d, fill=s.rad([(0, "#fbe3cc"), (1, SKIN)], 0.45, 0.4, 0.6), stroke=SKIN_SHADE, stroke_width=0.6)
    # cheeks
    s.circle(cx - rx * 0.55, cy + 4.5, 2.1, fill="#ef8e86", fill_opacity=0.35)
    s.circle(cx + rx * 0.55, cy + 4.5, 2.1, fill="#ef8e86", fill_opacity=0.35)
    # eyes with a catch-light
    for sx in (-1, 1):
        ex = cx + sx * rx * 0.4
        s.ellipse(ex, cy + 0.6, 1.5, 1.1, fill="#ffffff")
        s.circle(ex, cy + 0.7, 0.95, fill="#2a2320")
        s.circle(ex + 0.35, cy + 0.35, 0.3, fill="#ffffff")
        brow_y = cy - 2.6
        s.path(f"M{ex - 2.2 * sx} {brow_y + 0.7}Q{ex - 0.2 * sx} {brow_y - 1} {ex + 2 * sx} {brow_y + 0.3}",
               fill="none", stroke=pal["hair_dark"], stroke_width=0.9, stroke_linecap="round")
        if kind == "queen":
            s.path(f"M{ex + 1.1 * sx} {cy - 0.1}L{ex + 2 * sx} {cy - 0.9}", fill="none", stroke="#2a2320",
                   stroke_width=0.5, stroke_linecap="round")
    # nose
    s.path(f"M{cx - 0.2} {cy + 1}Q{cx - 1.5} {cy + 4.6} {cx - 1.2} {cy + 5.2}Q{cx} {cy + 5.9} {cx + 1.3} {cy + 5.1}",
           fill="none", stroke=SKIN_SHADE, stroke_width=0.7, stroke_linecap="round")
    # mouth
    if kind == "queen":
        s.path(f"M{cx - 2.3} {cy + 8}Q{cx - 1} {cy + 7.2} {cx} {cy + 7.7}Q{cx + 1} {cy + 7.2} {cx + 2.3} {cy + 8}"
               f"Q{cx} {cy + 10} {cx - 2.3} {cy + 8}Z", fill=LIPS)
    elif kind == "jack":
        s.path(f"M{cx - 2.4} {cy + 7.8}Q{cx} {cy + 9.8} {cx + 2.4} {cy + 7.8}", fill="none", stroke="#b23a3f",
               stroke_width=0.9, stroke_linecap="round")


def _neck(s, cx, top, bottom):
    s.path(f"M{cx - 3.6} {top}L{cx + 3.6} {top}L{cx + 4.2} {bottom}L{cx - 4.2} {bottom}Z", fill=SKIN,
           stroke=SKIN_SHADE, stroke_width=0.5)
    s.path(f"M{cx - 3.6} {top + 1}Q{cx} {top + 4} {cx + 3.6} {top + 1}L{cx + 3.6} {top}L{cx - 3.6} {top}Z",
           fill=SKIN_SHADE, fill_opacity=0.55)


def _robe(s, pal, neckline_y=79):
    """Shoulders and robe, filling the bottom of the frame exactly, whatever the figure scale."""
    ny = _to_frame_y(neckline_y - 1)
    r = 3
    d = (f"M{FX0 + 0.5} {FY1 - r}L{FX0 + 0.5} 94C{FX0 + 1} 86 {FX0 + 9} 81.5 {CX - 10} {ny}"
         f"L{CX + 10} {ny}C{FX1 - 9} 81.5 {FX1 - 1} 86 {FX1 - 0.5} 94L{FX1 - 0.5} {FY1 - r}"
         f"A{r - 0.5} {r - 0.5} 0 0 1 {FX1 - r} {FY1 - 0.5}L{FX0 + r} {FY1 - 0.5}"
         f"A{r - 0.5} {r - 0.5} 0 0 1 {FX0 + 0.5} {FY1 - r}Z")
    s.path(_from_frame(d), fill=s.lin([(0, pal["light"]), (0.35, pal["robe"]), (1, pal["dark"])], 0, 0, 1, 1))
    s.path(_from_frame(f"M24 90Q23 97 24.5 {FY1 - 1}M56 90Q57 97 55.5 {FY1 - 1}"), fill="none",
           stroke=pal["dark"], stroke_width=0.8, stroke_opacity=0.7)


# The figure is drawn at FIGURE_SCALE about FIGURE_PIVOT, so that the heads read well
# at one pixel per unit; the robe is mapped back so that it still meets the frame.
FIGURE_SCALE = 1.12
FIGURE_PIVOT = (CX, 64)


def _to_frame_y(y):
    return FIGURE_PIVOT[1] + (y - FIGURE_PIVOT[1]) * FIGURE_SCALE


def _from_frame(d):
    k = 1 / FIGURE_SCALE
    px, py = FIGURE_PIVOT
    return parse_shape(d).at(px * (1 - k), py * (1 - k), k)


def _pearls(s, points, r=0.9):
    for (x, y) in points:
        s.circle(x, y, r, fill="#fffdf6", stroke="#b9b2a0", stroke_width=0.3)


def _along(x0, y0, x1, y1, x2, y2, n):
    """n points along a quadratic curve."""
    out = []
    for i in range(n):
        t = i / (n - 1)
        out.append(((1 - t) ** 2 * x0 + 2 * (1 - t) * t * x1 + t * t * x2,
                    (1 - t) ** 2 * y0 + 2 * (1 - t) * t * y1 + t * t * y2))
    return out


def _gold(s):
    return s.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)], 0, 0, 0, 1)


# --- the three figures ---------------------------------------------------------

def _king(s, suit, pal):
    cx, cy, rx, ry = CX, 60, 9, 11
    # hair behind, to the shoulders
    s.path(f"M{cx - 12} 54C{cx - 14} 64 {cx - 13} 74 {cx - 10} 80L{cx + 10} 80C{cx + 13} 74 {cx + 14} 64 {cx + 12} 54"
           f"Q{cx} 44 {cx - 12} 54Z", fill=pal["hair"])
    _robe(s, pal)
    # ermine collar
    s.path(f"M{FX0 + 6} 88C{FX0 + 8} 81 {CX - 14} 78 {CX} 78C{CX + 14} 78 {FX1 - 8} 81 {FX1 - 6} 88"
           f"C{FX1 - 14} 86.5 {CX + 12} 86 {CX} 90C{CX - 12} 86 {FX0 + 14} 86.5 {FX0 + 6} 88Z",
           fill="#fbfaf5", stroke="#c9c4b5", stroke_width=0.5)
    for (x, y) in ((20, 84.5), (27, 82.3), (53, 82.3), (60, 84.5), (34, 84), (46, 84)):
        s.path(f"M{x} {y - 1.2}L{x + 0.7} {y + 0.9}L{x} {y + 0.4}L{x - 0.7} {y + 0.9}Z", fill="#1c1c1c")
    _neck(s, cx, 68, 80)
    _face(s, cx, cy, rx, ry, "king", pal)
    # beard and moustache
    s.path(f"M{cx - 9} 61C{cx - 9.5} 70 {cx - 6} 79 {cx} 83C{cx + 6} 79 {cx + 9.5} 70 {cx + 9} 61"
           f"C{cx + 7} 66 {cx + 4} 66.5 {cx} 66.5C{cx - 4} 66.5 {cx - 7} 66 {cx - 9} 61Z",
           fill=pal["beard"], stroke=pal["beard_dark"], stroke_width=0.5)
    s.path(f"M{cx - 2} 77L{cx} 81M{cx - 5} 71Q{cx - 4} 75 {cx - 2.5} 77M{cx + 5} 71Q{cx + 4} 75 {cx + 2.5} 77",
           fill="none", stroke=pal["beard_dark"], stroke_width=0.5, stroke_linecap="round")
    s.path(f"M{cx} 65.2C{cx - 2.5} 64 {cx - 5.5} 65 {cx - 7} 67.6C{cx - 4.5} 66.8 {cx - 2} 67 {cx} 66.6"
           f"C{cx + 2} 67 {cx + 4.5} 66.8 {cx + 7} 67.6C{cx + 5.5} 65 {cx + 2.5} 64 {cx} 65.2Z",
           fill=pal["beard_dark"])
    s.path(f"M{cx - 1.8} 68.6Q{cx} 69.6 {cx + 1.8} 68.6", fill="none", stroke="#9d3a3a", stroke_width=0.7,
           stroke_linecap="round")
    # crown: a velvet cap inside five gold points
    s.path(f"M{cx - 10} 49Q{cx - 11} 38.5 {cx} 36.5Q{cx + 11} 38.5 {cx + 10} 49Z", fill=pal["robe"])
    pts = [(cx - 12, 50), (cx - 13, 36.5), (cx - 7.5, 42.5), (cx - 3.8, 33), (cx, 39.5), (cx + 3.8, 33),
           (cx + 7.5, 42.5), (cx + 13, 36.5), (cx + 12, 50)]
    s.path(poly(pts), fill=_gold(s), stroke=GOLD_DARK, stroke_width=0.6, stroke_linejoin="round")
    _pearls(s, [(cx - 13, 35.8), (cx - 3.8, 32.2), (cx + 3.8, 32.2), (cx + 13, 35.8)], 1.2)
    s.path(suit_path(suit, cx, 36.5, 6.5), fill=ink(suit), stroke=GOLD_LIGHT, stroke_width=0.4)
    # band with jewels
    s.path(f"M{cx - 12.5} 46Q{cx} 44 {cx + 12.5} 46L{cx + 12} 51Q{cx} 49 {cx - 12} 51Z", fill=_gold(s),
           stroke=GOLD_DARK, stroke_width=0.6)
    for i, x in enumerate((cx - 7, cx, cx + 7)):
        col = "#2e7fd9" if i != 1 else ("#d42a3a" if not SUIT_RED[suit] else "#2d9a5a")
        s.circle(x, 47.6, 1.4, fill=col, stroke="#fff6d8", stroke_width=0.4)
    # sceptre in the right hand, topped with the suit
    s.path("M60.8 98.5L62 62", fill="none", stroke=GOLD_DARK, stroke_width=2.4, stroke_linecap="round")
    s.path("M60.8 98.5L62 62", fill="none", stroke=GOLD, stroke_width=1.4, stroke_linecap="round")
    s.circle(62, 61.5, 2.2, fill=_gold(s), stroke=GOLD_DARK, stroke_width=0.5)
    s.path(suit_path(suit, 62.2, 54.5, 9), fill=ink(suit), stroke=GOLD, stroke_width=0.7)
    # hand
    s.ellipse(61, 90, 3.2, 2.6, fill=SKIN, stroke=SKIN_SHADE, stroke_width=0.5)


def _queen(s, suit, pal):
    cx, cy, rx, ry = CX, 60, 8.4, 10.6
    # long hair behind, falling past the shoulders
    s.path(f"M{cx - 11} 52C{cx - 16} 62 {cx - 15} 78 {cx - 17} 88Q{cx - 10} 90 {cx - 6} 84L{cx + 6} 84"
           f"Q{cx + 10} 90 {cx + 17} 88C{cx + 15} 78 {cx + 16} 62 {cx + 11} 52Q{cx} 42 {cx - 11} 52Z",
           fill=pal["hair"], stroke=pal["hair_dark"], stroke_width=0.5)
    _robe(s, pal, 80)
    # square neckline with gold trim
    s.path(f"M{CX - 11} 80L{CX - 9} 91L{CX + 9} 91L{CX + 11} 80Z", fill=SKIN, stroke=SKIN_SHADE,
           stroke_width=0.4)
    s.path(f"M{CX - 12} 79.5L{CX - 10} 92L{CX + 10} 92L{CX + 12} 79.5", fill="none", stroke=GOLD,
           stroke_width=1.4, stroke_linejoin="round")
    _neck(s, cx, 67, 81)
    # hair locks in front of the shoulders
    s.path(f"M{cx - 9} 58C{cx - 12} 66 {cx - 10} 76 {cx - 13} 86Q{cx - 9} 84 {cx - 8} 78C{cx - 7} 72 {cx - 7.5} 64 {cx - 7} 58Z",
           fill=pal["hair"], stroke=pal["hair_dark"], stroke_width=0.4)
    s.path(f"M{cx + 9} 58C{cx + 12} 66 {cx + 10} 76 {cx + 13} 86Q{cx + 9} 84 {cx + 8} 78C{cx + 7} 72 {cx + 7.5} 64 {cx + 7} 58Z",
           fill=pal["hair"], stroke=pal["hair_dark"], stroke_width=0.4)
    _face(s, cx, cy, rx, ry, "queen", pal)
    # fringe parted in the middle
    s.path(f"M{cx - 9} 58C{cx - 9.5} 51 {cx - 5} 47.5 {cx} 48C{cx + 5} 47.5 {cx + 9.5} 51 {cx + 9} 58"
           f"C{cx + 7} 53 {cx + 3} 51.5 {cx} 51.8C{cx - 3} 51.5 {cx - 7} 53 {cx - 9} 58Z",
           fill=pal["hair"], stroke=pal["hair_dark"], stroke_width=0.4)
    # necklace with the suit as a pendant
    _pearls(s, _along(cx - 6.5, 81, cx, 88.5, cx + 6.5, 81, 9), 0.75)
    s.path(suit_path(suit, cx, 89.7, 5.2), fill=ink(suit), stroke=GOLD, stroke_width=0.4)
    # arched crown
    pts = [(cx - 8.5, 48), (cx - 9.5, 40), (cx - 5, 44), (cx, 36.5), (cx + 5, 44), (cx + 9.5, 40), (cx + 8.5, 48)]
    s.path(poly(pts), fill=_gold(s), stroke=GOLD_DARK, stroke_width=0.6, stroke_linejoin="round")
    s.path(f"M{cx - 9} 46.5Q{cx} 44.5 {cx + 9} 46.5L{cx + 8.6} 49.5Q{cx} 47.8 {cx - 8.6} 49.5Z", fill=_gold(s),
           stroke=GOLD_DARK, stroke_width=0.5)
    _pearls(s, [(cx - 9.5, 39.3), (cx + 9.5, 39.3)], 1)
    s.path(suit_path(suit, cx, 38.5, 5.5), fill=ink(suit), stroke=GOLD_LIGHT, stroke_width=0.4)
    s.circle(cx, 47.5, 1.1, fill="#2e7fd9", stroke="#fff6d8", stroke_width=0.3)
    # a flower held up in her left hand
    s.path("M18.8 97Q19 86 21 72", fill="none", stroke="#3f7d3a", stroke_width=1)
    s.path("M19.5 86Q15 83 14.5 79Q18.5 80.5 19.7 84Z", fill="#4f9a48")
    fl = "#f2c94c" if SUIT_RED[suit] else "#e24d5c"
    for a in range(5):
        ang = math.radians(a * 72 - 90)
        s.circle(21 + 2.2 * math.cos(ang), 71 + 2.2 * math.sin(ang), 1.8, fill=fl, stroke="#ffffff",
                 stroke_width=0.3)
    s.circle(21, 71, 1.2, fill="#fff3b0")
    s.ellipse(20.5, 93, 3, 2.4, fill=SKIN, stroke=SKIN_SHADE, stroke_width=0.5)


def _jack(s, suit, pal):
    cx, cy, rx, ry = CX, 61, 8.6, 10.8
    # short hair behind, to the jaw
    s.path(f"M{cx - 10.5} 56C{cx - 12.5} 63 {cx - 11.5} 70 {cx - 9} 73L{cx + 9} 73C{cx + 11.5} 70 {cx + 12.5} 63"
           f" {cx + 10.5} 56Q{cx} 46 {cx - 10.5} 56Z", fill=pal["hair"], stroke=pal["hair_dark"], stroke_width=0.5)
    _robe(s, pal)
    # tunic with a gold-trimmed collar and a chain
    s.path(f"M{CX - 10} 78.5Q{CX} 82 {CX + 10} 78.5L{CX + 7} 86Q{CX} 88 {CX - 7} 86Z", fill=pal["light"],
           stroke=GOLD, stroke_width=1)
    s.path(f"M{CX - 7} 88Q{CX} 95 {CX + 7} 88", fill="none", stroke=GOLD, stroke_width=0.9,
           stroke_dasharray="1.2 0.8")
    s.circle(CX, 93.5, 2, fill=_gold(s), stroke=GOLD_DARK, stroke_width=0.4)
    _neck(s, cx, 69, 80)
    _face(s, cx, cy, rx, ry, "jack", pal)
    # fringe
    s.path(f"M{cx - 9} 59C{cx - 9.5} 52.5 {cx - 4} 50 {cx + 1} 50.5C{cx + 6} 51 {cx + 9.5} 54 {cx + 9} 59"
           f"C{cx + 6} 55 {cx + 2} 54.2 {cx - 1} 55.6C{cx - 4} 54.5 {cx - 7} 55.5 {cx - 9} 59Z",
           fill=pal["hair"], stroke=pal["hair_dark"], stroke_width=0.4)
    # feather, then the cap over it
    s.path(f"M{cx + 8} 47C{cx + 13} 41 {cx + 18} 36 {cx + 24} 33C{cx + 22} 39 {cx + 17} 44 {cx + 9} 50Z",
           fill="#fbfaf5", stroke="#b8b2a2", stroke_width=0.5)
    s.path(f"M{cx + 9} 49C{cx + 14} 43 {cx + 18} 38.5 {cx + 23} 34", fill="none", stroke="#b8b2a2",
           stroke_width=0.5)
    s.path(f"M{cx - 12} 53C{cx - 14} 46 {cx - 7} 40 {cx + 1} 40C{cx + 10} 40 {cx + 15} 45 {cx + 13} 52"
           f"Q{cx} 48 {cx - 12} 53Z", fill=s.lin([(0, pal["light"]), (1, pal["dark"])], 0, 0, 0, 1),
           stroke=pal["dark"], stroke_width=0.5)
    s.path(f"M{cx - 12.5} 53Q{cx} 47.5 {cx + 13.5} 52L{cx + 13.2} 55Q{cx} 51 {cx - 12.3} 56Z", fill=_gold(s),
           stroke=GOLD_DARK, stroke_width=0.5)
    s.circle(cx + 6, 47.2, 3.4, fill="#fffaf0", stroke=GOLD_DARK, stroke_width=0.5)
    s.path(suit_path(suit, cx + 6, 47.3, 4.6), fill=ink(suit))
    # halberd in the left hand
    s.path("M19.2 98.5L20.5 40", fill="none", stroke="#6b4a2b", stroke_width=1.6, stroke_linecap="round")
    s.path("M20.6 36L22.4 41L20.4 44.5L18.7 41Z", fill="#d9dde2", stroke="#7c848c", stroke_width=0.4)
    s.path("M20.3 44C24.5 44.5 26.5 48 26 51.5C24 49.5 22 49 20.2 49.2Z", fill="#d9dde2", stroke="#7c848c",
           stroke_width=0.4)
    s.path("M20.4 45.5L16.5 46.8L20.3 48Z", fill="#d9dde2", stroke="#7c848c", stroke_width=0.4)
    s.ellipse(19.6, 92, 3, 2.5, fill=SKIN, stroke=SKIN_SHADE, stroke_width=0.5)


def portrait(s, suit, rank):
    pal = PALETTES[suit]
    _frame(s, suit, pal)
    start = len(s.body)
    {11: _jack, 12: _queen, 13: _king}[rank](s, suit, pal)
    figure = s.body[start:]
    del s.body[start:]
    px, py = FIGURE_PIVOT
    s.add(s.group(figure, transform=f"translate({px} {py}) scale({FIGURE_SCALE}) translate({-px} {-py})"))
    _frame_edge(s, suit)
