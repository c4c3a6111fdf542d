// Statistics: experience and level-ups, coins, combos and the saved record.
#include <gtest/gtest.h>

#include "GameSystem/GameData.h"
#include "state_fixture.h"

namespace {

using statetest::StateTest;
using GameDataTest = StateTest;

TEST_F(GameDataTest, FreshStatisticsAndTheirRecord) {
    GameData::getData();  // nothing stored: defaults stay
    EXPECT_EQ(GameData::record(), "1,500,0,0,0,0,0,10,0,0");
    EXPECT_FALSE(has("GameData"));
    GameData::saveData();
    EXPECT_EQ(text("GameData"), "1,500,0,0,0,0,0,10,0,0");
}

TEST_F(GameDataTest, RewardsRaiseEveryLevelTheyPassOnce) {
    struct Step {
        long long reward;
        long long lv, lvExp, total, coins;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        // 150 passes the 100 of level 1: level 2 pays 30 coins.
        {"150", {{150, 2, 50, 150, 500 + 150 + 30}}},
        // Equal to the level's need is not enough.
        {"100 then 1", {{100, 1, 100, 100, 600}, {1, 2, 1, 101, 600 + 1 + 30}}},
        // 600 passes level 1's 100 and level 2's 400: level 3 with 100 over, levels 2
        // and 3 paying 30 + 40; the next reward of 1 stays within level 3.
        {"600 then 1", {{600, 3, 100, 600, 1170}, {1, 3, 101, 601, 1170 + 1}}},
    };
    for (const auto &c : cases) {
        GameData::reset();
        for (const auto &s : c.steps) {
            GameData::addGameExp(s.reward, false);
            EXPECT_EQ(GameData::get(ID_LV), s.lv) << c.name;
            EXPECT_EQ(GameData::get(ID_ExpLv), s.lvExp) << c.name;
            EXPECT_EQ(GameData::get(ID_ExpTotal), s.total) << c.name;
            EXPECT_EQ(GameData::get(ID_CoinNum), s.coins) << c.name;
        }
        // Always saved, whatever the flag.
        EXPECT_EQ(text("GameData"), GameData::record()) << c.name;
    }
}

TEST_F(GameDataTest, LevelThirtyIsTheLast) {
    GameData::set(ID_LV, 30);
    GameData::set(ID_ExpLv, 89990);
    GameData::set(ID_ExpTotal, 5000000);
    GameData::addGameExp(50, false);
    EXPECT_EQ(GameData::get(ID_LV), 30);
    EXPECT_EQ(GameData::get(ID_ExpLv), 90000);
    EXPECT_EQ(GameData::get(ID_ExpTotal), 5000050);
    EXPECT_EQ(GameData::get(ID_CoinNum), 550);  // the reward only, no level coins
    GameData::addGameExp(1000, false);
    EXPECT_EQ(GameData::get(ID_ExpLv), 90000);
    EXPECT_EQ(GameData::get(ID_CoinNum), 1550);
}

TEST_F(GameDataTest, SaveFlagsAndCombos) {
    GameData::addCoin(-120, false);
    EXPECT_EQ(GameData::get(ID_CoinNum), 380);
    EXPECT_FALSE(has("GameData"));
    GameData::addData(ID_Crown, 1, true);
    EXPECT_EQ(text("GameData"), "1,380,0,0,0,0,0,10,0,1");

    GameData::setCombo(4, true);
    EXPECT_EQ(GameData::get(ID_Combo), 4);
    store().putString("GameData", "marker");
    GameData::setCombo(4, true);  // equal: nothing happens, nothing is written
    GameData::setCombo(3, true);
    EXPECT_EQ(GameData::get(ID_Combo), 4);
    EXPECT_EQ(text("GameData"), "marker");
}

TEST_F(GameDataTest, ReadingDamagedOrShortRecords) {
    struct Case {
        const char *stored;
        const char *want;
    } cases[] = {
        {"7,1234", "7,1234,0,0,0,0,0,10,0,0"},                     // short: the rest stay
        {"3,x,5,,9", "3,500,5,0,9,0,0,10,0,0"},                    // bad fields keep defaults
        {"2,600,0,0,0,0,0,3,0,1,99,98", "2,600,0,0,0,0,0,3,0,1"},  // extra fields ignored
        {"", "1,500,0,0,0,0,0,10,0,0"},
        {" 4 , 800 ", "4,800,0,0,0,0,0,10,0,0"},
        // Coins and keys are never below nothing.
        {"5,-250,0,0,0,0,0,-3,0,0", "5,0,0,0,0,0,0,0,0,0"},
        {"5,-9223372036854775808", "5,0,0,0,0,0,0,10,0,0"},
    };
    for (const auto &c : cases) {
        GameData::reset();
        store().putString("GameData", c.stored);
        GameData::getData();
        EXPECT_EQ(GameData::record(), c.want) << c.stored;
    }
}

// A record kept as a bare integer (as a newer version might) is the record it spells.
TEST_F(GameDataTest, IntegerRecordReadsAsItsDigits) {
    store().putInteger("GameData", 7);
    GameData::getData();
    EXPECT_EQ(GameData::record(), "7,500,0,0,0,0,0,10,0,0");
}

TEST_F(GameDataTest, HugeStoredValuesDoNotOverflow) {
    store().putString("GameData", "1,9223372036854775807,0,9223372036854775807");
    GameData::getData();
    GameData::addGameExp(150, false);
    EXPECT_EQ(GameData::get(ID_CoinNum), 9223372036854775807LL);
    EXPECT_EQ(GameData::get(ID_LV), 30);
    EXPECT_EQ(GameData::get(ID_ExpLv), 90000);
}

}  // namespace
