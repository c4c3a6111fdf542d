"""Shared pieces: button bodies, frames, bars and the icon set."""

import math

from artlib import P, SHADOW, Svg, circle_path, crown_path, darken, heart_path, lighten, mix, n, \
    rrect_path, star_path

# Button colour families: top of the body, bottom of the body, the lip under it.
BTN = {
    "green": ("#94E2B8", "#4DB585", "#2E8862"),
    "orange": ("#FFC76E", "#F08B2F", "#B65C16"),
    "blue": ("#98D4F6", "#4A9BDC", "#2B6EA8"),
    "red": ("#F78A9D", "#DB4661", "#A02740"),
    "grey": ("#DDD7CD", "#ABA398", "#837B70"),
    "cream": ("#FFF9EC", "#F2DDB6", "#C7A274"),
    "gold": ("#FFE37A", "#FFB52E", "#C98012"),
}


def button_body(s, x, y, w, h, color="green", r=None, lip=6, shadow=True):
    """A rounded candy button filling (x, y, w, h), its lip included."""
    top, bottom, lipc = BTN[color]
    r = h * 0.32 if r is None else r
    if shadow:
        s.shadow_rect(x + 2, y + 3, w - 4, h - 4, r, spread=6, dy=2, alpha=0.22, layers=4)
    s.rect(x, y + lip, w, h - lip, r, lipc)
    body = s.lin([(0, top), (1, bottom)], 0, y, 0, y + h - lip, user=True)
    s.rect(x, y, w, h - lip, r, body)
    # soft gloss across the upper half
    gl = s.lin([(0, "#FFFFFF", 0.55), (1, "#FFFFFF", 0.04)], 0, y + 3, 0, y + (h - lip) * 0.5, user=True)
    s.rect(x + r * 0.35, y + 3, w - r * 0.7, (h - lip) * 0.46, r * 0.7, gl)
    return lipc


def round_body(s, cx, cy, r, color="green", lip=5, shadow=True):
    top, bottom, lipc = BTN[color]
    if shadow:
        s.shadow_ellipse(cx, cy + lip + 2, r + 5, r + 5, alpha=0.3, core=0.7)
    s.circle(cx, cy + lip / 2, r, lipc)
    body = s.lin([(0, top), (1, bottom)], 0, cy - r, 0, cy + r, user=True)
    s.circle(cx, cy - lip / 2, r, body)
    gl = s.lin([(0, "#FFFFFF", 0.6), (1, "#FFFFFF", 0.02)], 0, cy - r, 0, cy, user=True)
    s.ellipse(cx, cy - lip / 2 - r * 0.42, r * 0.72, r * 0.46, gl)
    return lipc


def frame(s, x, y, w, h, r=36, rim=("#F0B26C", "#CF8341"), face=("#FFF8EA", "#FBE9CA"), shadow=True,
          rim_w=10):
    """A dialog box: caramel rim, cream face, soft shadow."""
    if shadow:
        s.shadow_rect(x + 4, y + 6, w - 8, h - 8, r, spread=16, dy=6, alpha=0.3, layers=7)
    rimf = s.lin([(0, rim[0]), (1, rim[1])], 0, y, 0, y + h, user=True)
    s.rect(x, y, w, h, r, rimf)
    facef = s.lin([(0, face[0]), (1, face[1])], 0, y, 0, y + h, user=True)
    s.rect(x + rim_w, y + rim_w, w - 2 * rim_w, h - 2 * rim_w, r - rim_w * 0.6, facef)
    s.rect(x + rim_w + 3, y + rim_w + 2, w - 2 * rim_w - 6, h - 2 * rim_w - 4, r - rim_w * 0.6 - 2, "none",
           stroke="#FFFFFF", stroke_width=2, stroke_opacity=0.7)


def inset(s, x, y, w, h, r=16, color="#F3DDB6", edge="#DDBB8A"):
    """A pressed-in panel for content inside a frame."""
    s.rect(x, y, w, h, r, edge)
    f = s.lin([(0, mix(color, edge, 0.35)), (0.25, color), (1, lighten(color, 0.25))], 0, y, 0, y + h, user=True)
    s.rect(x, y + 2.5, w, h - 2.5, r, f)


