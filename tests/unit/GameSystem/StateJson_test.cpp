// A fresh store: the defaults the first screen shows and the driver's state.
#include <gtest/gtest.h>

#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "GameSystem/StateJson.h"
#include "data/Constants.h"
#include "engine/widgets.h"
#include "state_fixture.h"
#include "util/AudioUtil.h"

namespace {

using statetest::kStart;
using statetest::StateTest;
using StateJsonTest = StateTest;

// Runs the loads against an empty store, then checks three results in turn: the JSON from
// stateJson, the two labels that EnergySystem filled, and what the store holds afterwards. The
// store check comes last so that it covers everything written by the loads and the snapshot.
TEST_F(StateJsonTest, FreshStoreDefaults) {
    // What the first entry of the main menu loads.
    AudioUtil::create();
    GameData::getData();
    LevelData::getChapterData();
    EnergySystem::getData();
    auto panel = engine::Node::create();
    auto num = engine::ui::Text::create();
    // The names are how the sender's labels are told apart, so both are set before
    // initDataToSender gets the panel. The test keeps both pointers and reads the texts from them
    // below.
    num->setName("num");
    auto time = engine::ui::Text::create();
    time->setName("time");
    panel->addChild(num);
    panel->addChild(time);
    scene->addChild(panel);
    EnergySystem::initDataToSender(panel);

    const auto s = stateJson("MenuScene");
    EXPECT_EQ(s["GameData"], nlohmann::json::parse("[1,500,0,0,0,0,0,10,0,0]"));
    EXPECT_EQ(s["curEnergy"], 5);
    EXPECT_EQ(s["CountdownTime"], 720);
    EXPECT_EQ(s["SystemTime"], static_cast<long long>(kStart));
    EXPECT_EQ(s["Open_level"], 1);
    EXPECT_EQ(s["Open_Chapter"], 1);
    EXPECT_EQ(s["Game_mode"], Mode_Level);
    EXPECT_EQ(s["IsMusic"], true);
    EXPECT_EQ(s["IsSound"], true);
    EXPECT_EQ(s["BoundsWords"], nlohmann::json::array());
    EXPECT_EQ(s["BoundsNumIndex"], 1);
    EXPECT_EQ(s["Screen_Size"], nlohmann::json::parse("[720.0,1280.0]"));
    EXPECT_EQ(s["CurrentLanguageType"], 2);
    EXPECT_EQ(s["Platform"], "linux");
    EXPECT_EQ(s["scene"], "MenuScene");
    EXPECT_EQ(num->getString(), "5");
    // Energy 5 is at the cap, so the label reads "full" although CountdownTime still holds 720.
    EXPECT_EQ(time->getString(), "full");

    // The only key a fresh start writes is the energy record, exactly so.
    const auto all = store().all();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(text("EnergySystem"), std::to_string(static_cast<long long>(kStart)) + ",720,5");
    for (const char *k : {"GameLevelFist", "GameDailyFist", "IsMusic", "IsSound"}) {
        // None of these keys is stored, so each read returns its fallback, true.
        EXPECT_TRUE(store().getBool(k, true)) << k;
    }
}

}  // namespace
