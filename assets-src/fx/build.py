#!/usr/bin/python3
"""Writes the game's particle files, their textures and the skeletal
animations with their part images under res/.

    /usr/bin/python3 assets-src/fx/build.py [--res DIR]

Everything is generated from particles.py, armatures.py and svg.py; the
armatures' few random choices use fixed seeds, so a rebuild gives the same
files. The coin and the jar button are the game's own pictures
(res/MainScene/gold.svg, bounds_jar.svg), so the image build runs first."""

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import svg  # noqa: E402
from armatures import ARMATURES, coin_image  # noqa: E402
from particles import EFFECTS, to_plist  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# Particle textures, all in res/particles/.
TEXTURES = {
    "puff.svg": lambda: svg.soft_dot(64, core=0.1),
    "dot.svg": lambda: svg.soft_dot(32, core=0.25),
    "twinkle.svg": lambda: svg.twinkle(64),
    "star.svg": lambda: svg.star(64),
}


def write(path, text, written):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    written.append(path)


def dump_armature(a):
    """JSON with one bone or one keyframe a line: short, and diffs stay readable."""
    def one(v):
        return json.dumps(v, separators=(", ", ": "))

    out = ["{", f'  "name": {one(a["name"])},', f'  "frameRate": {a["frameRate"]},',
           f'  "size": {one(a["size"])},', '  "bones": [']
    out += [f"    {one(b)}," for b in a["bones"]]
    out[-1] = out[-1].rstrip(",")
    out += ["  ],", '  "movements": {']
    mv_items = list(a["movements"].items())
    for mi, (mname, mv) in enumerate(mv_items):
        out += [f"    {one(mname)}: {{", f'      "duration": {mv["duration"]},',
                f'      "loop": {one(mv["loop"])},', '      "tracks": {']
        tr_items = list(mv["tracks"].items())
        for ti, (bname, keys) in enumerate(tr_items):
            out.append(f"        {one(bname)}: [")
            out += [f"          {one(k)}," for k in keys]
            out[-1] = out[-1].rstrip(",")
            out.append("        ]" + ("," if ti + 1 < len(tr_items) else ""))
        out += ["      },", f'      "events": {one(mv["events"])}',
                "    }" + ("," if mi + 1 < len(mv_items) else "")]
    out += ["  }", "}", ""]
    text = "\n".join(out)
    assert json.loads(text) == a
    return text


def check_armature(a, folder):
    """The rules the engine's player relies on."""
    names = [b["name"] for b in a["bones"]]
    assert len(set(names)) == len(names), "bone names repeat"
    for i, b in enumerate(a["bones"]):
        assert b["parent"] == "" or b["parent"] in names[:i], f"{b['name']}: parent after child"
        if b["image"]:
            stem = os.path.splitext(b["image"])[0]
            assert os.path.exists(os.path.join(folder, stem + ".svg")), b["image"]
    for mname, mv in a["movements"].items():
        for bname, keys in mv["tracks"].items():
            assert bname in names, f"{mname}: track of unknown bone {bname}"
            frames = [k["frame"] for k in keys]
            assert frames == sorted(set(frames)), f"{mname}/{bname}: frames not increasing"
            assert 0 <= frames[0] and frames[-1] <= mv["duration"], f"{mname}/{bname}: range"
        for ev in mv["events"]:
            assert 0 <= ev["frame"] < mv["duration"], f"{mname}: event out of range"
        if mv["loop"]:
            for bname, keys in mv["tracks"].items():
                first, last = dict(keys[0]), dict(keys[-1])
                assert last["frame"] == mv["duration"], f"{bname}: loop must end on the last frame"
                for f in set(first) & set(last) - {"frame", "ease"}:
                    assert first[f] == last[f], f"{mname}/{bname}: loop jumps in {f}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--res", default=os.path.join(ROOT, "res"))
    args = ap.parse_args()
    written = []
    folders = set()
    for rel, settings in EFFECTS.items():
        write(os.path.join(args.res, rel), to_plist(settings), written)
        tex = settings["textureFileName"]
        folder = os.path.normpath(os.path.join(args.res, os.path.dirname(rel), os.path.dirname(tex)))
        assert folder == os.path.join(os.path.normpath(args.res), "particles"), tex
        folders.add((folder, os.path.splitext(os.path.basename(tex))[0] + ".svg"))
    for folder, name in sorted(folders):
        text = coin_image(args.res) if name == "coin.svg" else TEXTURES[name]()
        write(os.path.join(folder, name), text, written)
    for rel, make in ARMATURES.items():
        a, images = make(args.res)
        folder = os.path.join(args.res, rel)
        for name, text in images.items():
            write(os.path.join(folder, name), text, written)
        check_armature(a, folder)
        write(os.path.join(folder, a["name"] + ".json"), dump_armature(a), written)
    for p in written:
        print(os.path.relpath(p, ROOT), file=sys.stderr)


if __name__ == "__main__":
    main()
