"""Table pieces, buttons, panels and the screens' other sprites, in one style.

The style: cream paper panels with a gold rim on a green felt; round cream buttons with
a gold rim and deep green icons; pill buttons with a soft vertical gradient and a darker
lip underneath. No sprite carries text: labels are drawn by the game with DejaVu."""

import math

import icons
from style import (BUTTON_COLOURS, CREAM, FELT, FELT_DARK, FELT_LIGHT, GOLD, GOLD_DARK, GOLD_LIGHT, RED,
                   SANS_BOLD, SERIF_BOLD, glyph_run, suit_path, text_run)
from svg import Svg, clip_convex, poly, rrect, rrect_points, star_points

GREEN_INK = "#1d6248"
TAN = "#d8c79b"


# --- building blocks -------------------------------------------------------------

def pill(w, h, colour, r=None):
    top, bottom, lip = BUTTON_COLOURS[colour]
    s = Svg(w, h)
    r = h / 2 - 1 if r is None else r
    s.path(rrect(0.5, 2.5, w - 1, h - 3, r), fill=lip)
    s.path(rrect(0.5, 0.5, w - 1, h - 4.5, r), fill=s.lin([(0, top), (1, bottom)]), stroke=lip, stroke_width=1)
    gloss_h = (h - 4.5) * 0.46
    s.path(rrect(4, 2.5, w - 8, gloss_h, min(r, gloss_h / 2)), fill=s.lin([(0, "#ffffff", 0.42), (1, "#ffffff", 0.06)]))
    return s


def round_button(d, icon, colour=GREEN_INK, **kw):
    s = Svg(d, d)
    c = d / 2
    s.circle(c, c + 1.6, c - 1, fill=GOLD_DARK)
    s.circle(c, c, c - 1.6, fill=s.lin([(0, GOLD_LIGHT), (1, GOLD)]))
    s.circle(c, c, c - 4.4, fill=s.rad([(0, "#ffffff"), (0.7, "#fbf5e6"), (1, "#eadfc3")], 0.5, 0.35, 0.7))
    icon(s, c, c, d * 0.46, colour, **kw)
    return s


def panel(w, h, r=18):
    s = Svg(w, h)
    for i, op in enumerate((0.10, 0.12, 0.16)):
        g = 3 - i
        s.path(rrect(g, 4 + g, w - 2 * g, h - 4 - 2 * g, r), fill="#000000", fill_opacity=op)
    s.path(rrect(3, 1, w - 6, h - 8, r), fill=s.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)]))
    s.path(rrect(7, 5, w - 14, h - 16, r - 4), fill=s.lin([(0, "#fffdf8"), (1, "#f5eedd")]))
    s.path(rrect(12, 10, w - 24, h - 26, r - 8), fill="none", stroke=TAN, stroke_width=1.2)
    return s


def slot(s, inner_opacity=0.10, edge_opacity=0.45):
    s.path(rrect(1, 1, 78, 108, 6), fill="#ffffff", fill_opacity=inner_opacity, stroke="#ffffff",
           stroke_opacity=edge_opacity, stroke_width=1.6)


# --- GameScreen ------------------------------------------------------------------

def table_felt(w=1000, h=600, decorate=False):
    s = Svg(w, h)
    s.rect(0, 0, w, h, fill=s.rad([(0, FELT_LIGHT), (0.55, FELT), (1, FELT_DARK)], 0.5, 0.46, 0.72))
    # a very light weave, so the felt does not look like plastic
    d = []
    for y in range(3, h, 6):
        d.append(f"M0 {y}H{w}")
    s.path("".join(d), fill="none", stroke="#ffffff", stroke_opacity=0.014, stroke_width=1.5)
    d = []
    for x in range(3, w, 6):
        d.append(f"M{x} 0V{h}")
    s.path("".join(d), fill="none", stroke="#000000", stroke_opacity=0.02, stroke_width=1.5)
    if decorate:
        for (x, y, k, name, rot) in ((130, 470, 170, "spade", -18), (880, 120, 150, "heart", 16),
                                     (840, 500, 120, "club", -10), (170, 110, 110, "diamond", 12)):
            s.add(s.group([f'<path d="{suit_path(name, 0, 0, k)}" fill="#ffffff" fill-opacity="0.05"/>'],
                          transform=f"translate({x} {y}) rotate({rot})"))
    return s


