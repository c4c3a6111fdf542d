"""Dialogs: results, level-up, settings, help pictures, gift box, slot
machine, login bonus, jar, shop and achievements."""

import math

import kit
import menus
import play
from artlib import CAP, P, SHADOW, Svg, darken, lighten, mix, n, rrect_path, star_path

HELP_TOPICS = [
    "The help pages (Dialog/HelpDialog) show these pictures; their texts should tell the same story.",
    "",
    "| page | picture | what it shows |",
    "|---|---|---|",
    "| 1 | (animated plate) | trace the letters W-O-R-D with a finger |",
    "| 2 | `Dialog/help_5.png` | coin words: a row with coins on its boxes pays them when it is found |",
    "| 3 | `Dialog/help_7.png` | hints: the bulb button uncovers a letter for coins, and the price rises |",
    "| 4 | `Dialog/help_4.png` | the butterfly: a wrong word moves it on, a found word moves it back; "
    "find its word while it sits there for 150 coins, or it flies away at the end |",
    "| 5 | `Dialog/help_2.png` | bonus words: extra words go into the jar; a full jar pays coins |",
    "| 6 | `Dialog/help_3.png` | stars: 30 %, 60 % and 90 % of the level's points give one, two and three stars |",
    "| 7 | `Dialog/help_6.png` | daily challenge: three puzzles a day, a crown for each; past dates open with keys |",
]


# ---------------------------------------------------------------- small pieces


def mini_box(s, cx, cy, size):
    k = size / 120
    with s.g(transform="translate(%s %s) scale(%s) translate(-60 -60)" % (n(cx), n(cy), n(k))):
        s.rect(6, 4, 108, 108, 24, "#D9B27A")
        f = s.lin([(0, "#E2BE86"), (0.18, "#F2D6A6"), (1, "#FBE8C6")], 0, 4, 0, 112, user=True)
        s.rect(8, 8, 104, 102, 22, f)


def mini_biscuit(s, ch, cx, cy, size, alpha=1.0):
    r = size * 50 / 120
    with s.g(opacity=alpha if alpha < 1 else None):
        play.biscuit_body(s, cx, cy, r)
        play.biscuit_letter(s, ch, cx, cy, 66 * size / 120, 3.5 * size / 120)


def arrow(s, x1, y1, x2, y2, color, w=8, bend=0):
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2 - bend
    s.path("M%s %s Q%s %s %s %s" % (n(x1), n(y1), n(mx), n(my), n(x2), n(y2)), "none", stroke=color,
           stroke_width=w, stroke_linecap="round", stroke_dasharray="%s %s" % (n(w * 0.1), n(w * 1.8)))
    a = math.atan2(y2 - my, x2 - mx)
    L = w * 2.4
    p1 = (x2 - L * math.cos(a - 0.5), y2 - L * math.sin(a - 0.5))
    p2 = (x2 - L * math.cos(a + 0.5), y2 - L * math.sin(a + 0.5))
    s.path("M%s %s L%s %s L%s %s Z" % (n(x2), n(y2), n(p1[0]), n(p1[1]), n(p2[0]), n(p2[1])), color,
           stroke=color, stroke_width=w * 0.5, stroke_linejoin="round")


def badge(s, cx, cy, r, color, icon):
    lipc = kit.round_body(s, cx, cy, r, color, lip=3, shadow=False)
    kit.place(s, icon, cx, cy - 1.5, r * 1.05, "#FFFFFF", shade=lipc)


def picture_card(s, color=("#FFFBF2", "#FCEBD0")):
    """The backdrop of a help picture that has no backing box of its own."""
    s.shadow_rect(10, 12, 480, 280, 30, spread=10, dy=4, alpha=0.18, layers=4)
    f = s.lin([(0, color[0]), (1, color[1])], 0, 8, 0, 292, user=True)
    s.rect(8, 8, 484, 284, 30, f)
    s.rect(8, 8, 484, 284, 30, "none", stroke="#E9C48C", stroke_width=3)


def tag_text(s, cx, cy, text, size, fill, shade):
    s.label(text, cx, cy, size, fill, shade=shade, thick=size * 0.06)


# ---------------------------------------------------------------- results


