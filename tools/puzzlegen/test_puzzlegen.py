#!/usr/bin/python3
"""The word-list checks catch each kind of bad row; the committed tables
read back as written."""

import copy
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import puzzlegen as pg  # noqa: E402

LEX = pg.Lexicon()
LEVELS, DAILY = pg.read_tables(os.path.join(pg.ROOT, "src", "app", "data"))


def broken(change):
    levels, daily = copy.deepcopy(LEVELS), copy.deepcopy(DAILY)
    change(levels, daily)
    return pg.problems(LEX, levels, daily)


class Checks(unittest.TestCase):
    def test_committed_tables_pass(self):
        self.assertEqual(pg.problems(LEX, LEVELS, DAILY), [])
        self.assertEqual(len(LEVELS), 150)
        self.assertEqual([len(DAILY[g]) for g in (1, 2, 3)], [60, 60, 60])

    def test_each_fault_is_reported(self):
        def answer(word):
            def f(levels, daily):
                levels[59]["Words"].append(word)
            return f

        def bonus(word):
            def f(levels, daily):
                levels[99]["Bounds"].append(word)
            return f

        def drop_bonus(levels, daily):
            levels[99]["Bounds"].pop()

        def blocked_wheel(levels, daily):
            daily[2][0]["Letter"] = list("sexton")

        def daily_answer(levels, daily):
            daily[1][4]["Words"].append("zzz")

        def rarer_asked(levels, daily):
            # Swap the commonest asked word with a rarer bonus word of an
            # allowed length: the level now asks for the rarer one.
            for r in levels:
                plan = pg.chapter_plan(r["Level"])
                n = len(r["Letter"])
                asked = [w for w in r["Words"] if len(w) < n]
                spare = [b for b in r["Bounds"] if b in LEX.eligible and plan["lo"] <= len(b) <= plan["hi"]]
                if asked and spare:
                    a = min(asked, key=lambda w: pg.commonness(LEX, w))
                    b = max(spare, key=lambda w: pg.commonness(LEX, w))
                    r["Words"] = pg.shortest_first([w for w in r["Words"] if w != a] + [b])
                    r["Bounds"] = sorted([w for w in r["Bounds"] if w != b] + [a])
                    return
            raise AssertionError("no level has an answerable bonus word")

        def daily_spells_no_answer(levels, daily):
            daily[1][0]["Letter"] = list("frog")
            daily[1][0]["Words"] = ["fog", "for", "frog"]

        def daily_refuses_common(levels, daily):
            row = daily[3][0]
            row["Words"] = sorted(row["Words"], key=lambda w: pg.commonness(LEX, w))[1:]

        cases = [
            (answer("zygote"), "is not in the answer tiers"),  # a rare word
            (answer("colour"), "is not in the answer tiers"),  # a British spelling
            (bonus("qqqz"), "is not in the accepted tiers"),
            (bonus("shit"), "is on a block list"),
            (drop_bonus, "accepted words refused"),
            (blocked_wheel, "the letters spell a blocked word"),
            (daily_answer, "is not in the answer tiers"),
            (lambda levels, daily: levels.pop(), "150 level rows"),
            (answer("thee"), "answer thee is on no-answer.txt"),
            (bonus("fart"), "bonus word fart is on not-accepted.txt"),
            (rarer_asked, "while the commoner"),
            (daily_spells_no_answer, "the letters spell fro of no-answer.txt"),
            (daily_refuses_common, "a word players try"),
        ]
        for change, expected in cases:
            with self.subTest(expected=expected):
                errors = broken(change)
                self.assertTrue(any(expected in e for e in errors), errors)

    def test_block_lists_cover_plurals_and_our_own_words(self):
        for w in ("bitches", "wankers", "twats", "chink"):
            self.assertIn(w, LEX.blocked)
        self.assertTrue(LEX.spells_blocked("sxe"))
        self.assertFalse(LEX.spells_blocked("cat"))

    def test_our_lists_are_checked_against_scowl(self):
        lex = copy.copy(LEX)
        lex.also_accepted = ["orca", "qqqz", "fart"]
        errors = pg.lexicon_problems(lex)
        self.assertTrue(any("qqqz is in no SCOWL list" in e for e in errors), errors)
        self.assertTrue(any("fart is also blocked or not accepted" in e for e in errors), errors)
        self.assertFalse(any("orca" in e for e in errors), errors)

    def test_commonness_leads_with_the_count_not_the_tier(self):
        # AIMS shares the first tier with AIM, HAM sits in the second; a
        # player knows HAM far better.
        self.assertLess(pg.commonness(LEX, "ham"), pg.commonness(LEX, "aims"))
        self.assertLess(pg.commonness(LEX, "air"), pg.commonness(LEX, "earl"))
        # "don't" split by the list's tokenizer no longer counts for DON.
        self.assertLess(LEX.freq["don"], 5000)

    def test_odd_inflections_never_become_answers(self):
        for w in ("lefter", "tarter", "hatted", "balds"):
            self.assertNotIn(w, LEX.eligible)
        # Both spellings are accepted as bonus words.
        self.assertIn("color", LEX.accepted)
        self.assertIn("colour", LEX.accepted)


if __name__ == "__main__":
    unittest.main()
