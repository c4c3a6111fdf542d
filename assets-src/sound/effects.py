"""Recipes of the short sound effects. Each returns raw samples; build.py
trims, fades, removes DC and normalises them. Pitches sit in C major so
effects that overlap (a found word and its combo cheer) agree."""

import numpy as np

from dsp import (SR, bell, buffer, coin_ping, exp_env, fft_filter, glide, kalimba,
                 marimba, midi, n_of, noise, partials, place, pluck, ramp_in, ramp_out)


def _tick(freq, decay=0.025, bright=0.4):
    """A small wooden tick: a damped tone with a faint body an octave down."""
    x = marimba(freq, 0.12, bright=bright, decay=decay)
    body = marimba(freq / 2, 0.12, bright=0.2, decay=decay * 1.4)
    return x + 0.35 * body


def _airy(seconds, lo, hi, rng, decay=None):
    x = fft_filter(noise(seconds, rng), lo, hi, order=2)
    if decay:
        x *= exp_env(len(x), decay, attack=0.004)
    return x / (np.max(np.abs(x)) + 1e-12)


def btnpress(rng):
    buf = buffer(0.14)
    place(buf, _tick(midi(84), decay=0.022), 0.0)
    place(buf, 0.05 * _airy(0.01, 2500, 6000, rng, decay=0.003), 0.0)
    return buf


def wordbtn(rng):
    buf = buffer(0.16)
    place(buf, _tick(midi(79), decay=0.03, bright=0.3), 0.0)
    place(buf, 0.4 * _tick(midi(91), decay=0.015, bright=0.2), 0.012)
    return buf


def propbtn(rng):
    # A soft bubble pop: a quick upward glide that dies at once.
    g = glide(380, 980, 0.07, harmonics=((1, 1.0), (2, 0.12)))
    g *= exp_env(len(g), 0.035, attack=0.003)
    buf = buffer(0.2)
    place(buf, g, 0.0)
    place(buf, 0.35 * marimba(midi(86), 0.15, bright=0.2, decay=0.04), 0.05)
    return buf


def loadbar(rng):
    # The bar filling: a rising, softly pulsing tone with pips climbing the scale.
    dur = 1.9
    g = glide(midi(67), midi(84), dur, harmonics=((1, 1.0), (2, 0.2), (3, 0.05)))
    t = np.arange(len(g)) / SR
    g *= 0.5 + 0.5 * (0.5 + 0.5 * np.sin(2 * np.pi * 9.0 * t))
    ramp_in(g, 0.15)
    ramp_out(g, 0.35)
    buf = buffer(dur + 0.3)
    place(buf, 0.35 * g, 0.0)
    scale = [72, 74, 76, 77, 79, 81, 83, 84, 86, 88, 89, 91, 93, 95, 96]
    for i, m in enumerate(scale):
        place(buf, (0.25 + 0.02 * i) * bell(midi(m), 0.3, bright=0.3, decay=0.08), 0.12 * i)
    return buf


def prop(rng):
    # A hint: an upward sparkle of bells and a faint shimmer.
    buf = buffer(0.9)
    for i, m in enumerate([84, 88, 91, 96]):
        place(buf, (0.8 - 0.1 * i) * bell(midi(m), 0.6, bright=0.45, decay=0.22), 0.055 * i)
    place(buf, 0.12 * _airy(0.6, 5000, 11000, rng, decay=0.18), 0.04)
    return buf


def butterfly(rng):
    # Wings: noise fluttering at 22 Hz, and a two-note twinkle.
    dur = 0.42
    x = _airy(dur, 1200, 4500, rng)
    t = np.arange(len(x)) / SR
    x *= (0.5 + 0.5 * np.sin(2 * np.pi * 22.0 * t)) ** 2
    x *= np.sin(np.pi * t / dur) ** 1.5
    buf = buffer(dur + 0.15)
    place(buf, 0.35 * x, 0.0)
    place(buf, 0.5 * bell(midi(91), 0.4, bright=0.3, decay=0.12), 0.05)
    place(buf, 0.4 * bell(midi(98), 0.35, bright=0.25, decay=0.1), 0.13)
    return buf


