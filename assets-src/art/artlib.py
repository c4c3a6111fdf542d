"""Drawing helpers for the game's images.

Every image is an SVG that SDL_image's built-in rasteriser can draw: paths,
basic shapes, linear and radial gradients, opacity and transforms only. No
<text> (letters are font outlines turned into paths), no filters (soft
shadows are stacked translucent shapes or radial gradients), no masks,
clip paths, patterns, <use> or CSS.
"""

import math
from contextlib import contextmanager

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FONT_DIR = "/usr/share/fonts/truetype/comfortaa/"

# The palette of a cosy bakery picnic.
P = {
    "cream": "#FFF5E1",
    "cream2": "#F7E4C0",
    "cream3": "#EDCF9C",
    "caramel": "#DB8B45",
    "caramel_l": "#EDAE63",
    "caramel_d": "#A9602A",
    "choc": "#5C3317",
    "choc_l": "#8B5530",
    "mint": "#7ED6AE",
    "mint_l": "#B5EBCF",
    "mint_d": "#3E9E78",
    "berry": "#E2506A",
    "berry_l": "#F58A9C",
    "berry_d": "#A8283F",
    "sky": "#78C3EE",
    "sky_l": "#B6E0F7",
    "sky_d": "#3A84C2",
    "gold": "#FFC93C",
    "gold_l": "#FFE89A",
    "gold_d": "#D98E16",
    "white": "#FFFFFF",
    "grey": "#C4BDB2",
    "grey_l": "#E4DED5",
    "grey_d": "#8E877D",
    "plate": "#DDEFEA",
    "plate_rim": "#A6D8CE",
}
SHADOW = "#5C3317"  # shadows are warm chocolate, never black


def n(v):
    """Short, stable number text."""
    if isinstance(v, int):
        return str(v)
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def hex2rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v))) for v in (r, g, b))


def mix(a, b, t):
    ra, ga, ba = hex2rgb(a)
    rb, gb, bb = hex2rgb(b)
    return rgb2hex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def lighten(c, t):
    return mix(c, "#FFFFFF", t)


def darken(c, t):
    return mix(c, "#3A1E0C", t)


def lightness(c):
    """CIE L* of an sRGB colour (0 black .. 100 white)."""
    def lin(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in hex2rgb(c))
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    return 116 * (y ** (1 / 3)) - 16 if y > 0.008856 else 903.3 * y


# ---------------------------------------------------------------- fonts

_fonts = {}


def font(weight="Bold"):
    if weight not in _fonts:
        f = TTFont(FONT_DIR + "Comfortaa-%s.ttf" % weight)
        _fonts[weight] = (f, f.getGlyphSet(), f.getBestCmap(), f["hmtx"])
    return _fonts[weight]


CAP = 781  # cap height of the font, in its units of 1000


def text_width(s, size, weight="Bold", spacing=0.0):
    f, gs, cmap, hmtx = font(weight)
    w = 0
    for ch in s:
        g = cmap.get(ord(ch))
        if g:
            w += hmtx[g][0]
    return w * size / 1000 + spacing * max(0, len(s) - 1)


def text_path(s, x, y, size, anchor="middle", weight="Bold", spacing=0.0):
    """Outline path data of s with its baseline at y; x is left, middle or right."""
    f, gs, cmap, hmtx = font(weight)
    k = size / 1000
    w = text_width(s, size, weight, spacing)
    if anchor == "middle":
        x -= w / 2
    elif anchor == "end":
        x -= w
    pen = SVGPathPen(gs, ntos=n)
    for ch in s:
        g = cmap.get(ord(ch))
        if not g:
            continue
        gs[g].draw(TransformPen(pen, (k, 0, 0, -k, x, y)))
        x += hmtx[g][0] * k + spacing
    return pen.getCommands()


