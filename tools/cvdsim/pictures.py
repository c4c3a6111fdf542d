#!/usr/bin/python3
"""Draws the pictures of docs/colour-vision.md: the five outcome bubbles with
their marks in both palettes, and two play screens, each as seen with normal
vision, protanopia, deuteranopia and tritanopia (cvdsim sheet), and prints the
contrast tables of both palettes.

    tools/cvdsim/pictures.py CVDSIM    # CVDSIM: the built tools/cvdsim/cvdsim

The bubbles come from the art recipes (assets-src/art/play.py), so the
pictures follow the colours the game ships.
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "assets-src", "art"))

import play  # noqa: E402
from artlib import P, Svg  # noqa: E402

OUT = os.path.join(ROOT, "docs", "colour-vision")
# The outcomes in the bubble's order: (name, bubble colour key, mark).
OUTCOMES = [("found", "GREEN", "tick"), ("repeat", "YELLOW", "repeat"), ("bonus", "BLUE", "star"),
            ("wrong", "RED", "cross"), ("hint", None, "hint")]
SCREENS = ["play-real-word-720x1280", "play-colour-blind-720x1280"]


def palette(cb):
    table = play.OUTCOME_CB if cb else play.OUTCOME
    return [(name, table[key][0] if key else play.OUTCOME["BROWN"][0], mark) for name, key, mark in OUTCOMES]


def bubbles(cb):
    """The five bubbles of one palette in a row, each with its mark."""
    s = Svg(5 * 150 + 30, 150)
    s.rect(0, 0, s.w, s.h, 0, P["plate"])
    for i, (_, colour, mark) in enumerate(palette(cb)):
        x = 30 + i * 150
        s.embed(play.bubble(colour, 120, 111), "translate(%d 20)" % x)
        s.embed(play.outcome_mark(play.MARKS[mark][0]), "translate(%d 49)" % (x + 34))
    return s


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    cvdsim = sys.argv[1]
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for cb, name in ((False, "outcomes-standard"), (True, "outcomes-colour-blind")):
            svg = os.path.join(tmp, name + ".svg")
            png = os.path.join(tmp, name + ".png")
            with open(svg, "w", encoding="utf-8") as f:
                f.write(str(bubbles(cb)))
            # Twice the size, so that the half-size sheet keeps the marks sharp.
            subprocess.run(["rsvg-convert", "-z", "2", svg, "-o", png], check=True)
            subprocess.run([cvdsim, "sheet", png, os.path.join(OUT, name + ".png")], check=True)
    for shot in SCREENS:
        subprocess.run([cvdsim, "sheet", os.path.join(ROOT, "docs", "screens", shot + ".png"),
                        os.path.join(OUT, shot + ".png")], check=True)
    for cb, title in ((False, "standard palette"), (True, "colour-blind palette")):
        print("\n" + title + "\n")
        sys.stdout.flush()
        subprocess.run([cvdsim, "contrast"] + ["%s=%s" % (n, c) for n, c, _ in palette(cb)], check=True)


if __name__ == "__main__":
    main()