def coin(rng):
    buf = buffer(0.7)
    place(buf, 0.8 * coin_ping(midi(83), 0.5), 0.0)
    place(buf, 1.0 * coin_ping(midi(88), 0.6, decay=0.25), 0.075)
    return buf


def wordwrong(rng):
    # Two soft low notes stepping down, slightly bent: "not that one".
    buf = buffer(0.5)
    for i, (m0, m1) in enumerate([(64, 63.6), (60, 59.2)]):
        g = glide(midi(m0), midi(m1), 0.26, harmonics=((1, 1.0), (2, 0.3), (3, 0.12), (5, 0.04)))
        g *= exp_env(len(g), 0.11, attack=0.008)
        place(buf, g, 0.13 * i)
    return fft_filter(buf, None, 2500)


def wordright(rng):
    buf = buffer(0.75)
    place(buf, 0.7 * kalimba(midi(76), 0.6, bright=0.5, decay=0.25), 0.0)
    place(buf, 0.9 * kalimba(midi(83), 0.7, bright=0.5, decay=0.3), 0.07)
    place(buf, 0.5 * bell(midi(88), 0.6, bright=0.3, decay=0.25), 0.07)
    return buf


def change(rng):
    # The tiles swap places: a swish and four quick ticks.
    buf = buffer(0.5)
    sw = _airy(0.32, 900, 3500, rng)
    t = np.arange(len(sw)) / SR
    sw *= np.sin(np.pi * t / 0.32) ** 2
    place(buf, 0.25 * sw, 0.0)
    for i, m in enumerate([79, 84, 81, 86]):
        place(buf, 0.7 * _tick(midi(m), decay=0.02, bright=0.3), 0.06 + 0.065 * i)
    return buf


def excellence(rng):
    buf = buffer(1.4)
    for i, m in enumerate([72, 76, 79, 84]):
        place(buf, 0.6 * kalimba(midi(m), 0.8, bright=0.5, decay=0.3), 0.07 * i)
    for m in (84, 88, 91):
        place(buf, 0.35 * bell(midi(m), 1.0, bright=0.5, decay=0.4), 0.32)
    place(buf, 0.08 * _airy(0.8, 5000, 10000, rng, decay=0.3), 0.3)
    return buf


def extraword(rng):
    # A word dropping into the glass jar: a bloop and a glassy ping.
    buf = buffer(0.65)
    b = glide(420, 1300, 0.09, harmonics=((1, 1.0), (2, 0.1)))
    b *= exp_env(len(b), 0.05, attack=0.004)
    place(buf, 0.6 * b, 0.0)
    glass = partials(midi(96), 0.5, [(1.0, 1.0, 1.0), (2.61, 0.3, 0.5), (4.89, 0.1, 0.3)],
                     decay=0.16, attack=0.001)
    place(buf, 0.7 * glass, 0.07)
    place(buf, 0.4 * partials(midi(91), 0.4, [(1.0, 1.0, 1.0), (2.61, 0.2, 0.5)], decay=0.12),
          0.11)
    return buf


def _cheer(notes, step, bright, sparkle, rng, tail):
    """A rising jingle; more notes, a higher register and brighter voices as
    the combo grows."""
    total = step * len(notes) + tail
    buf = buffer(total)
    for i, m in enumerate(notes):
        last = i == len(notes) - 1
        dec = 0.35 if last else 0.18
        v = (1.0 - bright) * marimba(midi(m), tail + 0.3, bright=bright, decay=dec)
        v += bright * bell(midi(m), tail + 0.3, bright=bright, decay=dec)
        place(buf, (1.0 if last else 0.75) * v, step * i)
    if sparkle > 0:
        place(buf, sparkle * _airy(tail, 4500, 12000, rng, decay=tail / 3), step * (len(notes) - 1))
        for j in range(6):
            m = 96 + 2 * j
            place(buf, 0.8 * sparkle * bell(midi(m), 0.3, bright=0.5, decay=0.08),
                  step * (len(notes) - 1) + 0.04 * j)
    return buf