def bar_track(s, x, y, w, h):
    r = h / 2
    s.rect(x, y, w, h, r, "#B98A5A")
    f = s.lin([(0, "#8C6038"), (0.35, "#A87A4C"), (1, "#C9A070")], 0, y, 0, y + h, user=True)
    s.rect(x + 2, y + 2, w - 4, h - 4, r - 2, f)


def bar_fill(s, x, y, w, h, color="green"):
    top, bottom, lipc = BTN[color]
    r = h / 2
    f = s.lin([(0, top), (0.55, bottom), (1, lipc)], 0, y, 0, y + h, user=True)
    s.rect(x, y, w, h, r, f)
    gl = s.lin([(0, "#FFFFFF", 0.65), (1, "#FFFFFF", 0.05)], 0, y, 0, y + h * 0.5, user=True)
    s.rect(x + r * 0.5, y + h * 0.12, w - r, h * 0.36, h * 0.18, gl)


def coin(s, cx, cy, r, tilt=1.0):
    """A gold coin; tilt < 1 squeezes it sideways (a coin turning)."""
    rx = r * tilt
    s.ellipse(cx, cy + r * 0.1, rx, r, "#B87310")
    rim = s.lin([(0, "#FFE58A"), (0.5, "#FFC23A"), (1, "#E39A1C")], cx - rx, cy - r, cx + rx, cy + r, user=True)
    s.ellipse(cx, cy, rx, r, rim)
    face = s.rad([(0, "#FFE99A"), (0.7, "#FFCB45"), (1, "#F2A92A")], cx - rx * 0.25, cy - r * 0.3, rx * 1.1, r * 1.1)
    s.ellipse(cx, cy, rx * 0.78, r * 0.78, face)
    s.ellipse(cx, cy, rx * 0.78, r * 0.78, "none", stroke="#E0961C", stroke_width=max(1, r * 0.06),
              stroke_opacity=0.7)
    if tilt > 0.45:
        with s.g(transform="translate(%s %s) scale(%s 1)" % (n(cx), n(cy), n(tilt))):
            s.path(star_path(0, r * 0.03, r * 0.45, r * 0.2, round_=0.18), "#E8A020")
            s.path(star_path(0, -r * 0.02, r * 0.42, r * 0.18, round_=0.18), "#FFF1B8")
    s.ellipse(cx - rx * 0.35, cy - r * 0.48, rx * 0.28, r * 0.14, "#FFFFFF", fill_opacity=0.6,
              transform="rotate(-30 %s %s)" % (n(cx - rx * 0.35), n(cy - r * 0.48)))


def sparkle(s, cx, cy, r, color="#FFFFFF", alpha=1.0):
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        n(cx), n(cy - r), n(cx + r * 0.12), n(cy - r * 0.12), n(cx + r), n(cy),
        n(cx + r * 0.12), n(cy + r * 0.12), n(cx), n(cy + r),
        n(cx - r * 0.12), n(cy + r * 0.12), n(cx - r), n(cy),
        n(cx - r * 0.12), n(cy - r * 0.12), n(cx), n(cy - r))
    s.path(d, color, fill_opacity=alpha)


def gold_star(s, cx, cy, r, grey=False):
    if grey:
        c0, c1, c2, edge = "#EEE8DF", "#CFC7BB", "#B5ACA0", "#9C9388"
    else:
        c0, c1, c2, edge = "#FFF3B0", "#FFD23F", "#F5A623", "#C97A0E"
    s.path(star_path(cx, cy + r * 0.07, r, r * 0.52, round_=0.22), edge)
    f = s.lin([(0, c0), (0.5, c1), (1, c2)], cx, cy - r, cx, cy + r, user=True)
    s.path(star_path(cx, cy, r * 0.95, r * 0.5, round_=0.22), f)
    s.path(star_path(cx, cy + r * 0.02, r * 0.55, r * 0.28, round_=0.25), "#FFFFFF",
           fill_opacity=0.0 if grey else 0.25)
    s.ellipse(cx - r * 0.18, cy - r * 0.3, r * 0.18, r * 0.1, "#FFFFFF", fill_opacity=0.75,
              transform="rotate(-35 %s %s)" % (n(cx - r * 0.18), n(cy - r * 0.3)))


