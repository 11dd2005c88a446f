"""Line icons, drawn into a square of side `k` centred at (cx, cy).

Each function adds its shapes to the SVG with the given colour. Strokes are about
k / 9 wide with round ends, so the icons read at 20 to 40 units."""

import math

from style import suit_path
from svg import circle_path, poly, star_points


def _stroke(col, k, w=1.0):
    return dict(fill="none", stroke=col, stroke_width=k / 9 * w, stroke_linecap="round", stroke_linejoin="round")


def speaker(s, cx, cy, k, col, on=True):
    u = k / 24
    body = poly([(cx - 9 * u, cy - 3.5 * u), (cx - 4.5 * u, cy - 3.5 * u), (cx + 1.5 * u, cy - 8.5 * u),
                 (cx + 1.5 * u, cy + 8.5 * u), (cx - 4.5 * u, cy + 3.5 * u), (cx - 9 * u, cy + 3.5 * u)])
    s.path(body, fill=col, stroke=col, stroke_width=1.2 * u, stroke_linejoin="round")
    if on:
        for r in (5, 9):
            a = math.radians(48)
            x0, y0 = cx + 1 * u + r * u * math.cos(-a), cy + r * u * math.sin(-a)
            x1, y1 = cx + 1 * u + r * u * math.cos(a), cy + r * u * math.sin(a)
            s.path(f"M{x0} {y0}A{r * u} {r * u} 0 0 1 {x1} {y1}", **_stroke(col, k, 0.85))
    else:
        s.path(f"M{cx + 5 * u} {cy - 4 * u}L{cx + 11 * u} {cy + 4 * u}M{cx + 11 * u} {cy - 4 * u}L{cx + 5 * u} {cy + 4 * u}",
               **_stroke(col, k, 0.85))


def star(s, cx, cy, k, col, fill=True):
    pts = star_points(cx, cy + k * 0.03, k * 0.5, k * 0.22, 5)
    if fill:
        s.path(poly(pts), fill=col, stroke=col, stroke_width=k * 0.05, stroke_linejoin="round")
    else:
        s.path(poly(pts), **_stroke(col, k, 0.8))


def envelope(s, cx, cy, k, col):
    u = k / 24
    s.path(f"M{cx - 10 * u} {cy - 7 * u}H{cx + 10 * u}V{cy + 7 * u}H{cx - 10 * u}Z", **_stroke(col, k, 0.85))
    s.path(f"M{cx - 9.5 * u} {cy - 6 * u}L{cx} {cy + 1.5 * u}L{cx + 9.5 * u} {cy - 6 * u}", **_stroke(col, k, 0.85))


def gear(s, cx, cy, k, col):
    u = k / 24
    teeth = 8
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
        r = 10.5 if (i % 4) in (1, 2) else 8
        pts.append((cx + r * u * math.cos(a), cy + r * u * math.sin(a)))
    s.path(poly(pts) + circle_path(cx, cy, 3.6 * u, ccw=True), fill=col, stroke=col, stroke_width=0.6 * u,
           stroke_linejoin="round")


def grid(s, cx, cy, k, col):
    u = k / 24
    for dx in (-5, 5):
        for dy in (-5, 5):
            s.path(f"M{cx + dx * u - 3.8 * u} {cy + dy * u - 3.8 * u}h{7.6 * u}v{7.6 * u}h{-7.6 * u}Z",
                   fill=col, stroke=col, stroke_width=1.4 * u, stroke_linejoin="round")


def undo(s, cx, cy, k, col):
    u = k / 24
    s.path(f"M{cx - 6 * u} {cy - 3 * u}H{cx + 3 * u}A{6 * u} {6 * u} 0 0 1 {cx + 3 * u} {cy + 9 * u}H{cx - 2 * u}",
           **_stroke(col, k, 1))
    s.path(poly([(cx - 10.5 * u, cy - 3 * u), (cx - 4 * u, cy - 9 * u), (cx - 4 * u, cy + 3 * u)]), fill=col,
           stroke=col, stroke_width=1.2 * u, stroke_linejoin="round")