def slot_column():
    s = Svg(80, 110)
    slot(s)
    paths, _ = glyph_run("K", 30, 40, 70, "#ffffff")
    s.add(s.group(paths, opacity=0.22))
    return s


def slot_foundation():
    s = Svg(80, 110)
    slot(s, 0.12, 0.5)
    paths, _ = glyph_run("A", 34, 40, 72, "#ffffff")
    s.add(s.group(paths, opacity=0.3))
    # the four suits in the corners, faint
    for (x, y, n) in ((16, 16, "spade"), (64, 16, "heart"), (16, 94, "club"), (64, 94, "diamond")):
        s.path(suit_path(n, x, y, 10), fill="#ffffff", fill_opacity=0.25)
    return s


def recycle_button(active=True):
    s = Svg(80, 110)
    slot(s, 0.10 if active else 0.05, 0.5 if active else 0.25)
    if active:
        s.circle(40, 55, 22, fill="#ffffff", fill_opacity=0.12)
        icons.recycle(s, 40, 55, 36, "#ffffff")
    else:
        icons.crossed_circle(s, 40, 55, 34, "#ffffff")
        s.path(rrect(1, 1, 78, 108, 6), fill="#000000", fill_opacity=0.0)
    return s


def tool_button(icon, d=60, colour=GREEN_INK):
    return round_button(d, icon, colour)


def auto_button(d=64):
    s = Svg(d, d)
    c = d / 2
    s.circle(c, c + 1.6, c - 1, fill="#b07410")
    s.circle(c, c, c - 1.6, fill=s.lin([(0, "#fff1b8"), (1, "#f3b731")]))
    s.circle(c, c, c - 4.4, fill=s.rad([(0, "#ffe27a"), (1, "#eda927")], 0.5, 0.35, 0.7))
    icons.auto(s, c, c, d * 0.5, "#ffffff")
    s.path(poly(star_points(c, c, d * 0.0, 0, 4)), fill="none")
    return s


def counter_bg(w=140, h=32):
    s = Svg(w, h)
    s.path(rrect(0.5, 0.5, w - 1, h - 1, h / 2 - 0.5), fill="#062a1d", fill_opacity=0.45, stroke="#ffffff",
           stroke_opacity=0.18, stroke_width=1)
    return s


def counter_icon(fn):
    s = Svg(24, 24)
    fn(s, 12, 12, 22, "#ffffff")
    return s


def bar(w, h, top):
    s = Svg(w, h)
    if top:
        s.rect(0, 0, w, h - 1.5, fill=s.lin([(0, "#062a1d", 0.55), (1, "#062a1d", 0.35)]))
        s.rect(0, h - 1.5, w, 1.5, fill=GOLD, fill_opacity=0.55)
    else:
        s.rect(0, 1.5, w, h - 1.5, fill=s.lin([(0, "#062a1d", 0.35), (1, "#062a1d", 0.6)]))
        s.rect(0, 0, w, 1.5, fill=GOLD, fill_opacity=0.55)
    return s


# --- MenuScreen -------------------------------------------------------------------

def logo():
    w, h = 460, 170
    s = Svg(w, h)
    # a fan of four aces rising behind the title ribbon
    cx = w / 2
    for i, (name, ang) in enumerate((("club", -33), ("diamond", -11), ("heart", 11), ("spade", 33))):
        col = RED if name in ("heart", "diamond") else "#17181d"
        card = [f'<path d="{rrect(-27, -84, 54, 76, 6)}" fill="#000000" fill-opacity="0.25" transform="translate(2 3)"/>',
                f'<path d="{rrect(-27, -84, 54, 76, 6)}" fill="#ffffff" stroke="#4c5058" stroke-width="1"/>',
                f'<path d="{suit_path(name, -13, -67, 17)}" fill="{col}"/>']
        s.add(s.group(card, transform=f"translate({cx} {112}) rotate({ang})"))
    # ribbon: folded ends behind, the band in front
    s.path(f"M8 104L46 96L46 150L8 158L22 130Z", fill="#17663c")
    s.path(f"M{w - 8} 104L{w - 46} 96L{w - 46} 150L{w - 8} 158L{w - 22} 130Z", fill="#17663c")
    s.path(f"M36 94L46 96L46 150L36 146Z", fill="#0e4a2a")
    s.path(f"M{w - 36} 94L{w - 46} 96L{w - 46} 150L{w - 36} 146Z", fill="#0e4a2a")
    s.path(f"M36 94Q{w / 2} 78 {w - 36} 94L{w - 36} 146Q{w / 2} 130 36 146Z",
           fill=s.lin([(0, "#3fb574"), (1, "#17663c")]), stroke=GOLD, stroke_width=2.5)
    s.path(f"M44 100Q{w / 2} 85 {w - 44} 100", fill="none", stroke="#ffffff", stroke_opacity=0.25, stroke_width=1.5)
    shadow, _ = text_run("Cardmere Classic", SERIF_BOLD, 36, w / 2 + 1.5, 130, "#000000")
    title, _ = text_run("Cardmere Classic", SERIF_BOLD, 36, w / 2, 128, "#ffffff")
    s.add(s.group(shadow, opacity=0.35))
    s.add(title)
    return s


