// Which daily puzzle a date and grade get, and how the choice is remembered.
#include <gtest/gtest.h>

#include <memory>

#include "data/Constants.h"
#include "data/bs_word_daily.h"
#include "engine/settings_store.h"
#include "util/core.h"

namespace {

using bs_word_daily::choosePuzzle;

class DailyChoice : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>());
    }
    static int64_t stored(const std::string &key) {
        return engine::SettingsStore::instance().getInteger(key, -1);
    }
};

TEST_F(DailyChoice, EachGradeHandsOutItsPuzzlesInOrderAndRemembersThem) {
    // Fresh install: grade 2 of a first date is row 1 and moves only grade 2's counter.
    EXPECT_EQ(choosePuzzle(2, "202612", 23), 1);
    EXPECT_EQ(stored("worddailyLevel2"), 2);
    EXPECT_EQ(stored("2worddaily20261223"), 1);
    EXPECT_EQ(stored("worddailyLevel1"), -1);
    EXPECT_EQ(stored("worddailyLevel3"), -1);
    // Another date gets the next row; the first date again keeps its row.
    EXPECT_EQ(choosePuzzle(2, "202612", 24), 2);
    EXPECT_EQ(choosePuzzle(2, "202612", 23), 1);
    EXPECT_EQ(stored("worddailyLevel2"), 3);
    // Grades count on their own.
    EXPECT_EQ(choosePuzzle(1, "202612", 23), 1);
    EXPECT_EQ(choosePuzzle(3, "202612", 24), 1);
    EXPECT_EQ(choosePuzzle(3, "202612", 23), 2);
}

TEST_F(DailyChoice, TheCounterWrapsAfterTheLastPuzzle) {
    engine::SettingsStore::instance().putInteger("worddailyLevel1", 60);
    EXPECT_EQ(choosePuzzle(1, "20271", 5), 60);
    EXPECT_EQ(stored("worddailyLevel1"), 1);
    EXPECT_EQ(choosePuzzle(1, "20271", 6), 1);
}

TEST_F(DailyChoice, DatesWithTheSameSuffixShareTheirPuzzle) {
    // 11 January and 1 November of 2027 both give "2027111".
    int jan11 = choosePuzzle(2, "20271", 11);
    EXPECT_EQ(choosePuzzle(2, "202711", 1), jan11);
    EXPECT_EQ(stored("worddailyLevel2"), 2);
}

TEST_F(DailyChoice, DamagedValuesAreReplacedNotUsed) {
    auto &store = engine::SettingsStore::instance();
    store.putInteger("worddailyLevel3", 999);
    store.putInteger("3worddaily202711", 75);
    EXPECT_EQ(choosePuzzle(3, "20271", 1), 1);
    EXPECT_EQ(stored("3worddaily202711"), 1);
    EXPECT_EQ(stored("worddailyLevel3"), 2);
    store.putInteger("worddailyLevel1", -4);
    EXPECT_EQ(choosePuzzle(1, "20271", 2), 1);
}

TEST_F(DailyChoice, TheLookupReturnsTheChosenRowOfTheGrade) {
    engine::SettingsStore::instance().putInteger("worddailyLevel3", 7);
    auto dw = bs_word_daily::getLevelWord(3, "202612", 25);
    const auto &row = bs_word_daily::kTables[2][6];
    EXPECT_EQ(dw.letters, core::split(row.Letter, '|'));
    EXPECT_EQ(dw.words, core::split(row.Words, '|'));
    EXPECT_EQ(dw.letters.size(), 6u);
    // Asking again for the same date and grade changes nothing.
    EXPECT_EQ(bs_word_daily::getLevelWord(3, "202612", 25).words, dw.words);
    EXPECT_EQ(stored("worddailyLevel3"), 8);
}

TEST_F(DailyChoice, TheCurrentSelectionPicksGradeMonthAndDay) {
    Daily_level = 2;
    Daily_data = "202612";
    Daily_day = 23;
    auto dw = bs_word_daily::getLevelWord();
    EXPECT_EQ(dw.words, core::split(bs_word_daily::kTables[1][0].Words, '|'));
    EXPECT_EQ(stored("2worddaily20261223"), 1);
    Constants::reset();
}

TEST(DailyPoints, PointsAndGoalsOfTheGrades) {
    EXPECT_EQ(bs_word_daily::wordPoints(2), 15);
    EXPECT_EQ(bs_word_daily::wordPoints(4), 25);
    EXPECT_EQ(bs_word_daily::wordPoints(6), 55);
    EXPECT_EQ(bs_word_daily::wordPoints(1), 0);
    EXPECT_EQ(bs_word_daily::grade(1).goal, 45);
    EXPECT_EQ(bs_word_daily::grade(3).shortest, 4);
    EXPECT_EQ(bs_word_daily::grade(9).goal, 120);  // clamped to grade 3
}

}  // namespace
