"""Palette, suit shapes and rank glyphs shared by every sprite."""

import json
import os

from svg import Shape, circle_path, parse_shape

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Card inks: a warm red and a near black, both strong on white.
RED = "#cc1b2b"
RED_DARK = "#9e1020"
BLACK = "#17181d"
BLACK_SOFT = "#3a3d46"

# Table and interface.
FELT = "#1f6b4f"
FELT_DARK = "#0f3f2e"
FELT_LIGHT = "#2b8461"
CREAM = "#fbf7ee"
PAPER = "#ffffff"
GOLD = "#e3b23c"
GOLD_DARK = "#a87a17"
GOLD_LIGHT = "#f8dc84"
INK = "#23303a"          # dark text-coloured strokes on light panels
PANEL = "#fdfaf3"
PANEL_EDGE = "#c9b98f"
SHADOW = "#000000"

# Button colours: (top, bottom, lip) of the vertical gradient and the darker base.
BUTTON_COLOURS = {
    "green": ("#5fcf6f", "#2f9e45", "#1e6e30"),
    "blue": ("#5ab3f0", "#2b7fd0", "#1b5596"),
    "red": ("#f0705f", "#d23b35", "#952422"),
    "gold": ("#ffc94a", "#e39417", "#a5650a"),
    "grey": ("#a9b3bc", "#77838e", "#525c66"),
}

SUITS = ["spade", "heart", "club", "diamond"]
SUIT_RED = {"spade": False, "heart": True, "club": False, "diamond": True}


def ink(suit):
    return RED if SUIT_RED[suit] else BLACK


# Suit shapes in unit coordinates, about one unit wide and tall, y down.
HEART = parse_shape(
    "M0 0.47C-0.07 0.37 -0.5 0.12 -0.5 -0.16C-0.5 -0.36 -0.36 -0.47 -0.23 -0.47"
    "C-0.12 -0.47 -0.04 -0.41 0 -0.31C0.04 -0.41 0.12 -0.47 0.23 -0.47"
    "C0.36 -0.47 0.5 -0.36 0.5 -0.16C0.5 0.12 0.07 0.37 0 0.47Z")

SPADE = parse_shape(
    "M0 -0.5C0.08 -0.35 0.5 -0.13 0.5 0.11C0.5 0.28 0.37 0.37 0.24 0.37"
    "C0.16 0.37 0.09 0.34 0.05 0.28C0.06 0.37 0.12 0.45 0.21 0.5L-0.21 0.5"
    "C-0.12 0.45 -0.06 0.37 -0.05 0.28C-0.09 0.34 -0.16 0.37 -0.24 0.37"
    "C-0.37 0.37 -0.5 0.28 -0.5 0.11C-0.5 -0.13 -0.08 -0.35 0 -0.5Z")

DIAMOND = parse_shape(
    "M0 -0.5C0.11 -0.31 0.24 -0.15 0.39 0C0.24 0.15 0.11 0.31 0 0.5"
    "C-0.11 0.31 -0.24 0.15 -0.39 0C-0.24 -0.15 -0.11 -0.31 0 -0.5Z")

CLUB = parse_shape(
    circle_path(0, -0.255, 0.235) + circle_path(-0.265, 0.085, 0.235) + circle_path(0.265, 0.085, 0.235)
    + circle_path(0, 0.03, 0.16)
    + "M0.045 0.1C0.045 0.3 0.11 0.44 0.21 0.5L-0.21 0.5C-0.11 0.44 -0.045 0.3 -0.045 0.1Z")

SHAPES = {"spade": SPADE, "heart": HEART, "club": CLUB, "diamond": DIAMOND}


def suit_path(suit, cx, cy, size, flip=False):
    """Suit symbol centred at (cx, cy), `size` units tall (the diamond is narrower)."""
    return SHAPES[suit].at(cx, cy, size, flip=flip)


# --- glyphs ------------------------------------------------------------------

class Font:
    def __init__(self, file):
        with open(os.path.join(ROOT, "tools", "glyphs", file), encoding="utf-8") as f:
            data = json.load(f)
        self.upem = data["upem"]
        self.glyphs = {chr(int(k)): v for k, v in data["glyphs"].items()}


SANS_BOLD = Font("dejavu-sans-bold.json")
MONO_BOLD = Font("dejavu-sans-mono-bold.json")
CAP = 1493  # cap height of DejaVu Sans Bold in font units


def glyph_run(text, cap, cx, baseline, fill, squeeze=1.0, gap=None, fonts=None):
    """Paths of `text` with the given cap height, centred at cx on the baseline.

    Glyphs are placed by their outlines, `gap` units apart (kerned tight, as on a card
    index), and squeezed horizontally by `squeeze`."""
    s = cap / CAP
    placed = []
    for ch in text:
        font = (fonts or {}).get(ch, SANS_BOLD)
        g = font.glyphs[ch]
        placed.append((g, s * CAP / (CAP if font is SANS_BOLD else 1493)))
    widths = [(g["bbox"][2] - g["bbox"][0]) * sc * squeeze for g, sc in placed]
    if gap is None:
        gap = cap * 0.06
    total = sum(widths) + gap * (len(placed) - 1)
    x = cx - total / 2
    out = []
    for (g, sc), w in zip(placed, widths):
        tx = x - g["bbox"][0] * sc * squeeze
        out.append(f'<path d="{g["path"]}" fill="{fill}" '
                   f'transform="translate({tx:.3f} {baseline:.3f}) scale({sc * squeeze:.5f} {sc:.5f})"/>')
        x += w + gap
    return out, total


SERIF_BOLD = Font("dejavu-serif-bold.json")


def text_run(text, font, size_em, cx, baseline, fill, tracking=0.0, **extra):
    """Paths of `text` set by advance widths at `size_em` units per em, centred at cx."""
    s = size_em / font.upem
    total = sum(font.glyphs[ch]["advance"] for ch in text if ch != " ") * s
    total += sum(font.upem * 0.3 * s for ch in text if ch == " ") + tracking * (len(text) - 1)
    x = cx - total / 2
    out = []
    more = "".join(f' {k.replace("_", "-")}="{v}"' for k, v in extra.items())
    for ch in text:
        if ch == " ":
            x += font.upem * 0.3 * s + tracking
            continue
        g = font.glyphs[ch]
        out.append(f'<path d="{g["path"]}" fill="{fill}"{more} '
                   f'transform="translate({x:.3f} {baseline:.3f}) scale({s:.5f})"/>')
        x += g["advance"] * s + tracking
    return out, total