def crown(s, cx, cy, w, grey=False):
    h = w * 0.72
    if grey:
        c0, c1, edge, gem = "#EDE7DE", "#BDB5A9", "#978E82", "#D9D2C8"
    else:
        c0, c1, edge, gem = "#FFF0A0", "#FFBE2E", "#C27A0E", P["berry"]
    s.path(crown_path(cx, cy + h * 0.06, w, h), edge)
    f = s.lin([(0, c0), (1, c1)], cx, cy - h / 2, cx, cy + h / 2, user=True)
    s.path(crown_path(cx, cy, w * 0.96, h * 0.96), f)
    s.rect(cx - w * 0.42, cy + h * 0.22, w * 0.84, h * 0.16, h * 0.08, edge, fill_opacity=0.35)
    for dx, rr in ((-0.5, 0.075), (0, 0.095), (0.5, 0.075)):
        s.circle(cx + dx * w * 0.96, cy - h * (0.5 if dx == 0 else 0.28), w * rr, c0)
    s.circle(cx, cy + h * 0.08, w * 0.085, gem)
    s.circle(cx - w * 0.02, cy + h * 0.05, w * 0.03, "#FFFFFF", fill_opacity=0.7)


def key(s, cx, cy, size, color=None):
    """A golden key lying diagonally, about size x size."""
    k = size / 100
    with s.g(transform="translate(%s %s) scale(%s) rotate(-40)" % (n(cx), n(cy), n(k))):
        for dy, f in ((3.5, "#B97612"), (0, None)):
            fill = f or s.lin([(0, "#FFEA94"), (1, "#F2A81E")], 0, -24, 0, 24, user=True)
            s.path(circle_path(-24, dy, 22) + " " + circle_path(-24, dy, 9), fill, fill_rule="evenodd")
            s.rect(-6, -8 + dy, 56, 16, 7, fill)
            s.rect(30, 2 + dy, 11, 20, 4, fill)
            s.rect(44, 2 + dy, 9, 15, 4, fill)
        s.ellipse(-32, -12, 8, 4, "#FFFFFF", fill_opacity=0.6, transform="rotate(-30 -32 -12)")
        s.rect(0, -5, 40, 4, 2, "#FFFFFF", fill_opacity=0.45)


def heart(s, cx, cy, r):
    s.path(heart_path(cx, cy + r * 0.08, r), "#A82540")
    f = s.lin([(0, "#FF9AAB"), (0.55, "#EE4A67"), (1, "#C92E4B")], cx, cy - r, cx, cy + r, user=True)
    s.path(heart_path(cx, cy, r * 0.97), f)
    s.ellipse(cx - r * 0.45, cy - r * 0.42, r * 0.25, r * 0.15, "#FFFFFF", fill_opacity=0.75,
              transform="rotate(-35 %s %s)" % (n(cx - r * 0.45), n(cy - r * 0.42)))


def energy(s, cx, cy, r):
    """The energy unit: a plump heart with a sparkle (the game calls it a heart)."""
    heart(s, cx, cy, r)
    s.path(heart_path(cx, cy + r * 0.02, r * 0.62), "#FFFFFF", fill_opacity=0.18)
    sparkle(s, cx + r * 0.62, cy - r * 0.62, r * 0.34, "#FFFFFF")


# ---------------------------------------------------------------- icons
# Each icon is drawn in a 100 x 100 box in one colour; place() positions it.


def place(s, icon, cx, cy, size, color="#FFFFFF", shade=None, **kw):
    k = size / 100
    if shade:
        with s.g(transform="translate(%s %s) scale(%s) translate(-50 -50)" % (n(cx), n(cy + size * 0.04), n(k)),
                 opacity=0.45):
            ICONS[icon](s, shade, **kw)
    with s.g(transform="translate(%s %s) scale(%s) translate(-50 -50)" % (n(cx), n(cy), n(k))):
        ICONS[icon](s, color, **kw)


def _stroke(s, d, c, w=12):
    s.path(d, "none", stroke=c, stroke_width=w, stroke_linecap="round", stroke_linejoin="round")


