"""The play screen: letter biscuits, answer boxes, the plate, line and bubbles,
the butterfly, the jar, coins, hand and the screen's frame."""

import math

import kit
from artlib import CAP, P, SHADOW, Svg, circle_path, darken, lighten, lightness, mix, n, rrect_path

# Judging outcomes: the bubble and the line share a colour. The colours also
# step down in lightness (yellow, green, blue, red) so that they stay apart
# for players who do not tell the hues apart.
OUTCOME = {
    "YELLOW": ("#FFDB57", "repeat: a word found before"),
    "GREEN": ("#5CCB8F", "an answer word found"),
    "BLUE": ("#4C98E0", "a new bonus word"),
    "RED": ("#C02D46", "a wrong word"),
    "BROWN": ("#5E361A", "resting: the word being traced"),
}

# The colour-blind palette (a settings switch): chosen so that the outcomes,
# and the resting bubble, stay far apart under protanopia, deuteranopia and
# tritanopia as simulated by tools/cvdsim; it still steps in lightness.
OUTCOME_CB = {
    "YELLOW": ("#F8F0A0", "repeat, colour-blind palette"),
    "GREEN": ("#3CC3CC", "an answer word found, colour-blind palette"),
    "BLUE": ("#2336D4", "a new bonus word, colour-blind palette"),
    "RED": ("#C0720F", "a wrong word, colour-blind palette"),
}

# The mark each outcome shows in the bubble, so that no outcome is told by
# colour alone: (icon of kit, what it marks).
MARKS = {
    "tick": ("check", "an answer word found"),
    "star": ("star", "a new bonus word"),
    "repeat": ("replay", "a word found before (grid or bonus word)"),
    "cross": ("cross", "a wrong word"),
    "hint": ("bulb", "an answer word completed by a hint"),
}


def outcome_table():
    rows = ["| colour | use | fill | CIE L* |", "|---|---|---|---|"]
    for name, (c, use) in OUTCOME.items():
        rows.append("| %s | %s | `%s` | %.0f |" % (name.lower(), use, c, lightness(c)))
    for name, (c, use) in OUTCOME_CB.items():
        rows.append("| %s (colour-blind) | %s | `%s` | %.0f |" % (name.lower(), use, c, lightness(c)))
    rows.append("")
    rows.append("The four outcome colours of each palette are at least 12 L* apart, so they differ in lightness as")
    rows.append("well as hue; each outcome also has its mark in the bubble (docs/colour-vision.md).")
    return rows


def outcome_mark(icon):
    """A small cream disc with a chocolate icon, set at the bubble's right end:
    it reads on every bubble colour of both palettes."""
    s = Svg(52, 52)
    s.shadow_ellipse(26, 29, 23, 22, alpha=0.3)
    s.circle(26, 27, 22, P["caramel_d"])
    s.circle(26, 25, 22, "#FFF5E1")
    kit.place(s, icon, 26, 25, 30, P["choc"], shade=P["caramel_d"])
    return s


def scallop(cx, cy, r, bumps, depth):
    pts = []
    m = bumps * 8
    for i in range(m):
        a = 2 * math.pi * i / m
        rr = r + depth * math.cos(bumps * a)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return "M" + " L".join("%s %s" % (n(x), n(y)) for x, y in pts) + " Z"


def biscuit_body(s, cx, cy, r):
    """A round butter biscuit with a scalloped edge, centred on (cx, cy)."""
    k = r / 50
    s.shadow_ellipse(cx, cy + 10 * k, r + 6 * k, r + 4 * k, alpha=0.38)
    s.path(scallop(cx, cy + 2 * k, r, 14, 2.2 * k), P["caramel_d"])
    body = s.rad([(0, "#F7C57E"), (0.7, P["caramel_l"]), (1, P["caramel"])], cx - 4 * k, cy - 6 * k, 54 * k)
    s.path(scallop(cx, cy, r * 0.98, 14, 2.2 * k), body)
    s.circle(cx, cy, 40 * k, "none", stroke=P["caramel_d"], stroke_width=2 * k, stroke_opacity=0.35)
    for i in range(10):
        a = 2 * math.pi * (i + 0.5) / 10
        s.circle(cx + 44.5 * k * math.cos(a), cy + 44.5 * k * math.sin(a), 1.8 * k, P["caramel_d"],
                 fill_opacity=0.45)
    s.ellipse(cx - 16 * k, cy - 20 * k, 20 * k, 11 * k, "#FFFFFF", fill_opacity=0.22,
              transform="rotate(-30 %s %s)" % (n(cx - 16 * k), n(cy - 20 * k)))