def stats_board(w=360, h=300):
    return panel(w, h, 20)


def stats_track(w=316, h=44):
    s = Svg(w, h)
    s.path(rrect(0.5, 0.5, w - 1, h - 1, h / 2 - 0.5), fill="#e9e0c8", stroke=TAN, stroke_width=1)
    return s


def stats_select(w=154, h=38):
    s = Svg(w, h)
    s.path(rrect(0.5, 1.5, w - 1, h - 2, h / 2 - 1), fill="#17663c")
    s.path(rrect(0.5, 0.5, w - 1, h - 3, h / 2 - 1.5), fill=s.lin([(0, "#43b872"), (1, "#22834c")]))
    return s


def board_icon(fn, **kw):
    s = Svg(28, 28)
    fn(s, 14, 14, 26, GREEN_INK, **kw)
    return s


def btnbg2(w=120, h=44):
    """The download button of recoloured (green) rows: a cream pill."""
    s = Svg(w, h)
    r = h / 2 - 1
    s.path(rrect(0.5, 2.5, w - 1, h - 3, r), fill="#c9b98f")
    s.path(rrect(0.5, 0.5, w - 1, h - 4.5, r), fill=s.lin([(0, "#ffffff"), (1, "#f1e8d2")]), stroke="#c9b98f",
           stroke_width=1)
    icons.download(s, 22, (h - 4) / 2, 20, GREEN_INK)
    return s


# --- Moregame / RecommendGame ------------------------------------------------------

def _mini_card(x, y, w, h, ang, suit=None, back=None, r=3, corner=False):
    col = RED if suit in ("heart", "diamond") else "#17181d"
    items = [f'<path d="{rrect(-w / 2, -h / 2, w, h, r)}" fill="#000000" fill-opacity="0.25" transform="translate(1.5 2)"/>',
             f'<path d="{rrect(-w / 2, -h / 2, w, h, r)}" fill="{back or "#ffffff"}" stroke="#4c5058" stroke-width="0.8"/>']
    if suit and corner:
        items.append(f'<path d="{suit_path(suit, -w / 2 + w * 0.24, -h / 2 + h * 0.2, h * 0.26)}" fill="{col}"/>')
    elif suit:
        items.append(f'<path d="{suit_path(suit, 0, 0, h * 0.42)}" fill="{col}"/>')
    elif back:
        items.append(f'<path d="{rrect(-w / 2 + 3, -h / 2 + 3, w - 6, h - 6, max(r - 1, 1))}" fill="none" '
                     f'stroke="#ffffff" stroke-opacity="0.7" stroke-width="1"/>')
    return f'<g transform="translate({x} {y}) rotate({ang})">' + "".join(items) + "</g>"


def _icon_base(s, w, h, top, bottom, r=26):
    s.path(rrect(0, 0, w, h, r), fill=s.lin([(0, top), (1, bottom)]))
    s.path(rrect(1, 1, w - 2, h - 2, r - 1), fill="none", stroke="#ffffff", stroke_opacity=0.25, stroke_width=1.5)


