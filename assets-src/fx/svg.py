"""SVG pieces for effect textures and armature parts, in the game's palette.
Only what SDL_image's rasteriser draws: paths, circles, ellipses, linear and
radial gradients, opacity and transforms; no text, filters or masks."""

import math

PALETTE = {
    "cream": "#FFF5E1",
    "caramel": "#DB8B45",
    "caramel_d": "#A9602A",
    "choc": "#5C3317",
    "mint": "#7ED6AE",
    "mint_l": "#B5EBCF",
    "berry": "#E2506A",
    "sky": "#78C3EE",
    "sky_l": "#B6E0F7",
    "gold": "#FFC93C",
    "gold_l": "#FFE89A",
    "gold_d": "#D98E16",
    "gold_dd": "#B86F0E",
    "white": "#FFFFFF",
}
P = PALETTE


def doc(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n'
            + (f"<defs>\n{defs}</defs>\n" if defs else "") + body + "</svg>\n")


def pct(v):
    # Bounding-box gradient coordinates must be written as percentages: the
    # game's rasteriser reads a bare fraction as a length in pixels.
    return fmt(v * 100) + "%"


def radial(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    """stops: [(offset 0..1, colour, opacity)]; cx, cy, r as fractions of the shape's box."""
    f = f' fx="{pct(fx)}" fy="{pct(fy)}"' if fx is not None else ""
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return (f'<radialGradient id="{gid}" cx="{pct(cx)}" cy="{pct(cy)}" r="{pct(r)}"{f}>{s}'
            f"</radialGradient>\n")


def linear(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return (f'<linearGradient id="{gid}" x1="{pct(x1)}" y1="{pct(y1)}" x2="{pct(x2)}" '
            f'y2="{pct(y2)}">{s}</linearGradient>\n')


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def star_path(cx, cy, points, outer, inner, rot=-90.0):
    """A star with rounded-looking tips (quadratic joins through the inner ring)."""
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rot + 180.0 * i / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = f"M{fmt(pts[0][0])},{fmt(pts[0][1])}"
    for i in range(1, len(pts)):
        d += f" L{fmt(pts[i][0])},{fmt(pts[i][1])}"
    return d + " Z"


def soft_dot(size, core=0.0):
    """White disc fading to transparent at its edge; tinted by the particle colour."""
    defs = radial("g", [(0, P["white"], 1), (max(core, 0.01), P["white"], 1),
                        (0.55, P["white"], 0.55), (1, P["white"], 0)])
    return doc(size, size, f'<circle cx="{size / 2}" cy="{size / 2}" r="{size / 2}" '
                           f'fill="url(#g)"/>\n', defs)


def twinkle(size):
    """Four-point white twinkle with a soft halo."""
    c = size / 2
    defs = radial("h", [(0, P["white"], 0.9), (0.3, P["white"], 0.35), (1, P["white"], 0)])
    arms = []
    for ang in (0, 90):
        arms.append(f'<ellipse cx="{fmt(c)}" cy="{fmt(c)}" rx="{fmt(c * 0.95)}" '
                    f'ry="{fmt(c * 0.11)}" transform="rotate({ang} {fmt(c)} {fmt(c)})" '
                    f'fill="{P["white"]}"/>\n')
    for ang in (45, 135):
        arms.append(f'<ellipse cx="{fmt(c)}" cy="{fmt(c)}" rx="{fmt(c * 0.5)}" '
                    f'ry="{fmt(c * 0.07)}" transform="rotate({ang} {fmt(c)} {fmt(c)})" '
                    f'fill="{P["white"]}" fill-opacity="0.7"/>\n')
    body = (f'<circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c)}" fill="url(#h)"/>\n'
            + "".join(arms)
            + f'<circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c * 0.16)}" fill="{P["white"]}"/>\n')
    return doc(size, size, body, defs)


def star(size, fill=None):
    """Five-point star, white (tinted by particles) with a soft glow."""
    c = size / 2
    fill = fill or P["white"]
    defs = radial("h", [(0, P["white"], 0.6), (0.5, P["white"], 0.2), (1, P["white"], 0)])
    body = (f'<circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c)}" fill="url(#h)"/>\n'
            f'<path d="{star_path(c, c, 5, c * 0.78, c * 0.36)}" fill="{fill}" '
            f'stroke="{fill}" stroke-width="{fmt(size * 0.06)}" stroke-linejoin="round"/>\n')
    return doc(size, size, body, defs)
