#!/usr/bin/python3
"""Builds the level and daily puzzle tables of wordwheel offline.

    puzzlegen.py generate [--out DIR]   write the compiled tables (default src/app/data)
    puzzlegen.py check    [--tables DIR] check the committed tables against the word
                                         lists and regenerate them byte for byte
    puzzlegen.py report   [--tables DIR] [--before DIR]
                                         print the content figures (Markdown); with
                                         --before, the repeat figures of both tables
    puzzlegen.py answers  [--tables DIR] list every answer word (for reading)

Word sources: the SCOWL lists of the Debian package `scowl`, a frequency list
that keeps odd inflections out of the answers, two packaged profanity lists
and our own short lists, all under data/. Everything is sorted before use and
the only randomness is our own seeded generator, so the same inputs always
give the same bytes.
"""

import argparse
import hashlib
import itertools
import json
import math
import os
import re
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SCOWL = os.environ.get("WW_SCOWL_DIR", "/usr/share/dict/scowl")

ANSWER_TIERS = (10, 20, 35)
ACCEPT_TIERS = (10, 20, 35, 40, 50, 55, 60)
ACCEPT_SPELLINGS = ("english", "american", "british", "variant_1")
# Tier given to the words of also-accepted.txt, and the SCOWL lists they
# must come from.
ALSO_TIER = 70
ALSO_SOURCES = tuple(f"english-words.{t}" for t in (10, 20, 35, 40, 50, 55, 60, 70, 80)) + tuple(
    f"english-abbreviations.{t}" for t in (10, 20, 35, 40, 50, 55, 60)
)
# Occurrences in the frequency list (about 50 million words of film
# subtitles) below which a word is too rare to be asked for.
FREQ_MIN = 40
# How much a word's SCOWL tier lowers its commonness, in powers of ten of
# its count in the frequency list.
TIER_WEIGHT = {10: 0.0, 20: 0.3, 35: 0.6}
SEED = 20261223

LEVEL_COUNT = 150
DAILY_COUNT = 60
MAX_ANSWERS = 8
# Fewest occurrences of a level's word of all its letters: it is the word
# the level is built round.
FULL_MIN = 150
# Rarity goals of the first and the last level (minus log10 of a count).
RARITY_FIRST = -4.85
RARITY_LAST = -3.1
# Levels sharing this many answers are too alike, wherever they are; words
# shared with the levels up to NEAR before cost NEAR_WEIGHT each, and a word
# asked before costs REUSE_WEIGHT for each time.
SHARED_MAX = 4
NEAR = 10
NEAR_WEIGHT = 0.25
REUSE_WEIGHT = 0.05
# Neighbouring daily puzzles of a grade share fewer answers than this.
DAILY_SHARED_MAX = 3

# Daily grades: letters, shortest and longest word, fewest and most answer
# words, goal in daily points.
DAILY_GRADES = {
    1: dict(letters=4, lo=2, hi=4, nmin=3, nmax=11, goal=45),
    2: dict(letters=5, lo=3, hi=5, nmin=4, nmax=15, goal=80),
    3: dict(letters=6, lo=4, hi=6, nmin=4, nmax=14, goal=120),
}
DAILY_POINTS = {2: 15, 3: 20, 4: 25, 5: 30, 6: 55, 7: 75}


def chapter_plan(level):
    """Shape of a level: letters, shortest and longest answer, fewest and most
    answers, most bonus words (None: any), and the hardest tier preferred."""
    ch = (level - 1) // 5 + 1
    if level <= 10:
        return dict(letters=3, lo=2, hi=3, nmin=2, nmax=2 if level == 1 else 3, bonus=0, tier=10)
    if level == 11:
        # The level whose help page shows the jar has a word to put in it.
        return dict(letters=3, lo=2, hi=3, nmin=2, nmax=4, bonus=1, bmin=1, tier=20)
    if level <= 13:
        return dict(letters=3, lo=2, hi=3, nmin=2, nmax=4, bonus=1, tier=20)
    if level <= 26:
        return dict(letters=4, lo=2, hi=4, nmin=3, nmax=6, bonus=1, tier=20)
    if ch <= 8:
        return dict(letters=4, lo=3, hi=4, nmin=4, nmax=6, bonus=None, tier=20)
    if ch <= 14:
        return dict(letters=5, lo=3, hi=5, nmin=4, nmax=6, bonus=None, tier=20)
    if ch <= 20:
        return dict(letters=5, lo=3, hi=5, nmin=5, nmax=8, bonus=None, tier=35)
    if ch <= 24:
        return dict(letters=6, lo=3, hi=6, nmin=5, nmax=8, bonus=None, tier=35)
    return dict(letters=6, lo=4, hi=6, nmin=6, nmax=8, bonus=None, tier=35)