def _spider(s, x, y, k):
    legs = []
    for sgn in (-1, 1):
        for i, a in enumerate((-40, -10, 20, 50)):
            ang = math.radians(a)
            kx, ky = x + sgn * k * 0.55 * math.cos(ang), y + k * 0.55 * math.sin(ang) - k * 0.15
            ex, ey = x + sgn * k * 0.9 * math.cos(ang), y + k * 0.9 * math.sin(ang) + k * 0.12
            legs.append(f"M{x} {y}Q{kx} {ky - k * 0.25} {ex} {ey}")
    s.path("".join(legs), fill="none", stroke="#1b1030", stroke_width=k * 0.09, stroke_linecap="round")
    s.ellipse(x, y + k * 0.1, k * 0.32, k * 0.38, fill="#1b1030")
    s.circle(x, y - k * 0.3, k * 0.2, fill="#1b1030")
    s.circle(x - k * 0.08, y - k * 0.33, k * 0.05, fill="#ffffff")
    s.circle(x + k * 0.08, y - k * 0.33, k * 0.05, fill="#ffffff")


def game_art(name, w, h):
    """The four games of the maker's catalogue, as app icons (square) or promo banners (wide)."""
    s = Svg(w, h)
    wide = w > h * 1.4
    r = 26 if not wide else 18
    u = min(w, h) / 120
    ox = (w - 120 * u) / 2 if not wide else w * 0.62 - 60 * u
    def X(v):
        return ox + v * u
    def Y(v):
        return v * u
    if name == "Spiderlane":
        _icon_base(s, w, h, "#5b3fa8", "#231650", r)
        s.path(f"M{X(86)} 0V{Y(40)}", fill="none", stroke="#ffffff", stroke_opacity=0.7, stroke_width=1.2 * u)
        s.add(_mini_card(X(46), Y(72), 40 * u, 56 * u, -14, "spade", r=4 * u))
        s.add(_mini_card(X(66), Y(70), 40 * u, 56 * u, 10, "heart", r=4 * u))
        _spider(s, X(86), Y(44), 18 * u)
    elif name == "FreecellCove":
        _icon_base(s, w, h, "#35c0c9", "#0b5d74", r)
        for i in range(4):
            s.path(rrect(X(14 + i * 24), Y(16), 20 * u, 27 * u, 3 * u), fill="#ffffff", fill_opacity=0.16,
                   stroke="#ffffff", stroke_opacity=0.8, stroke_width=1.4 * u)
        s.add(_mini_card(X(48), Y(29.5), 18 * u, 25 * u, 0, "diamond", r=2.5 * u))
        s.add(_mini_card(X(60), Y(74), 36 * u, 50 * u, -6, "club", r=4 * u))
        inside = rrect_points(0, 0, w, h, r)
        for j, (yy, op) in enumerate(((96, 0.18), (106, 0.22))):
            pts = [(xi * w / 120, Y(yy + 3 * math.sin((xi + j * 10) / 8))) for xi in range(0, 121, 4)]
            pts += [(w, h), (0, h)]
            s.path(poly(clip_convex(pts, inside)), fill="#ffffff", fill_opacity=op)
    elif name == "PyramidDawn":
        _icon_base(s, w, h, "#ffb14a", "#d2452e", r)
        s.circle(X(60), Y(58), 34 * u, fill="#fff2b0", fill_opacity=0.45)
        rows = [(1, 34), (2, 58), (3, 82)]
        for n, yy in rows:
            for i in range(n):
                x = 60 + (i - (n - 1) / 2) * 24
                s.add(_mini_card(X(x), Y(yy), 20 * u, 28 * u, 0, ("heart", "spade", "diamond", "club")[(i + n) % 4],
                                 r=2.5 * u))
    elif name == "GolfOrchard":
        _icon_base(s, w, h, "#8fd35b", "#2e8a3e", r)
        hill = [(xi * w / 120, Y(92) - 22 * u * math.sin(math.pi * xi / 120)) for xi in range(0, 121, 6)]
        s.path(poly(clip_convex(hill + [(w, h), (0, h)], rrect_points(0, 0, w, h, r))), fill="#1f6b33",
               fill_opacity=0.55)
        s.ellipse(X(84), Y(88), 9 * u, 3 * u, fill="#123d1d")
        s.path(f"M{X(84)} {Y(88)}V{Y(26)}", fill="none", stroke="#ffffff", stroke_width=2.4 * u, stroke_linecap="round")
        s.path(poly([(X(85), Y(26)), (X(106), Y(33)), (X(85), Y(41))]), fill="#e5383b")
        s.add(_mini_card(X(36), Y(62), 34 * u, 48 * u, -10, "club", r=4 * u))
        s.add(_mini_card(X(52), Y(66), 34 * u, 48 * u, 8, "diamond", r=4 * u))
    if wide:
        # promo banners get a few extra cards on the left
        for i, (sx, ang, suit) in enumerate(((0.12, -16, "spade"), (0.22, -4, "heart"), (0.32, 8, "club"))):
            s.add(_mini_card(w * sx, h * 0.52, h * 0.34, h * 0.48, ang, suit, r=5))
    return s