def bulb(s, cx, cy, k, col):
    u = k / 24
    s.path(f"M{cx - 3.5 * u} {cy + 4.5 * u}C{cx - 3.5 * u} {cy + 1 * u} {cx - 7.5 * u} {cy - 0.5 * u} {cx - 7.5 * u} "
           f"{cy - 4.5 * u}A{7.5 * u} {7.5 * u} 0 0 1 {cx + 7.5 * u} {cy - 4.5 * u}C{cx + 7.5 * u} {cy - 0.5 * u} "
           f"{cx + 3.5 * u} {cy + 1 * u} {cx + 3.5 * u} {cy + 4.5 * u}Z", fill=col)
    s.path(f"M{cx - 3.5 * u} {cy + 7 * u}H{cx + 3.5 * u}M{cx - 2.5 * u} {cy + 10 * u}H{cx + 2.5 * u}",
           **_stroke(col, k, 0.8))


def pause(s, cx, cy, k, col):
    u = k / 24
    for dx in (-3.8, 3.8):
        s.path(f"M{cx + dx * u} {cy - 7 * u}V{cy + 7 * u}", **_stroke(col, k, 1.5))


def play(s, cx, cy, k, col):
    u = k / 24
    s.path(poly([(cx - 5 * u, cy - 8 * u), (cx + 8 * u, cy), (cx - 5 * u, cy + 8 * u)]), fill=col, stroke=col,
           stroke_width=2 * u, stroke_linejoin="round")


def auto(s, cx, cy, k, col):
    """Auto-complete: a bolt over the foundation line."""
    u = k / 24
    s.path(poly([(cx + 2 * u, cy - 11 * u), (cx - 6 * u, cy + 1.5 * u), (cx - 0.5 * u, cy + 1.5 * u),
                 (cx - 2.5 * u, cy + 11 * u), (cx + 6.5 * u, cy - 2 * u), (cx + 1 * u, cy - 2 * u)]),
           fill=col, stroke=col, stroke_width=1.2 * u, stroke_linejoin="round")


def clock(s, cx, cy, k, col):
    u = k / 24
    s.circle(cx, cy, 9.5 * u, **_stroke(col, k, 0.9))
    s.path(f"M{cx} {cy - 5.5 * u}V{cy}L{cx + 4 * u} {cy + 2.5 * u}", **_stroke(col, k, 0.9))


def moves(s, cx, cy, k, col):
    """Moves: two cards with an arrow from one to the other."""
    u = k / 24
    s.path(f"M{cx - 10.5 * u} {cy - 1 * u}h{8 * u}v{11 * u}h{-8 * u}Z", **_stroke(col, k, 0.7))
    s.path(f"M{cx + 2.5 * u} {cy - 10 * u}h{8 * u}v{11 * u}h{-8 * u}Z", fill=col, stroke=col, stroke_width=1.2 * u,
           stroke_linejoin="round")
    s.path(f"M{cx - 6.5 * u} {cy - 3.5 * u}Q{cx - 6 * u} {cy - 8.5 * u} {cx - 1.5 * u} {cy - 8.5 * u}",
           **_stroke(col, k, 0.7))
    s.path(poly([(cx - 2.5 * u, cy - 11.5 * u), (cx + 1 * u, cy - 8.5 * u), (cx - 2.5 * u, cy - 5.5 * u)]),
           fill=col, stroke=col, stroke_width=0.8 * u, stroke_linejoin="round")


def trophy(s, cx, cy, k, col):
    u = k / 24
    s.path(f"M{cx - 6.5 * u} {cy - 9 * u}H{cx + 6.5 * u}V{cy - 3 * u}A{6.5 * u} {6.5 * u} 0 0 1 {cx - 6.5 * u} "
           f"{cy - 3 * u}Z", fill=col)
    s.path(f"M{cx - 6.5 * u} {cy - 7 * u}H{cx - 10 * u}Q{cx - 10 * u} {cy} {cx - 4.5 * u} {cy + 0.5 * u}"
           f"M{cx + 6.5 * u} {cy - 7 * u}H{cx + 10 * u}Q{cx + 10 * u} {cy} {cx + 4.5 * u} {cy + 0.5 * u}",
           **_stroke(col, k, 0.6))
    s.path(f"M{cx - 1.6 * u} {cy + 3 * u}H{cx + 1.6 * u}L{cx + 2 * u} {cy + 7 * u}H{cx - 2 * u}Z", fill=col)
    s.path(f"M{cx - 6 * u} {cy + 7 * u}H{cx + 6 * u}V{cy + 10 * u}H{cx - 6 * u}Z", fill=col)


