#!/usr/bin/env python3
"""Writes every SVG sprite of the game into assets/Textures/<Folder>/<name>.svg.

    python3 tools/artgen/artgen.py

The output is committed; run this again after changing the drawing code."""

import os
import sys

sys.dont_write_bytecode = True  # keep the tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cards  # noqa: E402
import ui  # noqa: E402
from style import ROOT  # noqa: E402

OUT = os.path.join(ROOT, "assets", "Textures")


def out(folder, name):
    return os.path.join(OUT, folder, name + ".svg")


def main():
    cards.generate(out)
    ui.generate(out)


if __name__ == "__main__":
    main()