# ---------------------------------------------------------------- the document


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.ids = 0

    # -- paint servers
    def _id(self):
        self.ids += 1
        return "g%d" % self.ids

    @staticmethod
    def _stops(stops):
        out = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else 1
            a = '<stop offset="%s" stop-color="%s"' % (n(off), col)
            if op != 1:
                a += ' stop-opacity="%s"' % n(op)
            out.append(a + "/>")
        return "".join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        i = self._id()
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                         % (i, n(x1), n(y1), n(x2), n(y2), units, self._stops(stops)))
        return "url(#%s)" % i

    def rad(self, stops, cx, cy, rx, ry=None):
        """Radial gradient in user space, elliptical when ry differs from rx."""
        i = self._id()
        ry = rx if ry is None else ry
        self.defs.append('<radialGradient id="%s" cx="0" cy="0" r="1" gradientUnits="userSpaceOnUse" '
                         'gradientTransform="translate(%s %s) scale(%s %s)">%s</radialGradient>'
                         % (i, n(cx), n(cy), n(rx), n(ry), self._stops(stops)))
        return "url(#%s)" % i

    # -- elements
    def el(self, tag, **a):
        parts = []
        for k, v in a.items():
            if v is None:
                continue
            k = k.rstrip("_").replace("_", "-")
            parts.append('%s="%s"' % (k, n(v) if isinstance(v, (int, float)) else v))
        self.body.append("<%s %s/>" % (tag, " ".join(parts)))

    def rect(self, x, y, w, h, r=0, fill="#000", **a):
        r = min(r, w / 2, h / 2)
        self.el("rect", x=x, y=y, width=w, height=h, rx=r if r else None, ry=r if r else None,
                fill=fill, **a)

    def circle(self, cx, cy, r, fill="#000", **a):
        self.el("circle", cx=cx, cy=cy, r=r, fill=fill, **a)

    def ellipse(self, cx, cy, rx, ry, fill="#000", **a):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **a)

    def path(self, d, fill="#000", **a):
        self.el("path", d=d, fill=fill, **a)

    def raw(self, s):
        self.body.append(s)

    def embed(self, other, transform):
        """Draws another image inside this one; its gradient ids are renamed apart."""
        self.ids += 1
        pre = "e%d_" % self.ids
        self.defs += [d.replace('id="', 'id="' + pre) for d in other.defs]
        body = "\n".join(other.body).replace("url(#", "url(#" + pre)
        self.body.append('<g transform="%s">' % transform)
        self.body.append(body)
        self.body.append("</g>")

    @contextmanager
    def g(self, transform=None, opacity=None):
        a = ""
        if transform:
            a += ' transform="%s"' % transform
        if opacity is not None and opacity != 1:
            a += ' opacity="%s"' % n(opacity)
        self.body.append("<g%s>" % a)
        yield
        self.body.append("</g>")

    # -- soft shadows (no blur available: stacked translucent layers)
    def shadow_rect(self, x, y, w, h, r, spread=8, dy=6, alpha=0.28, layers=6, color=SHADOW):
        a = 1 - (1 - alpha) ** (1 / layers)
        for i in range(layers):
            e = spread * (i + 1) / layers - spread / 2
            self.rect(x - e, y - e + dy, w + 2 * e, h + 2 * e, r + e, color, fill_opacity=a)

    def shadow_ellipse(self, cx, cy, rx, ry, alpha=0.3, color=SHADOW, core=0.55):
        f = self.rad([(0, color, alpha), (core, color, alpha * 0.75), (1, color, 0)], cx, cy, rx, ry)
        self.ellipse(cx, cy, rx, ry, f)

    def glow(self, cx, cy, r, color, alpha=0.8):
        f = self.rad([(0, color, alpha), (0.45, color, alpha * 0.45), (1, color, 0)], cx, cy, r)
        self.circle(cx, cy, r, f)

    # -- text as outlines
    def text(self, s, x, y, size, fill, anchor="middle", weight="Bold", stroke=None, sw=0,
             spacing=0.0, **a):
        d = text_path(s, x, y, size, anchor, weight, spacing)
        if stroke:
            self.path(d, fill, stroke=stroke, stroke_width=sw, stroke_linejoin="round", **a)
        else:
            self.path(d, fill, **a)

    def label(self, s, cx, cy, size, fill, shade=None, weight="Bold", thick=0.0, spacing=0.0,
              outline=None, outline_w=0):
        """Text centred on (cx, cy) by its cap height, with an optional soft under-shade."""
        base = cy + CAP * size / 1000 / 2
        if outline:
            self.text(s, cx, base, size, outline, weight=weight, stroke=outline,
                      sw=outline_w + thick, spacing=spacing)
        if shade:
            self.text(s, cx, base + max(1.5, size * 0.06), size, shade, weight=weight,
                      stroke=shade if thick else None, sw=thick, spacing=spacing)
        self.text(s, cx, base, size, fill, weight=weight, stroke=fill if thick else None, sw=thick,
                  spacing=spacing)

    def __str__(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                % (self.w, self.h, self.w, self.h))
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return head + "\n" + defs + ("\n" if defs else "") + "\n".join(self.body) + "\n</svg>\n"