def biscuit_letter(s, ch, cx, cy, size, thick=3.5):
    """A chocolate capital pressed into the dough (a light lip under it)."""
    base = cy + CAP * size / 1000 / 2
    s.text(ch, cx, base + size * 0.04, size, "#FFE7BD", stroke="#FFE7BD", sw=thick, fill_opacity=0.7,
           stroke_opacity=0.7)
    s.text(ch, cx, base, size, P["choc"], stroke=P["choc"], sw=thick)


def biscuit(ch):
    s = Svg(120, 120)
    biscuit_body(s, 60, 56, 50)
    # Wide letters are set a little smaller so that every capital sits inside the rim.
    size = {"M": 60, "W": 58, "Q": 64, "O": 64}.get(ch, 66)
    biscuit_letter(s, ch, 60 if ch not in "J" else 62, 56, size)
    return s


def display_box():
    s = Svg(120, 120)
    s.rect(6, 8, 108, 108, 24, "#FFFFFF", fill_opacity=0.55)
    s.rect(6, 4, 108, 108, 24, "#D9B27A")
    f = s.lin([(0, "#E2BE86"), (0.18, "#F2D6A6"), (1, "#FBE8C6")], 0, 4, 0, 112, user=True)
    s.rect(8, 8, 104, 102, 22, f)
    s.rect(18, 14, 84, 10, 5, "#C99A5E", fill_opacity=0.25)
    return s


def fire(color):
    """One segment of the traced line. The line stretches it along x to the
    distance / 10, so at 12 wide neighbours overlap a little and leave no seam;
    along x it is uniform, so the overlaps do not show."""
    s = Svg(12, 36)
    if color is None:
        core, edge, mid = "#FFFFFF", "#F3DDB6", "#FFFFFF"
    else:
        core, edge, mid = color, darken(color, 0.3), lighten(color, 0.5)
    f = s.lin([(0, edge, 0), (0.12, edge, 0.6), (0.22, edge), (0.3, core), (0.44, mid), (0.56, mid), (0.7, core),
               (0.78, edge), (0.88, edge, 0.6), (1, edge, 0)], 0, 0, 0, 36, user=True)
    s.rect(0, 0, 12, 36, 0, f)
    return s


def bubble(color, w=98, h=111):
    """The current-word bubble; nine-slice with insets [20, 20, 58, 71]."""
    s = Svg(w, h)
    top = lighten(color, 0.28)
    lip = darken(color, 0.35)
    # corners stay inside the 20-unit fixed border so that stretching keeps them round
    s.shadow_rect(5, 8, w - 10, h - 13, 14, spread=6, dy=3, alpha=0.25, layers=4)
    s.rect(4, 8, w - 8, h - 12, 15, lip)
    f = s.lin([(0, top), (0.5, color), (1, color)], 0, 4, 0, h - 11, user=True)
    s.rect(4, 4, w - 8, h - 14, 15, f)
    gl = s.lin([(0, "#FFFFFF", 0.5), (1, "#FFFFFF", 0.0)], 0, 6, 0, 40, user=True)
    s.rect(12, 7, w - 24, 30, 12, gl)
    return s