def result_banner(win):
    s = Svg(646, 190)
    color = "red" if win else "blue"
    top, bottom, lip = kit.BTN[color]
    if not win:
        top, bottom, lip = "#B9CCDA", "#8EA7BA", "#657F94"
    if win:
        f = s.rad([(0, "#FFF3C4", 0.8), (0.5, "#FFF3C4", 0.35), (1, "#FFF3C4", 0)], 323, 82, 300, 82)
        s.ellipse(323, 82, 300, 82, f)
    s.shadow_rect(40, 120, 566, 56, 14, spread=8, dy=5, alpha=0.2, layers=4)
    for side in (-1, 1):
        x = 323 + side * 270
        s.path("M%s 122 L%s 122 L%s 148 L%s 176 L%s 176 Z" % (n(x), n(x + side * 44), n(x + side * 28),
                                                            n(x + side * 44), n(x)), lip)
    f = s.lin([(0, top), (1, bottom)], 0, 108, 0, 170, user=True)
    s.path("M58 112 Q323 92 588 112 V168 Q323 148 58 168 Z", f)
    s.path("M58 112 Q323 92 588 112 V122 Q323 102 58 122 Z", "#FFFFFF", fill_opacity=0.35)
    # empty star places: a won star is laid over each one
    for x, y, k in ((201, 63, 0.79), (323, 65, 1.0), (445, 63, 0.79)):
        r = 56 * k
        by = 190 - y
        kit.gold_star(s, x, by - r * 0.95, r, grey=True)
    if win:
        for x, y, r in ((100, 60, 14), (560, 48, 12), (70, 110, 8), (600, 100, 9)):
            kit.sparkle(s, x, y, r, P["gold"])
    else:
        for x, y in ((92, 70), (556, 80)):
            s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (n(x), n(y - 16), n(x + 10), n(y), n(x), n(y + 8),
                                                         n(x - 10), n(y), n(x), n(y - 16)), P["sky"],
                   fill_opacity=0.8)
    return s


def win_star():
    s = Svg(120, 116)
    s.glow(60, 60, 58, "#FFF3C4", 0.6)
    kit.gold_star(s, 60, 60, 54)
    return s


def action_button(color, icon, w=200, h=100):
    s = Svg(w, h)
    kit.pill_button(s, 3, 3, w - 6, h - 6, color, icon, icon_size=(h - 12) * 0.6)
    return s


def lv_panel():
    s = Svg(470, 90)
    s.rect(36, 18, 428, 60, 30, "#3F2310", fill_opacity=0.25)
    s.rect(36, 14, 428, 60, 30, "#6B3F20", fill_opacity=0.85)
    s.rect(44, 18, 412, 14, 7, "#FFFFFF", fill_opacity=0.12)
    # A small star at the far left: "lvnum" sits on the dark track beside
    # it, where nothing covers its first letters.
    kit.gold_star(s, 30, 44, 30)
    return s


def levelup_star():
    s = Svg(280, 270)
    s.glow(140, 130, 138, "#FFF3C4", 0.8)
    for side in (-1, 1):
        x = 140 + side * 60
        s.path("M%s 190 L%s 262 L%s 244 L%s 262 L%s 190 Z" % (n(x - 24), n(x - 24), n(x), n(x + 24), n(x + 24)),
               P["berry_d"] if side < 0 else P["berry"])
    kit.gold_star(s, 140, 128, 112)
    s.circle(140, 138, 44, "#FFFFFF", fill_opacity=0.25)
    for x, y, r in ((36, 40, 14), (246, 60, 11), (250, 180, 8)):
        kit.sparkle(s, x, y, r)
    return s


# ---------------------------------------------------------------- settings


def switch_track(on):
    s = Svg(236, 80)
    c = kit.BTN["green"] if on else kit.BTN["grey"]
    s.rect(4, 8, 228, 68, 34, darken(c[2], 0.1))
    f = s.lin([(0, darken(c[1], 0.2)), (0.4, c[1]), (1, c[0])], 0, 8, 0, 72, user=True)
    s.rect(6, 10, 224, 62, 31, f)
    if on:
        kit.place(s, "check", 80, 40, 40, "#FFFFFF")
    else:
        kit.place(s, "cross", 156, 40, 36, "#FFFFFF")
    return s


def switch_knob(on):
    s = Svg(72, 72)
    s.shadow_ellipse(36, 42, 33, 31, alpha=0.3)
    s.circle(36, 38, 30, "#C7A274")
    f = s.lin([(0, "#FFFFFF"), (1, "#F2E4CC")], 0, 6, 0, 66, user=True)
    s.circle(36, 35, 30, f)
    c = kit.BTN["green"] if on else kit.BTN["grey"]
    s.circle(36, 36, 15, c[2])
    g = s.lin([(0, c[0]), (1, c[1])], 0, 20, 0, 50, user=True)
    s.circle(36, 35, 14, g)
    s.ellipse(30, 18, 11, 5, "#FFFFFF", fill_opacity=0.8)
    return s


def cream_icon(icon, color):
    return menus.cream_icon_btn(icon, color, 88)


# ---------------------------------------------------------------- help pictures


