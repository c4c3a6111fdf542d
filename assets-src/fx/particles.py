"""The particle effects as emitter settings, written as XML property lists.
Sizes and speeds are design units (per second), angles degrees with 90 =
up, colours 0..1. Emission runs at maxParticles / particleLifespan per
second, so a burst's count is about that rate times its duration."""

from xml.sax.saxutils import escape

INTEGER_KEYS = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination"}

NORMAL = (770, 771)

BASE = {
    "maxParticles": 50, "duration": -1.0, "emitterType": 0,
    "angle": 90.0, "angleVariance": 0.0, "speed": 0.0, "speedVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "startParticleSize": 20.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": -1.0, "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0,
    "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
}


def colours(start, finish, start_var=(0, 0, 0, 0), finish_var=(0, 0, 0, 0)):
    out = {}
    for prefix, values in (("startColor", start), ("finishColor", finish),
                           ("startColorVariance", start_var), ("finishColorVariance", finish_var)):
        for ch, v in zip(("Red", "Green", "Blue", "Alpha"), values):
            out[prefix + ch] = float(v)
    return out


def emitter(texture, blend, col, **settings):
    d = dict(BASE)
    unknown = set(settings) - set(BASE)
    assert not unknown, f"unknown emitter keys {unknown}"
    d.update(settings)
    d.update(col)
    d["blendFuncSource"], d["blendFuncDestination"] = blend
    d["textureFileName"] = texture
    return d


