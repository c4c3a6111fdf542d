"""Small synthesis toolkit for the game's sounds: oscillators, envelopes,
a few instrument voices and zero-phase FFT filters. Everything is mono
float64 at 44.1 kHz in the range -1..1; randomness always comes from a
generator that the caller seeds, so a rebuild gives the same samples."""

import numpy as np

SR = 44100


def n_of(seconds):
    return int(round(seconds * SR))


def midi(m):
    """Frequency of a MIDI note number (69 = A4 = 440 Hz)."""
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def t_axis(n):
    return np.arange(n) / SR


def ramp_in(x, seconds):
    """Raised-cosine fade-in over the first `seconds` (in place)."""
    k = min(len(x), max(1, n_of(seconds)))
    x[:k] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(k) / k)
    return x


def ramp_out(x, seconds):
    """Raised-cosine fade-out that reaches exactly zero at the last sample."""
    k = min(len(x), max(2, n_of(seconds)))
    x[-k:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(k) / (k - 1))
    return x


def exp_env(n, decay, attack=0.002):
    """Fast raised-cosine attack, then an exponential decay with time constant `decay`."""
    e = np.exp(-t_axis(n) / max(decay, 1e-4))
    return ramp_in(e, attack)


def partials(freq, seconds, parts, decay=0.4, attack=0.002, phase=0.0):
    """Additive voice: parts = [(ratio, amplitude, decay scale)]. Partials
    above 18 kHz are left out so nothing aliases or hisses."""
    n = n_of(seconds)
    t = t_axis(n)
    out = np.zeros(n)
    for ratio, amp, dscale in parts:
        f = freq * ratio
        if f >= 18000.0 or amp == 0.0:
            continue
        out += amp * np.sin(2 * np.pi * f * t + phase) * np.exp(-t / (decay * dscale))
    return ramp_in(out, attack)


# Instrument voices. `bright` (0..1) scales the upper partials.

def marimba(freq, seconds=0.8, bright=0.5, decay=0.35):
    return partials(freq, seconds,
                    [(1.0, 1.0, 1.0), (3.93, 0.30 * bright, 0.22), (9.16, 0.08 * bright, 0.10)],
                    decay=decay, attack=0.003)


def kalimba(freq, seconds=1.2, bright=0.5, decay=0.6):
    return partials(freq, seconds,
                    [(1.0, 1.0, 1.0), (2.0, 0.08, 0.5), (5.93, 0.22 * bright, 0.18),
                     (11.7, 0.05 * bright, 0.08)],
                    decay=decay, attack=0.002)


def bell(freq, seconds=1.0, bright=0.6, decay=0.5):
    return partials(freq, seconds,
                    [(1.0, 1.0, 1.0), (2.756, 0.45 * bright, 0.6), (5.404, 0.22 * bright, 0.35),
                     (8.933, 0.10 * bright, 0.2)],
                    decay=decay, attack=0.002)


def coin_ping(freq, seconds=0.45, bright=0.6, decay=0.22):
    """A small struck metal disc: strong fundamental, a few inharmonic modes."""
    return partials(freq, seconds,
                    [(1.0, 1.0, 1.0), (2.32, 0.40 * bright, 0.7), (4.25, 0.18 * bright, 0.4),
                     (6.63, 0.07 * bright, 0.25)],
                    decay=decay, attack=0.001)


def pluck(freq, seconds=1.0, bright=0.5, decay=0.5, harmonics=10):
    """Soft string pluck: harmonic series whose upper members die faster."""
    parts = []
    for k in range(1, harmonics + 1):
        amp = (1.0 / k ** 1.6) * (1.0 if k == 1 else bright)
        parts.append((float(k), amp, 1.0 / (1.0 + 0.55 * (k - 1))))
    return partials(freq, seconds, parts, decay=decay, attack=0.003)


def soft_bass(freq, seconds, attack=0.02, release=0.12):
    n = n_of(seconds)
    t = t_axis(n)
    x = (np.sin(2 * np.pi * freq * t) + 0.18 * np.sin(4 * np.pi * freq * t)
         + 0.05 * np.sin(6 * np.pi * freq * t))
    x *= np.exp(-t / 1.4)
    ramp_in(x, attack)
    return ramp_out(x, release)


def pad(freqs, seconds, attack=0.5, release=0.8, rng=None):
    """Warm sustained chord: a few soft harmonics per note, slightly detuned pairs."""
    n = n_of(seconds)
    t = t_axis(n)
    x = np.zeros(n)
    rng = rng or np.random.default_rng(0)
    for f in freqs:
        for det in (-0.12, 0.12):
            ph = rng.uniform(0, 2 * np.pi)
            for k, a in ((1, 1.0), (2, 0.25), (3, 0.08)):
                x += a * np.sin(2 * np.pi * (f + det) * k * t + ph * k)
    ramp_in(x, attack)
    return ramp_out(x, release)


def glide(f0, f1, seconds, curve="exp", harmonics=((1, 1.0),)):
    """Tone whose pitch moves from f0 to f1; phase is integrated so it never jumps."""
    n = n_of(seconds)
    u = np.linspace(0.0, 1.0, n)
    f = f0 * (f1 / f0) ** u if curve == "exp" else f0 + (f1 - f0) * u
    ph = 2 * np.pi * np.cumsum(f) / SR
    x = np.zeros(n)
    for k, a in harmonics:
        x += a * np.sin(k * ph)
    return x


def noise(seconds, rng):
    return rng.standard_normal(n_of(seconds))


def fft_filter(x, lo=None, hi=None, order=2, circular=False):
    """Zero-phase band filter with Butterworth-shaped magnitude. A circular
    filter treats x as one period of a loop; otherwise x is padded so the
    end does not leak into the start."""
    n = len(x)
    pad_n = 0 if circular else min(n, SR // 2)
    y = np.concatenate([x, np.zeros(pad_n)])
    spectrum = np.fft.rfft(y)
    f = np.fft.rfftfreq(len(y), 1.0 / SR)
    g = np.ones_like(f)
    if lo:
        with np.errstate(divide="ignore"):
            g *= 1.0 / np.sqrt(1.0 + (lo / np.maximum(f, 1e-9)) ** (2 * order))
    if hi:
        g *= 1.0 / np.sqrt(1.0 + (f / hi) ** (2 * order))
    return np.fft.irfft(spectrum * g, len(y))[:n]


def place(buf, x, at_seconds, gain=1.0, wrap=False):
    """Mixes x into buf from at_seconds on; with wrap the overflow continues
    at the start of buf (a loop), otherwise it is cut."""
    start = n_of(at_seconds)
    n = len(buf)
    if wrap:
        idx = (start + np.arange(len(x))) % n
        np.add.at(buf, idx, gain * x)
    else:
        end = min(n, start + len(x))
        if end > start:
            buf[start:end] += gain * x[: end - start]
    return buf


def buffer(seconds):
    return np.zeros(n_of(seconds))
