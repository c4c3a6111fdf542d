// The gift box's prize: the chances and ranges of the draw, what each prize
// adds and saves, and the owed gift that goes in the same commit as it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "state_fixture.h"
#include "store_files.h"

#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "GameSystem/GiftPrize.h"
#include "util/rand_rer.h"

namespace {

class GiftPrizeTest : public statetest::StateTest {};

TEST_F(GiftPrizeTest, DrawGivesEachOutcomeAboutAThirdWithinItsRange) {
    rand_rer::seed(7);
    std::map<int, int> count;
    std::map<int, std::pair<int, int>> range;  // lowest, highest amount seen
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        const auto p = GiftPrize::draw();
        ++count[p.outcome];
        auto [it, fresh] = range.try_emplace(p.outcome, p.amount, p.amount);
        if (!fresh) {
            it->second.first = std::min(it->second.first, p.amount);
            it->second.second = std::max(it->second.second, p.amount);
        }
    }
    ASSERT_EQ(count.size(), 3u);
    for (int o = GiftPrize::Coins; o <= GiftPrize::Energy; ++o) {
        EXPECT_GT(count[o], n / 3 - 150) << "outcome " << o;
        EXPECT_LT(count[o], n / 3 + 150) << "outcome " << o;
    }
    EXPECT_EQ(range[GiftPrize::Coins], std::make_pair(51, 200));
    EXPECT_EQ(range[GiftPrize::Keys], std::make_pair(1, 2));
    EXPECT_EQ(range[GiftPrize::Energy], std::make_pair(1, 1));
}

TEST_F(GiftPrizeTest, EachPrizeIsAddedAndSavedEnergyPastTheCap) {
    struct Case {
        GiftPrize::Prize prize;
        long long coins, keys, energy;  // what each counter gains
    } cases[] = {
        {{GiftPrize::Coins, 51}, 51, 0, 0},
        {{GiftPrize::Coins, 200}, 200, 0, 0},
        {{GiftPrize::Keys, 2}, 0, 2, 0},
        {{GiftPrize::Energy, 1}, 0, 0, 1},
        {{GiftPrize::Coins, 0}, 0, 0, 0},   // nothing to pay: nothing changes
        {{7, 5}, 0, 0, 0},                  // no such outcome
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("outcome " + std::to_string(c.prize.outcome) + " amount " +
                     std::to_string(c.prize.amount));
        resetAllModules();
        ASSERT_EQ(curEnergy, 5);
        const long long coins = GameData::get(ID_CoinNum), keys = GameData::get(ID_Key);
        GiftPrize::apply(c.prize);
        EXPECT_EQ(GameData::get(ID_CoinNum), coins + c.coins);
        EXPECT_EQ(GameData::get(ID_Key), keys + c.keys);
        EXPECT_EQ(curEnergy, 5 + c.energy);
        if (c.coins || c.keys) {
            EXPECT_EQ(text("GameData"), GameData::record());
        }
        if (c.energy) {
            EXPECT_EQ(text("EnergySystem"), EnergySystem::record());
        }
    }
}

// The prize and the owed gift it settles reach the file in one transaction:
// a kill either keeps the gift owed and unpaid, or paid and settled.
TEST_F(GiftPrizeTest, ThePrizeAndTheSettledGiftGoIntoTheFileInOneCommit) {
    storefiles::TempDir dir;
    engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>(dir.db()));
    GiftPrize::owe();
    GiftPrize::owe();
    EXPECT_EQ(GiftPrize::owed(), 2);
    const int before = storefiles::walCommits(dir.db());
    ASSERT_GT(before, 0) << "the store writes a log";
    rand_rer::seed(1);
    // Each outcome touches other records: try until every one was drawn.
    std::map<int, int> commits;
    for (int i = 0; i < 40 && commits.size() < 3; ++i) {
        GiftPrize::owe();
        const int start = storefiles::walCommits(dir.db());
        const auto p = GiftPrize::drawAndApply();
        commits[p.outcome] = storefiles::walCommits(dir.db()) - start;
    }
    ASSERT_EQ(commits.size(), 3u);
    for (const auto &[outcome, n] : commits) EXPECT_EQ(n, 1) << "outcome " << outcome;
    EXPECT_EQ(GiftPrize::owed(), 2);
    EXPECT_EQ(text("GameData"), GameData::record());
    EXPECT_EQ(text("EnergySystem"), EnergySystem::record());
    engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>());
}

TEST_F(GiftPrizeTest, ADamagedOwedCountIsNone) {
    store().putInteger(GiftPrize::kOwedKey, -3);
    EXPECT_EQ(GiftPrize::owed(), 0);
    GiftPrize::drawAndApply();  // a pick that was not owed leaves none owed
    EXPECT_EQ(GiftPrize::owed(), 0);
}

}  // namespace