def help_coin_words():
    s = Svg(500, 300)
    picture_card(s)
    # before: a row of empty boxes, coins on the first three
    for i in range(4):
        mini_box(s, 110 + i * 74, 90, 70)
        if i < 3:
            kit.coin(s, 110 + i * 74, 90, 20)
    arrow(s, 250, 132, 250, 170, P["mint_d"], 8)
    # after: the word found, its coins fly to the counter
    for i, ch in enumerate("CAKE"):
        mini_box(s, 110 + i * 74, 226, 70)
        mini_biscuit(s, ch, 110 + i * 74, 226, 70)
    for i, (x, y) in enumerate(((410, 196), (432, 160), (448, 120))):
        kit.coin(s, x, y, 15 - i * 1.5)
    s.rect(400, 44, 86, 40, 20, "#6B3F20")
    kit.coin(s, 418, 64, 16)
    s.label("+", 458, 63, 30, "#FFF5E1")
    return s


def help_hints():
    s = Svg(500, 300)
    picture_card(s)
    # the hint button with its price
    kit.round_body(s, 100, 120, 56, "orange")
    kit.place(s, "bulb", 100, 116, 62, "#FFFFFF", shade=kit.BTN["orange"][2])
    s.rect(50, 188, 100, 40, 20, "#6B3F20")
    kit.coin(s, 72, 208, 14)
    s.label("60", 114, 208, 26, "#FFF5E1")
    arrow(s, 170, 130, 236, 130, P["mint_d"], 8, bend=20)
    # a row: the first letter uncovered at half strength
    for i in range(3):
        mini_box(s, 290 + i * 76, 130, 72)
    mini_biscuit(s, "P", 290, 130, 72, alpha=0.5)
    kit.sparkle(s, 318, 96, 12, P["gold"])
    # a second hint costs more
    s.rect(262, 214, 90, 36, 18, "#6B3F20")
    kit.coin(s, 282, 232, 12)
    s.label("90", 322, 232, 22, "#FFF5E1")
    arrow(s, 360, 232, 410, 232, P["berry"], 6)
    s.rect(412, 214, 74, 36, 18, "#6B3F20")
    kit.coin(s, 430, 232, 12)
    s.label("120", 462, 232, 18, "#FFF5E1")
    return s


def help_butterfly():
    s = Svg(500, 300)
    picture_card(s, ("#F2FAFD", "#DDF0F8"))
    for i in range(4):
        mini_box(s, 104 + i * 82, 200, 78)
    # the butterfly on box 2, a wrong word sends it on, a found word back
    s.embed(play.butterfly(0), "translate(158 112) scale(1.1)")
    arrow(s, 210, 120, 280, 124, P["berry"], 7, bend=36)
    badge(s, 258, 62, 20, "red", "cross")
    arrow(s, 150, 128, 96, 136, P["mint_d"], 7, bend=30)
    badge(s, 100, 74, 20, "green", "check")
    # at the end of the row it flies away; found with it: 150 coins
    arrow(s, 360, 150, 440, 70, P["sky_d"], 6, bend=10)
    kit.coin(s, 440, 236, 22)
    s.label("+150", 440, 270, 22, P["choc"])
    return s


def help_bonus():
    s = Svg(500, 300)
    # on the backing box: a bonus word flies into the jar; a full jar pays coins
    s.rect(40, 44, 196, 76, 22, darken(play.OUTCOME["BLUE"][0], 0.3))
    s.rect(40, 40, 196, 76, 22, play.OUTCOME["BLUE"][0])
    for i, ch in enumerate("BUN"):
        mini_biscuit(s, ch, 82 + i * 56, 78, 58)
    arrow(s, 200, 140, 262, 200, P["sky_d"], 8, bend=-10)
    s.embed(play.jar(False, 150, 150), "translate(250 116)")
    kit.bar_track(s, 250, 268, 150, 24)
    kit.bar_fill(s, 252, 270, 146, 20, "green")
    arrow(s, 400, 190, 440, 150, P["gold_d"], 7, bend=10)
    for x, y in ((440, 100), (462, 124), (424, 128)):
        kit.coin(s, x, y, 18)
    kit.sparkle(s, 470, 80, 10, P["gold"])
    return s


def help_stars():
    s = Svg(500, 300)
    kit.bar_track(s, 40, 196, 420, 36)
    kit.bar_fill(s, 42, 198, 378, 32, "gold")
    for frac, count in ((0.3, 1), (0.6, 2), (0.9, 3)):
        x = 40 + 420 * frac
        s.rect(x - 3, 184, 6, 60, 3, P["choc"], fill_opacity=0.55)
        for i in range(count):
            kit.gold_star(s, x + (i - (count - 1) / 2) * 34, 150 - (12 if i == (count - 1) / 2 else 0), 19)
        s.label("%d%%" % round(frac * 100), x, 262, 24, P["choc"])
    return s