def butterfly(frame):
    """Frame of an eight-step wing beat; the butterfly faces right."""
    s = Svg(72, 64)
    f = 0.7 + 0.3 * math.cos(2 * math.pi * frame / 8)  # wing width, 1 open .. 0.4 closed
    lift = (1 - f) * 12
    s.shadow_ellipse(36, 58, 16 + 8 * f, 4, alpha=0.2)
    with s.g(transform="translate(36 34) rotate(18)"):
        for side in (-1, 1):
            with s.g(transform="scale(%s 1)" % n(side * max(f, 0.08))):
                up = s.lin([(0, P["sky_l"]), (1, P["sky_d"])], 0, -26, 24, 0, user=True)
                s.path("M2 -2 C4 -24 20 -32 28 -22 C34 -14 26 -4 2 2 Z", up, transform="translate(0 %s)" % n(-lift))
                lo = s.lin([(0, P["berry_l"]), (1, P["berry"])], 0, 0, 20, 22, user=True)
                s.path("M2 2 C22 2 28 14 20 22 C12 28 4 18 2 6 Z", lo, transform="translate(0 %s)" % n(-lift / 2))
                s.circle(18, -17 - lift, 4.2, "#FFF5E1", fill_opacity=0.9)
                s.circle(12, 12 - lift / 2, 3, "#FFF5E1", fill_opacity=0.85)
        s.rect(-3.2, -14, 6.4, 30, 3.2, P["choc"])
        s.circle(0, -16, 4.6, P["choc"])
        s.path("M-1 -19 Q-6 -28 -9 -29 M1 -19 Q6 -28 9 -29", "none", stroke=P["choc"], stroke_width=1.8,
               stroke_linecap="round")
        s.circle(-9, -29, 1.8, P["choc"])
        s.circle(9, -29, 1.8, P["choc"])
    return s


def flash(size=300, rays=14, color="#FFD35C"):
    s = Svg(size, size)
    c = size / 2
    f = s.rad([(0, "#FFFFFF", 0.95), (0.2, "#FFF3C4", 0.9), (0.5, color, 0.6), (1, color, 0)], c, c, c)
    d = []
    for i in range(rays):
        a0 = 2 * math.pi * i / rays
        a1 = a0 + math.pi / rays * 0.9
        d.append("M%s %s L%s %s L%s %s Z" % (n(c), n(c), n(c + c * math.cos(a0)), n(c + c * math.sin(a0)),
                                              n(c + c * math.cos(a1)), n(c + c * math.sin(a1))))
    s.path(" ".join(d), f)
    s.glow(c, c, c * 0.5, "#FFF6D0", 0.9)
    return s


def hand():
    """A pointing hand; the fingertip is 8 left of and 50 above the centre."""
    s = Svg(96, 124)
    skin, shade, edge = "#FFE3C7", "#F5C9A2", "#D99E75"
    s.shadow_ellipse(54, 100, 36, 24, alpha=0.25)
    # index finger, fingertip at (40, 12)
    s.rect(29, 10, 22, 64, 11, edge)
    s.rect(30, 8, 20, 64, 10, skin)
    s.rect(33, 11, 14, 10, 5, "#FFFFFF", fill_opacity=0.55)
    # folded fingers and palm
    s.path("M26 58 Q26 50 34 50 H72 Q86 50 86 66 V86 Q86 108 64 108 H44 Q24 108 24 88 Z", edge)
    s.path("M27 58 Q27 52 34 52 H71 Q84 52 84 66 V86 Q84 105 63 105 H45 Q26 105 26 88 Z", skin)
    for x in (52, 64, 76):
        s.rect(x - 5, 52, 11, 26, 5.5, shade)
        s.rect(x - 6, 50, 11, 25, 5.5, skin)
    # thumb folded across
    s.path("M22 74 Q16 84 28 92 Q40 98 54 88 Q58 82 52 80 Q40 84 32 74 Z", shade)
    s.path("M22 72 Q15 82 28 89 Q40 95 53 86 Q56 81 51 79 Q40 82 32 72 Z", skin)
    # cuff
    s.rect(30, 104, 52, 18, 8, P["berry_d"])
    s.rect(30, 102, 52, 16, 8, P["berry"])
    s.rect(36, 105, 40, 4, 2, "#FFFFFF", fill_opacity=0.4)
    return s


def tisi_box():
    """Speech bubble; nine-slice insets [10, 10, 139, 43]."""
    s = Svg(159, 63)
    s.rect(1, 3, 157, 59, 8, "#D9A86E", fill_opacity=0.6)
    s.rect(1, 1, 157, 59, 8, "#E8BE86")
    f = s.lin([(0, "#FFFDF6"), (1, "#FFF0D6")], 0, 2, 0, 58, user=True)
    s.rect(3, 3, 153, 55, 6, f)
    return s


def gold_coin():
    s = Svg(56, 56)
    s.shadow_ellipse(28, 33, 26, 24, alpha=0.3)
    kit.coin(s, 28, 27, 24)
    return s