def i_play(s, c):
    s.path("M34 20 Q28 17 28 24 V76 Q28 83 34 80 L78 55 Q84 50 78 45 Z", c)


def i_gear(s, c):
    d = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 44 if i % 2 == 0 else 33
        d.append("%s %s" % (n(50 + r * math.cos(a - 0.12)), n(50 + r * math.sin(a - 0.12))))
        d.append("%s %s" % (n(50 + r * math.cos(a + 0.12)), n(50 + r * math.sin(a + 0.12))))
    s.path("M" + " L".join(d) + " Z " + circle_path(50, 50, 14), c, fill_rule="evenodd",
           stroke=c, stroke_width=5, stroke_linejoin="round")


def i_trophy(s, c):
    s.path("M26 16 H74 V40 Q74 64 50 66 Q26 64 26 40 Z", c)
    _stroke(s, "M28 24 H16 Q14 44 32 48", c, 8)
    _stroke(s, "M72 24 H84 Q86 44 68 48", c, 8)
    s.rect(44, 62, 12, 16, 2, c)
    s.rect(30, 76, 40, 10, 4, c)


def i_medal(s, c):
    s.path("M30 8 H46 L56 38 H40 Z", c)
    s.path("M70 8 H54 L44 38 H60 Z", c)
    s.path(circle_path(50, 62, 28) + " " + star_path(50, 63, 15, 7), c, fill_rule="evenodd")


def i_question(s, c):
    _stroke(s, "M32 34 Q32 14 50 14 Q68 14 68 31 Q68 42 56 48 Q50 52 50 62", c, 14)
    s.circle(50, 83, 9, c)


def i_speaker(s, c, off=False):
    s.path("M12 38 H30 L52 18 V82 L30 62 H12 Z", c, stroke=c, stroke_width=6, stroke_linejoin="round")
    if off:
        _stroke(s, "M64 36 L88 64 M88 36 L64 64", c, 9)
    else:
        _stroke(s, "M64 36 Q72 50 64 64", c, 8)
        _stroke(s, "M76 24 Q92 50 76 76", c, 8)


def i_note(s, c, off=False):
    s.ellipse(30, 74, 15, 12, c, transform="rotate(-20 30 74)")
    s.ellipse(72, 64, 15, 12, c, transform="rotate(-20 72 64)")
    s.rect(38, 18, 8, 56, 3, c)
    s.rect(80, 10, 8, 54, 3, c)
    s.path("M38 18 L88 8 V24 L38 34 Z", c)
    if off:
        _stroke(s, "M14 14 L88 88", c, 9)


def i_cross(s, c):
    _stroke(s, "M26 26 L74 74 M74 26 L26 74", c, 17)


def i_back(s, c):
    _stroke(s, "M56 20 L26 50 L56 80", c, 16)
    _stroke(s, "M30 50 H80", c, 16)


def i_next(s, c):
    _stroke(s, "M44 20 L74 50 L44 80", c, 16)
    _stroke(s, "M70 50 H20", c, 16)


def i_left(s, c):
    _stroke(s, "M62 18 L30 50 L62 82", c, 17)


def i_right(s, c):
    _stroke(s, "M38 18 L70 50 L38 82", c, 17)


def i_home(s, c):
    s.path("M50 12 L90 46 Q93 50 88 52 H80 V84 Q80 88 76 88 H60 V64 H40 V88 H24 Q20 88 20 84 V52 H12 Q7 50 10 46 Z",
           c, stroke=c, stroke_width=4, stroke_linejoin="round")


def i_list(s, c):
    for y in (24, 50, 76):
        s.circle(20, y, 8, c)
        s.rect(36, y - 7, 50, 14, 7, c)


def i_calendar(s, c):
    s.path(rrect_path(12, 20, 76, 70, 12) + " " + rrect_path(22, 42, 56, 38, 4), c, fill_rule="evenodd")
    s.rect(28, 10, 10, 20, 5, c)
    s.rect(62, 10, 10, 20, 5, c)
    for i in range(3):
        for j in range(2):
            s.rect(28 + i * 16, 48 + j * 16, 10, 10, 2, c)