def help_daily():
    s = Svg(500, 300)
    picture_card(s, ("#F2FAFD", "#FFF3DF"))
    # a small calendar page with crowned dates, a locked past date and today
    s.rect(30, 40, 260, 230, 24, "#C7A274")
    s.rect(30, 36, 260, 230, 24, "#FFFBF2")
    s.rect(30, 36, 260, 46, 22, P["sky"])
    s.rect(30, 60, 260, 22, 0, P["sky"])
    for r in range(3):
        for c in range(4):
            x, y = 66 + c * 62, 112 + r * 56
            mini_box(s, x, y, 48)
            if (r, c) in ((0, 3), (1, 2), (1, 3), (2, 0), (2, 2), (2, 3)):
                s.label(str(r * 4 + c + 1), x, y, 18, "#A9602A" if r * 4 + c + 1 < 10 else "#C4BDB2")
            if (r, c) in ((0, 0), (0, 1), (1, 0)):
                kit.crown(s, x, y, 30)
            if (r, c) == (0, 2):
                kit.crown(s, x - 9, y, 20)
                kit.crown(s, x + 9, y, 20)
            if (r, c) == (1, 1):
                kit.key(s, x, y, 34)
            if (r, c) == (2, 1):
                s.circle(x, y, 22, P["berry"], fill_opacity=0.9)
                s.label("10", x, y, 18, "#FFFFFF")
                kit.sparkle(s, x + 20, y - 20, 8, P["gold"])
    # three puzzles a day: 4, 5 and 6 letters, a crown each
    for i, k in enumerate((4, 5, 6)):
        y = 84 + i * 72
        for j in range(k):
            mini_biscuit(s, "ABCDEF"[j], 318 + j * 21, y, 30)
        kit.crown(s, 458, y - 2, 34)
    return s


def help_box():
    s = Svg(520, 330)
    kit.frame(s, 6, 4, 508, 318, r=34, rim=("#F3D2A2", "#E1AE6E"), face=("#FFFCF5", "#FBEBD0"), rim_w=6,
              shadow=False)
    return s


def page_point(green):
    w = 26 if green else 22
    s = Svg(w, w)
    c = w / 2
    if green:
        s.circle(c, c + 1.5, c - 1, kit.BTN["green"][2])
        s.circle(c, c, c - 1.5, kit.BTN["green"][1])
        s.circle(c - 3, c - 4, 3.5, "#FFFFFF", fill_opacity=0.6)
    else:
        s.circle(c, c + 1, c - 3, "#C7B79E")
        s.circle(c, c, c - 3.5, "#E6D8C0")
    return s


# ---------------------------------------------------------------- gift box


def gift_parts(s, part, cx, bottom):
    """The closed box body (part "box"), the open box or the lid, berry with a gold ribbon."""
    red = s.lin([(0, P["berry_l"]), (1, P["berry"])], 0, bottom - 120, 0, bottom, user=True)
    if part in ("box", "open"):
        s.shadow_ellipse(cx, bottom - 4, 100, 16, alpha=0.3)
        s.rect(cx - 86, bottom - 116, 172, 112, 16, P["berry_d"])
        s.rect(cx - 86, bottom - 120, 172, 110, 16, red)
        s.rect(cx - 16, bottom - 120, 32, 114, 6, P["gold_d"])
        s.rect(cx - 14, bottom - 120, 28, 112, 6, P["gold"])
        s.rect(cx - 80, bottom - 114, 60, 10, 5, "#FFFFFF", fill_opacity=0.3)
    if part == "open":
        s.rect(cx - 80, bottom - 124, 160, 18, 8, "#7A1A2E")
        s.glow(cx, bottom - 124, 80, "#FFF3C4", 0.9)


def gift_lid(s, cx, cy):
    s.rect(cx - 100, cy - 20, 200, 48, 14, P["berry_d"])
    f = s.lin([(0, P["berry_l"]), (1, P["berry"])], 0, cy - 24, 0, cy + 22, user=True)
    s.rect(cx - 100, cy - 24, 200, 46, 14, f)
    s.rect(cx - 18, cy - 24, 36, 48, 6, P["gold"])
    # bow
    for side in (-1, 1):
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (n(cx), n(cy - 22), n(cx + side * 66), n(cy - 80),
                                                     n(cx + side * 50), n(cy - 26), n(cx + side * 30),
                                                     n(cy - 18), n(cx), n(cy - 22)), P["gold_d"])
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (n(cx), n(cy - 24), n(cx + side * 60), n(cy - 78),
                                                     n(cx + side * 46), n(cy - 30), n(cx + side * 28),
                                                     n(cy - 22), n(cx), n(cy - 24)), P["gold"])
    s.circle(cx, cy - 24, 12, P["gold_d"])
    s.ellipse(cx - 70, cy - 14, 20, 5, "#FFFFFF", fill_opacity=0.35)


def gift_closed():
    s = Svg(206, 210)
    gift_parts(s, "box", 103, 206)
    gift_lid(s, 103, 96)
    return s


