// Level progress: best stars and chapter totals, daily grades by date, the
// found bonus words, the open level and the level after the last one.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "state_fixture.h"

namespace {

using statetest::StateTest;
using LevelDataTest = StateTest;

TEST_F(LevelDataTest, LevelsBelongToChaptersOfFive) {
    struct Case {
        // Chapters and entries both count from 1: level 12 is (12 - 1) / 5 + 1 = chapter 3, entry
        // 11 % 5 + 1 = 2. Level 5 still closes chapter 1 and level 6 opens chapter 2.
        int level, chapter, entry;
    } cases[] = {{1, 1, 1}, {5, 1, 5}, {6, 2, 1}, {12, 3, 2}, {150, 30, 5}};
    for (const auto &c : cases) {
        EXPECT_EQ(LevelData::chapterOf(c.level), c.chapter) << c.level;
        EXPECT_EQ(LevelData::entryInChapter(c.level), c.entry) << c.level;
    }
}

TEST_F(LevelDataTest, BestStarsOnlyRise) {
    // Level 12 is entry 2 of chapter 3, so its star lands in the second field of chaplevelstar3,
    // whose key counts from 1, and in ChapterData[2], which counts from 0.
    LevelData::saveLevelsStars(12, 1);
    EXPECT_EQ(text("chaplevelstar3"), "0,1,0,0,0");
    EXPECT_EQ(LevelData::ChapterData[2], 1);
    EXPECT_EQ(GameData::get(ID_Stars), 1);

    // 1 -> 3 adds 2 to the chapter and to the total, and saves both.
    LevelData::saveLevelsStars(12, 3);
    EXPECT_EQ(text("chaplevelstar3"), "0,3,0,0,0");
    EXPECT_EQ(LevelData::ChapterData[2], 3);
    EXPECT_EQ(GameData::get(ID_Stars), 3);
    EXPECT_EQ(text("chapterdata").substr(0, 8), "0,0,3,0,");
    EXPECT_EQ(text("GameData"), "1,500,0,0,3,0,0,10,0,0");

    // Replaying with fewer or equal stars changes no record and no total.
    store().putString("chapterdata", "marker");
    // Any write of the chapter totals would replace the marker, so its survival shows that neither
    // replay saved them.
    LevelData::saveLevelsStars(12, 2);
    LevelData::saveLevelsStars(12, 3);
    EXPECT_EQ(text("chaplevelstar3"), "0,3,0,0,0");
    EXPECT_EQ(text("chapterdata"), "marker");
    EXPECT_EQ(GameData::get(ID_Stars), 3);
}

TEST_F(LevelDataTest, ChapterTotalIsTheSumOfItsFiveBests) {
    // The record is stored behind the module's back, with no total in memory. The result 3 + 2 + 2
    // + 1 + 0 = 8 shows that the total is summed again from all five fields; adding the rise of 2
    // to an empty total would give 2.
    store().putString("chaplevelstar1", "3,2,0,1,0");
    LevelData::saveLevelsStars(3, 2);
    EXPECT_EQ(LevelData::ChapterData[0], 8);
    EXPECT_EQ(text("chaplevelstar1"), "3,2,2,1,0");
}

TEST_F(LevelDataTest, StoredStarsAreReadWithinZeroToThree) {
    // 5 is held to 3 and -2 to 0, while the unreadable x and the absent fifth field read as 0.
    // Level 16, used below, is the first entry of this chapter.
    store().putString("chaplevelstar4", "5,-2,x,2");
    const std::array<int, 5> want{3, 0, 0, 2, 0};
    EXPECT_EQ(LevelData::getLevelsStars(4), want);
    // A 5 read as 3: a later 3 is no rise.
    LevelData::saveLevelsStars(16, 3);
    EXPECT_EQ(GameData::get(ID_Stars), 0);
}

TEST_F(LevelDataTest, LevelsOutsideTheTableAreIgnored) {
    // 0 and 151 lie just outside the levels 1 to 150. The empty store at the end shows that no
    // record of any kind was written.
    LevelData::saveLevelsStars(0, 3);
    LevelData::saveLevelsStars(151, 3);
    EXPECT_EQ(GameData::get(ID_Stars), 0);
    EXPECT_TRUE(store().all().empty());
}

TEST_F(LevelDataTest, ChapterDataAndOpenLevel) {
    LevelData::getChapterData();
    EXPECT_EQ(Open_level, 1);
    EXPECT_EQ(Open_Chapter, 1);
    EXPECT_EQ(LevelData::ChapterData[0], 0);

    store().putString("chapterdata", "15,7,3");
    // 151 means that all 150 levels are passed, and (151 - 1) / 5 + 1 gives chapter 31, one past
    // the last.
    store().putInteger("Open_level", 151);
    // The stored record covers three chapters only, so a leftover 9 in the fourth would show that
    // old values survive a read.
    LevelData::ChapterData.fill(9);
    LevelData::getChapterData();
    EXPECT_EQ(LevelData::ChapterData[0], 15);
    EXPECT_EQ(LevelData::ChapterData[2], 3);
    EXPECT_EQ(LevelData::ChapterData[3], 0);  // zeros first, then the record
    EXPECT_EQ(Open_level, 151);
    EXPECT_EQ(Open_Chapter, 31);  // the level list shows it capped at 30

    // The stored level is held to 1..151 before the chapter is worked out: 999 becomes 151, and 0
    // and -4 become 1. Levels 10 and 11 sit on either side of a chapter border.
    struct Case {
        int stored, open, chapter;
    } cases[] = {{6, 6, 2}, {10, 10, 2}, {11, 11, 3}, {0, 1, 1}, {999, 151, 31}, {-4, 1, 1}};
    for (const auto &c : cases) {
        store().putInteger("Open_level", c.stored);
        LevelData::getChapterData();
        EXPECT_EQ(Open_level, c.open) << c.stored;
        EXPECT_EQ(Open_Chapter, c.chapter) << c.stored;
    }
}

TEST_F(LevelDataTest, DailyGradeWritesOnlyItsDay) {
    const std::string march = LevelData::monthSuffix(2026, 3);
    EXPECT_EQ(march, "20263");
    std::array<int, 31> zeros{};
    EXPECT_EQ(LevelData::getDailyLevelData(march), zeros);

    store().putString("DailyLevelData20263",
                      "3,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2");
    // Day 7 is the seventh field, index 6. The grades already stored for days 1, 2 and 31 must
    // come through the rewrite unchanged.
    LevelData::saveDailyLevelData(march, 7, 2);
    EXPECT_EQ(text("DailyLevelData20263"),
              "3,1,0,0,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2");
    // A fresh month always gets 31 fields, whatever its length.
    LevelData::saveDailyLevelData(LevelData::monthSuffix(2026, 2), 28, 3);
    const auto feb = LevelData::getDailyLevelData("20262");
    EXPECT_EQ(feb[27], 3);
    const std::string febText = text("DailyLevelData20262");
    EXPECT_EQ(std::count(febText.begin(), febText.end(), ','), 30);
    // No day 0 or 32.
    LevelData::saveDailyLevelData(march, 0, 1);
    // A day 0 written into the first field by mistake would turn the 3 of day 1 into a 1.
    LevelData::saveDailyLevelData(march, 32, 1);
    EXPECT_EQ(LevelData::getDailyLevelData(march)[0], 3);
}

TEST_F(LevelDataTest, DateSuffixesWithoutPaddingCollide) {
    // 11 January and 1 November give the same digits, so one reads the other's
    // values; month suffixes never collide.
    struct Case {
        // For 2027, month 1 with day 11 and month 11 with day 1 both spell 2027111. Padding the
        // numbers would also change the month keys, and grades saved under 20263 would no longer
        // be found.
        int m1, d1, m2, d2;
    } same[] = {{1, 11, 11, 1}, {1, 12, 11, 2}, {1, 19, 11, 9}, {1, 21, 12, 1}, {1, 29, 12, 9}};
    for (const auto &c : same) {
        EXPECT_EQ(LevelData::dateSuffix(2027, c.m1, c.d1), LevelData::dateSuffix(2027, c.m2, c.d2));
    }
    store().putBool("OpenDay" + LevelData::dateSuffix(2027, 1, 11), true);
    EXPECT_TRUE(store().getBool("OpenDay" + LevelData::dateSuffix(2027, 11, 1), false));
    EXPECT_EQ(LevelData::dateSuffix(2027, 1, 5), "202715");
    // In a month suffix nothing follows the month, so 20271 and 202710 stay apart.
    EXPECT_NE(LevelData::monthSuffix(2027, 1), LevelData::monthSuffix(2027, 10));
    EXPECT_NE(LevelData::monthSuffix(2027, 11), LevelData::monthSuffix(2027, 1));
}

TEST_F(LevelDataTest, FoundBonusWordsBelongToTheOpenLevel) {
    // The number before the comma is the level the words were found in. With level 13 open the
    // words of level 12 are dropped, yet the count of 4 is still read, as it is stored apart from
    // them.
    Open_level = 13;
    store().putInteger("BoundsDataNum", 4);
    store().putString("BoundsData", "12,TOE|NOTE");
    LevelData::getBoundsData();
    EXPECT_EQ(BoundsWordNum, 4);
    EXPECT_TRUE(BoundsWords.empty());

    Open_level = 12;
    LevelData::getBoundsData();
    EXPECT_EQ(BoundsWords, (std::vector<std::string>{"TOE", "NOTE"}));

    // Each read replaces the words of the one before, so a record without words leaves the list
    // empty. Spaces around the level are accepted, and the empty piece between two bars counts as
    // a word, which makes three in the last case.
    struct Case {
        const char *stored;
        size_t words;
    } cases[] = {{"12", 0}, {"12,", 0}, {"x,TOE", 0}, {"12,ONE", 1}, {" 12 ,A||B", 3}};
    for (const auto &c : cases) {
        store().putString("BoundsData", c.stored);
        LevelData::getBoundsData();
        EXPECT_EQ(BoundsWords.size(), c.words) << c.stored;
    }
}

TEST_F(LevelDataTest, SavingBonusWordsWritesTheCurrentLevel) {
    // Saving tags the words with cur_level, while reading compares that tag with Open_level, so
    // the words come back only when the two levels agree.
    cur_level = 9;
    BoundsWordNum = 2;
    LevelData::saveBoundsData();
    EXPECT_EQ(store().getInteger("BoundsDataNum", -1), 2);
    EXPECT_FALSE(has("BoundsData"));  // no words: only the count
    BoundsWords = {"ANT", "TAN"};
    LevelData::saveBoundsData();
    EXPECT_EQ(text("BoundsData"), "9,ANT|TAN");
}

TEST_F(LevelDataTest, LevelAfterTheLast) {
    // Nothing is stored while Open_level is below 151, even for a three-star win on the last
    // level.
    LevelData::updateLastPlay(150, 3);  // not every level open yet
    EXPECT_FALSE(has("lastplay"));
    Open_level = 151;
    // The cases share one store and their order matters. Three stars move on to the next level,
    // with 150 wrapping round to 1; two stars on level 42 write nothing, so the 150 left by the
    // case before is still read.
    struct Case {
        int level, stars, want;
    } cases[] = {{150, 3, 1}, {42, 3, 43}, {149, 3, 150}, {42, 2, 150}};
    for (const auto &c : cases) {
        LevelData::updateLastPlay(c.level, c.stars);
        EXPECT_EQ(LevelData::getLastPlay(), c.want) << c.level << "/" << c.stars;
    }
}

TEST_F(LevelDataTest, ScoresByLevel) {
    // A level without a saved score reads as 0. Each score has its own key, ending in the level
    // number.
    EXPECT_EQ(LevelData::getLevelScore(7), 0);
    LevelData::saveLevelScore(7, 1234);
    EXPECT_EQ(store().getInteger("levelscore7", 0), 1234);
    EXPECT_EQ(LevelData::getLevelScore(7), 1234);
}

}  // namespace
