#!/usr/bin/python3
"""Writes res/words/realwords.txt, the real English words the game knows
beyond a puzzle's answers and bonus words, so that a traced word that is
real but unused can be told from a slip of the finger.

    realwords.py write  [--tables DIR] [--out FILE]   write the list
    realwords.py check  [--tables DIR] [--out FILE]   fail when the list is stale

The words are those of the wider SCOWL tiers (up to 70, every spelling the
puzzles accept) and the generator's own accepted words, without blocked and
refused words, of three letters or more, and only those that some plate of
the level and daily tables can spell: a word no plate spells is never
traced, so the list stays small. The word lists are read by the puzzle
generator's own Lexicon.
"""

import argparse
import os
import sys

import puzzlegen as pg

WIDER_TIERS = pg.ACCEPT_TIERS + (70,)
OUT = os.path.join(pg.ROOT, "res", "words", "realwords.txt")
HEADER = "# Real words a plate can spell (tools/puzzlegen/realwords.py writes this file)\n"


def real_words(lex, levels, daily):
    words = {w for w in lex.accepted if len(w) >= 3}
    for t in WIDER_TIERS:
        for sp in pg.ACCEPT_SPELLINGS:
            for w in pg.read_words(f"{pg.SCOWL}/{sp}-words.{t}"):
                if len(w) >= 3 and w.isascii() and w.isalpha() and w.islower():
                    words.add(w)
    words -= lex.blocked
    words -= lex.not_accepted
    plates = [r["Letter"] for r in levels] + [r["Letter"] for g in daily for r in daily[g]]
    spelled = set()
    for letters in plates:
        spelled.update(pg.sub_sigs("".join(letters)))
    return sorted((w for w in words if pg.sig(w) in spelled), key=lambda w: (len(w), w))


def render(words):
    return HEADER + "".join(w.upper() + "\n" for w in words)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("command", choices=("write", "check"))
    ap.add_argument("--tables", default=os.path.join(pg.ROOT, "src", "app", "data"))
    ap.add_argument("--out", default=OUT)
    a = ap.parse_args()
    levels, daily = pg.read_tables(a.tables)
    text = render(real_words(pg.Lexicon(), levels, daily))
    if a.command == "write":
        with open(a.out, "w", encoding="utf-8") as f:
            f.write(text)
        print(f"{a.out}: {text.count(chr(10)) - 1} words, {len(text.encode())} bytes")
        return 0
    try:
        with open(a.out, encoding="utf-8") as f:
            same = f.read() == text
    except FileNotFoundError:
        same = False
    print("realwords: up to date" if same else f"realwords: {a.out} is stale; run realwords.py write")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