def gift_open():
    s = Svg(206, 136)
    gift_parts(s, "open", 103, 132)
    return s


def gift_lid_only():
    s = Svg(206, 110)
    gift_lid(s, 103, 80)
    return s


def coin_pile(level, w=150, h=110):
    """Coin packs, from a few coins (1) to a brimming chest (6)."""
    s = Svg(w, h)
    cx, base = w / 2, h - 12
    s.shadow_ellipse(cx, base + 2, w * 0.44, 10, alpha=0.28)
    if level >= 5:
        # a chest of coins
        # low enough that the coins heaped on it stay inside the picture
        s.rect(cx - 62, base - 46, 124, 48, 12, "#8B5530")
        f = s.lin([(0, P["caramel_l"]), (1, P["caramel_d"])], 0, base - 46, 0, base, user=True)
        s.rect(cx - 60, base - 46, 120, 44, 12, f)
        s.rect(cx - 60, base - 32, 120, 8, 0, P["gold_d"])
        s.rect(cx - 10, base - 38, 20, 20, 5, P["gold"])
    stacks = {1: [(-14, 2), (14, 3)], 2: [(-20, 3), (18, 5)], 3: [(-30, 3), (0, 6), (30, 4)],
              4: [(-36, 4), (-10, 7), (18, 6), (42, 3)], 5: [(-40, 3), (0, 4), (40, 3)],
              6: [(-42, 4), (-14, 5), (14, 5), (42, 4)]}[level]
    top = base - (40 if level >= 5 else 0)
    for dx, count in stacks:
        for i in range(count):
            y = top - 6 - i * 7
            s.ellipse(cx + dx, y + 3, 17, 7, "#B87310")
            s.ellipse(cx + dx, y, 17, 7, P["gold"])
            s.ellipse(cx + dx, y, 11, 4, "#FFE27A")
    if level >= 3:
        kit.coin(s, cx + 2, top - 8 - max(c for _, c in stacks) * 7, 16)
    if level >= 4:
        for x, y, r in ((cx - 50, top - 60, 9), (cx + 52, top - 50, 7)):
            kit.sparkle(s, x, y, r)
    return s


def gift_gold():
    return coin_pile(3, 130, 110)


# ---------------------------------------------------------------- slot machine


def slot_machine():
    s = Svg(620, 600)
    s.shadow_rect(30, 40, 560, 540, 60, spread=16, dy=8, alpha=0.3, layers=6)
    s.rect(30, 60, 560, 520, 60, P["berry_d"])
    f = s.lin([(0, P["berry_l"]), (0.5, P["berry"]), (1, "#C43854")], 0, 50, 0, 570, user=True)
    s.rect(30, 50, 560, 520, 60, f)
    s.rect(56, 70, 508, 40, 20, "#FFFFFF", fill_opacity=0.25)
    s.rect(44, 64, 532, 492, 48, "none", stroke=P["gold"], stroke_width=6)
    s.rect(52, 72, 516, 476, 42, "none", stroke="#FFFFFF", stroke_width=2, stroke_opacity=0.4)
    for i in range(11):
        x = 90 + i * 44
        s.glow(x, 560, 14, "#FFF3C4", 0.7)
        s.circle(x, 560, 6, "#FFE27A")
    for side in (0, 1):
        x = 62 if side == 0 else 546
        for j in range(5):
            kit.gold_star(s, x + 6, 140 + j * 56, 9)
    # marquee
    s.path("M140 70 Q310 -10 480 70 Z", P["gold_d"])
    s.path("M150 66 Q310 -4 470 66 Z", P["gold"])
    kit.gold_star(s, 310, 40, 26)
    # panel for the spin button
    kit.inset(s, 80, 420, 460, 120, 30, color="#F9E6C4", edge="#C9A274")
    # lever
    s.rect(590, 200, 18, 120, 8, "#9A8C80")
    s.circle(599, 190, 20, P["gold_d"])
    s.circle(599, 186, 20, P["gold"])
    return s


def slots_box():
    s = Svg(520, 250)
    s.shadow_rect(8, 10, 504, 230, 40, spread=10, dy=4, alpha=0.25, layers=4)
    s.rect(6, 8, 508, 234, 40, P["gold_d"])
    f = s.lin([(0, "#FFF0A8"), (1, P["gold"])], 0, 4, 0, 236, user=True)
    s.rect(6, 4, 508, 234, 40, f)
    s.rect(40, 38, 440, 166, 20, "#8B5530")
    return s


