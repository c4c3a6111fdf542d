"""The background music: a gentle picnic tune in F major at 100 beats a
minute, 28 bars (67.2 s). Every note is mixed into one loop-length buffer
and whatever rings past the end continues at the start, so the last
sample leads into the first exactly as the tune does: the loop has no
seam, no tail and no fade."""

import numpy as np

from dsp import SR, bell, buffer, fft_filter, kalimba, marimba, midi, pad, place, pluck, soft_bass

BEAT = 0.6            # seconds; 26460 samples, so every beat starts on a whole sample
BAR = 4 * BEAT

# One chord a bar (or two): (root MIDI note, chord tones as semitones above it).
MAJ, MIN = (0, 4, 7), (0, 3, 7)
F, Dm, Bb, C, Am, Gm = (53, MAJ), (50, MIN), (46, MAJ), (48, MAJ), (45, MIN), (43, MIN)

CHORDS = [
    # A: bars 1-8
    [F], [Dm], [Bb], [C], [F], [Am], [Bb, C], [F],
    # B: bars 9-16
    [Bb], [C], [Am], [Dm], [Gm], [C], [F], [C],
    # A again: bars 17-24
    [F], [Dm], [Bb], [C], [F], [Am], [Bb, C], [F],
    # turn back: bars 25-28
    [Bb], [C], [Dm], [C],
]

# Melody per bar: (beat, MIDI note, length in beats).
MEL_A = [
    [(0, 72, 1.5), (1.5, 69, 0.5), (2, 72, 1), (3, 77, 1)],
    [(0, 76, 1.5), (1.5, 74, 0.5), (2, 72, 2)],
    [(0, 74, 1), (1, 72, 0.5), (1.5, 70, 0.5), (2, 69, 1), (3, 70, 1)],
    [(0, 72, 3), (3, 67, 1)],
    [(0, 69, 1), (1, 72, 1), (2, 77, 1.5), (3.5, 76, 0.5)],
    [(0, 76, 1), (1, 72, 1), (2, 69, 2)],
    [(0, 70, 1), (1, 74, 1), (2, 72, 1), (3, 76, 1)],
    [(0, 77, 3)],
]
MEL_B = [
    [(0, 74, 1.5), (1.5, 77, 0.5), (2, 74, 1), (3, 70, 1)],
    [(0, 72, 1.5), (1.5, 76, 0.5), (2, 79, 2)],
    [(0, 76, 1), (1, 72, 1), (2, 76, 1), (3, 81, 1)],
    [(0, 77, 2), (2, 74, 1), (3, 69, 1)],
    [(0, 70, 1), (1, 74, 1), (2, 79, 1.5), (3.5, 77, 0.5)],
    [(0, 76, 1), (1, 72, 1), (2, 67, 2)],
    [(0, 69, 1), (1, 72, 1), (2, 77, 1), (3, 81, 1)],
    [(0, 79, 2), (2, 76, 2)],
]
MEL_TURN = [
    [(0, 74, 2), (2, 72, 2)],
    [(0, 76, 3)],
    [(0, 77, 2), (2, 74, 2)],
    [(0, 72, 2), (2, 67, 1), (3, 69, 1)],
]
MELODY = MEL_A + MEL_B + MEL_A + MEL_TURN

# Kalimba arpeggio over a bar: indices into (root, third, fifth, octave, tenth).
ARP = [0, 2, 3, 4, 3, 2, 1, 2]


def _chord_at(bar, beat):
    chords = CHORDS[bar]
    return chords[0] if len(chords) == 1 or beat < 2 else chords[1]


def render(rng):
    bars = len(CHORDS)
    loop = buffer(bars * BAR)
    assert len(loop) == bars * int(round(BAR * SR)), "the loop must be whole samples"

    def jitter():
        return rng.uniform(-0.004, 0.004)

    for bar in range(bars):
        t0 = bar * BAR
        third_a = bar >= 16 and bar < 24  # the tune's return gets a bell doubling

        # Light bass: root on beat 1, fifth on beat 3 (root again on a second chord).
        for beat in (0, 2):
            root, kind = _chord_at(bar, beat)
            note = root - 12
            while note < 40:  # keep the bass between E2 and D#3, where small speakers still hint at it
                note += 12
            if beat == 2 and len(CHORDS[bar]) == 1:
                note += kind[2]
            place(loop, 0.42 * soft_bass(midi(note), BEAT * 1.8), t0 + beat * BEAT, wrap=True)

        # Arpeggio on eighths, an octave above the root, softer off the beat.
        for i, idx in enumerate(ARP):
            beat = i * 0.5
            root, kind = _chord_at(bar, beat)
            tones = [root + 12 + kind[0], root + 12 + kind[1], root + 12 + kind[2],
                     root + 24, root + 24 + kind[1]]
            vel = (0.22 if i % 2 == 0 else 0.15) * rng.uniform(0.9, 1.05)
            place(loop, vel * kalimba(midi(tones[idx]), 1.1, bright=0.35, decay=0.45),
                  t0 + beat * BEAT + jitter(), wrap=True)

        # Pad: the chord held softly under each bar.
        for part, (root, kind) in enumerate(CHORDS[bar]):
            length = BAR / len(CHORDS[bar])
            freqs = [midi(root + 12 + k) for k in kind]
            place(loop, 0.018 * pad(freqs, length + 0.6, attack=0.35, release=0.6, rng=rng),
                  t0 + part * length, wrap=True)

        # Melody: warm marimba and a soft pluck underneath it.
        for beat, note, length in MELODY[bar]:
            at = t0 + beat * BEAT + jitter()
            vel = 0.5 * rng.uniform(0.92, 1.04)
            ring = length * BEAT + 0.8
            place(loop, vel * marimba(midi(note), ring, bright=0.45, decay=0.45), at, wrap=True)
            place(loop, 0.35 * vel * pluck(midi(note), ring, bright=0.3, decay=0.5,
                                           harmonics=6), at, wrap=True)
            if third_a:
                place(loop, 0.12 * vel * bell(midi(note + 12), ring, bright=0.3, decay=0.35),
                      at, wrap=True)

        # A quiet shaker on the off-beats from the second section on.
        if bar >= 8:
            for i in range(8):
                if i % 2 == 1:
                    hit = fft_filter(rng.standard_normal(int(0.06 * SR)), 5000, 10000)
                    hit *= np.exp(-np.arange(len(hit)) / (0.012 * SR))
                    hit[: int(0.002 * SR)] *= np.linspace(0, 1, int(0.002 * SR))
                    place(loop, 0.012 * hit, t0 + i * 0.5 * BEAT + jitter(), wrap=True)

    # Take the low rumble and the top hiss off the whole loop (circularly,
    # so the filter keeps the seam seamless), then remove any DC.
    loop = fft_filter(loop, 35, 9000, order=2, circular=True)
    return loop - loop.mean()