# Each effect: resource path -> settings. Texture names are relative to the
# file's folder; all textures live in res/particles/.
EFFECTS = {
    # A short warm puff; also the trail of a word flying to the jar, so it
    # keeps emitting while it moves and looks right when cut after 0.2 s.
    "Default/defaultParticle.plist": emitter(
        "../particles/puff.png", NORMAL,
        colours((1.0, 0.85, 0.4, 0.9), (1.0, 0.97, 0.85, 0.0), (0.0, 0.06, 0.1, 0.1)),
        maxParticles=60, angleVariance=180.0, speed=70.0, speedVariance=35.0,
        particleLifespan=0.35, particleLifespanVariance=0.12,
        startParticleSize=30.0, startParticleSizeVariance=10.0,
        finishParticleSize=8.0, finishParticleSizeVariance=4.0,
        sourcePositionVariancex=6.0, sourcePositionVariancey=6.0),
    # Sparkles drifting down over the whole main menu from above its top
    # edge; they turn slowly and fade on the way down.
    "main/NewParticle_1.plist": emitter(
        "../particles/twinkle.png", NORMAL,
        colours((1.0, 0.88, 0.5, 0.95), (1.0, 0.8, 0.4, 0.25), (0.0, 0.06, 0.15, 0.05)),
        maxParticles=40, angle=270.0, angleVariance=12.0, speed=80.0, speedVariance=25.0,
        gravityy=-4.0, particleLifespan=16.0, particleLifespanVariance=3.0,
        startParticleSize=26.0, startParticleSizeVariance=12.0,
        finishParticleSize=16.0, finishParticleSizeVariance=8.0,
        rotationStartVariance=180.0, rotationEnd=120.0, rotationEndVariance=180.0,
        sourcePositionVariancex=420.0, sourcePositionVariancey=40.0),
    # Slow pastel dots: born small across the upper screen, they drift
    # down, grow and fade, like light through leaves.
    "main/slow_dian.plist": emitter(
        "../particles/dot.png", NORMAL,
        colours((1.0, 0.9, 0.68, 0.85), (1.0, 0.98, 0.9, 0.08), (0.0, 0.06, 0.15, 0.1)),
        maxParticles=40, angle=270.0, angleVariance=35.0, speed=28.0, speedVariance=14.0,
        particleLifespan=22.0, particleLifespanVariance=5.0,
        startParticleSize=6.0, startParticleSizeVariance=3.0,
        finishParticleSize=30.0, finishParticleSizeVariance=12.0,
        sourcePositionVariancex=400.0, sourcePositionVariancey=900.0),
    # A burst of gold stars out of the jar as a word lands in it.
    "main/stars_shankai.plist": emitter(
        "../particles/star.png", NORMAL,
        colours((1.0, 0.8, 0.22, 1.0), (1.0, 0.62, 0.12, 0.0), (0.0, 0.08, 0.12, 0.0)),
        maxParticles=100, duration=0.15, angleVariance=180.0, speed=230.0, speedVariance=60.0,
        radialAcceleration=-260.0, radialAccelVariance=40.0,
        particleLifespan=0.6, particleLifespanVariance=0.15,
        startParticleSize=28.0, startParticleSizeVariance=8.0,
        finishParticleSize=6.0, finishParticleSizeVariance=3.0,
        rotationStartVariance=180.0, rotationEnd=180.0, rotationEndVariance=90.0,
        sourcePositionVariancex=10.0, sourcePositionVariancey=10.0),
    # Green sparkles round a letter box as its letter appears.
    "main/xingxinggougou_1.plist": emitter(
        "../particles/twinkle.png", NORMAL,
        colours((0.36, 0.84, 0.6, 1.0), (0.6, 0.95, 0.78, 0.0), (0.08, 0.06, 0.08, 0.0)),
        maxParticles=60, duration=0.3, angleVariance=180.0, speed=80.0, speedVariance=40.0,
        gravityy=40.0, particleLifespan=0.7, particleLifespanVariance=0.25,
        startParticleSize=24.0, startParticleSizeVariance=8.0,
        finishParticleSize=4.0, finishParticleSizeVariance=2.0,
        rotationStartVariance=45.0, rotationEnd=90.0, rotationEndVariance=45.0,
        sourcePositionVariancex=30.0, sourcePositionVariancey=30.0),
    # Yellow sparkles as each tile shrinks away at the end of a puzzle.
    "main/xingxinggougou_yellow.plist": emitter(
        "../particles/twinkle.png", NORMAL,
        colours((1.0, 0.78, 0.18, 1.0), (1.0, 0.9, 0.5, 0.0), (0.0, 0.08, 0.1, 0.0)),
        maxParticles=70, duration=0.4, angleVariance=180.0, speed=120.0, speedVariance=50.0,
        gravityy=30.0, particleLifespan=0.55, particleLifespanVariance=0.2,
        startParticleSize=28.0, startParticleSizeVariance=10.0,
        finishParticleSize=4.0, finishParticleSizeVariance=2.0,
        rotationStartVariance=45.0, rotationEnd=120.0, rotationEndVariance=60.0,
        sourcePositionVariancex=40.0, sourcePositionVariancey=40.0),
    # Coins thrown up out of the slot machine; they spin and fall back.
    "main/coins_1.plist": emitter(
        "../particles/coin.png", NORMAL,
        colours((1.0, 1.0, 1.0, 1.0), (1.0, 1.0, 1.0, 0.35), (0.0, 0.0, 0.0, 0.0)),
        maxParticles=40, duration=1.2, angleVariance=40.0, speed=700.0, speedVariance=140.0,
        gravityy=-950.0, particleLifespan=1.6, particleLifespanVariance=0.2,
        startParticleSize=46.0, startParticleSizeVariance=10.0,
        finishParticleSize=40.0, finishParticleSizeVariance=8.0,
        rotationStartVariance=180.0, rotationEnd=360.0, rotationEndVariance=360.0,
        sourcePositionVariancex=60.0, sourcePositionVariancey=10.0),
}


def to_plist(settings):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(settings):
        v = settings[key]
        lines.append(f"\t<key>{key}</key>")
        if isinstance(v, str):
            lines.append(f"\t<string>{escape(v)}</string>")
        elif key in INTEGER_KEYS:
            lines.append(f"\t<integer>{int(v)}</integer>")
        else:
            lines.append(f"\t<real>{float(v):g}</real>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)