def slot_window():
    s = Svg(440, 166)
    f = s.lin([(0, "#D9C6A8"), (0.2, "#FFFDF6"), (0.8, "#FFFDF6"), (1, "#D9C6A8")], 0, 0, 0, 166, user=True)
    s.rect(0, 0, 440, 166, 16, f)
    for x in (146, 293):
        s.rect(x - 2, 0, 4, 166, 0, "#C9A274")
    sh = s.lin([(0, SHADOW, 0.25), (0.25, SHADOW, 0), (0.75, SHADOW, 0), (1, SHADOW, 0.25)], 0, 0, 0, 166,
               user=True)
    s.rect(0, 0, 440, 166, 16, sh)
    return s


def slot_lamp():
    s = Svg(30, 30)
    s.glow(15, 15, 15, "#FFF3C4", 0.9)
    s.circle(15, 15, 8, "#FFE27A")
    s.circle(13, 12, 3, "#FFFFFF")
    return s


# ---------------------------------------------------------------- login bonus


def day_card(state, wide=False):
    """Login-bonus day: "plain" (to come) or "today"; wide for day 7."""
    w = 296 if wide else 140
    s = Svg(w, 170)
    if state == "today":
        s.glow(w / 2, 85, max(w, 170) * 0.6, "#FFF3C4", 0.7)
        rim, face = ("#FFE27A", "#F5A623"), ("#FFFBEA", "#FFEFC0")
    else:
        rim, face = ("#F3D2A2", "#E1AE6E"), ("#FFFCF5", "#FBEBD0")
    kit.frame(s, 6, 6, w - 12, 158, r=26, rim=rim, face=face, rim_w=6)
    s.rect(14, 14, w - 28, 34, 14, P["berry"] if state == "today" else P["caramel_l"], fill_opacity=0.9)
    if wide:
        kit.coin(s, w / 2 - 70, 100, 26)
        s.embed(coin_pile(4, 150, 110), "translate(%s 42) scale(0.8)" % n(w / 2 - 40))
    else:
        kit.coin(s, w / 2, 96, 28)
    return s


def day_done():
    """Laid over a past day: the card dimmed and ticked."""
    s = Svg(134, 164)
    s.rect(2, 2, 130, 156, 24, "#5C3317", fill_opacity=0.35)
    s.circle(67, 82, 34, kit.BTN["green"][2])
    s.circle(67, 79, 34, kit.BTN["green"][1])
    kit.place(s, "check", 67, 79, 42, "#FFFFFF")
    return s


def letter_box():
    """A found bonus word's box in the jar dialog; nine-slice [20, 15, 96, 16]."""
    s = Svg(136, 46)
    s.rect(2, 4, 132, 41, 13, "#D9B27A")
    f = s.lin([(0, "#FBEBD0"), (1, "#FFF8EA")], 0, 2, 0, 42, user=True)
    s.rect(2, 2, 132, 40, 13, f)
    return s


# ---------------------------------------------------------------- shop


def badge_tag(text, color, w=92, h=44, size=20):
    s = Svg(w, h)
    top, bottom, lip = kit.BTN[color]
    s.path("M6 %s L18 6 H%s Q%s 6 %s 14 V%s Q%s %s %s %s H18 Z" % (
        n(h / 2), n(w - 10), n(w - 4), n(w - 4), n(h - 12), n(w - 4), n(h - 4), n(w - 10), n(h - 4)), lip)
    f = s.lin([(0, top), (1, bottom)], 0, 4, 0, h - 6, user=True)
    s.path("M6 %s L18 4 H%s Q%s 4 %s 12 V%s Q%s %s %s %s H18 Z" % (
        n(h / 2 - 1), n(w - 10), n(w - 4), n(w - 4), n(h - 14), n(w - 4), n(h - 6), n(w - 10), n(h - 6)), f)
    s.circle(18, h / 2 - 1, 4, "#FFFFFF", fill_opacity=0.8)
    s.label(text, w / 2 + 8, h / 2 - 1, size, "#FFFFFF", shade=lip, thick=1.2)
    return s


def no_ads():
    s = Svg(76, 76)
    s.circle(38, 40, 32, P["berry_d"])
    s.circle(38, 38, 32, "#FFFFFF")
    s.circle(38, 38, 27, "none", stroke=P["berry"], stroke_width=6)
    s.label("AD", 38, 38, 24, P["choc"], thick=1.5)
    s.path("M20 20 L56 56", "none", stroke=P["berry"], stroke_width=6, stroke_linecap="round")
    return s


def shop_row():
    s = Svg(580, 120)
    kit.frame(s, 4, 4, 572, 108, r=28, rim=("#F3D2A2", "#E1AE6E"), face=("#FFFCF5", "#FBEBD0"), rim_w=5,
              shadow=True)
    return s


def offer_card():
    s = Svg(190, 260)
    kit.frame(s, 6, 6, 178, 244, r=30, rim=("#F3D2A2", "#E1AE6E"), face=("#FFFCF5", "#FBEBD0"), rim_w=6)
    return s