def jar(full, w=200, h=200):
    """The bonus-word jar: glass, a cloth lid, biscuits inside; brimming and gilded when full."""
    s = Svg(w, h)
    k = w / 200
    with s.g(transform="scale(%s)" % n(k)) if k != 1 else _nullctx():
        s.shadow_ellipse(100, 186, 76, 12, alpha=0.3)
        # biscuits inside, behind the glass front
        inside = [(70, 150, 0.34, "W"), (118, 152, 0.34, "O"), (95, 128, 0.32, "R"), (136, 126, 0.3, "D")]
        if full:
            inside += [(64, 112, 0.3, "S"), (104, 100, 0.3, "A"), (142, 96, 0.28, "Y")]
        s.path("M46 60 Q40 60 40 72 V160 Q40 184 64 184 H136 Q160 184 160 160 V72 Q160 60 154 60 Z", "#CFEFF4",
               fill_opacity=0.55)
        for x, y, sc, ch in inside:
            biscuit_body(s, x, y, 50 * sc)
            biscuit_letter(s, ch, x, y, 66 * sc, thick=3.5 * sc)
        if full:
            for x, y in ((80, 84), (122, 78), (100, 70)):
                kit.coin(s, x, y, 12)
        glass = s.lin([(0, "#FFFFFF", 0.55), (0.2, "#FFFFFF", 0.1), (0.8, "#FFFFFF", 0.05), (1, "#FFFFFF", 0.4)],
                      40, 0, 160, 0, user=True)
        s.path("M46 60 Q40 60 40 72 V160 Q40 184 64 184 H136 Q160 184 160 160 V72 Q160 60 154 60 Z", glass,
               stroke="#FFFFFF", stroke_width=3, stroke_opacity=0.8)
        s.rect(50, 76, 10, 84, 5, "#FFFFFF", fill_opacity=0.55)
        s.rect(64, 80, 5, 40, 2.5, "#FFFFFF", fill_opacity=0.4)
        # neck and lid cloth
        s.rect(48, 48, 104, 18, 7, "#E7F6F8", stroke="#FFFFFF", stroke_width=2, stroke_opacity=0.8)
        cloth = P["berry"] if not full else P["gold"]
        s.path("M34 50 Q30 30 60 24 H140 Q170 30 166 50 Q150 58 134 52 Q118 60 100 52 Q82 60 66 52 Q50 58 34 50 Z",
               darken(cloth, 0.2))
        s.path("M34 46 Q30 28 60 22 H140 Q170 28 166 46 Q150 54 134 48 Q118 56 100 48 Q82 56 66 48 Q50 54 34 46 Z",
               cloth)
        for x in range(52, 160, 20):
            s.rect(x - 5, 24, 10, 24, 3, "#FFFFFF", fill_opacity=0.35)
        s.rect(44, 44, 112, 8, 4, P["caramel_d"])
        s.ellipse(58, 30, 14, 5, "#FFFFFF", fill_opacity=0.5)
        if full:
            for x, y, r in ((30, 40, 10), (172, 70, 8), (168, 150, 7), (28, 130, 6)):
                kit.sparkle(s, x, y, r, "#FFFFFF")
    return s


class _nullctx:
    def __enter__(self):
        return self

    def __exit__(self, *a):
        return False


def plate(w=720, h=660, cx=360, cy=330, r=300):
    """The glazed plate; on the play screen the dish is centred at (360, 330)
    from the image's bottom left, the middle of the tile slots."""
    s = Svg(w, h)
    cy = h - cy  # from the bottom, as the slots count
    k = r / 300
    s.shadow_ellipse(cx, cy + 22 * k, r * 1.06, r * 1.04, alpha=0.35, core=0.85)
    rim = s.lin([(0, "#C4E8E0"), (1, "#86C5B8")], 0, cy - r, 0, cy + r, user=True)
    s.circle(cx, cy + 6 * k, r, "#6FB0A3")
    s.circle(cx, cy, r, rim)
    s.circle(cx, cy, r - 14 * k, "none", stroke="#FFFFFF", stroke_width=3, stroke_opacity=0.5)
    # a ring of little glaze dots on the rim
    for i in range(36):
        a = 2 * math.pi * i / 36
        s.circle(cx + (r - 32 * k) * math.cos(a), cy + (r - 32 * k) * math.sin(a), (5 if i % 2 == 0 else 3) * k,
                 "#FFF5E1" if i % 2 == 0 else P["sky_d"], fill_opacity=0.75)
    s.circle(cx, cy, r - 50 * k, "#9ACFC4")
    well = s.rad([(0, "#EDF8F4"), (0.75, "#DDF0EA"), (1, "#C9E6DE")], cx, cy - 30 * k, r - 40 * k)
    s.circle(cx, cy + 3 * k, r - 54 * k, well)
    gl = s.lin([(0, "#FFFFFF", 0.7), (1, "#FFFFFF", 0)], 0, cy - r + 10 * k, 0, cy - r + 170 * k, user=True)
    with s.g(transform="translate(%s %s) scale(%s) translate(-360 -330)" % (n(cx), n(cy), n(k))):
        s.path("M150 150 A300 300 0 0 1 430 46 Q300 60 190 150 Q160 180 150 150 Z", gl)
        s.ellipse(520, 520, 60, 16, "#FFFFFF", fill_opacity=0.2, transform="rotate(-40 520 520)")
    return s


