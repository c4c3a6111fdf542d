// What coins buy: the edges of the coin balance for each offer, energy above
// the cap, the records a purchase leaves, and pack numbers from outside.
#include <gtest/gtest.h>

#include <string>

#include "state_fixture.h"
#include "store_files.h"

#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "GameSystem/Purchase.h"

namespace {

class PurchaseTest : public statetest::StateTest {};

TEST_F(PurchaseTest, AnOfferIsBoughtExactlyWhenTheCoinsReachItsPrice) {
    struct Case {
        bool keys;
        int offer;
        long long coins;
        bool bought;
        long long amount;
    } cases[] = {
        {false, 1, 99, false, 1}, {false, 1, 100, true, 1},   {false, 2, 289, false, 3},
        {false, 2, 290, true, 3}, {false, 3, 469, false, 5},  {false, 3, 470, true, 5},
        {true, 1, 299, false, 3}, {true, 1, 300, true, 3},    {true, 2, 899, false, 10},
        {true, 2, 900, true, 10}, {true, 3, 1699, false, 20}, {true, 3, 1700, true, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.keys ? "keys offer " : "energy offer ") + std::to_string(c.offer) +
                     " with " + std::to_string(c.coins));
        resetAllModules();
        store().putString("GameData", "");
        GameData::set(ID_CoinNum, c.coins);
        const long long had = c.keys ? GameData::get(ID_Key) : curEnergy;
        const auto change = c.keys ? Purchase::buyKeys(c.offer) : Purchase::buyEnergy(c.offer);
        const long long has = c.keys ? GameData::get(ID_Key) : curEnergy;
        ASSERT_EQ(change.has_value(), c.bought);
        if (!c.bought) {
            EXPECT_EQ(GameData::get(ID_CoinNum), c.coins);
            EXPECT_EQ(has, had);
            EXPECT_EQ(text("GameData"), "");
            continue;
        }
        // The exact price leaves nothing; energy goes past the cap of 5.
        EXPECT_EQ(GameData::get(ID_CoinNum), 0);
        EXPECT_EQ(has, had + c.amount);
        EXPECT_EQ(change->coinsBefore, c.coins);
        EXPECT_EQ(change->coinsAfter, 0);
        EXPECT_EQ(change->before, had);
        EXPECT_EQ(change->after, has);
        EXPECT_EQ(text("GameData"), GameData::record());
        if (!c.keys) {
            EXPECT_EQ(text("EnergySystem"), EnergySystem::record());
        }
    }
}

// The coins paid and the energy bought are two records: one transaction
// writes both, so a killed game never keeps one without the other.
TEST_F(PurchaseTest, EnergyAndItsPriceGoIntoTheFileInOneCommit) {
    storefiles::TempDir dir;
    engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>(dir.db()));
    GameData::saveData();
    EnergySystem::saveData();
    const int before = storefiles::walCommits(dir.db());
    ASSERT_GT(before, 0) << "the store writes a log";
    ASSERT_TRUE(Purchase::buyEnergy(1));
    EXPECT_EQ(storefiles::walCommits(dir.db()), before + 1);
    EXPECT_EQ(text("GameData"), GameData::record());
    EXPECT_EQ(text("EnergySystem"), EnergySystem::record());
    // The file's store closes before its folder goes.
    engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>());
}

TEST_F(PurchaseTest, OnlyPacksOneToSixAreCredited) {
    const long long coins[] = {250, 750, 1375, 3000, 6500, 18750};
    for (int pack = 1; pack <= 6; ++pack) {
        GameData::reset();
        const auto change = Purchase::creditPack(pack, "test");
        ASSERT_TRUE(change) << pack;
        EXPECT_EQ(GameData::get(ID_CoinNum), 500 + coins[pack - 1]);
        EXPECT_EQ(text("GameData"), GameData::record());
    }
    for (long long bad : {0LL, 7LL, -1LL, 1LL << 40}) {
        GameData::reset();
        store().putString("GameData", "");
        EXPECT_FALSE(Purchase::creditPack(bad, "test")) << bad;
        EXPECT_EQ(GameData::get(ID_CoinNum), 500);
        EXPECT_EQ(text("GameData"), "");
    }
    EXPECT_FALSE(Purchase::buyEnergy(4));
    EXPECT_FALSE(Purchase::buyKeys(0));
}

}  // namespace