def pack(kind, level):
    s = Svg(170, 130)
    s.shadow_ellipse(85, 116, 70, 10, alpha=0.25)
    count = {1: 1, 2: 3, 3: 5}[level] if kind == "energy" else {1: 1, 2: 2, 3: 3}[level]
    spots = {1: [(85, 66)], 2: [(50, 78), (120, 78), (85, 52)],
             3: [(36, 86), (85, 86), (134, 86), (60, 46), (110, 46)]}
    if kind == "energy":
        for x, y in spots[{1: 1, 2: 2, 3: 3}[level]]:
            kit.energy(s, x, y, 30 if level > 1 else 42)
    else:
        for i in range(count):
            kit.key(s, 85 + (i - (count - 1) / 2) * 34, 70 - i * 4, 80 if count == 1 else 64)
    return s


def energy_big():
    s = Svg(96, 90)
    s.shadow_ellipse(48, 60, 42, 30, alpha=0.2)
    kit.energy(s, 48, 44, 40)
    return s


# ---------------------------------------------------------------- achievements


def check_mark():
    s = Svg(61, 62)
    s.circle(30.5, 33, 27, kit.BTN["green"][2])
    f = s.lin([(0, kit.BTN["green"][0]), (1, kit.BTN["green"][1])], 0, 3, 0, 57, user=True)
    s.circle(30.5, 30, 27, f)
    kit.place(s, "check", 30.5, 30, 34, "#FFFFFF", shade=kit.BTN["green"][2])
    return s


def achi_row():
    s = Svg(600, 200)
    kit.frame(s, 4, 4, 592, 188, r=32, rim=("#F3D2A2", "#E1AE6E"), face=("#FFFCF5", "#FBEBD0"), rim_w=6)
    s.circle(88, 96, 62, "#F1DDB8")
    s.circle(88, 98, 58, "#FBEBD0")
    return s


def coin_bg():
    s = Svg(136, 46)
    s.rect(14, 6, 118, 36, 18, "#6B3F20", fill_opacity=0.85)
    kit.coin(s, 22, 23, 20)
    return s


def achi_banner():
    s = Svg(640, 180)
    kit.frame(s, 8, 6, 624, 164, r=36, rim=("#FFE27A", "#F5A623"), face=("#FFFBEA", "#FFEFC0"), rim_w=8)
    s.circle(98, 88, 60, "#F9DFA0")
    kit.sparkle(s, 600, 30, 12, "#FFFFFF")
    return s