def good(rng):
    return _cheer([67, 72], 0.09, 0.15, 0.0, rng, 0.45)


def nice(rng):
    return _cheer([72, 76, 79], 0.08, 0.35, 0.0, rng, 0.5)


def wonderful(rng):
    return _cheer([76, 79, 84, 88], 0.075, 0.6, 0.08, rng, 0.55)


def fantastic(rng):
    return _cheer([79, 84, 88, 91, 96], 0.07, 0.85, 0.2, rng, 0.65)


def _reel_stop(m, rng):
    buf = buffer(0.4)
    thud = np.sin(2 * np.pi * 110 * np.arange(n_of(0.12)) / SR) * exp_env(n_of(0.12), 0.03)
    place(buf, 0.6 * thud, 0.0)
    place(buf, 0.5 * _tick(midi(76), decay=0.02, bright=0.5), 0.0)
    place(buf, 0.7 * bell(midi(m), 0.35, bright=0.35, decay=0.12), 0.02)
    return buf


def slot1(rng):
    return _reel_stop(72, rng)


def slot2(rng):
    return _reel_stop(76, rng)


def slot3(rng):
    return _reel_stop(79, rng)


def slotrun(rng):
    # The lever: a ratchet that speeds up, then a soft thunk.
    buf = buffer(0.7)
    at = 0.0
    for i in range(6):
        place(buf, 0.55 * _tick(midi(81 + (i % 2) * 2), decay=0.012, bright=0.5), at)
        at += 0.085 - 0.01 * i
    thud = np.sin(2 * np.pi * 95 * np.arange(n_of(0.2)) / SR) * exp_env(n_of(0.2), 0.05)
    place(buf, 0.8 * thud, at)
    place(buf, 0.5 * marimba(midi(67), 0.3, bright=0.3, decay=0.08), at)
    return buf


def slotaction(rng):
    # The reels spinning; one period of a seamless loop (rendered wrapped).
    period = 0.48
    buf = buffer(period)
    hum = fft_filter(rng.standard_normal(len(buf)), 300, 1400, order=2, circular=True)
    hum /= np.max(np.abs(hum))
    place(buf, 0.12 * hum, 0.0)
    for i in range(8):
        m = [79, 76, 81, 76, 79, 76, 83, 76][i]
        place(buf, 0.5 * _tick(midi(m), decay=0.012, bright=0.4), period * i / 8, wrap=True)
    return buf


def slotcoin(rng):
    buf = buffer(1.2)
    for i in range(11):
        m = 86 + rng.integers(-2, 3)
        gain = 0.9 - 0.035 * i
        place(buf, gain * coin_ping(midi(m) * rng.uniform(0.99, 1.01), 0.3, decay=0.1),
              0.085 * i + rng.uniform(0.0, 0.015))
    return buf


def slotget(rng):
    buf = buffer(1.6)
    for i, m in enumerate([72, 76, 79, 84, 88]):
        place(buf, 0.7 * kalimba(midi(m), 0.8, bright=0.6, decay=0.25), 0.07 * i)
    for m in (84, 88, 91, 96):
        place(buf, 0.3 * bell(midi(m), 1.2, bright=0.5, decay=0.45), 0.36)
    for j in range(7):
        place(buf, 0.35 * coin_ping(midi(88 + rng.integers(-2, 4)), 0.3, decay=0.1),
              0.4 + 0.09 * j + rng.uniform(0, 0.02))
    return buf


def lvup(rng):
    buf = buffer(1.8)
    sw = glide(midi(60), midi(84), 0.45, harmonics=((1, 1.0), (2, 0.15)))
    t = np.arange(len(sw)) / SR
    sw *= np.sin(np.pi * t / 0.45) ** 2
    place(buf, 0.25 * sw, 0.0)
    for i, m in enumerate([72, 76, 79, 84, 88, 91]):
        place(buf, 0.6 * kalimba(midi(m), 0.9, bright=0.55, decay=0.3), 0.3 + 0.065 * i)
    for m in (84, 88, 91):
        place(buf, 0.3 * bell(midi(m), 1.2, bright=0.5, decay=0.45), 0.7)
    place(buf, 0.08 * _airy(0.9, 5000, 11000, rng, decay=0.3), 0.68)
    return buf


