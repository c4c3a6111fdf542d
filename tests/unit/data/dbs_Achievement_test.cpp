// The achievement states: which rows an update completes, what it saves, and
// how a saved record is read back.
#include <gtest/gtest.h>

#include "state_fixture.h"
#include "store_files.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/dbs_Achievement.h"

namespace {

using statetest::StateTest;
using Ach = std::pair<int, std::vector<int>>;

class Achievements : public StateTest {};

TEST_F(Achievements, FreshPlayerHasNothingWaitingAndSavesNothing) {
    EXPECT_EQ(dbs_Achievement::updateReceiveData(), (Ach{0, {}}));
    EXPECT_FALSE(has("ReceiveData"));
}

TEST_F(Achievements, ProgressOfEachKind) {
    Open_level = 12;
    GameData::set(ID_Stars, 31);
    GameData::set(ID_Crown, 4);
    GameData::set(ID_Combo, 7);
    GameData::set(ID_LoginDay, 3);
    struct Case {
        int id;
        long long progress;
    };
    for (auto c : {Case{1, 11}, Case{5, 11}, Case{6, 31}, Case{11, 4}, Case{16, 7}, Case{25, 3},
                   Case{0, 0}, Case{26, 0}})
        EXPECT_EQ(dbs_Achievement::GetAchievemtProgress(c.id), c.progress) << "id " << c.id;
}

TEST_F(Achievements, SeveralThresholdsAtOnceMoveInTableOrderThenStayPut) {
    Open_level = 6;  // five levels passed
    GameData::set(ID_Stars, 15);
    EXPECT_EQ(dbs_Achievement::updateReceiveData(), (Ach{2, {1, 6}}));
    std::string saved = text("ReceiveData");
    EXPECT_EQ(saved.substr(0, 17), "0,-1,-1,-1,-1,0,-");
    EXPECT_EQ(saved, dbs_Achievement::record());

    // Nothing new: the same count, no ids, no write.
    store().putString("ReceiveData", "marker");
    EXPECT_EQ(dbs_Achievement::updateReceiveData(), (Ach{2, {}}));
    EXPECT_EQ(text("ReceiveData"), "marker");

    // A received reward stays received however far progress goes.
    dbs_Achievement::rows()[0].isReceived = dbs_Achievement::State_Received;
    Open_level = 151;
    auto r = dbs_Achievement::updateReceiveData();
    EXPECT_EQ(r.second, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(r.first, 5);
    EXPECT_EQ(dbs_Achievement::rows()[0].isReceived, dbs_Achievement::State_Received);
}

TEST_F(Achievements, SavedRecordIsReadBack) {
    struct Case {
        const char *record;
        std::vector<int> first4;
    };
    for (const auto &c : {
             Case{"1,0,-1,1", {1, 0, -1, 1}},  // short record: the rest stay open
             Case{"", {-1, -1, -1, -1}},
             Case{"0,x,7,-9", {0, -1, 1, -1}},  // damaged fields: kept open or held in range
         }) {
        dbs_Achievement::reset();
        store().putString("ReceiveData", c.record);
        dbs_Achievement::getReceiveData();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(dbs_Achievement::rows()[i].isReceived, c.first4[i]) << c.record << " " << i;
        EXPECT_EQ(dbs_Achievement::rows()[24].isReceived, -1) << c.record;
    }
    EXPECT_EQ(dbs_Achievement::rows()[9].icon(), "achievementicon10.png");
}

// The coins and the state that marks them paid are two records: they reach
// the file in one transaction, and a row pays only while it is waiting.
TEST_F(Achievements, ReceivingPaysOnceInOneCommit) {
    storefiles::TempDir dir;
    engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>(dir.db()));
    Open_level = 6;
    dbs_Achievement::updateReceiveData();  // achievement 1 waits
    GameData::saveData();
    const long long coins = GameData::get(ID_CoinNum);
    const int before = storefiles::walCommits(dir.db());
    ASSERT_GT(before, 0) << "the store writes a log";

    EXPECT_EQ(dbs_Achievement::receive(1), 100);
    EXPECT_EQ(storefiles::walCommits(dir.db()), before + 1);
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + 100);
    EXPECT_EQ(text("GameData"), GameData::record());
    EXPECT_EQ(text("ReceiveData").substr(0, 5), "1,-1,");

    // Paid, open, or no such row: nothing paid, nothing written.
    for (int id : {1, 2, 0, 26}) EXPECT_EQ(dbs_Achievement::receive(id), 0) << id;
    EXPECT_EQ(storefiles::walCommits(dir.db()), before + 1);
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + 100);
    engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>());
}

}  // namespace