def cards(s, cx, cy, k, col):
    """Games played: two cards fanned."""
    u = k / 24
    s.path(f"M{cx - 10 * u} {cy - 6 * u}L{cx - 3 * u} {cy - 9 * u}L{cx + 2 * u} {cy + 5 * u}L{cx - 5 * u} {cy + 8 * u}Z",
           **_stroke(col, k, 0.75))
    s.path(f"M{cx - 1 * u} {cy - 8 * u}H{cx + 8 * u}V{cy + 8 * u}H{cx - 1 * u}Z", fill=col, stroke=col,
           stroke_width=1.6 * u, stroke_linejoin="round")


def coin(s, cx, cy, k, col, face):
    """Vegas: a chip with a dollar sign cut out."""
    u = k / 24
    s.circle(cx, cy, 10.5 * u, fill=col)
    s.circle(cx, cy, 7.2 * u, fill="none", stroke=face, stroke_width=1 * u, stroke_dasharray=f"{2.2 * u} {1.6 * u}")
    s.path(f"M{cx + 3 * u} {cy - 3 * u}Q{cx + 2 * u} {cy - 4.5 * u} {cx} {cy - 4.5 * u}Q{cx - 3.2 * u} {cy - 4.5 * u} "
           f"{cx - 3.2 * u} {cy - 2.2 * u}Q{cx - 3.2 * u} {cy} {cx} {cy}Q{cx + 3.2 * u} {cy} {cx + 3.2 * u} {cy + 2.3 * u}"
           f"Q{cx + 3.2 * u} {cy + 4.6 * u} {cx} {cy + 4.6 * u}Q{cx - 2.2 * u} {cy + 4.6 * u} {cx - 3.2 * u} {cy + 3 * u}"
           f"M{cx} {cy - 6.5 * u}V{cy + 6.5 * u}", fill="none", stroke=face, stroke_width=1.5 * u,
           stroke_linecap="round")


def pie(s, cx, cy, k, col):
    u = k / 24
    r = 9.5 * u
    s.circle(cx, cy, r, **_stroke(col, k, 0.8))
    a = math.radians(-90 + 0.62 * 360)
    s.path(f"M{cx} {cy}V{cy - r}A{r} {r} 0 1 1 {cx + r * math.cos(a)} {cy + r * math.sin(a)}Z", fill=col)


def reset(s, cx, cy, k, col):
    u = k / 24
    r = 8 * u
    a0, a1 = math.radians(-60), math.radians(230)
    s.path(f"M{cx + r * math.cos(a0)} {cy + r * math.sin(a0)}A{r} {r} 0 1 1 {cx + r * math.cos(a1)} "
           f"{cy + r * math.sin(a1)}", **_stroke(col, k, 1))
    tx, ty = cx + r * math.cos(a0), cy + r * math.sin(a0)
    s.path(poly([(tx + 4.5 * u, ty - 3.5 * u), (tx + 1 * u, ty + 4.5 * u), (tx - 4.5 * u, ty - 1.5 * u)]), fill=col,
           stroke=col, stroke_width=1 * u, stroke_linejoin="round")


def close(s, cx, cy, k, col):
    u = k / 24
    s.path(f"M{cx - 6.5 * u} {cy - 6.5 * u}L{cx + 6.5 * u} {cy + 6.5 * u}M{cx + 6.5 * u} {cy - 6.5 * u}"
           f"L{cx - 6.5 * u} {cy + 6.5 * u}", **_stroke(col, k, 1.4))


def check(s, cx, cy, k, col, w=1.4):
    u = k / 24
    s.path(f"M{cx - 7.5 * u} {cy + 0.5 * u}L{cx - 2.5 * u} {cy + 6 * u}L{cx + 8 * u} {cy - 6 * u}", **_stroke(col, k, w))


def home(s, cx, cy, k, col):
    u = k / 24
    s.path(poly([(cx - 10 * u, cy - 0.5 * u), (cx, cy - 9.5 * u), (cx + 10 * u, cy - 0.5 * u)], close=False),
           **_stroke(col, k, 0.9))
    s.path(f"M{cx - 7 * u} {cy - 2 * u}V{cy + 9 * u}H{cx - 2 * u}V{cy + 3.5 * u}H{cx + 2 * u}V{cy + 9 * u}H{cx + 7 * u}"
           f"V{cy - 2 * u}", **_stroke(col, k, 0.9))


