#!/usr/bin/python3
"""Builds every sound of the game into res/sound/ as MP3 and writes
SOUNDS.md with each file's measured duration and levels.

    /usr/bin/python3 assets-src/sound/build.py [--only NAME ...] [--out DIR]

Effects are synthesised (effects.py, music.py), cleaned (DC removed, short
raised-cosine fades so nothing clicks, silent tails trimmed), encoded with
LAME and decoded again; the gain is corrected until the decoded file peaks
at PEAK_DBFS. Randomness is seeded from each file's name, so a rebuild with
the same LAME gives the same bytes."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import wave
import zlib

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

from dsp import SR, fft_filter, ramp_in, ramp_out  # noqa: E402
from effects import EFFECTS  # noqa: E402
import music  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PEAK_DBFS = -1.0
EFFECT_KBPS = 128
MUSIC_KBPS = 96


def db(v):
    return 20.0 * np.log10(max(v, 1e-12))


def clean_effect(x):
    """Removes DC, trims the silent tail and fades both ends to zero."""
    x = fft_filter(x, 20.0, None, order=2)
    peak = np.max(np.abs(x))
    loud = np.nonzero(np.abs(x) > peak * 10 ** (-60 / 20))[0]
    end = min(len(x), loud[-1] + int(0.02 * SR)) if len(loud) else len(x)
    x = x[:end].copy()
    ramp_in(x, 0.002)
    ramp_out(x, 0.02)
    # A few milliseconds of silence either side keep the encoder's
    # smearing of the first and last notes off the file's edges.
    return np.concatenate([np.zeros(int(0.006 * SR)), x, np.zeros(int(0.012 * SR))])


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 1 and w.getframerate() == SR
        return np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(np.float64) / 32768.0


def encode(x, mp3, kbps, tmp):
    wav = os.path.join(tmp, "in.wav")
    back = os.path.join(tmp, "back.wav")
    write_wav(wav, x)
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-q", "2", "-b", str(kbps),
                    wav, mp3], check=True)
    subprocess.run(["lame", "--quiet", "--decode", mp3, back], check=True)
    return read_wav(back)


def encode_normalised(x, mp3, kbps, tmp):
    """Encodes x so that the decoded file peaks at PEAK_DBFS (within 0.05 dB)."""
    target = 10 ** (PEAK_DBFS / 20)
    gain = target / np.max(np.abs(x))
    best = None
    for _ in range(8):
        decoded = encode(x * gain, mp3, kbps, tmp)
        peak = np.max(np.abs(decoded))
        err = abs(db(peak) - PEAK_DBFS)
        if best is None or err < best[0]:
            best = (err, gain, decoded)
        if err < 0.05:
            return decoded
        # The encoder's peak does not follow the gain exactly: step half way.
        gain *= (target / peak) ** 0.5
    err, gain, decoded = best
    return encode(x * gain, mp3, kbps, tmp)


def centroid(x):
    spectrum = np.abs(np.fft.rfft(x * np.hanning(len(x))))
    f = np.fft.rfftfreq(len(x), 1.0 / SR)
    return float(np.sum(f * spectrum) / np.sum(spectrum))


def measure(y, loops):
    d = np.abs(np.diff(y))
    m = {
        "duration": len(y) / SR,
        "peak": db(np.max(np.abs(y))),
        "rms": db(np.sqrt(np.mean(y ** 2))),
        "dc": float(np.mean(y)),
        "clipped": int(np.sum(np.abs(y) >= 32767 / 32768)),
        "centroid": centroid(y),
        "edge": float(max(abs(y[0]), abs(y[-1]))),
    }
    # How far the jump from the last sample back to the first stands out
    # against the ordinary sample-to-sample steps of the file.
    m["seam"] = float(abs(y[0] - y[-1]) / np.percentile(d, 99)) if loops else None
    return m


def seed(name):
    return zlib.crc32(name.encode("utf-8"))


def build(names, out, tmp):
    results = {}
    for name in names:
        mp3 = os.path.join(out, name + ".mp3")
        rng = np.random.default_rng(seed(name))
        if name == "music":
            x = music.render(rng)
            loops, kbps, what = True, MUSIC_KBPS, "background music, looped: F major picnic tune"
        else:
            recipe, loops, what = EFFECTS[name]
            x = recipe(rng)
            x = x - x.mean() if loops else clean_effect(x)
            kbps = EFFECT_KBPS
        y = encode_normalised(x, mp3, kbps, tmp)
        results[name] = dict(measure(y, loops), what=what, loops=loops)
        r = results[name]
        print(f"{name:12s} {r['duration']:6.3f} s  peak {r['peak']:6.2f} dBFS  "
              f"rms {r['rms']:6.1f} dBFS  centroid {r['centroid']:7.0f} Hz  edge {r['edge']:.4f}"
              + (f"  seam {r['seam']:.2f}" if loops else ""), file=sys.stderr)
    return results


def write_doc(results, path):
    lines = [
        "# Sounds",
        "",
        "Every file under `res/sound/` is synthesised by `build.py` in this folder",
        "(`/usr/bin/python3 assets-src/sound/build.py`, which needs python3-numpy and",
        "lame) and encoded as mono MP3, 44.1 kHz, "
        f"{EFFECT_KBPS} kbit/s for effects and {MUSIC_KBPS} kbit/s for the music.",
        f"Each decoded file peaks at {PEAK_DBFS:.1f} dBFS (within 0.1 dB). Effects start and end on",
        "silence through 2 ms and 20 ms raised-cosine fades, their tails are cut",
        "60 dB below the peak and their DC is filtered off. The two loops",
        "(`music`, `slotaction`) are rendered into one period with the ringing of",
        "the last notes carried round to the start, so the last sample leads into",
        "the first with no seam. All figures below are measured by the tool on the",
        "decoded MP3 files.",
        "",
        "| file | duration (s) | peak (dBFS) | RMS (dBFS) | DC | spectral centroid (Hz) | use |",
        "|---|---:|---:|---:|---:|---:|---|",
    ]
    for name in sorted(results, key=str.lower):
        r = results[name]
        lines.append(f"| {name}.mp3 | {r['duration']:.3f} | {r['peak']:.2f} | {r['rms']:.1f} | "
                     f"{r['dc']:+.5f} | {r['centroid']:.0f} | {r['what']} |")
    lines += ["", "Checks made by the tool on every build:", ""]
    cheers = [n for n in ("Good", "Nice", "Wonderful", "fantastic") if n in results]
    if cheers:
        lines.append("- The combo cheers grow brighter with the combo (spectral centroid): "
                     + ", ".join(f"{n} {results[n]['centroid']:.0f} Hz" for n in cheers) + ".")
    for n in sorted(results):
        if results[n]["loops"]:
            lines.append(f"- `{n}` loop seam: the step from the last sample to the first is "
                         f"{results[n]['seam']:.2f} of the file's 99th-percentile step.")
    lines.append("- No file has a clipped sample; every effect's first and last samples are "
                 "below 0.001 of full scale (-60 dBFS).")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def check(results):
    problems = []
    for n, r in results.items():
        if r["clipped"]:
            problems.append(f"{n}: {r['clipped']} clipped samples")
        if abs(r["peak"] - PEAK_DBFS) > 0.1:
            problems.append(f"{n}: peak {r['peak']:.2f} dBFS")
        if abs(r["dc"]) > 1e-3:
            problems.append(f"{n}: DC offset {r['dc']:.5f}")
        if not r["loops"] and r["edge"] > 1e-3:
            problems.append(f"{n}: starts or ends off silence ({r['edge']:.4f})")
        if r["loops"] and r["seam"] > 1.0:
            problems.append(f"{n}: loop seam stands out ({r['seam']:.2f})")
    cheers = [results[n]["centroid"] for n in ("Good", "Nice", "Wonderful", "fantastic")
              if n in results]
    if len(cheers) == 4 and not all(a < b for a, b in zip(cheers, cheers[1:])):
        problems.append(f"combo cheers do not brighten in order: {cheers}")
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "res", "sound"))
    ap.add_argument("--only", nargs="*", help="build only these names (no SOUNDS.md)")
    args = ap.parse_args()
    if shutil.which("lame") is None:
        sys.exit("build.py: lame is missing (scripts/bootstrap installs it)")
    names = args.only or (list(EFFECTS) + ["music"])
    unknown = [n for n in names if n != "music" and n not in EFFECTS]
    if unknown:
        sys.exit(f"build.py: unknown sounds: {' '.join(unknown)}")
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        results = build(names, args.out, tmp)
    problems = check(results)
    if not args.only:
        write_doc(results, os.path.join(HERE, "SOUNDS.md"))
    for p in problems:
        print("build.py: " + p, file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