def _star(m, rng):
    buf = buffer(0.7)
    place(buf, 0.9 * bell(midi(m), 0.6, bright=0.55, decay=0.22), 0.0)
    place(buf, 0.4 * bell(midi(m + 7), 0.5, bright=0.4, decay=0.15), 0.05)
    place(buf, 0.05 * _airy(0.4, 6000, 12000, rng, decay=0.12), 0.0)
    return buf


def star1(rng):
    return _star(84, rng)


def star2(rng):
    return _star(88, rng)


def star3(rng):
    return _star(91, rng)


def giftopen(rng):
    # Paper and ribbon give way, then a little "ta-da".
    buf = buffer(1.3)
    for i in range(3):
        r = _airy(0.09, 1500, 7000, rng, decay=0.03)
        place(buf, (0.25 + 0.08 * i) * r, 0.07 * i)
    for i, m in enumerate([79, 84, 88]):
        place(buf, 0.6 * kalimba(midi(m), 0.9, bright=0.5, decay=0.3), 0.24 + 0.08 * i)
    place(buf, 0.35 * bell(midi(96), 0.8, bright=0.4, decay=0.3), 0.42)
    place(buf, 0.08 * _airy(0.7, 5000, 11000, rng, decay=0.25), 0.4)
    return buf


# file name -> (recipe, loops?, what it is for)
EFFECTS = {
    "btnpress": (btnpress, False, "button pressed: a soft wooden tick"),
    "loadbar": (loadbar, False, "experience bar filling: rising pulse with climbing pips"),
    "prop": (prop, False, "hint used: upward bell sparkle"),
    "propbtn": (propbtn, False, "hint button: soft bubble pop"),
    "wordbtn": (wordbtn, False, "letter tile: light double tick"),
    "butterfly": (butterfly, False, "butterfly hop, icons flying: wing flutter and twinkle"),
    "coin": (coin, False, "coins arrive: two-note coin ping"),
    "wordwrong": (wordwrong, False, "word rejected: two soft low notes stepping down"),
    "wordright": (wordright, False, "grid word found: rising kalimba pair"),
    "change": (change, False, "letters reshuffled: swish and four ticks"),
    "Excellence": (excellence, False, "excellent: arpeggio and bell chord"),
    "extraword": (extraword, False, "bonus word into the jar: bloop and glass ping"),
    "Good": (good, False, "combo 1: two mellow marimba notes"),
    "Nice": (nice, False, "combo 2: three notes, a little brighter"),
    "Wonderful": (wonderful, False, "combo 3: four notes, bells, light sparkle"),
    "fantastic": (fantastic, False, "combo 4: five high bell notes, full sparkle"),
    "slot1": (slot1, False, "reel 3 stops: clunk and C"),
    "slot2": (slot2, False, "reel 2 stops: clunk and E"),
    "slot3": (slot3, False, "reel 1 stops: clunk and G"),
    "slotget": (slotget, False, "slot win collected: fanfare with coins"),
    "slotrun": (slotrun, False, "spin pressed: ratchet and thunk"),
    "slotcoin": (slotcoin, False, "slot coins counted: run of coin pings"),
    "slotaction": (slotaction, True, "reels spinning: seamless loop of ticks and hum"),
    "lvup": (lvup, False, "level up: sweep, arpeggio, bell chord"),
    "star1": (star1, False, "first star: bell twinkle on C"),
    "star2": (star2, False, "second star: bell twinkle on E"),
    "star3": (star3, False, "third star: bell twinkle on G"),
    "giftOpen": (giftopen, False, "gift box opens: paper rustle and ta-da"),
}
