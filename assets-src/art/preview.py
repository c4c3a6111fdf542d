"""Art previews: the main menu and a play screen put together from our images
as the screens place them, drawn by the game's own rasteriser. They show how
the images sit together before (and besides) the screens themselves; the
screenshots of the running game are taken by the driver."""

import math

import kit
import menus
import play
from artlib import Svg, n

SLOTS6 = [(160, 330), (265, 470), (465, 470), (570, 330), (465, 190), (265, 190)]


class Screen:
    """A design-sized canvas with y up, like the game's coordinates."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.s = Svg(w, h)

    def put(self, img, x, y, k=1.0, ax=0.5, ay=0.5, rot=0.0, sx=None, sy=None, opacity=None):
        sx = k if sx is None else sx
        sy = k if sy is None else sy
        t = "translate(%s %s) rotate(%s) scale(%s %s) translate(%s %s)" % (
            n(x), n(self.h - y), n(rot), n(sx), n(sy), n(-img.w * ax), n(-img.h * (1 - ay)))
        if opacity is None:
            self.s.embed(img, t)
        else:
            with self.s.g(opacity=opacity):
                self.s.embed(img, t)


def play_screen(h):
    """Level play: four rows (two found, one with a hint), six tiles, a trace of
    four letters with its line, the bubble and the guide's hand."""
    w = 720
    sc = Screen(w, h)
    tall = h / w > 16 / 9
    sc.put(play.bg_play(), 0, 0, ax=0, ay=0)
    panel_y = h - 100 - 250
    sc.put(play.word_panel(), 360, panel_y)
    ox, oy = 0, panel_y - 250  # the word panel's origin
    words, shown = ["OUT", "TOUR", "ROUTE", "ROUTES"], [True, True, False, False]
    k = len(words)
    start_y = (500 - 150 * k) / 2
    widest = max(125 * len(x) for x in words)
    scale = min(600 / (widest + 40), 400 / (150 * k), 1.4)
    gx, gy = 364, 250
    box = play.display_box()
    for m, word in enumerate(words):
        ry, rx = 180 - start_y - 140 * m, -125 * len(word) / 2
        for j, ch in enumerate(word):
            bx, by = ox + gx + (rx + 125 * (j + 0.5)) * scale, oy + gy + ry * scale
            sc.put(box, bx, by, scale)
            if shown[m]:
                sc.put(play.biscuit(ch), bx, by, scale)
            elif m == 2 and j == 0:
                sc.put(play.biscuit(ch), bx, by, scale, opacity=0.5)
    sc.put(play.score_bar(False), 360, oy + 470, 0.9)
    sc.put(play.score_bar(True), 360 - 520 * 0.9 * 0.25, oy + 470, sx=0.45, sy=0.9)
    for i, x in enumerate((240, 420, 560)):
        sc.put(menus.star_icon(i > 0), x, oy + 470)
    plate_y = 100 if tall else 0
    sc.put(play.plate(), 360, plate_y, ax=0.5, ay=0)
    traced = [(x, plate_y + y) for x, y in SLOTS6[:4]]
    for i, (x, y) in enumerate(SLOTS6):
        sc.put(play.biscuit("ROUTES"[i]), x, plate_y + y, 1.1 if i < 4 else 1.0)
    seg = play.fire(None)
    path = traced + [(traced[-1][0] - 40, traced[-1][1] - 110)]
    for (x1, y1), (x2, y2) in zip(path, path[1:]):
        d = math.hypot(x2 - x1, y2 - y1)
        steps = max(1, int(d // 9))
        ang = math.degrees(math.atan2(-(y2 - y1), x2 - x1))
        for i in range(1, steps + 1):
            t = i / steps
            sc.put(seg, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, rot=ang, sx=d / steps / 10, sy=0.9)
    sc.put(play.hand(), path[-1][0] + 8, path[-1][1] - 50)
    letters = 4
    bw = max(120, 80 * letters + 40)
    bx, by = 349, oy - 2
    sc.put(play.bubble(play.OUTCOME["BROWN"][0], bw, 100), bx, by)
    for i, ch in enumerate("ROUT"):
        sc.put(play.biscuit(ch), bx - bw / 2 + 80 * (i + 1) - 20, by, 0.8)
    sc.put(menus.top_bar(), 360, h, ax=0.5, ay=1)
    sc.put(menus.cream_icon_btn("gear", kit.P["caramel_d"], 90), 60, h - 50)
    sc.put(menus.counter("coin"), 600, h - 46)
    bar_y = 120 if tall else 10
    sc.put(play.round_button("blue", "shuffle"), 70, bar_y + 60)
    sc.put(play.hint_button(), 650, bar_y + 70)
    sc.put(play.jar(False, 150, 150), w - 90, h - 200 - 500)
    return sc.s


def menu_screen(h):
    w = 720
    sc = Screen(w, h)
    up = 60 if h / w > 16 / 9 else 0
    sc.put(menus.bg_menu(), 360, 0, ax=0.5, ay=0)
    sc.put(menus.top_bar(), 360, h, ax=0.5, ay=1)
    sc.put(menus.level_panel(), 135, h - 68)
    sc.put(menus.counter("energy"), 370, h - 68)
    sc.put(menus.counter("coin"), 592, h - 68)
    sc.put(menus.logo(), 360, max(700, h - 450) + up)
    sc.put(menus.menu_button("green", "play"), 360, 560 + up)
    sc.put(menus.menu_button("blue", "calendar"), 360, 410 + up)
    sc.put(menus.icon_btn("orange", "gift", 110), 95, 560 + up)
    sc.put(menus.video_button(), 625, 560 + up)
    for i, (icon, color) in enumerate((("gear", kit.P["caramel_d"]), ("trophy", kit.P["gold_d"]),
                                       ("medal", kit.P["berry"]))):
        sc.put(menus.cream_icon_btn(icon, color), 200 + i * 160, 180 + up)
    sc.put(menus.red_dot(), 556, 216 + up)
    return sc.s


PREVIEWS = [
    ("preview-menu-720x1280", menu_screen, 1280),
    ("preview-menu-720x1560", menu_screen, 1560),
    ("preview-play-720x1280", play_screen, 1280),
    ("preview-play-720x1560", play_screen, 1560),
]