def word_panel():
    s = Svg(720, 500)
    s.shadow_rect(16, 10, 688, 474, 44, spread=14, dy=6, alpha=0.18, layers=5)
    # Nearly opaque at the foot, where the bottom grid row sits over the
    # background's stripes.
    f = s.lin([(0, "#FFFBF2", 0.82), (0.45, "#FFF7E8", 0.96), (1, "#FFF1DA", 0.98)], 0, 8, 0, 490, user=True)
    s.rect(12, 8, 696, 480, 44, f)
    s.rect(22, 18, 676, 460, 36, "none", stroke="#E9C48C", stroke_width=3, stroke_dasharray="2 12",
           stroke_linecap="round")
    return s


def score_bar(fill):
    s = Svg(520, 34)
    if fill:
        kit.bar_fill(s, 3, 3, 514, 28, "gold")
    else:
        kit.bar_track(s, 0, 0, 520, 34)
    return s


def combo_badge():
    s = Svg(220, 90)
    s.shadow_rect(8, 14, 204, 66, 33, spread=8, dy=4, alpha=0.25)
    s.rect(6, 12, 208, 66, 33, P["berry_d"])
    f = s.lin([(0, P["berry_l"]), (1, P["berry"])], 0, 8, 0, 74, user=True)
    s.rect(6, 8, 208, 66, 33, f)
    s.label("COMBO", 76, 41, 25, "#FFF5E1", shade=P["berry_d"], thick=2)
    s.circle(176, 41, 36, P["gold_d"])
    g = s.lin([(0, "#FFF0A8"), (1, P["gold"])], 0, 5, 0, 77, user=True)
    s.circle(176, 39, 35, g)
    s.circle(176, 39, 28, "none", stroke="#FFFFFF", stroke_width=2.5, stroke_opacity=0.6)
    return s


def grade_badge():
    s = Svg(180, 64)
    s.rect(2, 6, 176, 56, 28, "#3F2310", fill_opacity=0.35)
    s.rect(2, 2, 176, 56, 28, "#6B3F20", fill_opacity=0.8)
    kit.crown(s, 34, 30, 40)
    return s


def round_button(color, icon, size=110, icon_color="#FFFFFF", **kw):
    s = Svg(size, size)
    r = size / 2 - 8
    kit.icon_button(s, size / 2, size / 2 - 2, r, color, icon, icon_color, **kw)
    return s


def hint_button():
    s = Svg(120, 140)
    lipc = kit.round_body(s, 60, 52, 48, "orange")
    kit.place(s, "bulb", 60, 49, 54, "#FFFFFF", shade=lipc)
    kit.sparkle(s, 86, 22, 9)
    # price tag under the bulb; the price label sits on it
    s.rect(16, 104, 88, 32, 16, "#3F2310", fill_opacity=0.3)
    s.rect(16, 101, 88, 32, 16, "#6B3F20")
    kit.coin(s, 34, 117, 12)
    return s


def bg_play():
    """Play screen: a soft sky wall above a picnic cloth; 1560 tall for tall phones."""
    s = Svg(720, 1560)
    wall = s.lin([(0, "#BFE3F6"), (0.55, "#DDF0F8"), (1, "#FFF3DF")], 0, 0, 0, 760, user=True)
    s.rect(0, 0, 720, 760, 0, wall)
    for row in range(11):
        for col in range(8):
            x = col * 96 + (48 if row % 2 else 0)
            y = 30 + row * 68
            s.circle(x, y, 6, "#FFFFFF", fill_opacity=0.45)
    gingham(s, 0, 740, 720, 820, P["berry"], 60)
    s.rect(0, 728, 720, 26, 0, P["caramel"])
    s.rect(0, 728, 720, 8, 0, P["caramel_l"])
    s.rect(0, 754, 720, 10, 0, SHADOW, fill_opacity=0.18)
    return s