def badge_new(w=56, h=26):
    s = Svg(w, h)
    s.path(rrect(0.5, 0.5, w - 1, h - 1, 8), fill=s.lin([(0, "#ff6b5e"), (1, "#d62f2f")]), stroke="#9c1c1c",
           stroke_width=1)
    s.path(rrect(3, 2.5, w - 6, (h - 5) * 0.45, 5), fill="#ffffff", fill_opacity=0.25)
    return s


def row_bg(w=600, h=110):
    """A list row; the list tints every other one green, so it is drawn in light tones."""
    s = Svg(w, h)
    s.path(rrect(0.5, 2.5, w - 1, h - 3, 14), fill="#000000", fill_opacity=0.12)
    s.path(rrect(0.5, 0.5, w - 1, h - 3.5, 14), fill="#ffffff", stroke="#e4dcc6", stroke_width=1)
    return s


def more_panel(w=660, h=440):
    return panel(w, h, 22)


# --- QuitScreen ---------------------------------------------------------------------

def prize_card(w=520, h=200):
    s = Svg(w, h)
    s.path(rrect(1, 4, w - 2, h - 5, 16), fill="#000000", fill_opacity=0.18)
    s.path(rrect(1, 1, w - 2, h - 5, 16), fill="#ffffff", stroke="#e0d6bb", stroke_width=1.2)
    s.path(rrect(12, 12, 176, 176 - 5, 12), fill="#f3eee1")
    return s


# --- Setting ------------------------------------------------------------------------

def checkbox(on):
    s = Svg(44, 44)
    if on:
        s.path(rrect(2, 3.5, 40, 39, 9), fill="#17663c")
        s.path(rrect(2, 2, 40, 38, 9), fill=s.lin([(0, "#4cc27c"), (1, "#22834c")]))
        icons.check(s, 22, 21, 30, "#ffffff", 1.5)
    else:
        s.path(rrect(2, 3.5, 40, 39, 9), fill="#c9b98f")
        s.path(rrect(2, 2, 40, 38, 9), fill="#ffffff", stroke="#c9b98f", stroke_width=2)
    return s


def back_select(w=96, h=126):
    s = Svg(w, h)
    s.path(rrect(2, 2, w - 4, h - 4, 9), fill="none", stroke=GOLD, stroke_width=4)
    s.path(rrect(2, 2, w - 4, h - 4, 9), fill="none", stroke="#ffffff", stroke_width=1, stroke_opacity=0.7)
    s.circle(w - 14, 14, 12, fill="#22834c", stroke="#ffffff", stroke_width=2)
    icons.check(s, w - 14, 14, 16, "#ffffff", 1.6)
    return s


# --- ModeScreen -----------------------------------------------------------------------

def segment(pos, on, w=150, h=52):
    """One third of the scoring switch: pos 0 left, 1 middle, 2 right."""
    s = Svg(w, h)
    r = 14
    def shape(y0, y1, inset=0.5):
        x0, x1 = inset, w - inset
        rl = r if pos == 0 else 0
        rr = r if pos == 2 else 0
        d = f"M{x0 + rl} {y0}H{x1 - rr}"
        d += f"A{rr} {rr} 0 0 1 {x1} {y0 + rr}" if rr else ""
        d += f"V{y1 - rr}" + (f"A{rr} {rr} 0 0 1 {x1 - rr} {y1}" if rr else "")
        d += f"H{x0 + rl}" + (f"A{rl} {rl} 0 0 1 {x0} {y1 - rl}" if rl else "")
        d += f"V{y0 + rl}" + (f"A{rl} {rl} 0 0 1 {x0 + rl} {y0}" if rl else "") + "Z"
        return d
    if on:
        s.path(shape(2, h - 0.5), fill="#17663c")
        s.path(shape(0.5, h - 3), fill=s.lin([(0, "#4cc27c"), (1, "#22834c")]))
        s.path(shape(0.5, h - 3), fill="none", stroke="#17663c", stroke_width=1)
    else:
        s.path(shape(2, h - 0.5), fill="#d2c49c")
        s.path(shape(0.5, h - 3), fill=s.lin([(0, "#ffffff"), (1, "#f1e9d4")]))
        s.path(shape(0.5, h - 3), fill="none", stroke="#c9b98f", stroke_width=1)
    return s


