"""Small SVG writer for the art generator.

Only what the game's SVG rasteriser understands is produced: paths and basic
shapes, fill and stroke, opacity, linear and radial gradients and transforms.
No <text>, <use>, <style>, filters, masks, clip paths or patterns.
"""

import math
import os


def num(v):
    """Compact number text: at most two decimals, no trailing zeros."""
    if isinstance(v, str):
        return v
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def tidy(d):
    """Rounds the long decimals that float arithmetic leaves in path data."""
    import re
    return re.sub(r"-?\d+\.\d{3,}", lambda m: num(float(m.group())), d)


def attrs(d):
    out = []
    for k, v in d.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{num(v)}"')
    return " ".join(out)


def el(tag, **a):
    return f"<{tag} {attrs(a)}/>"


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.next_id = 0

    def _id(self, prefix):
        self.next_id += 1
        return f"{prefix}{self.next_id}"

    def _stops(self, stops):
        out = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else None
            out.append(el("stop", offset=off, stop_color=col, stop_opacity=op))
        return "".join(out)

    @staticmethod
    def _box(v, user):
        # nanosvg reads plain numbers as user units even in bounding-box space, so
        # fractions of the box are written as percentages.
        return v if user else f"{num(v * 100)}%"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=None):
        """Linear gradient; coordinates are fractions of the bounding box unless user=True."""
        gid = self._id("l")
        units = "userSpaceOnUse" if user else None
        x1, y1, x2, y2 = (self._box(v, user) for v in (x1, y1, x2, y2))
        self.defs.append(
            f'<linearGradient {attrs(dict(id=gid, x1=x1, y1=y1, x2=x2, y2=y2, gradientUnits=units))}>'
            f"{self._stops(stops)}</linearGradient>")
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=None):
        gid = self._id("r")
        units = "userSpaceOnUse" if user else None
        cx, cy, r = (self._box(v, user) for v in (cx, cy, r))
        fx, fy = (None if v is None else self._box(v, user) for v in (fx, fy))
        self.defs.append(
            f'<radialGradient {attrs(dict(id=gid, cx=cx, cy=cy, r=r, fx=fx, fy=fy, gradientUnits=units))}>'
            f"{self._stops(stops)}</radialGradient>")
        return f"url(#{gid})"

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.body.append(it)

    def path(self, d, **a):
        self.add(el("path", d=tidy(d), **a))

    def rect(self, x, y, w, h, rx=0, **a):
        self.add(el("rect", x=x, y=y, width=w, height=h, rx=rx or None, **a))

    def circle(self, cx, cy, r, **a):
        self.add(el("circle", cx=cx, cy=cy, r=r, **a))

    def ellipse(self, cx, cy, rx, ry, **a):
        self.add(el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **a))

    def group(self, items, **a):
        inner = []
        for it in items:
            if isinstance(it, (list, tuple)):
                inner.extend(x for x in it if x)
            elif it:
                inner.append(it)
        return f"<g {attrs(a)}>" + "".join(inner) + "</g>"

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(self.w)}" height="{num(self.h)}" '
                f'viewBox="0 0 {num(self.w)} {num(self.h)}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return head + "\n" + defs + ("\n" if defs else "") + "\n".join(self.body) + "\n</svg>\n"

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.text())


# --- path helpers -----------------------------------------------------------

def rrect(x, y, w, h, r):
    """Rounded rectangle as path data (clockwise)."""
    r = min(r, w / 2, h / 2)
    if r <= 0:
        return f"M{num(x)} {num(y)}H{num(x + w)}V{num(y + h)}H{num(x)}Z"
    return (f"M{num(x + r)} {num(y)}H{num(x + w - r)}A{num(r)} {num(r)} 0 0 1 {num(x + w)} {num(y + r)}"
            f"V{num(y + h - r)}A{num(r)} {num(r)} 0 0 1 {num(x + w - r)} {num(y + h)}"
            f"H{num(x + r)}A{num(r)} {num(r)} 0 0 1 {num(x)} {num(y + h - r)}"
            f"V{num(y + r)}A{num(r)} {num(r)} 0 0 1 {num(x + r)} {num(y)}Z")


def rrect_ccw(x, y, w, h, r):
    """Rounded rectangle drawn the other way round, to cut holes with the nonzero rule."""
    r = min(r, w / 2, h / 2)
    return (f"M{num(x + r)} {num(y)}A{num(r)} {num(r)} 0 0 0 {num(x)} {num(y + r)}"
            f"V{num(y + h - r)}A{num(r)} {num(r)} 0 0 0 {num(x + r)} {num(y + h)}"
            f"H{num(x + w - r)}A{num(r)} {num(r)} 0 0 0 {num(x + w)} {num(y + h - r)}"
            f"V{num(y + r)}A{num(r)} {num(r)} 0 0 0 {num(x + w - r)} {num(y)}Z")


