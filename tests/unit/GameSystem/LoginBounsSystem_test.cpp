// The login cycle: consecutive days, gaps, clocks set back, a second start,
// a game ended before receiving, damaged records, and the reward written
// with its received mark in one commit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "state_fixture.h"
#include "store_files.h"

#include "GameSystem/GameData.h"
#include "GameSystem/LoginBounsSystem.h"

namespace {

constexpr double kDay = 86400;

class LoginBounsSystemTest : public statetest::StateTest {
protected:
    // One start of the game: the offer, and the coins received when a day
    // was offered. Returns the day offered.
    int startAndReceive() {
        const int day = LoginBounsSystem::offerToday();
        if (day > 0) {
            EXPECT_TRUE(LoginBounsSystem::receive(day));
        }
        return day;
    }
};

TEST_F(LoginBounsSystemTest, ConsecutiveDaysPayTheCycleAndTheEighthStartsAgain) {
    const long long pays[] = {100, 200, 250, 300, 350, 400, 500, 100, 200};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        const long long coins = GameData::get(ID_CoinNum);
        const int day = startAndReceive();
        EXPECT_EQ(day, i % 7 + 1);
        EXPECT_EQ(GameData::get(ID_CoinNum) - coins, pays[i]);
        EXPECT_EQ(GameData::get(ID_LoginDay), i + 1);
        clock->advance(kDay);
    }
}

TEST_F(LoginBounsSystemTest, TheRecordHoldsTheDateItsSecondsAndTheDay) {
    EXPECT_EQ(LoginBounsSystem::getCurLoginDay(), 1);
    EXPECT_EQ(text("LoginSystemTime"), "2026,12,23,1798027200,1");
    clock->advance(kDay + 3600);
    EXPECT_EQ(LoginBounsSystem::getCurLoginDay(), 2);
    EXPECT_EQ(text("LoginSystemTime"), "2026,12,24,1798117200,2");
    // The turn of a month and of a year keep the cycle going.
    LoginBounsSystem::saveCurTime("2026", "12", "31", 0, 4);
    clock->set(statetest::kStart + 9 * kDay);
    EXPECT_EQ(LoginBounsSystem::getCurLoginDay(), 5);
    EXPECT_EQ(text("LoginSystemTime").substr(0, 11), "2027,01,01,");
}

TEST_F(LoginBounsSystemTest, GapsClocksSetBackAndSecondStartsGiveDayOneOrNothing) {
    struct Case {
        const char *what;
        double afterDay3;  // seconds from the start of the third day
        int day;
    } cases[] = {
        {"a second start on the same day", 3 * 3600, 0},
        {"the next day", kDay, 4},
        {"a two-day gap", 2 * kDay, 1},
        {"a week away", 8 * kDay, 1},
        {"a clock set back before the days received", -5 * kDay, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        resetAllModules();
        store().putString("LoginSystemTime", "");
        store().putString("LoginReceiveTime", "");
        clock->set(statetest::kStart);
        for (int d = 0; d < 3; ++d) {
            startAndReceive();
            if (d < 2) clock->advance(kDay);
        }
        const long long days = GameData::get(ID_LoginDay);
        clock->advance(c.afterDay3);
        EXPECT_EQ(startAndReceive(), c.day);
        EXPECT_EQ(GameData::get(ID_LoginDay), days + (c.day > 0 ? 1 : 0));
    }
}

TEST_F(LoginBounsSystemTest, AClockSetBackNeverPaysADayTwice) {
    startAndReceive();
    clock->advance(kDay);
    EXPECT_EQ(startAndReceive(), 2);
    // Back two days: a day not received before, which starts the cycle again.
    clock->advance(-2 * kDay);
    EXPECT_EQ(startAndReceive(), 1);
    // Forward to the days already received: nothing, on either.
    for (int d = 0; d < 2; ++d) {
        clock->advance(kDay);
        const long long coins = GameData::get(ID_CoinNum);
        EXPECT_EQ(LoginBounsSystem::offerToday(), 0);
        EXPECT_FALSE(LoginBounsSystem::receive(1));
        EXPECT_EQ(GameData::get(ID_CoinNum), coins);
    }
}

TEST_F(LoginBounsSystemTest, ADayOfferedAndNotReceivedIsOfferedAgainAndCountedOnce) {
    clock->advance(kDay);
    startAndReceive();
    clock->advance(kDay);
    // The game ends with the dialog open: nothing paid.
    const long long coins = GameData::get(ID_CoinNum);
    EXPECT_EQ(LoginBounsSystem::offerToday(), 2);
    EXPECT_EQ(GameData::get(ID_LoginDay), 2);
    clock->advance(600);
    EXPECT_EQ(LoginBounsSystem::offerToday(), 2);
    EXPECT_EQ(GameData::get(ID_LoginDay), 2);
    EXPECT_TRUE(LoginBounsSystem::receive(2));
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + 200);
    // Received: a second press and a third start pay nothing.
    EXPECT_FALSE(LoginBounsSystem::receive(2));
    EXPECT_EQ(LoginBounsSystem::offerToday(), 0);
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + 200);
}

TEST_F(LoginBounsSystemTest, ADamagedRecordStartsTheCycleAgain) {
    for (const char *bad : {"garbage", "2026,12,22", "2026,12,22,0,9", "2026,12,22,0,x"}) {
        SCOPED_TRACE(bad);
        store().putString("LoginSystemTime", bad);
        EXPECT_EQ(LoginBounsSystem::getCurLoginDay(), 1);
        EXPECT_EQ(text("LoginSystemTime").substr(0, 11), "2026,12,23,");
    }
    EXPECT_FALSE(LoginBounsSystem::receive(0));
    EXPECT_FALSE(LoginBounsSystem::receive(8));
}

// The coins and the mark that they were received are two records: one
// transaction writes both, so a killed game never pays a day twice or
// keeps the mark without the coins.
TEST_F(LoginBounsSystemTest, TheRewardAndItsReceivedMarkGoIntoTheFileInOneCommit) {
    storefiles::TempDir dir;
    engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>(dir.db()));
    // A new day's offer and its login day, too.
    int before = storefiles::walCommits(dir.db());
    ASSERT_EQ(LoginBounsSystem::offerToday(), 1);
    EXPECT_EQ(storefiles::walCommits(dir.db()), before + 1);
    before = storefiles::walCommits(dir.db());
    ASSERT_TRUE(LoginBounsSystem::receive(1));
    EXPECT_EQ(storefiles::walCommits(dir.db()), before + 1);
    EXPECT_EQ(text("GameData"), GameData::record());
    EXPECT_EQ(text("LoginReceiveTime"), "20261223,20261223,1");
    engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>());
}

}  // namespace