def draw_tile(count, w=150, h=110):
    s = Svg(w, h)
    s.path(rrect(1, 3, w - 2, h - 4, 14), fill="#d2c49c")
    s.path(rrect(1, 1, w - 2, h - 4, 14), fill=s.lin([(0, "#ffffff"), (1, "#f3ecdb")]), stroke="#c9b98f",
           stroke_width=1)
    cx, cy = w / 2, h / 2 - 1
    if count == 1:
        s.add(_mini_card(cx - 20, cy, 34, 48, 0, back="#3f7fd6", r=4))
        s.add(_mini_card(cx + 20, cy, 34, 48, 0, "spade", r=4))
    else:
        s.add(_mini_card(cx - 36, cy, 34, 48, 0, back="#3f7fd6", r=4))
        for i, suit in enumerate(("heart", "club", "diamond")):
            s.add(_mini_card(cx - 2 + i * 16, cy, 34, 48, 0, suit, r=4, corner=i < 2))
    return s


def draw_select(w=158, h=118):
    s = Svg(w, h)
    s.path(rrect(2, 2, w - 4, h - 4, 16), fill="none", stroke="#22834c", stroke_width=4)
    s.circle(w - 14, 14, 12, fill="#22834c", stroke="#ffffff", stroke_width=2)
    icons.check(s, w - 14, 14, 16, "#ffffff", 1.6)
    return s


# --- TRoot ----------------------------------------------------------------------------

def title_ribbon(w=340, h=64):
    s = Svg(w, h)
    s.path(f"M0 18L40 14L40 56L0 60L14 38Z", fill="#17663c")
    s.path(f"M{w} 18L{w - 40} 14L{w - 40} 56L{w} 60L{w - 14} 38Z", fill="#17663c")
    s.path(f"M30 6Q{w / 2} 0 {w - 30} 6L{w - 30} 50Q{w / 2} 44 30 50Z", fill=s.lin([(0, "#43b872"), (1, "#1f7a45")]),
           stroke=GOLD, stroke_width=2)
    return s


def close_button(d=52):
    s = Svg(d, d)
    c = d / 2
    s.circle(c, c + 1.6, c - 1, fill="#952422")
    s.circle(c, c, c - 1.6, fill=s.lin([(0, "#ff8a7a"), (1, "#d23b35")]))
    s.circle(c, c, c - 1.6, fill="none", stroke="#ffffff", stroke_width=2)
    icons.close(s, c, c, d * 0.5, "#ffffff")
    return s


def spinner(d=80):
    s = Svg(d, d)
    c = d / 2
    n = 12
    for i in range(n):
        a = math.radians(i * 360 / n - 90)
        op = 0.15 + 0.85 * i / (n - 1)
        s.circle(c + 28 * math.cos(a), c + 28 * math.sin(a), 3 + 3 * i / (n - 1), fill=GOLD, fill_opacity=op)
    s.path(suit_path("spade", c, c, 22), fill="#ffffff", fill_opacity=0.9)
    return s


def white():
    s = Svg(8, 8)
    s.rect(0, 0, 8, 8, fill="#ffffff")
    return s


def badge_record(w=150, h=62):
    s = Svg(w, h)
    s.path(f"M8 20L30 16L30 52L8 56L18 36Z", fill="#b8261f")
    s.path(f"M{w - 8} 20L{w - 30} 16L{w - 30} 52L{w - 8} 56L{w - 18} 36Z", fill="#b8261f")
    s.path(f"M22 10Q{w / 2} 4 {w - 22} 10L{w - 22} 48Q{w / 2} 42 22 48Z", fill=s.lin([(0, "#ff6b5e"), (1, "#d62f2f")]),
           stroke=GOLD_LIGHT, stroke_width=2)
    return s