def circle_path(cx, cy, r, ccw=False):
    s = 0 if ccw else 1
    return (f"M{num(cx - r)} {num(cy)}A{num(r)} {num(r)} 0 1 {s} {num(cx + r)} {num(cy)}"
            f"A{num(r)} {num(r)} 0 1 {s} {num(cx - r)} {num(cy)}Z")


def poly(points, close=True):
    d = "M" + "L".join(f"{num(x)} {num(y)}" for x, y in points)
    return d + ("Z" if close else "")


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_points(cx, cy, r, a0, a1, steps=24):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


class Shape:
    """A path in unit coordinates (absolute M/L/C/Q/A/Z), placed by centre and size."""

    def __init__(self, cmds):
        self.cmds = cmds

    def at(self, cx, cy, sx, sy=None, flip=False):
        sy = sx if sy is None else sy
        if flip:
            sy = -sy
        out = []
        for c, vals in self.cmds:
            if c == "A":
                rx, ry, rot, large, sweep, x, y = vals
                sw = sweep if sy > 0 else 1 - sweep
                out.append(f"A{num(abs(rx * sx))} {num(abs(ry * sy))} {rot} {large} {sw} "
                           f"{num(cx + x * sx)} {num(cy + y * sy)}")
            elif c == "Z":
                out.append("Z")
            else:
                pts = [f"{num(cx + vals[i] * sx)} {num(cy + vals[i + 1] * sy)}" for i in range(0, len(vals), 2)]
                out.append(c + " ".join(pts))
        return "".join(out)


def parse_shape(d):
    """Parses absolute path data (M L C Q A Z with explicit letters) into a Shape."""
    import re
    tokens = re.findall(r"[MLCQAZ]|-?\d*\.?\d+(?:e-?\d+)?", d)
    cmds, cur, vals = [], None, []
    for t in tokens:
        if t in "MLCQAZ":
            if cur:
                cmds.append((cur, vals))
            cur, vals = t, []
        else:
            vals.append(float(t))
    if cur:
        cmds.append((cur, vals))
    # split repeated coordinate groups for A commands
    out = []
    for c, v in cmds:
        if c == "A" and len(v) > 7:
            for i in range(0, len(v), 7):
                out.append(("A", v[i:i + 7]))
        else:
            out.append((c, v))
    return Shape(out)


def clip_poly(points, x0, y0, x1, y1):
    """Sutherland-Hodgman clip of a polygon to a box."""
    def clip(pts, inside, cut):
        out = []
        for i, p in enumerate(pts):
            q = pts[i - 1]
            if inside(p):
                if not inside(q):
                    out.append(cut(q, p))
                out.append(p)
            elif inside(q):
                out.append(cut(q, p))
        return out

    def cut_x(x):
        return lambda a, b: (x, a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]))

    def cut_y(y):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]), y)

    pts = list(points)
    for inside, cut in ((lambda p: p[0] >= x0, cut_x(x0)), (lambda p: p[0] <= x1, cut_x(x1)),
                        (lambda p: p[1] >= y0, cut_y(y0)), (lambda p: p[1] <= y1, cut_y(y1))):
        if not pts:
            break
        pts = clip(pts, inside, cut)
    return pts


def clip_convex(points, clip):
    """Sutherland-Hodgman clip of any polygon by a convex polygon (clockwise, y down)."""
    def side(a, b, p):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])

    def cross(a, b, p, q):
        # intersection of segment p-q with the line a-b
        sp, sq = side(a, b, p), side(a, b, q)
        t = sp / (sp - sq)
        return (p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]))

    out = list(points)
    for i in range(len(clip)):
        a, b = clip[i - 1], clip[i]
        pts, out = out, []
        for j in range(len(pts)):
            p, q = pts[j - 1], pts[j]
            if side(a, b, q) >= 0:
                if side(a, b, p) < 0:
                    out.append(cross(a, b, p, q))
                out.append(q)
            elif side(a, b, p) >= 0:
                out.append(cross(a, b, p, q))
        if not out:
            break
    return out


def rrect_points(x, y, w, h, r, steps=8):
    """A rounded rectangle as a convex polygon, clockwise in y-down coordinates."""
    pts = []
    for (cx, cy, a0) in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90),
                         (x + r, y + r, 180)):
        for i in range(steps + 1):
            a = math.radians(a0 + 90 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