def gingham(s, x, y, w, h, color, cell):
    s.rect(x, y, w, h, 0, "#FFF8EC")
    for i in range(int(w // cell) + 1):
        s.rect(x + i * cell, y, cell / 2, h, 0, color, fill_opacity=0.22)
    for j in range(int(h // cell) + 1):
        s.rect(x, y + j * cell, w, cell / 2, 0, color, fill_opacity=0.22)
    shade = s.lin([(0, SHADOW, 0.16), (0.15, SHADOW, 0), (1, SHADOW, 0.08)], 0, y, 0, y + h, user=True)
    s.rect(x, y, w, h, 0, shade)


def build(out):
    out.begin("Letter tiles and answer boxes")
    for i in range(26):
        ch = chr(65 + i)
        out("words/biscuit_" + ch, biscuit(ch),
            "letter tile %s: on the plate (1 to 1.2), in the grid boxes, in the bubble (0.8), in the jar (0.4)" % ch)
    out("words/display_box", display_box(), "empty answer box of a grid row (rows are 125 apart); the biscuit covers it")

    out.begin("Traced line and current-word bubble")
    out("main/fire", fire(None), "line segment while tracing (white); stretched along x by distance / 10")
    for name in ("GREEN", "YELLOW", "BLUE", "RED"):
        out("main/fire_" + name.lower(), fire(OUTCOME[name][0]), "line segment, outcome: %s" % OUTCOME[name][1])
    for name, (c, use) in OUTCOME.items():
        out("main/TISHI_" + name, bubble(c), "current-word bubble, %s; nine-slice [20, 20, 58, 71]" % use)
    for name, (c, use) in OUTCOME_CB.items():
        out("main/fire_%s_cb" % name.lower(), fire(c), "line segment, %s" % use)
        out("main/TISHI_%s_CB" % name, bubble(c), "current-word bubble, %s; nine-slice [20, 20, 58, 71]" % use)
    for name, (icon, use) in MARKS.items():
        out("main/mark_" + name, outcome_mark(icon), "bubble mark: %s" % use)
    out("main/tisi_box", tisi_box(), "speech-bubble toast; nine-slice [10, 10, 139, 43], text colour (115, 24, 0)")

    out.begin("Play screen")
    out("MainScene/bg", bg_play(), "play-screen background, anchored bottom left; the top 280 show on tall phones")
    out("MainScene/plate", plate(), "letter plate \"Letterbg\"; the dish is centred at (360, 330) for the tile slots")
    out("MainScene/word_panel", word_panel(), "word panel \"wordbg\" behind the answer grid")
    out("MainScene/score_bar_bg", score_bar(False), "score bar track")
    out("MainScene/score_bar_fill", score_bar(True), "score bar fill (LoadingBar)")
    out("MainScene/combo", combo_badge(), "combo badge; the number label goes on the gold disc at (176, 41)")
    out("MainScene/grade_badge", grade_badge(), "daily grade badge \"levelbg\" in the top bar; label right of the crown")
    out("MainScene/btn_shuffle", round_button("blue", "shuffle"), "shuffle button \"reset\"")
    out("MainScene/btn_hint", hint_button(), "hint button \"tishi\"; the price label sits on the tag at (68, 117)")
    out("MainScene/bounds_jar", jar(False, 150, 150), "bonus-word jar button \"bounds\"")
    out("MainScene/gold", gold_coin(), "coin: on coin boxes of a grid row, coin flights and showers")
    out("MainScene/collect_bottles1", jar(True), "jar dialog: the full jar, ready to be emptied")
    out("main/flash", flash(), "turning ray behind the full jar, the jar button and winning dialogs")
    out("main/hand", hand(), "first-play guide hand; fingertip 8 left of and 50 above the centre")
    for i in range(8):
        out("main/butterfly/hudie_%d" % (i + 1), butterfly(i), "butterfly on a grid row, wing beat frame %d of 8" % (i + 1))