def build(out):
    out.begin("Level results and level-up")
    out("Dialog/win_banner", result_banner(True), "result title of a good finish (2-3 stars); stars land on the empty places")
    out("Dialog/lose_banner", result_banner(False), "result title of a poor finish (0-1 star)")
    out("Dialog/win_stars", win_star(), "a star earned in the result dialog (anchored at its bottom)")
    out("Dialog/btn_next", action_button("green", "next"), "result: next level / next puzzle")
    out("Dialog/btn_replay", action_button("orange", "replay"), "result: replay")
    out("Dialog/btn_main", action_button("blue", "home"), "result: main menu")
    out("Dialog/lv_panel", lv_panel(), "experience panel \"lv\": star, \"lvnum\" right of it, bar and \"Text\" further right")
    out("Dialog/levelup_star", levelup_star(), "level-up dialog: the new level's number on the big star")

    out.begin("Settings and exit")
    out("Dialog/on_dikuang", switch_track(True), "switch track, on (knob at 195, 40)")
    out("Dialog/off_dikuang", switch_track(False), "switch track, off (knob at 40, 40)")
    out("Dialog/green_on_button", switch_knob(True), "switch knob, on")
    out("Dialog/grey_off_button", switch_knob(False), "switch knob, off")
    out("Dialog/icon_music", cream_icon("note", P["sky_d"]), "settings: music row icon")
    out("Dialog/icon_sound", cream_icon("speaker", P["sky_d"]), "settings: sound row icon")
    out("Dialog/icon_colour", cream_icon("eye", P["sky_d"]), "settings: colour-blind palette row icon")
    out("Dialog/home_button", action_button("blue", "home", 150, 116), "in-game settings: home")
    out("Dialog/level_button", action_button("orange", "list", 150, 116), "in-game settings: level list")
    out("Dialog/daily_button", action_button("orange", "calendar", 150, 116), "in-game settings: daily calendar (daily mode)")
    out("Dialog/next_level_button", action_button("red", "flag", 150, 116), "in-game settings: finish the level now")
    out("Dialog/next_level_button_grey", action_button("grey", "flag", 150, 116), "finish now while the level is not passed")
    out("Dialog/continue_button", action_button("green", "play", 150, 116), "in-game settings: continue")

    out.begin("Help pages")
    out("Dialog/help_5", help_coin_words(), "help page 2: coin words")
    out("Dialog/help_7", help_hints(), "help page 3: hints")
    out("Dialog/help_4", help_butterfly(), "help page 4: the butterfly")
    out("Dialog/help_2", help_bonus(), "help page 5: bonus words and the jar (on the backing box)")
    out("Dialog/help_3", help_stars(), "help page 6: stars (on the backing box)")
    out("Dialog/help_6", help_daily(), "help page 7: daily challenge")
    out("Dialog/help_plate", play.plate(562, 500, 281, 252, 232),
        "help page 1: the demonstration plate; its dish is centred at (281, 252) under the tiles W, O, R, D")
    out("Dialog/bottom_help_box", help_box(), "backing box of help pages 1, 5 and 6 (anchored top centre)")
    out("Dialog/page_point", page_point(False), "page point")
    out("Dialog/page_point_green", page_point(True), "page point of the current page")

    out.begin("Gift box and slot machine")
    out("Dialog/gift_close", gift_closed(), "closed gift box (anchored at its bottom centre)")
    out("Dialog/gift_open", gift_open(), "opened gift box; the lid sits at (103, 130)")
    out("Dialog/gift_open1", gift_lid_only(), "gift box lid")
    out("Dialog/gift_gold", gift_gold(), "gift prize: coins")
    out("Dialog/slot_machine", slot_machine(), "slot machine cabinet \"box\"")
    out("Dialog/slots_box", slots_box(), "lamp frame \"slots_box\" around the reels (lamps on the gold band)")
    out("Dialog/slot_window", slot_window(), "reel window behind \"slot_node\" (three reels)")
    out("Dialog/slot_point", slot_lamp(), "a lamp \"point1\" to \"point20\"")
    out("Dialog/green_start_button", pill("green", 260, 100), "spin button before the spin")
    out("Dialog/green_start_button_orange", pill("orange", 260, 100), "spin button after the reels stop (collect)")

    out.begin("Login bonus and jar")
    out("BoundsDialog/days_box1", day_card("plain"), "login day 1-6 to come")
    out("BoundsDialog/days_box2", day_card("today"), "login day 1-6: today")
    out("BoundsDialog/days_box3", day_done(), "laid over a past login day")
    out("BoundsDialog/days_box4", day_card("plain", True), "login day 7 to come")
    out("BoundsDialog/days_box5", day_card("today", True), "login day 7: today")
    out("BoundsDialog/letter_box", letter_box(), "jar dialog: box of a bonus word; nine-slice [20, 15, 96, 16]")
    out("BoundsDialog/word_letter_box", play.jar(False), "jar dialog: the jar while it is not full")

    out.begin("Shop")
    for i in range(1, 7):
        out("ShopDialog/gold_%d" % i, coin_pile(i), "coin pack %d" % i)
    out("ShopDialog/ads", no_ads(), "pack badge: no adverts")
    out("ShopDialog/hot", badge_tag("HOT", "red", 80, 36, 17), "pack badge: hot, pinned on the no-adverts badge's edge")
    out("ShopDialog/best", badge_tag("BEST", "gold", 80, 36, 17), "pack badge: best value, pinned on the no-adverts badge's edge")
    out("ShopDialog/save_tag", badge_tag("", "red", 150, 44), "behind the \"save\" label of a pack")
    out("ShopDialog/shop_row", shop_row(), "shop row template \"good\"")
    out("ShopDialog/buy_button", pill("green", 190, 76), "\"buybtn\" with its \"price\" label")
    out("ShopDialog/offer_card", offer_card(), "energy or key offer card \"good1\" to \"good3\"")
    for i in (1, 2, 3):
        out("ShopDialog/energy_pack_%d" % i, pack("energy", i), "energy offer %d (1, 3, 5 energy)" % i)
        out("ShopDialog/key_pack_%d" % i, pack("key", i), "key offer %d (3, 10, 20 keys)" % i)
    out("ShopDialog/energy1", energy_big(), "energy: gift prize and energy flights")

    out.begin("Achievements")
    out("Achievement/achievement_check", check_mark(), "reward received")
    out("Achievement/achievement_orange_button", pill("orange", 181, 69), "receive a waiting reward")
    out("Achievement/achievement_blue_button", pill("blue", 181, 69), "go and play for an open achievement")
    out("Achievement/achi_row", achi_row(), "achievement row template \"achi\"; icon at (88, 96)")
    out("Achievement/coin_bg", coin_bg(), "reward \"coinbg\"; \"num\" right of the coin")
    out("Achievement/achi_bar_bg", menus.bar("bg", 300, 26), "progress \"loadbg\"")
    out("Achievement/achi_bar_fill", menus.bar("green", 300, 26), "progress fill (LoadingBar)")
    out("Achievement/achi_banner", achi_banner(), "achievement-reached banner \"bg\"; icon at (98, 88)")


pill = menus.pill
