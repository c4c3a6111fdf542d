// The compiled puzzle tables obey every content rule, and the rule checks
// themselves catch each kind of broken row.
#include <gtest/gtest.h>

#include <set>

#include "content_rules.h"
#include "data/bs_level_word.h"
#include "data/bs_word_daily.h"

namespace {

using namespace content_rules;

// Puts a row's problems on one line for the failure message; no problems give an empty string.
std::string joined(const Problems &p) {
    std::string s;
    for (const auto &x : p) {
        s += x + "; ";
    }
    return s;
}

// Rows are indexed from 0 and levels from 1, so row i is checked as position i + 1. The size is
// asserted first because the loop indexes up to 149.
TEST(PuzzleTables, EveryLevelRowObeysTheRules) {
    ASSERT_EQ(BsLevelWorld::kRows.size(), 150u);
    for (int i = 0; i < 150; ++i) {
        auto p = levelRow(BsLevelWorld::kRows[static_cast<size_t>(i)], i + 1);
        EXPECT_TRUE(p.empty()) << "level " << i + 1 << ": " << joined(p);
    }
}

// Grade g is table g - 1, and positions start again from 1 in each grade.
TEST(PuzzleTables, EveryDailyRowObeysItsGrade) {
    for (int g = 1; g <= 3; ++g) {
        const auto &table = bs_word_daily::kTables[static_cast<size_t>(g - 1)];
        ASSERT_EQ(table.size(), 60u);
        for (int i = 0; i < 60; ++i) {
            auto p = dailyRow(table[static_cast<size_t>(i)], g, i + 1);
            EXPECT_TRUE(p.empty()) << "grade " << g << " row " << i + 1 << ": " << joined(p);
        }
    }
}

// One set collects the keys of the levels and of all three daily grades, so a daily row clashing
// with a level is caught as well as two clashing levels. insert reports false in second when the
// key is already there. With no clash the set ends with 150 + 3 * 60 = 330 keys.
TEST(PuzzleTables, NoLetterSetIsUsedTwice) {
    std::set<std::string> seen;
    for (const auto &row : BsLevelWorld::kRows) {
        EXPECT_TRUE(seen.insert(letterSet(row.Letter)).second) << "level " << row.Level;
    }
    for (int g = 0; g < 3; ++g) {
        for (const auto &row : bs_word_daily::kTables[static_cast<size_t>(g)]) {
            EXPECT_TRUE(seen.insert(letterSet(row.Letter)).second)
                << "grade " << g + 1 << " row " << row.Level;
        }
    }
    EXPECT_EQ(seen.size(), 330u);
}

struct BadLevel {
    BsLevelWorld::Row row;
    // Where the row is said to stand, kept apart from row.Level so that the two can disagree, as
    // in the case with Level 41 at position 40.
    int position;
    const char *problem;  // start of the expected complaint
};

// Each row must draw the complaint named beside it; other complaints about the same row are
// allowed. For example, TAT can't be traced on C, A, T because it needs two T tiles, and "CAB|"
// ends in an empty word. A changed message in the rule checks must be changed here too.
TEST(PuzzleRules, EachBrokenLevelRowIsCaught) {
    const BadLevel cases[] = {
        {{40, "A|B", "AB", ""}, 40, "letter count 2"},
        {{40, "A|B|C|D|E|F|G", "CAB", ""}, 40, "letter count 7"},
        {{40, "A|b|C", "CAB", ""}, 40, "bad letter"},
        {{40, "C|A|B", "", ""}, 40, "no answer words"},
        {{40, "C|A|B", "CAB|", ""}, 40, "bad word ''"},
        {{40, "C|A|B", "CAB", "|AB"}, 40, "bad word ''"},
        {{40, "C|A|T", "CAT|TAT", ""}, 40, "untraceable TAT"},
        {{40, "C|A|T|T", "ACT|CAT|ACT", ""}, 40, "repeated ACT"},
        {{40, "C|A|T", "CAT", "CAT"}, 40, "repeated CAT"},
        {{40, "C|A|T|S", "CATS|CAT", ""}, 40, "not shortest first"},
        {{40, "E|A|T|S|R|P", "APE|ARE|ART|EAR|EAT|PAR|PAT|RAP|TAR", ""}, 40, "more than 8"},
        {{41, "C|A|T", "AT|CAT", ""}, 40, "Level field 41"},
        {{5, "C|A|T|S", "AT|CAT", ""}, 5, "outside the limits of levels 1-10"},
        {{5, "C|A|T", "AT|CAT", "ACT"}, 5, "outside the limits of levels 1-10"},
        {{5, "C|A|T", "CAT", ""}, 5, "outside the limits of levels 1-10"},
        {{20, "C|A|T|S", "AT|CAT", "ACT|SAT"}, 20, "outside the limits of levels 11-26"},
        {{20, "C|A|T|S|E", "AT|CAT", ""}, 20, "outside the limits of levels 11-26"},
    };
    for (const auto &c : cases) {
        auto p = levelRow(c.row, c.position);
        bool found = false;
        for (const auto &x : p) {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test: "letter count 2" need not be the whole message.
            found = found || x.rfind(c.problem, 0) == 0;
        }
        EXPECT_TRUE(found) << c.row.Letter << " / " << c.row.Words << " / " << c.row.Bounds
                           << " -> " << joined(p);
    }
}

// Works like the level cases, with the grade as a further input, since limits differ by grade: AT
// is accepted in grade 1 but too short for grade 2. Level is text in daily rows, yet it must still
// agree with the numeric position.
TEST(PuzzleRules, EachBrokenDailyRowIsCaught) {
    struct Case {
        bs_word_daily::Row row;
        int grade;
        int position;
        const char *problem;
    };
    const Case cases[] = {
        {{"1", "C|A|T", "AT|CAT|ACT"}, 1, 1, "grade letter count 3"},
        {{"1", "C|A|T|S", "AT|CAT|CATS|A"}, 1, 1, "bad word 'A'"},
        {{"1", "C|A|T|S", "AT|ACT|CAT"}, 2, 1, "length outside the grade: AT"},
        {{"1", "C|A|T|S", "AS|AT"}, 1, 1, "word count 2"},
        {{"1", "C|A|T|S|E", "ACE|ATE|EAT"}, 2, 1, "word count 3"},
        {{"1", "C|A|T|S", "AS|AT|SAT"}, 1, 2, "Level field 1"},
        // Four 4-letter words make 100 points, short of grade 3's 120.
        {{"1", "E|A|T|S|R|P", "PEAR|RATE|REAP|TEAR"}, 3, 1, "goal out of reach: 100"},
    };
    for (const auto &c : cases) {
        auto p = dailyRow(c.row, c.grade, c.position);
        bool found = false;
        for (const auto &x : p) {
            found = found || x.rfind(c.problem, 0) == 0;
        }
        EXPECT_TRUE(found) << c.row.Letter << " / " << c.row.Words << " -> " << joined(p);
    }
}

// The counterpart of the broken rows: checks that rejected everything would fail here. The daily
// row is the one refused above at position 2, now at its right position, 1.
TEST(PuzzleTables, GoodRowsPassTheChecks) {
    // A daily row that just reaches its goal is accepted.
    EXPECT_TRUE(dailyRow({"1", "C|A|T|S", "AS|AT|SAT"}, 1, 1).empty());
    EXPECT_TRUE(levelRow({7, "C|A|T", "AT|ACT|CAT", ""}, 7).empty());
}

TEST(LevelLookup, LevelOneHasThreeLettersTwoWordsAndAnEmptyBonusText) {
    auto lw = BsLevelWorld::getLevelWord(1);
    EXPECT_EQ(lw.letters.size(), 3u);
    EXPECT_EQ(lw.words.size(), 2u);
    // An empty bonus text gives a list holding one empty string, not an empty list. Code that
    // walks bounds must expect that entry.
    ASSERT_EQ(lw.bounds.size(), 1u);
    EXPECT_EQ(lw.bounds[0], "");
}

// Joins each list with bars again and compares it with the row's text, which shows that no piece
// was lost, added or moved. Level 150 is the row at index 149.
TEST(LevelLookup, ListsAreTheRowCutAtBars) {
    const auto &row = BsLevelWorld::kRows[149];
    auto lw = BsLevelWorld::getLevelWord(150);
    std::string letters, words, bounds;
    for (const auto &x : lw.letters) letters += (letters.empty() ? "" : "|") + x;
    for (const auto &x : lw.words) words += (words.empty() ? "" : "|") + x;
    for (const auto &x : lw.bounds) bounds += (bounds.empty() ? "" : "|") + x;
    EXPECT_EQ(letters, row.Letter);
    EXPECT_EQ(words, row.Words);
    EXPECT_EQ(bounds, row.Bounds);
    // Makes sure the bonus text really contained a bar; a single piece would match even if nothing
    // were cut.
    EXPECT_GT(lw.bounds.size(), 1u);
}

// Levels below 1 give level 1 and levels above 150 give level 150, so a caller gets a playable row
// and no sign that its number was out of range.
TEST(LevelLookup, OutOfRangeLevelsFallBackToTheNearestLevel) {
    EXPECT_EQ(BsLevelWorld::getLevelWord(0).words, BsLevelWorld::getLevelWord(1).words);
    EXPECT_EQ(BsLevelWorld::getLevelWord(151).words, BsLevelWorld::getLevelWord(150).words);
    EXPECT_EQ(BsLevelWorld::getLevelWord(-7).letters, BsLevelWorld::getLevelWord(1).letters);
}

}  // namespace