# ---------------------------------------------------------------- word lists


def read_words(path):
    try:
        with open(path, encoding="utf-8") as f:
            return [w.strip() for w in f if w.strip()]
    except FileNotFoundError:
        sys.exit(f"puzzlegen: missing word list {path} (install the Debian package scowl)")


def read_list(name):
    out = []
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                out.append(line)
    return out


def plurals(w):
    out = {w + "s"}
    if re.search("(s|x|z|ch|sh)$", w):
        out.add(w + "es")
    if re.search("[^aeiou]y$", w):
        out.add(w[:-1] + "ies")
    return out


class Lexicon:
    def __init__(self):
        az = re.compile("[a-z]+$")
        two = {}
        for line in read_list("two-letter.txt"):
            kind, *words = line.split()
            for w in words:
                two[w] = kind
        self.two_answer = sorted(w for w, k in two.items() if k == "answer")
        # Interjections players type (AW, EW, OK) are accepted like the other
        # bonus words; the report counts the puzzles that would refuse them.
        self.interjections = sorted(w for w, k in two.items() if k == "interjection")
        self.two_bonus = sorted(w for w, k in two.items() if k in ("bonus", "interjection"))

        self.answer_tier = {}
        for t in ANSWER_TIERS:
            for w in read_words(f"{SCOWL}/english-words.{t}"):
                if az.match(w) and len(w) >= 3 and w not in self.answer_tier:
                    self.answer_tier[w] = t
        self.accept_tier = {}
        for t in ACCEPT_TIERS:
            for sp in ACCEPT_SPELLINGS:
                for w in read_words(f"{SCOWL}/{sp}-words.{t}"):
                    if az.match(w) and len(w) >= 3 and w not in self.accept_tier:
                        self.accept_tier[w] = t
        # Two-letter words come from our own list only; SCOWL has letter
        # names and plurals of letters at that length.
        english = {}
        for t in ACCEPT_TIERS:
            for w in read_words(f"{SCOWL}/english-words.{t}"):
                english.setdefault(w, t)
        for w in self.two_answer + self.two_bonus:
            t = english.get(w, 60)
            self.accept_tier[w] = t
            if w in self.two_answer:
                self.answer_tier[w] = min(t, 35)

        blocked = set()
        for name in ("leo-profanity-default.json", "naughty-words-en.json"):
            with open(os.path.join(DATA, name), encoding="utf-8") as f:
                for w in json.load(f):
                    w = w.lower()
                    if az.match(w):
                        blocked.add(w)
        blocked.update(read_list("own-blocklist.txt"))
        for w in sorted(blocked):
            blocked |= plurals(w)
        self.blocked = blocked
        self.no_answer = set(read_list("no-answer.txt"))
        # Fair daily answers that a level should not ask for; bonus words there.
        self.not_in_levels = set(read_list("not-in-levels.txt"))
        self.not_accepted = set(read_list("not-accepted.txt"))
        # Everyday words above the accepted tiers; the check proves each is
        # in a SCOWL list.
        self.also_accepted = sorted(set(read_list("also-accepted.txt")))
        for w in self.also_accepted:
            self.accept_tier.setdefault(w, ALSO_TIER)

        self.freq = {}
        for line in read_list("subtlex-word-frequencies.tsv"):
            w, c = line.split("\t")
            self.freq[w] = int(c)
        for line in read_list("frequency-fixes.txt"):
            w, c = line.split()
            self.freq[w] = int(c)

        self.accepted = {
            w: t for w, t in self.accept_tier.items() if w not in blocked and w not in self.not_accepted
        }
        # Everyday words outside the answer tiers that a level may still ask
        # for (YEAH, OKAY): left as bonus words, they let a level ask HAY.
        self.also_answer = sorted(set(read_list("also-answer.txt")))
        for w in self.also_answer:
            self.answer_tier.setdefault(w, max(ANSWER_TIERS))
        self.eligible = {}
        for w, t in self.answer_tier.items():
            if w in blocked or w in self.no_answer:
                continue
            if len(w) == 2 or self.freq.get(w, 0) >= FREQ_MIN:
                self.eligible[w] = t
        self.level_eligible = {w: t for w, t in self.eligible.items() if w not in self.not_in_levels}
        self.by_sig = {}
        for w in sorted(self.accepted):
            self.by_sig.setdefault(sig(w), []).append(w)
        self.blocked_sigs = {sig(w) for w in blocked if 2 <= len(w) <= 6}

    def traceable(self, letters):
        """Every accepted word spelled by the letters (each at most as often as
        it occurs), sorted."""
        out = set()
        for key in sub_sigs(letters):
            out.update(self.by_sig.get(key, ()))
        return sorted(out)

    def spells_blocked(self, letters):
        return any(key in self.blocked_sigs for key in sub_sigs(letters))