def recycle(s, cx, cy, k, col):
    """Turn the waste back: a circular arrow."""
    u = k / 24
    r = 8.5 * u
    for a_start in (200, 20):
        a0, a1 = math.radians(a_start), math.radians(a_start + 140)
        s.path(f"M{cx + r * math.cos(a0)} {cy + r * math.sin(a0)}A{r} {r} 0 0 1 {cx + r * math.cos(a1)} "
               f"{cy + r * math.sin(a1)}", **_stroke(col, k, 1.1))
        tx, ty = cx + r * math.cos(a1), cy + r * math.sin(a1)
        # arrow head along the tangent
        t = a1 + math.pi / 2
        nx, ny = math.cos(t), math.sin(t)
        px, py = -ny, nx
        s.path(poly([(tx + nx * 4.5 * u, ty + ny * 4.5 * u), (tx + px * 4 * u, ty + py * 4 * u),
                     (tx - px * 4 * u, ty - py * 4 * u)]), fill=col, stroke=col, stroke_width=u,
               stroke_linejoin="round")


def crossed_circle(s, cx, cy, k, col):
    u = k / 24
    r = 9 * u
    s.circle(cx, cy, r, **_stroke(col, k, 1.1))
    d = r * math.cos(math.radians(45))
    s.path(f"M{cx - d} {cy + d}L{cx + d} {cy - d}", **_stroke(col, k, 1.1))


def download(s, cx, cy, k, col):
    u = k / 24
    s.path(f"M{cx} {cy - 9 * u}V{cy + 3 * u}", **_stroke(col, k, 1.1))
    s.path(poly([(cx - 6 * u, cy - 1 * u), (cx, cy + 6 * u), (cx + 6 * u, cy - 1 * u)], close=False),
           **_stroke(col, k, 1.1))
    s.path(f"M{cx - 9 * u} {cy + 9 * u}H{cx + 9 * u}", **_stroke(col, k, 1.1))


def exit_door(s, cx, cy, k, col):
    u = k / 24
    s.path(f"M{cx + 1 * u} {cy - 9 * u}H{cx - 8 * u}V{cy + 9 * u}H{cx + 1 * u}", **_stroke(col, k, 0.9))
    s.path(f"M{cx - 2 * u} {cy}H{cx + 9 * u}", **_stroke(col, k, 0.9))
    s.path(poly([(cx + 5 * u, cy - 4 * u), (cx + 9.5 * u, cy), (cx + 5 * u, cy + 4 * u)], close=False),
           **_stroke(col, k, 0.9))


def alert(s, cx, cy, k, col):
    u = k / 24
    s.path(poly([(cx, cy - 10 * u), (cx + 11 * u, cy + 9 * u), (cx - 11 * u, cy + 9 * u)]), **_stroke(col, k, 0.9))
    s.path(f"M{cx} {cy - 3 * u}V{cy + 3 * u}", **_stroke(col, k, 1.1))
    s.circle(cx, cy + 6.4 * u, 1.1 * u, fill=col)


def wifi_off(s, cx, cy, k, col):
    u = k / 24
    for r in (4, 8, 12):
        s.path(f"M{cx - r * 0.72 * u} {cy + 5 * u - r * 0.7 * u}A{r * u} {r * u} 0 0 1 {cx + r * 0.72 * u} "
               f"{cy + 5 * u - r * 0.7 * u}", **_stroke(col, k, 0.8))
    s.circle(cx, cy + 6 * u, 1.4 * u, fill=col)


def suit(s, cx, cy, k, col, name):
    s.path(suit_path(name, cx, cy, k), fill=col)


def redo(s, cx, cy, k, col):
    # The undo arrow turned the other way.
    u = k / 24
    s.path(f"M{cx + 6 * u} {cy - 3 * u}H{cx - 3 * u}A{6 * u} {6 * u} 0 0 0 {cx - 3 * u} {cy + 9 * u}H{cx + 2 * u}",
           **_stroke(col, k, 1))
    s.path(poly([(cx + 10.5 * u, cy - 3 * u), (cx + 4 * u, cy - 9 * u), (cx + 4 * u, cy + 3 * u)]), fill=col,
           stroke=col, stroke_width=1.2 * u, stroke_linejoin="round")
