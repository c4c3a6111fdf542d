"""The 25 achievement icons: five families (levels, stars, crowns, combos,
login days) in five steps. The motif tells the family; the medal's metal and
the number of little stars on its ribbon tell the step."""

import kit
from artlib import P, Svg, darken, lighten, n, star_path

# Medal metals by step: bronze, silver, gold, mint, berry.
METAL = [
    ("#F0B57A", "#C27A3A", "#8F5322"),
    ("#EEF3F6", "#AFC0CC", "#7D909E"),
    ("#FFE98E", "#F5B325", "#B97A0C"),
    ("#B8F0D2", "#52BE8B", "#2E8862"),
    ("#FFB3C0", "#E2506A", "#A02740"),
]
FAMILY = ["levels", "stars", "crowns", "combos", "login days"]


def motif(s, family, cx, cy):
    if family == 0:  # a level passed: a flag planted on a biscuit
        s.ellipse(cx, cy + 22, 26, 9, P["caramel_d"])
        s.ellipse(cx, cy + 19, 26, 9, P["caramel_l"])
        kit.place(s, "flag", cx + 4, cy - 6, 52, P["berry"], shade=P["berry_d"])
    elif family == 1:
        kit.gold_star(s, cx, cy + 2, 28)
    elif family == 2:
        kit.crown(s, cx, cy + 2, 54)
    elif family == 3:  # a combo: a bolt over three quick strokes
        for i, dy in enumerate((-10, 2, 14)):
            s.rect(cx - 30, cy + dy, 16 - i * 3, 5, 2.5, P["sky_d"], fill_opacity=0.7)
        kit.place(s, "bolt", cx + 4, cy + 3, 54, P["gold"], shade=P["gold_d"])
    else:  # login days: a calendar page with a tick
        s.rect(cx - 24, cy - 18, 48, 44, 8, P["sky_d"])
        s.rect(cx - 24, cy - 20, 48, 44, 8, "#FFFFFF")
        s.rect(cx - 24, cy - 20, 48, 14, 7, P["sky"])
        s.rect(cx - 24, cy - 12, 48, 6, 0, P["sky"])
        s.rect(cx - 15, cy - 26, 6, 12, 3, P["sky_d"])
        s.rect(cx + 9, cy - 26, 6, 12, 3, P["sky_d"])
        kit.place(s, "check", cx, cy + 9, 28, P["mint_d"])


def achievement_icon(family, step):
    s = Svg(110, 110)
    hi, mid, lo = METAL[step]
    cx, cy = 55, 50
    # ribbon tails behind the medal
    for side in (-1, 1):
        x = cx + side * 20
        s.path("M%s 70 L%s 104 L%s 96 L%s 104 L%s 70 Z" % (n(x - 12), n(x - 12), n(x), n(x + 12), n(x + 12)),
               darken(mid, 0.1) if side < 0 else mid)
    s.shadow_ellipse(cx, cy + 6, 48, 48, alpha=0.25, core=0.75)
    s.circle(cx, cy + 3, 44, lo)
    rim = s.lin([(0, hi), (1, mid)], 0, cy - 44, 0, cy + 44, user=True)
    s.circle(cx, cy, 44, rim)
    face = s.rad([(0, "#FFFFFF"), (0.8, "#FFF6E4"), (1, "#F5E2BE")], cx - 8, cy - 10, 40)
    s.circle(cx, cy, 34, face)
    s.circle(cx, cy, 34, "none", stroke=lo, stroke_width=2, stroke_opacity=0.5)
    motif(s, family, cx, cy)
    # the step: one to five little stars along the bottom of the rim
    for i in range(step + 1):
        x = cx + (i - step / 2) * 13
        s.path(star_path(x, cy + 40, 6.5, 3, round_=0.15), "#FFFFFF", stroke=lo, stroke_width=1.2)
    s.ellipse(cx - 20, cy - 30, 12, 6, "#FFFFFF", fill_opacity=0.6,
              transform="rotate(-35 %s %s)" % (n(cx - 20), n(cy - 30)))
    return s


def build(out):
    out.begin("Achievement icons")
    for family in range(5):
        for step in range(5):
            i = family * 5 + step + 1
            out("Achievement/icon/achievementicon%d" % i, achievement_icon(family, step),
                "achievement %d: %s, step %d of 5" % (i, FAMILY[family], step + 1))