def i_shuffle(s, c):
    _stroke(s, "M14 30 H30 Q44 30 52 50 Q60 70 74 70 H80", c, 10)
    _stroke(s, "M14 70 H30 Q44 70 52 50 Q60 30 74 30 H80", c, 10)
    s.path("M76 16 L94 30 L76 44 Z", c, stroke=c, stroke_width=4, stroke_linejoin="round")
    s.path("M76 56 L94 70 L76 84 Z", c, stroke=c, stroke_width=4, stroke_linejoin="round")


def i_bulb(s, c):
    s.path("M50 8 Q80 8 80 38 Q80 52 68 62 Q64 66 64 72 H36 Q36 66 32 62 Q20 52 20 38 Q20 8 50 8 Z", c)
    s.rect(36, 76, 28, 8, 4, c)
    s.rect(40, 87, 20, 7, 3.5, c)


def i_gift(s, c):
    s.rect(14, 40, 72, 20, 5, c)
    s.rect(20, 62, 60, 30, 5, c)
    s.path("M50 38 Q30 6 20 20 Q14 34 50 38 Z M50 38 Q70 6 80 20 Q86 34 50 38 Z", c)


def i_video(s, c):
    s.rect(8, 26, 60, 48, 12, c)
    s.path("M70 44 L92 28 V72 L70 56 Z", c, stroke=c, stroke_width=5, stroke_linejoin="round")


def i_heart(s, c):
    s.path(heart_path(50, 52, 40), c)


def i_star(s, c):
    s.path(star_path(50, 54, 44, 22, round_=0.2), c)


def i_crown(s, c):
    s.path(crown_path(50, 52, 84, 60), c)


def i_flag(s, c):
    s.rect(18, 10, 9, 82, 4, c)
    s.path("M27 14 Q50 6 62 14 Q74 22 88 14 V52 Q74 60 62 52 Q50 44 27 52 Z", c)


def i_bolt(s, c):
    s.path("M58 6 L20 56 H46 L38 94 L80 40 H54 Z", c, stroke=c, stroke_width=4, stroke_linejoin="round")


def i_check(s, c):
    _stroke(s, "M18 52 L40 74 L84 26", c, 16)


def i_lock(s, c):
    _stroke(s, "M32 46 V32 Q32 14 50 14 Q68 14 68 32 V46", c, 11)
    s.path(rrect_path(20, 42, 60, 48, 10) + " " + circle_path(50, 62, 6), c, fill_rule="evenodd")


def i_bag(s, c):
    _stroke(s, "M36 38 V28 Q36 14 50 14 Q64 14 64 28 V38", c, 8)
    s.path("M18 34 H82 L88 84 Q88 90 82 90 H18 Q12 90 12 84 Z", c)


def i_replay(s, c):
    _stroke(s, "M76 54 A27 27 0 1 1 66 30", c, 14)
    s.path("M58 12 L84 22 L68 44 Z", c, stroke=c, stroke_width=6, stroke_linejoin="round")


def i_eye(s, c):
    s.path("M8 50 Q50 6 92 50 Q50 94 8 50 Z " + circle_path(50, 50, 22), c, fill_rule="evenodd")
    s.circle(50, 50, 11, c)


def i_plus(s, c):
    _stroke(s, "M50 20 V80 M20 50 H80", c, 18)


def i_pause(s, c):
    s.rect(24, 18, 18, 64, 7, c)
    s.rect(58, 18, 18, 64, 7, c)


ICONS = {k[2:]: v for k, v in globals().items() if k.startswith("i_")}


def icon_button(s, cx, cy, r, color, icon, icon_color="#FFFFFF", size=None, **kw):
    lipc = round_body(s, cx, cy, r, color)
    place(s, icon, cx, cy - 2.5, size or r * 1.05, icon_color, shade=lipc, **kw)


def pill_button(s, x, y, w, h, color, icon=None, icon_size=None, icon_color="#FFFFFF", **kw):
    lipc = button_body(s, x, y, w, h, color)
    if icon:
        place(s, icon, x + w / 2, y + (h - 6) / 2, icon_size or (h - 6) * 0.62, icon_color, shade=lipc, **kw)
    return lipc