def sig(w):
    return "".join(sorted(w))


def sub_sigs(letters):
    """Sorted-letter keys of every sub-multiset of two letters or more."""
    letters = sig(letters)
    out = set()
    for n in range(2, len(letters) + 1):
        out.update("".join(c) for c in itertools.combinations(letters, n))
    return sorted(out)


def can_trace(word, letters):
    need, have = Counter(word), Counter(letters)
    return all(have[c] >= k for c, k in need.items())


# ------------------------------------------------------------------- random


class Rng:
    """Small deterministic generator (64-bit LCG, high bits), independent of
    the Python version."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.s = (self.s * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return self.s >> 33

    def below(self, n):
        return self.next() % n

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


def draw(key):
    """A fixed pseudo-random number for a letter set: each set keeps its
    draw whatever else changes in the word lists."""
    return int.from_bytes(hashlib.sha256(f"{SEED}:{key}".encode()).digest()[:8], "big")


# --------------------------------------------------------------- generation


def candidates(lex, n):
    """Letter sets of n letters, one per distinct multiset, each spelled by at
    least one answer word of n letters."""
    sets = sorted({sig(w) for w in lex.eligible if len(w) == n})
    return [s for s in sets if not lex.spells_blocked(s)]


def commonness(lex, w):
    """Sort key of answer words, commonest first. The count in the frequency
    list leads, since SCOWL gives an inflected form the tier of its stem
    (AIMS sits with AIM); a word of a higher tier needs a few times the
    count of a lower one to come first. Ties are alphabetical."""
    score = math.log10(max(lex.freq.get(w, 0), 1)) - TIER_WEIGHT.get(lex.eligible.get(w), 9)
    return (-round(score, 6), w)


def shortest_first(words):
    return sorted(words, key=lambda w: (len(w), w))


def stems(w):
    """Words that w could be a plain inflection of (plural, past, -ing, -er)."""
    out = set()
    for suf, adds in (("s", ("",)), ("es", ("",)), ("ies", ("y",)), ("ed", ("", "e")), ("ing", ("", "e")),
                      ("er", ("", "e")), ("est", ("", "e"))):
        if w.endswith(suf) and len(w) - len(suf) >= 2:
            base = w[: -len(suf)]
            for a in adds:
                out.add(base + a)
            if len(base) >= 3 and base[-1] == base[-2] and suf in ("ed", "ing", "er", "est"):
                out.add(base[:-1])
    out.discard(w)
    return out


def weak_full_word(lex, w):
    """Why w makes a weak word of all the letters, or None: it is rare, or a
    plain inflection of a commoner word (METALS, SNOWED, GLADES)."""
    count = lex.freq.get(w, 0)
    if count < FULL_MIN:
        return f"only {count} occurrences"
    for base in sorted(stems(w)):
        if base in lex.accepted and lex.freq.get(base, 0) > count:
            return f"an inflection of the commoner {base}"
    return None


def plan_level(lex, letters, plan):
    """Answers and bonus words of a level on these letters, or None when the
    letters do not fit the plan."""
    accepted = lex.traceable(letters)
    elig = [w for w in accepted if w in lex.level_eligible and plan["lo"] <= len(w) <= plan["hi"]]
    fulls = [w for w in elig if len(w) == len(letters)]
    if not fulls:
        return None
    elig.sort(key=lambda w: commonness(lex, w))
    # The commonest word of all the letters, then the commonest words of any
    # length: a level never asks for a rarer word while a commoner one is
    # only a bonus word.
    full = min(fulls, key=lambda w: commonness(lex, w))
    if weak_full_word(lex, full):
        return None
    answers = [full] + [w for w in elig if w != full][: plan["nmax"] - 1]
    if len(answers) < plan["nmin"]:
        return None
    if max(lex.eligible[w] for w in answers) > plan["tier"]:
        return None
    bonus = [w for w in accepted if w not in answers]
    if plan["bonus"] is not None and len(bonus) > plan["bonus"]:
        return None
    if len(bonus) < plan.get("bmin", 0):
        return None
    return shortest_first(answers), sorted(bonus)


def rarity(lex, answers):
    """How rare a puzzle's words are: the mean of minus log10 of the count of
    its words of three letters or more (two-letter words are all common)."""
    ws = [w for w in answers if len(w) > 2] or answers
    return -sum(math.log10(max(lex.freq.get(w, 1), 1)) for w in ws) / len(ws)


def difficulty(lex, answers):
    """Grows with the number and length of the words and with rarer words."""
    n = len(answers)
    return (
        0.5 * n
        + sum(len(w) for w in answers) / n
        + 0.03 * sum(lex.eligible[w] for w in answers) / n
        + 0.3 * rarity(lex, answers)
    )


def wheel_order(letters, words):
    """Letters in a shuffled order that does not itself read as an answer."""
    rng = Rng(draw(letters))
    ls = list(letters)
    for _ in range(20):
        rng.shuffle(ls)
        if "".join(ls) not in words:
            break
    return ls


def rarity_goal(level):
    """The rarity a level aims at: it grows evenly from the first level to the
    last."""
    return RARITY_FIRST + (RARITY_LAST - RARITY_FIRST) * (level - 1) / (LEVEL_COUNT - 1)


def build_levels(lex, used, first, last):
    """Levels one after another: each takes the unused letter set nearest to
    its rarity goal, less whatever it shares with the levels before it (a
    level never shares SHARED_MAX answers with another), ties in a seeded
    order."""
    rows = []
    fits_by_plan = {}
    seen = Counter()
    for level in range(first, last + 1):
        plan = chapter_plan(level)
        key = tuple(sorted(plan.items()))
        if key not in fits_by_plan:
            fits = []
            for s in candidates(lex, plan["letters"]):
                got = plan_level(lex, s, plan)
                if got:
                    fits.append((s, got, rarity(lex, got[0])))
            fits_by_plan[key] = fits
        goal = rarity_goal(level)
        best = None
        for s, (answers, bonus), r in fits_by_plan[key]:
            if s in used:
                continue
            mine = set(answers)
            near = 0
            clash = False
            for prev in rows:
                k = len(mine & set(prev["Words"]))
                if k >= SHARED_MAX:
                    clash = True
                    break
                if level - prev["Level"] <= NEAR:
                    near += k
            if clash:
                continue
            score = (
                abs(r - goal)
                + NEAR_WEIGHT * near
                + REUSE_WEIGHT * sum(seen[w] for w in answers if len(w) > 2)
            )
            cand = (round(score, 6), draw(s), s, answers, bonus)
            if best is None or cand < best:
                best = cand
        if best is None:
            sys.exit(f"puzzlegen: no letter set fits level {level}")
        _, _, s, answers, bonus = best
        used.add(s)
        seen.update(answers)
        rows.append(dict(Level=level, Letter=wheel_order(s, answers), Words=answers, Bounds=bonus))
    return rows


def daily_points(words):
    return sum(DAILY_POINTS[len(w)] for w in words)


def spread_out(pool):
    """Keeps the order of growing difficulty but moves a puzzle down when it
    shares DAILY_SHARED_MAX answers with the one before it: the next puzzle
    that shares fewer takes its place."""
    pool = list(pool)
    for i in range(1, len(pool)):
        prev = set(pool[i - 1][2])
        if len(prev & set(pool[i][2])) < DAILY_SHARED_MAX:
            continue
        for j in range(i + 1, len(pool)):
            if len(prev & set(pool[j][2])) < DAILY_SHARED_MAX:
                pool.insert(i, pool.pop(j))
                break
    return pool


def build_daily(lex, grade, used):
    g = DAILY_GRADES[grade]
    fits = []
    for s in candidates(lex, g["letters"]):
        if s in used:
            continue
        accepted = [w for w in lex.traceable(s) if g["lo"] <= len(w) <= g["hi"]]
        # Daily play counts every accepted word of the grade's lengths, so a
        # set that spells a word kept out of the answers would have to ask
        # for it or refuse it.
        if any(w in lex.no_answer for w in accepted):
            continue
        answers = [w for w in accepted if w in lex.eligible]
        # What refusing the rest costs: the counts of the refused words in
        # the frequency list, so a set that refuses GREY or NODE ranks below
        # one that refuses only SUET.
        refused = sum(max(lex.freq.get(w, 0), 1) for w in accepted if w not in lex.eligible)
        if not (g["nmin"] <= len(answers) <= g["nmax"]):
            continue
        if daily_points(answers) < g["goal"]:
            continue
        rare = sum(1 for w in answers if lex.eligible[w] > 20) / len(answers)
        fits.append((refused, round(rare, 1), draw(s), s, shortest_first(answers)))
    # Sets whose every accepted word of the grade's lengths is an answer come
    # first (daily play has no bonus list to catch the others), then the sets
    # whose refused words players are least likely to try; among equals the
    # sets of the commoner words, ties in a seeded order.
    fits.sort()
    pool = [(f[0], f[3], f[4]) for f in fits[:DAILY_COUNT]]
    if len(pool) < DAILY_COUNT:
        sys.exit(f"puzzlegen: only {len(pool)} letter sets fit daily grade {grade}")
    pool.sort(key=lambda f: (len(f[2]), difficulty(lex, f[2]), f[1]))
    pool = spread_out(pool)
    rows = []
    for i, (_, s, answers) in enumerate(pool, 1):
        used.add(s)
        rows.append(dict(Level=str(i), Letter=wheel_order(s, answers), Words=answers))
    return rows


def generate(lex):
    used = set()
    # The easy levels take their sets first, then the daily grades (which
    # need sets without stray words), then the rest of the levels.
    levels = build_levels(lex, used, 1, 26)
    daily = {g: build_daily(lex, g, used) for g in (1, 2, 3)}
    levels += build_levels(lex, used, 27, LEVEL_COUNT)
    return levels, daily


# ------------------------------------------------------------------- output

HEADER = (
    "// Generated by tools/puzzlegen/puzzlegen.py from its word lists; do not edit.\n"
    "// clang-format off\n"
)


def up(words):
    return "|".join(w.upper() for w in words)


def level_source(levels):
    out = [HEADER, '#include "data/bs_level_word.h"\n\n', "namespace BsLevelWorld {\n\n"]
    out.append(f"const std::array<Row, {LEVEL_COUNT}> kRows = {{{{\n")
    for r in levels:
        out.append(f'    {{{r["Level"]}, "{up(r["Letter"])}", "{up(r["Words"])}", "{up(r["Bounds"])}"}},\n')
    out.append("}};\n\n}  // namespace BsLevelWorld\n")
    return "".join(out)


def daily_source(daily):
    out = [HEADER, '#include "data/bs_word_daily.h"\n\n', "namespace bs_word_daily {\n\n"]
    out.append(f"const std::array<std::array<Row, {DAILY_COUNT}>, 3> kTables = {{{{\n")
    for g in (1, 2, 3):
        out.append(f"    // grade {g}\n    {{{{\n")
        for r in daily[g]:
            out.append(f'        {{"{r["Level"]}", "{up(r["Letter"])}", "{up(r["Words"])}"}},\n')
        out.append("    }},\n")
    out.append("}};\n\n}  // namespace bs_word_daily\n")
    return "".join(out)


LEVEL_FILE = "bs_level_word_table.cpp"
DAILY_FILE = "bs_word_daily_table.cpp"


def write_tables(levels, daily, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, text in ((LEVEL_FILE, level_source(levels)), (DAILY_FILE, daily_source(daily))):
        with open(os.path.join(out_dir, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


ROW_LEVEL = re.compile(r'^\s*\{(\d+), "([A-Z|]*)", "([A-Z|]*)", "([A-Z|]*)"\},$')
ROW_DAILY = re.compile(r'^\s*\{"(\d+)", "([A-Z|]*)", "([A-Z|]*)"\},$')


def split(field):
    return [w.lower() for w in field.split("|")] if field else []


def read_tables(tables_dir):
    levels, daily = [], {1: [], 2: [], 3: []}
    with open(os.path.join(tables_dir, LEVEL_FILE), encoding="utf-8") as f:
        for line in f:
            m = ROW_LEVEL.match(line)
            if m:
                levels.append(dict(Level=int(m[1]), Letter=split(m[2]), Words=split(m[3]), Bounds=split(m[4])))
    grade = 0
    with open(os.path.join(tables_dir, DAILY_FILE), encoding="utf-8") as f:
        for line in f:
            g = re.match(r"^\s*// grade (\d)", line)
            if g:
                grade = int(g[1])
            m = ROW_DAILY.match(line)
            if m and grade:
                daily[grade].append(dict(Level=m[1], Letter=split(m[2]), Words=split(m[3])))
    return levels, daily


# ------------------------------------------------------------------- checks


def rarer_than_bonus(lex, r):
    """Pairs (answer, bonus word) of a level row where the answer is rarer
    than a bonus word that could have been asked instead. The commonest
    answer of all the letters is exempt: every level asks for one."""
    letters = "".join(r["Letter"])
    plan = chapter_plan(r["Level"])
    full = [w for w in r["Words"] if len(w) == len(letters) and w in lex.level_eligible]
    exempt = min(full, key=lambda w: commonness(lex, w)) if full else None
    asked = [w for w in r["Words"] if w != exempt]
    if not asked:
        return []
    rarest = max(asked, key=lambda w: commonness(lex, w))
    out = []
    for b in r["Bounds"]:
        if b in lex.level_eligible and plan["lo"] <= len(b) <= plan["hi"]:
            if commonness(lex, b) < commonness(lex, rarest):
                out.append((rarest, b))
    return out


def alike_levels(levels):
    """Pairs of level numbers whose answers overlap by SHARED_MAX or more."""
    out = []
    for i, a in enumerate(levels):
        for b in levels[i + 1 :]:
            if len(set(a["Words"]) & set(b["Words"])) >= SHARED_MAX:
                out.append((a["Level"], b["Level"]))
    return out


def alike_daily_neighbours(daily):
    """(grade, row number) of daily rows sharing DAILY_SHARED_MAX answers or
    more with the next row of their grade."""
    out = []
    for g in sorted(daily):
        rows = daily[g]
        for i in range(len(rows) - 1):
            if len(set(rows[i]["Words"]) & set(rows[i + 1]["Words"])) >= DAILY_SHARED_MAX:
                out.append((g, i + 1))
    return out


def block_rarity(lex, levels, size=25):
    """(first level, mean rarity) of each block of `size` levels."""
    out = []
    for a in range(0, len(levels), size):
        rows = levels[a : a + size]
        out.append((rows[0]["Level"], sum(rarity(lex, r["Words"]) for r in rows) / len(rows)))
    return out


def refused_interjections(lex, levels, daily):
    """Puzzles whose letters spell an interjection they do not accept."""
    n = 0
    for r in levels:
        spelled = set(lex.traceable("".join(r["Letter"]))) | set(
            w for w in lex.interjections if can_trace(w, r["Letter"])
        )
        n += any(w in spelled and w not in r["Words"] + r["Bounds"] for w in lex.interjections)
    for g in daily:
        c = DAILY_GRADES[g]
        for r in daily[g]:
            n += any(
                c["lo"] <= len(w) <= c["hi"] and can_trace(w, r["Letter"]) and w not in r["Words"]
                for w in lex.interjections
            )
    return n


def flagged_level_answers(lex, levels):
    """Level answers (counted per level) that are on no-answer.txt or
    not-in-levels.txt."""
    return [w for r in levels for w in r["Words"] if w in lex.no_answer or w in lex.not_in_levels]


def lexicon_problems(lex):
    """Rules on our own lists themselves."""
    errors = []
    listed = set()
    for name in ALSO_SOURCES:
        listed.update(read_words(f"{SCOWL}/{name}"))
    for w in lex.also_accepted:
        if w not in listed:
            errors.append(f"also-accepted.txt: {w} is in no SCOWL list the tool allows")
        if w in lex.blocked or w in lex.not_accepted:
            errors.append(f"also-accepted.txt: {w} is also blocked or not accepted")
    return errors


def problems(lex, levels, daily):
    """Rules that need the word lists: allowed tiers, block lists, words kept
    out of the answers, refused words and the order of commonness."""
    errors = lexicon_problems(lex)
    if len(levels) != LEVEL_COUNT or any(len(daily[g]) != DAILY_COUNT for g in daily):
        errors.append("tables do not have 150 level rows and 3 x 60 daily rows")
    for r in levels:
        where = f"level {r['Level']}"
        letters = "".join(r["Letter"])
        for w in r["Words"]:
            if w not in lex.answer_tier:
                errors.append(f"{where}: answer {w} is not in the answer tiers")
        for w in r["Bounds"]:
            if w not in lex.accept_tier:
                errors.append(f"{where}: bonus word {w} is not in the accepted tiers")
        for w in r["Words"] + r["Bounds"]:
            if w in lex.blocked:
                errors.append(f"{where}: {w} is on a block list")
        for w in r["Words"]:
            if w in lex.no_answer:
                errors.append(f"{where}: answer {w} is on no-answer.txt")
        for w in r["Bounds"]:
            if w in lex.not_accepted:
                errors.append(f"{where}: bonus word {w} is on not-accepted.txt")
        if lex.spells_blocked(letters):
            errors.append(f"{where}: the letters spell a blocked word")
        refused = set(lex.traceable(letters)) - set(r["Words"]) - set(r["Bounds"])
        if refused:
            errors.append(f"{where}: accepted words refused: {sorted(refused)}")
        for a, b in rarer_than_bonus(lex, r):
            errors.append(f"{where}: asks for {a} while the commoner {b} is only a bonus word")
        for w in r["Words"]:
            if w in lex.not_in_levels:
                errors.append(f"{where}: answer {w} is on not-in-levels.txt")
        full = [w for w in r["Words"] if len(w) == len(letters)]
        if full and all(weak_full_word(lex, w) for w in full):
            errors.append(f"{where}: the word of all the letters, {full[0]}, is {weak_full_word(lex, full[0])}")
    for a, b in alike_levels(levels):
        errors.append(f"levels {a} and {b} share {SHARED_MAX} answers or more")
    for g, i in alike_daily_neighbours(daily):
        errors.append(f"daily {g}/{i} and {g}/{i + 1} share {DAILY_SHARED_MAX} answers or more")
    blocks = block_rarity(lex, levels)
    for (a, ra), (b, rb) in zip(blocks, blocks[1:]):
        if rb <= ra:
            errors.append(f"levels {b}-{b + 24} are not rarer than levels {a}-{a + 24}")
    for g, rows in daily.items():
        for r in rows:
            where = f"daily {g}/{r['Level']}"
            for w in r["Words"]:
                if w not in lex.answer_tier:
                    errors.append(f"{where}: answer {w} is not in the answer tiers")
                if w in lex.blocked:
                    errors.append(f"{where}: {w} is on a block list")
                if w in lex.no_answer:
                    errors.append(f"{where}: answer {w} is on no-answer.txt")
            c = DAILY_GRADES[g]
            spelled = [w for w in lex.traceable("".join(r["Letter"])) if c["lo"] <= len(w) <= c["hi"]]
            for w in spelled:
                if w in lex.no_answer:
                    errors.append(f"{where}: the letters spell {w} of no-answer.txt")
                # Daily play refuses every other word; it may only be one
                # that players do not try.
                elif w not in r["Words"] and lex.freq.get(w, 0) >= FREQ_MIN:
                    errors.append(f"{where}: refuses {w}, a word players try")
            if lex.spells_blocked("".join(r["Letter"])):
                errors.append(f"{where}: the letters spell a blocked word")
    return errors


def check(lex, tables_dir):
    """The word-list rules on the committed tables, and that a new run of
    the generator gives the same bytes."""
    levels, daily = read_tables(tables_dir)
    errors = problems(lex, levels, daily)
    fresh_levels, fresh_daily = generate(lex)
    for name, text in ((LEVEL_FILE, level_source(fresh_levels)), (DAILY_FILE, daily_source(fresh_daily))):
        with open(os.path.join(tables_dir, name), encoding="utf-8") as f:
            if f.read() != text:
                errors.append(f"{name}: a new run of the generator gives different bytes")
    for e in errors:
        print(e)
    print(f"{0 if errors else 1} passed, {1 if errors else 0} failed")
    return 1 if errors else 0


# ------------------------------------------------------------------- report


def median(xs):
    xs = sorted(xs)
    n = len(xs)
    return xs[n // 2] if n % 2 else (xs[n // 2 - 1] + xs[n // 2]) / 2


def repeat_figures(lex, levels, daily):
    """The figures of how far puzzles repeat or refuse words, as rows of
    (what, value)."""
    flagged = flagged_level_answers(lex, levels)
    rows = [
        ("level answers on no-answer.txt or not-in-levels.txt", f"{len(flagged)} ({len(set(flagged))} distinct)"),
        ("puzzles refusing an interjection (AW, EW, OK)", str(refused_interjections(lex, levels, daily))),
        (f"level pairs sharing {SHARED_MAX} answers or more", str(len(alike_levels(levels)))),
        (f"neighbouring daily pairs sharing {DAILY_SHARED_MAX} or more", str(len(alike_daily_neighbours(daily)))),
        ("levels whose word of all the letters is weak", str(sum(
            1 for r in levels
            if all(weak_full_word(lex, w) for w in r["Words"] if len(w) == len(r["Letter"]))
        ))),
        ("most levels asking one word", "{1} ({0})".format(*max(
            (n, w) for w, n in Counter(w for r in levels for w in r["Words"] if len(w) > 2).items()
        ))),
    ]
    for first, r in block_rarity(lex, levels):
        rows.append((f"rarity of levels {first}-{first + 24}", f"{r:.2f}"))
    return rows


def report(lex, tables_dir, before_dir=None):
    levels, daily = read_tables(tables_dir)
    if before_dir:
        old = repeat_figures(lex, *read_tables(before_dir))
        new = repeat_figures(lex, levels, daily)
        out = ["| figure | before | after |", "|---|---|---|"]
        for (what, a), (_, b) in zip(old, new):
            out.append(f"| {what} | {a} | {b} |")
        print("\n".join(out))
        return 0
    answers = [w for r in levels for w in r["Words"]] + [w for g in daily for r in daily[g] for w in r["Words"]]
    bonus = [w for r in levels for w in r["Bounds"]]
    out = ["## Content figures", ""]
    n = len(answers)
    out.append(f"Answer words (all 330 puzzles, counted per puzzle): {n}, distinct {len(set(answers))}.")
    out.append("")
    out.append("| SCOWL tier of answers | share |")
    out.append("|---|---|")
    for t in (10, 20, 35):
        k = sum(1 for w in answers if lex.answer_tier.get(w, 99) <= t)
        out.append(f"| up to {t} | {100 * k / n:.1f} % ({k}) |")
    out.append("")
    out.append(f"Largest tier of any answer word: {max(lex.answer_tier.get(w, 99) for w in answers)}.")
    out.append(f"Largest tier of any bonus word: {max(lex.accept_tier.get(w, 99) for w in bonus) if bonus else '-'}.")
    refused = 0
    for r in levels:
        if set(lex.traceable("".join(r["Letter"]))) - set(r["Words"]) - set(r["Bounds"]):
            refused += 1
    out.append(f"Levels that refuse an accepted word: {refused}.")
    drefused = []
    for g in (1, 2, 3):
        c = DAILY_GRADES[g]
        k = 0
        for r in daily[g]:
            acc = [w for w in lex.traceable("".join(r["Letter"])) if c["lo"] <= len(w) <= c["hi"]]
            k += len(set(acc) - set(r["Words"]))
        drefused.append(f"grade {g}: {k}")
    out.append("Accepted words of a grade's lengths that daily puzzles do not count: " + ", ".join(drefused) + ".")
    out.append("")
    out.append("| levels | bonus words per level (min / mean / max) |")
    out.append("|---|---|")
    for a, b in ((1, 10), (11, 26), (27, 50), (51, 100), (101, 150)):
        ks = [len(r["Bounds"]) for r in levels if a <= r["Level"] <= b]
        out.append(f"| {a}-{b} | {min(ks)} / {sum(ks) / len(ks):.1f} / {max(ks)} |")
    out.append("")
    out.append("| chapter | letters | answer words | answer lengths |")
    out.append("|---|---|---|---|")
    for ch in range(1, 31):
        rows = levels[(ch - 1) * 5 : ch * 5]
        ls = sorted({len(r["Letter"]) for r in rows})
        ws = [len(r["Words"]) for r in rows]
        lens = [len(w) for r in rows for w in r["Words"]]
        out.append(
            f"| {ch} | {'-'.join(map(str, (ls[0], ls[-1]))) if len(ls) > 1 else ls[0]} "
            f"| {min(ws)}-{max(ws)} (mean {sum(ws) / 5:.1f}) | {min(lens)}-{max(lens)} |"
        )
    out.append("")
    out.append("| daily grade | goal | sum of word points: min / median / max | answer words |")
    out.append("|---|---|---|---|")
    for g in (1, 2, 3):
        pts = [daily_points(r["Words"]) for r in daily[g]]
        ws = [len(r["Words"]) for r in daily[g]]
        out.append(f"| {g} | {DAILY_GRADES[g]['goal']} | {min(pts)} / {median(pts)} / {max(pts)} | {min(ws)}-{max(ws)} |")
    print("\n".join(out))
    return 0


def list_answers(tables_dir):
    levels, daily = read_tables(tables_dir)
    words = {w for r in levels for w in r["Words"]} | {w for g in daily for r in daily[g] for w in r["Words"]}
    print("\n".join(sorted(words, key=lambda w: (len(w), w))))
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("command", choices=("generate", "check", "report", "answers"))
    ap.add_argument("--out", default=os.path.join(ROOT, "src", "app", "data"))
    ap.add_argument("--tables", default=os.path.join(ROOT, "src", "app", "data"))
    ap.add_argument("--before", help="tables to compare with (report only)")
    a = ap.parse_args()
    if a.command == "answers":
        return list_answers(a.tables)
    lex = Lexicon()
    if a.command == "generate":
        levels, daily = generate(lex)
        write_tables(levels, daily, a.out)
        return 0
    if a.command == "check":
        return check(lex, a.tables)
    return report(lex, a.tables, a.before)


if __name__ == "__main__":
    sys.exit(main())
