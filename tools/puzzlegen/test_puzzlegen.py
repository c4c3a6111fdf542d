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

        def level_asks(word, level):
            def f(levels, daily):
                levels[level - 1]["Words"] = pg.shortest_first(levels[level - 1]["Words"] + [word])
                levels[level - 1]["Bounds"] = [b for b in levels[level - 1]["Bounds"] if b != word]
            return f

        def copy_level(levels, daily):
            # A later level asking four answers of an earlier one.
            levels[120]["Words"] = pg.shortest_first(set(levels[120]["Words"]) | set(levels[40]["Words"][:4]))

        def daily_neighbours(levels, daily):
            daily[2][11]["Words"] = pg.shortest_first(set(daily[2][11]["Words"]) | set(daily[2][10]["Words"][:3]))

        def weak_full(levels, daily):
            levels[140]["Letter"] = list("metals")
            levels[140]["Words"] = ["east", "last", "late", "same", "team", "least", "steal", "metals"]

        def flat_curve(levels, daily):
            levels[125:150] = copy.deepcopy(levels[100:125])
            for i, r in enumerate(levels[125:150], 126):
                r["Level"] = i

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
            (level_asks("din", 60), "answer din is on not-in-levels.txt"),
            (copy_level, "levels 41 and 121 share 4 answers"),
            (daily_neighbours, "daily 2/11 and 2/12 share 3 answers"),
            (weak_full, "the word of all the letters, metals, is"),
            (flat_curve, "levels 126-150 are not rarer than levels 101-125"),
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

    def test_interjections_are_bonus_words_and_the_first_levels_spell_none(self):
        for w in ("aw", "ew", "ok"):
            self.assertIn(w, LEX.accepted)
            self.assertNotIn(w, LEX.eligible)
        for r in LEVELS[:10]:
            self.assertFalse(any(pg.can_trace(w, r["Letter"]) for w in LEX.interjections), r)
        # The table spelling AW takes it as a bonus word.
        self.assertEqual(pg.refused_interjections(LEX, LEVELS, DAILY), 0)
        old = copy.deepcopy(LEVELS)
        spelled = next(r for r in old if "aw" in r["Bounds"])
        spelled["Bounds"].remove("aw")
        self.assertEqual(pg.refused_interjections(LEX, old, DAILY), 1)

    def test_weak_words_of_all_the_letters(self):
        self.assertIsNone(pg.weak_full_word(LEX, "winter"))
        for w in ("metals", "snowed", "glades", "bestow"):
            self.assertIsNotNone(pg.weak_full_word(LEX, w), w)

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
