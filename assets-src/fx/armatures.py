"""The skeletal animations, generated as our armature JSON with their part
images. Track values are offsets from each bone's rest pose (x, y and
rotation added, scale multiplied, opacity absolute); y points up."""

import math
import os
import random

import svg
from svg import P, doc, fmt, radial


def bone(name, image="", parent="", x=0.0, y=0.0, rotation=0.0, sx=1.0, sy=1.0, opacity=255,
         anchor=(0.5, 0.5)):
    return {"name": name, "parent": parent, "image": image, "x": round(x, 2), "y": round(y, 2),
            "rotation": round(rotation, 2), "scaleX": round(sx, 3), "scaleY": round(sy, 3),
            "opacity": int(opacity), "anchor": [anchor[0], anchor[1]]}


def key(frame, ease="linear", **v):
    k = {"frame": int(frame)}
    for name, val in v.items():
        k[name] = int(round(val)) if name == "opacity" else round(float(val), 3)
    k["ease"] = ease
    return k


# ---------------------------------------------------------------- coin rain

# The game's coin (drawn with the other images), so every coin looks alike.
COIN_IMAGE = "MainScene/gold.svg"


def coin_image(res):
    with open(os.path.join(res, COIN_IMAGE), encoding="utf-8") as f:
        return f.read()


def coin_rain(res):
    """About forty coins tumble from just above the anchor down past the
    bottom of a tall phone screen (1,700 units), spread over the width of
    the screen around the anchor, and the movement ends when the last one
    is gone."""
    rnd = random.Random(20240611)
    frame_rate, count, drop = 30, 44, 1750.0
    bones = [bone("root")]
    tracks = {}
    end = 0
    for i in range(count):
        name = f"coin{i + 1:02d}"
        # Columns across the screen, jittered, so the rain covers it evenly.
        x = -330 + (760.0 * (i + rnd.random())) / count
        y = rnd.uniform(30, 260)
        s = rnd.uniform(0.8, 1.3)
        bones.append(bone(name, "coin.png", "root", x, y, rnd.uniform(-30, 30), s, s, 255))
        start = rnd.randint(0, 26)
        fall = rnd.randint(24, 32)
        spins = rnd.uniform(1.0, 2.5)
        phase = rnd.uniform(0, math.pi)
        sway = rnd.uniform(-40, 40)
        turn = rnd.uniform(-120, 120)
        keys = []
        if start > 0:
            keys.append(key(0, x=0, y=0, rotation=0, scaleX=abs(math.cos(phase)) * 0.88 + 0.12,
                            opacity=0))
            if start > 1:
                keys.append(key(start - 1, opacity=0))
        for f in range(start, start + fall + 1, 2):
            u = (f - start) / fall
            keys.append(key(f, x=sway * math.sin(u * math.pi), y=-drop * u ** 1.7,
                            rotation=turn * u,
                            scaleX=abs(math.cos(phase + spins * math.pi * u)) * 0.88 + 0.12,
                            opacity=255 if u < 0.85 else 255 * (1 - u) / 0.15))
        if keys[-1]["frame"] != start + fall:
            keys.append(key(start + fall, y=-drop, rotation=turn, opacity=0))
        else:
            keys[-1]["opacity"] = 0
        tracks[name] = keys
        end = max(end, start + fall)
    return {
        "name": "jinbidiaoluo", "frameRate": frame_rate, "size": [800, 2050],
        "bones": bones,
        "movements": {"Animation1": {"duration": end + 1, "loop": False, "tracks": tracks,
                                     "events": []}},
    }, {"coin.svg": coin_image(res)}


# ------------------------------------------------------------------ the jar

# The jar button's own picture (150 x 150, drawn with the other images):
# the animation moves exactly that picture, so nothing jumps when the
# button takes over again.
JAR_IMAGE = "MainScene/bounds_jar.svg"
JAR_SIZE = 150.0
JAR_FOOT = 12.0       # the glass foot sits 12 units above the picture's bottom edge
BUTTON_AT = (80.0, 56.0)  # where the game puts the animation on the button


def biscuit(size):
    """A small plain biscuit with a scalloped rim, like the ones in the jar."""
    c = size / 2
    rim, body = [], []
    for i in range(40):
        a = 2 * math.pi * i / 40
        r = c * (0.94 if i % 2 == 0 else 0.86)
        rim.append((c + r * math.cos(a), c + r * math.sin(a)))
    d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in rim) + " Z"
    body.append(f'<path d="{d}" fill="#A9602A" transform="translate(0 {fmt(size * 0.04)})"/>\n')
    body.append(f'<path d="{d}" fill="url(#b)"/>\n')
    body.append(f'<circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c * 0.62)}" fill="none" '
                f'stroke="#A9602A" stroke-opacity="0.35" stroke-width="1"/>\n')
    for i in range(6):
        a = 2 * math.pi * i / 6 + 0.3
        body.append(f'<circle cx="{fmt(c + c * 0.4 * math.cos(a))}" '
                    f'cy="{fmt(c + c * 0.4 * math.sin(a))}" r="{fmt(size * 0.025)}" '
                    f'fill="#A9602A" fill-opacity="0.45"/>\n')
    body.append(f'<ellipse cx="{fmt(c * 0.8)}" cy="{fmt(c * 0.7)}" rx="{fmt(c * 0.3)}" '
                f'ry="{fmt(c * 0.16)}" fill="#FFFFFF" fill-opacity="0.25" '
                f'transform="rotate(-30 {fmt(c * 0.8)} {fmt(c * 0.7)})"/>\n')
    return doc(size, size, "".join(body),
               radial("b", [(0, "#F7C57E", 1), (0.7, "#EDAE63", 1), (1, "#DB8B45", 1)],
                      cx=0.45, cy=0.4, r=0.6))