# ---------------------------------------------------------------- shapes


def star_path(cx, cy, r_out, r_in, points=5, rot=-90, round_=0.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if not round_:
        return "M" + " L".join("%s %s" % (n(x), n(y)) for x, y in pts) + " Z"
    # Rounded corners: cut each corner and join with a quadratic curve.
    d = []
    m = len(pts)
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        a = (p1[0] + (p0[0] - p1[0]) * round_, p1[1] + (p0[1] - p1[1]) * round_)
        b = (p1[0] + (p2[0] - p1[0]) * round_, p1[1] + (p2[1] - p1[1]) * round_)
        d.append(("M" if i == 0 else "L") + "%s %s Q%s %s %s %s" % (n(a[0]), n(a[1]), n(p1[0]), n(p1[1]),
                                                                  n(b[0]), n(b[1])))
    return " ".join(d) + " Z"


def rrect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s "
            "A%s %s 0 0 1 %s %s Z" % (
                n(x + r), n(y), n(x + w - r), n(r), n(r), n(x + w), n(y + r), n(y + h - r), n(r), n(r),
                n(x + w - r), n(y + h), n(x + r), n(r), n(r), n(x), n(y + h - r), n(y + r), n(r), n(r),
                n(x + r), n(y)))


def circle_path(cx, cy, r):
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        n(cx - r), n(cy), n(r), n(r), n(cx + r), n(cy), n(r), n(r), n(cx - r), n(cy))


def heart_path(cx, cy, s):
    """A plump heart about 2s wide, centred on (cx, cy)."""
    def p(x, y):
        return "%s %s" % (n(cx + x * s), n(cy + y * s))
    return ("M%s C%s %s %s C%s %s %s C%s %s %s C%s %s %s Z" % (
        p(0, -0.45), p(0.25, -1.0), p(1.05, -0.95), p(1.0, -0.25), p(0.97, 0.3), p(0.45, 0.6), p(0, 0.95),
        p(-0.45, 0.6), p(-0.97, 0.3), p(-1.0, -0.25), p(-1.05, -0.95), p(-0.25, -1.0), p(0, -0.45)))


def crown_path(cx, cy, w, h):
    """Three-pointed crown, base centred at (cx, cy + h/2)."""
    x0, x1 = cx - w / 2, cx + w / 2
    yt, yb = cy - h / 2, cy + h / 2
    ym = cy + h * 0.05
    return ("M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Q%s %s %s %s Z" % (
        n(x0 + w * 0.06), n(yb), n(x0), n(yt + h * 0.22), n(cx - w * 0.22), n(ym), n(cx), n(yt),
        n(cx + w * 0.22), n(ym), n(x1), n(yt + h * 0.22), n(x1 - w * 0.06), n(yb),
        n(cx), n(yb + h * 0.08), n(x0 + w * 0.06), n(yb)))