def win_trophy(w=170, h=140):
    s = Svg(w, h)
    cx = w / 2
    s.circle(cx, 62, 58, fill=s.rad([(0, "#fff6c8", 0.9), (1, "#fff6c8", 0)]))
    # laurels
    for sgn in (-1, 1):
        for i in range(6):
            a = math.radians(200 - i * 22) if sgn < 0 else math.radians(-20 + i * 22)
            x, y = cx + 52 * math.cos(a) * (1 if sgn > 0 else 1), 74 + 44 * math.sin(a) * -1
            x = cx + sgn * abs(52 * math.cos(a))
            y = 76 - 44 * abs(math.sin(a)) + 22
            rot = -sgn * (i * 22 - 10)
            s.add(s.group([f'<ellipse cx="0" cy="0" rx="5" ry="10" fill="#2f9e62" stroke="#17663c" stroke-width="1"/>'],
                          transform=f"translate({x:.2f} {y:.2f}) rotate({rot + sgn * 30})"))
    g = s.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)], 0, 0, 1, 0)
    s.path(f"M{cx - 30} 26H{cx + 30}V52A30 30 0 0 1 {cx - 30} 52Z", fill=g, stroke=GOLD_DARK, stroke_width=1.5)
    s.path(f"M{cx - 30} 32H{cx - 44}Q{cx - 46} 58 {cx - 20} 64M{cx + 30} 32H{cx + 44}Q{cx + 46} 58 {cx + 20} 64",
           fill="none", stroke=GOLD_DARK, stroke_width=4, stroke_linecap="round")
    s.path(f"M{cx - 7} 82H{cx + 7}L{cx + 9} 98H{cx - 9}Z", fill=g)
    s.path(rrect(cx - 26, 98, 52, 14, 3), fill=g, stroke=GOLD_DARK, stroke_width=1.2)
    s.path(suit_path("heart", cx, 47, 20), fill="#ffffff", fill_opacity=0.9)
    for (x, y, k) in ((cx - 56, 18, 11), (cx + 58, 24, 9), (cx + 40, 6, 7), (cx - 38, 4, 6)):
        s.path(poly(star_points(x, y, k, k * 0.42, 5)), fill=GOLD_LIGHT)
    return s


def gameover_icon(w=130, h=110):
    s = Svg(w, h)
    cx = w / 2
    s.add(_mini_card(cx - 26, 60, 44, 62, -14, back="#3f7fd6", r=5))
    s.add(_mini_card(cx, 56, 44, 62, 0, back="#3f7fd6", r=5))
    s.add(_mini_card(cx + 26, 60, 44, 62, 14, back="#3f7fd6", r=5))
    s.circle(cx + 36, 26, 20, fill=s.lin([(0, "#ff8a7a"), (1, "#d23b35")]), stroke="#ffffff", stroke_width=2.5)
    icons.close(s, cx + 36, 26, 22, "#ffffff")
    return s


def rate_stars(w=260, h=52):
    s = Svg(w, h)
    for i in range(5):
        x = 26 + i * 52
        s.path(poly(star_points(x, h / 2 + 2, 24, 10.5, 5)), fill="#c99317")
        s.path(poly(star_points(x, h / 2, 24, 10.5, 5)), fill=s.lin([(0, "#ffe58a"), (1, "#f0b429")]),
               stroke="#c99317", stroke_width=1.2, stroke_linejoin="round")
    return s


def alert_icon(d=90):
    s = Svg(d, d)
    c = d / 2
    s.circle(c, c + 2, c - 2, fill="#b07410")
    s.circle(c, c, c - 2, fill=s.lin([(0, "#ffd766"), (1, "#eda927")]))
    icons.wifi_off(s, c, c - 3, d * 0.5, "#ffffff")
    s.path(f"M{c - 18} {c + 18}L{c + 18} {c - 18}", fill="none", stroke="#ffffff", stroke_width=5,
           stroke_linecap="round")
    s.path(f"M{c - 18} {c + 18}L{c + 18} {c - 18}", fill="none", stroke="#d23b35", stroke_width=2.6,
           stroke_linecap="round")
    return s


# --- writing everything -----------------------------------------------------------------

PROMOTED = ["Spiderlane", "FreecellCove", "PyramidDawn", "GolfOrchard"]