def jar(res):
    """The jar takes a word: a biscuit drops in behind the glass, the jar
    squashes, hops and settles, a glint flashes on the glass. The event
    "finish" comes once the jar is back at rest, so the button's own
    picture can take over at that moment."""
    with open(os.path.join(res, JAR_IMAGE), encoding="utf-8") as f:
        jar_svg = f.read()
    # Rest pose: the jar's picture lies exactly where the button draws it
    # (its centre at the button's centre), pivoting on the glass foot.
    jx = JAR_SIZE / 2 - BUTTON_AT[0]
    jy = JAR_FOOT - BUTTON_AT[1]
    bones = [
        bone("word", "word.png", "", jx, jy + 40, sx=0.9, sy=0.9, opacity=0),
        bone("jar", "jar.png", "", jx, jy, anchor=(0.5, JAR_FOOT / JAR_SIZE)),
        bone("shine", "shine.png", "", jx + 30, jy + 66, opacity=0),
    ]
    tracks = {
        "word": [key(0, x=0, y=120, scaleX=0.8, scaleY=0.8, rotation=-25, opacity=0),
                 key(3, "sineIn", y=112, opacity=255),
                 key(11, "linear", y=0, scaleX=1, scaleY=1, rotation=15),
                 key(13, "linear", y=-4, opacity=255),
                 key(17, "linear", y=-4, opacity=0)],
        "jar": [key(0, x=0, y=0, scaleX=1, scaleY=1),
                key(11, "sineOut", x=0, y=0, scaleX=1, scaleY=1),
                key(13, "sineOut", y=0, scaleX=1.1, scaleY=0.88),
                key(16, "sineIn", y=8, scaleX=0.95, scaleY=1.07),
                key(19, "sineOut", y=0, scaleX=1.03, scaleY=0.97),
                key(21, "linear", y=0, scaleX=1, scaleY=1)],
        "shine": [key(0, scaleX=0.3, scaleY=0.3, rotation=0, opacity=0),
                  key(14, "sineOut", scaleX=0.3, scaleY=0.3, rotation=0, opacity=0),
                  key(17, "sineIn", scaleX=1.2, scaleY=1.2, rotation=45, opacity=255),
                  key(22, "linear", scaleX=0.4, scaleY=0.4, rotation=90, opacity=0)],
    }
    return {
        "name": "guanzi", "frameRate": 30, "size": [160, 240],
        "bones": bones,
        "movements": {"guanzi": {"duration": 24, "loop": False, "tracks": tracks,
                                 "events": [{"frame": 21, "name": "finish"}]}},
    }, {"jar.svg": jar_svg, "word.svg": biscuit(44), "shine.svg": svg.twinkle(48)}


# ----------------------------------------------------------------- the glow

def glow(res):
    """A warm glow breathing behind a full jar, a ring of light widening
    from it and five twinkles taking turns round it. Every track has the
    same values at its first and last frame, so the loop does not jump."""
    dur = 48
    bones = [bone("halo", "halo.png"), bone("ring", "ring.png", opacity=0)]
    tracks = {
        "halo": [key(0, "sineInOut", scaleX=0.92, scaleY=0.92, opacity=190),
                 key(dur // 2, "sineInOut", scaleX=1.06, scaleY=1.06, opacity=255),
                 key(dur, "linear", scaleX=0.92, scaleY=0.92, opacity=190)],
        "ring": [key(0, "sineOut", scaleX=0.55, scaleY=0.55, opacity=0),
                 key(4, "sineOut", scaleX=0.65, scaleY=0.65, opacity=200),
                 key(36, "linear", scaleX=1.25, scaleY=1.25, opacity=0),
                 key(dur, "linear", scaleX=0.55, scaleY=0.55, opacity=0)],
    }
    for i in range(5):
        a = math.radians(90 + 72 * i + 15)
        r = 88 + (i % 2) * 14
        name = f"spark{i + 1}"
        bones.append(bone(name, "spark.png", "", r * math.cos(a), r * math.sin(a), opacity=0))
        on = 2 + (i * 9) % (dur - 18)
        tracks[name] = [key(0, scaleX=0.3, scaleY=0.3, rotation=0, opacity=0),
                        key(on, "sineOut", scaleX=0.3, scaleY=0.3, rotation=0, opacity=0),
                        key(on + 6, "sineIn", scaleX=1.0, scaleY=1.0, rotation=45, opacity=255),
                        key(on + 14, "linear", scaleX=0.3, scaleY=0.3, rotation=90, opacity=0),
                        key(dur, scaleX=0.3, scaleY=0.3, rotation=0, opacity=0)]
    images = {
        "halo.svg": doc(240, 240, '<circle cx="120" cy="120" r="120" fill="url(#g)"/>\n',
                        radial("g", [(0, P["gold_l"], 0.95), (0.35, P["gold"], 0.6),
                                     (0.7, P["gold"], 0.18), (1, P["gold"], 0)])),
        "ring.svg": doc(240, 240, '<circle cx="120" cy="120" r="120" fill="url(#g)"/>\n',
                        radial("g", [(0, P["gold_l"], 0), (0.72, P["gold_l"], 0),
                                     (0.86, P["gold_l"], 0.8), (1, P["gold_l"], 0)])),
        "spark.svg": svg.twinkle(40),
    }
    return {
        "name": "guang", "frameRate": 30, "size": [260, 260],
        "bones": bones,
        "movements": {"guang": {"duration": dur, "loop": True, "tracks": tracks, "events": []}},
    }, images


# folder under res/ -> builder
ARMATURES = {
    "main/jinbidiaoluo": coin_rain,
    "main/guanzi": jar,
    "Dialog/guang": glow,
}
