"""The desktop icon: three biscuit letters on the glazed plate, joined by a
traced line, on a rounded picnic-blue tile. Drawn big and simple so that it
still reads at 16 pixels."""

import math

import kit
import play
from artlib import P, SHADOW, Svg, n


def icon():
    s = Svg(256, 256)
    # the tile: a soft shadow, then sky glazing with a light top
    s.shadow_rect(12, 14, 232, 232, 56, spread=10, dy=5, alpha=0.3, layers=5)
    s.rect(12, 10, 232, 232, 56, P["sky_d"])
    face = s.lin([(0, P["sky_l"]), (0.55, P["sky"]), (1, "#5FA9DC")], 0, 12, 0, 236, user=True)
    s.rect(14, 12, 228, 226, 54, face)
    s.rect(34, 20, 188, 36, 18, "#FFFFFF", fill_opacity=0.22)
    # the plate, its dish centred at (128, 134)
    s.embed(play.plate(256, 256, 128, 122, 104), "translate(0 0)")
    # the letters on a circle around the dish, joined as a finished trace
    spots = []
    for i, ch in enumerate("WOR"):
        a = math.radians(-90 + i * 120)
        spots.append((ch, 128 + 56 * math.cos(a), 136 + 56 * math.sin(a)))
    line = "M" + " L".join("%s %s" % (n(x), n(y)) for _, x, y in spots[:1] + spots[2:] + spots[1:2])
    s.path(line, "none", stroke=SHADOW, stroke_width=20, stroke_opacity=0.18, stroke_linecap="round",
           stroke_linejoin="round", transform="translate(0 3)")
    s.path(line, "none", stroke=play.OUTCOME["GREEN"][0], stroke_width=16, stroke_linecap="round",
           stroke_linejoin="round")
    for ch, x, y in spots:
        play.biscuit_body(s, x, y, 38)
        play.biscuit_letter(s, ch, x, y, {"W": 44, "O": 50}.get(ch, 52), 3)
    kit.sparkle(s, 214, 50, 13)
    kit.sparkle(s, 42, 206, 9)
    return s


def build(out):
    out.begin("Desktop")
    out("desktop/wordwheel", icon(),
        "the game's icon: the window's own, the menu entry's and the task bar's (rendered at every size)")