def generate(out):
    g = "GameScreen"
    table_felt().write(out(g, "table_felt"))
    slot_column().write(out(g, "slot_column"))
    slot_foundation().write(out(g, "slot_foundation"))
    recycle_button(True).write(out(g, "btn_recycle"))
    recycle_button(False).write(out(g, "recycle_off"))
    tool_button(icons.undo).write(out(g, "btn_undo"))
    tool_button(icons.redo).write(out(g, "btn_redo"))
    tool_button(icons.bulb).write(out(g, "btn_hint"))
    tool_button(icons.pause).write(out(g, "btn_pause"))
    auto_button().write(out(g, "btn_auto"))
    counter_icon(icons.moves).write(out(g, "icon_moves"))
    counter_icon(lambda s, x, y, k, c: icons.star(s, x, y, k, c)).write(out(g, "icon_score"))
    counter_icon(icons.clock).write(out(g, "icon_time"))
    counter_bg().write(out(g, "counter_bg"))
    bar(1000, 40, True).write(out(g, "bar_top"))
    bar(1000, 72, False).write(out(g, "bar_bottom"))

    m = "MenuScreen"
    table_felt(decorate=True).write(out(m, "home_bg"))
    logo().write(out(m, "logo"))
    round_button(64, icons.speaker, on=True).write(out(m, "sound"))
    round_button(64, icons.speaker, on=False).write(out(m, "sound_off"))
    round_button(64, icons.star).write(out(m, "btn_rate"))
    round_button(64, icons.grid).write(out(m, "btn_more"))
    round_button(64, icons.envelope).write(out(m, "btn_email"))
    round_button(64, icons.gear).write(out(m, "btn_setting"))
    pill(260, 70, "green").write(out(m, "btn_newgame"))
    pill(260, 70, "gold").write(out(m, "btn_continue"))
    stats_board().write(out(m, "stats_board"))
    stats_track().write(out(m, "stats_tabs"))
    stats_select().write(out(m, "stats_select"))
    round_button(44, icons.reset).write(out(m, "btn_reset"))
    board_icon(icons.trophy).write(out(m, "icon_won"))
    board_icon(icons.cards).write(out(m, "icon_played"))
    board_icon(icons.star).write(out(m, "icon_standard"))
    board_icon(icons.coin, face="#ffffff").write(out(m, "icon_vegas"))
    board_icon(icons.pie).write(out(m, "icon_percent"))
    btnbg2().write(out(m, "btnbg2"))

    mg = "Moregame"
    for name in PROMOTED:
        game_art(name, 120, 120).write(out(mg, name))
        game_art(name, 400, 200).write(out("RecommendGame", name + "Promo"))
    more_panel().write(out(mg, "more_panel"))
    row_bg().write(out(mg, "row_bg"))
    p = pill(120, 44, "green")
    icons.download(p, 22, 20, 20, "#ffffff")
    p.write(out(mg, "btn_download"))
    badge_new().write(out(mg, "badge_new"))
    close_button().write(out(mg, "btn_close"))

    q = "QuitScreen"
    panel(600, 400, 22).write(out(q, "quit_panel"))
    prize_card().write(out(q, "prize_card"))
    pill(180, 56, "red").write(out(q, "btn_quit"))
    pill(180, 56, "green").write(out(q, "btn_stay"))
    pill(180, 56, "gold").write(out(q, "btn_get"))

    st = "Setting"
    checkbox(False).write(out(st, "select_a"))
    checkbox(True).write(out(st, "select_b"))
    back_select().write(out(st, "cardback_select"))
    panel(640, 440, 22).write(out(st, "setting_panel"))

    md = "ModeScreen"
    for i, n in enumerate(("one", "two", "three")):
        segment(i, False).write(out(md, f"chose_{n}"))
        segment(i, True).write(out(md, f"chose_{n}_on"))
    draw_tile(1).write(out(md, "draw_one"))
    draw_tile(3).write(out(md, "draw_three"))
    draw_select().write(out(md, "draw_select"))

    t = "TRoot"
    panel(620, 400).write(out(t, "panel_large"))
    panel(520, 320).write(out(t, "panel_medium"))
    panel(420, 240).write(out(t, "panel_small"))
    title_ribbon().write(out(t, "title_ribbon"))
    for c in ("green", "blue", "red", "gold", "grey"):
        pill(200, 60, c).write(out(t, f"btn_{c}"))
        pill(140, 48, c).write(out(t, f"btn_{c}_small"))
    close_button().write(out(t, "btn_close"))
    spinner().write(out(t, "spinner"))
    white().write(out(t, "white"))
    badge_record().write(out(t, "badge_record"))
    win_trophy().write(out(t, "win_trophy"))
    gameover_icon().write(out(t, "gameover_icon"))
    rate_stars().write(out(t, "rate_stars"))
    alert_icon().write(out(t, "alert_icon"))
