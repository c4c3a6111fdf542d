// Every node the reward dialogs bind by name is in their layouts, of the
// kind the code takes it for.
#include "engine/clipping_node.h"
#include "engine/layout_reader.h"
#include "rewards_fixture.h"

namespace rewards {
namespace {

enum class Kind { Any, Button, Text, Bar, Image, Clip };

struct Bound {
    const char *path;
    Kind kind;
};

bool isKind(const engine::NodePtr &n, Kind k) {
    switch (k) {
        case Kind::Any:
            return true;
        case Kind::Button:
            return std::dynamic_pointer_cast<engine::ui::Button>(n) != nullptr;
        case Kind::Text:
            return std::dynamic_pointer_cast<engine::ui::Text>(n) != nullptr;
        case Kind::Bar:
            return std::dynamic_pointer_cast<engine::ui::LoadingBar>(n) != nullptr;
        case Kind::Image:
            return std::dynamic_pointer_cast<engine::ui::ImageView>(n) != nullptr;
        case Kind::Clip:
            return std::dynamic_pointer_cast<engine::ClippingNode>(n) != nullptr;
    }
    return false;
}

void expectBound(const char *layout, const std::string &prefix, const std::vector<Bound> &names) {
    auto root = engine::LayoutReader::load(layout);
    ASSERT_TRUE(root) << layout;
    // Views hold their layout's root as a child; paths start with its name.
    auto view = engine::Node::create();
    view->addChild(root);
    for (const auto &b : names) {
        auto n = engine::findByPath(view.get(), prefix + b.path);
        EXPECT_TRUE(n) << layout << ": " << prefix + b.path;
        if (n) {
            EXPECT_TRUE(isKind(n, b.kind)) << layout << ": " << prefix + b.path;
        }
    }
}

std::vector<Bound> levelPanel() {
    return {{"lv.lvnum", Kind::Text}, {"lv.LoadingBar", Kind::Bar}, {"lv.Text", Kind::Text}};
}

TEST_F(RewardsTest, LayoutsHoldEveryBoundNode) {
    auto gameEnd = levelPanel();
    gameEnd.insert(gameEnd.end(), {{"nextbtn", Kind::Button},
                                   {"replaybtn", Kind::Button},
                                   {"mainbtn", Kind::Button},
                                   {"light", Kind::Any},
                                   {"title", Kind::Image},
                                   {"score", Kind::Text},
                                   {"bestscore", Kind::Text},
                                   {"cointext", Kind::Text},
                                   {"exptext", Kind::Text}});
    expectBound("Dialog/GameEnd", "Layer.bg.bg.", gameEnd);

    auto daily = levelPanel();
    daily.insert(daily.end(), {{"nextbtn", Kind::Button},
                               {"mainbtn", Kind::Button},
                               {"light", Kind::Any},
                               {"title.Text", Kind::Text},
                               {"cointext", Kind::Text},
                               {"exptext", Kind::Text},
                               {"daily.date", Kind::Text},
                               {"daily.star1", Kind::Image},
                               {"daily.star2", Kind::Image},
                               {"daily.star3", Kind::Image}});
    expectBound("Dialog/GameDailyEnd", "Scene.bg.bg.", daily);

    std::vector<Bound> slot{{"Panel.bg.box.btn_spin", Kind::Button},
                            {"Panel.bg.box.btn_spin.Text", Kind::Text},
                            {"Panel.bg.box.slot_node", Kind::Clip},
                            {"item.num", Kind::Text}};
    std::vector<std::string> lamps;
    for (int i = 1; i <= 20; ++i) lamps.push_back("Panel.bg.slots_box.point" + std::to_string(i));
    for (const auto &l : lamps) slot.push_back({l.c_str(), Kind::Any});
    expectBound("Dialog/SlotDialog", "Layer.", slot);

    expectBound("Dialog/LevelUp", "Layer.Panel.bg.",
                {{"shanguang", Kind::Any},
                 {"lvnum", Kind::Text},
                 {"goldnum", Kind::Text},
                 {"btn", Kind::Button}});
}

}  // namespace
}  // namespace rewards

namespace rewards {
namespace {

TEST_F(RewardsTest, DriverOpensTheRewardDialogsAndRefusesBadResults) {
    for (const char *bad : {"gameend 4 1 1 1\n", "gameend 1 1 1 0\n", "slot 9\n", "slot 151\n",
                            "dailyend 10 4 May\n", "gameend 1 1\n"}) {
        int status = -1;
        session->run(bad, &status);
        EXPECT_EQ(status, 2) << bad;
    }
    EXPECT_FALSE(screen()->getChildByName("GameEnd"));
    run("gameend 1 120 410 6 0.1\nslot 42\nwait 0.5\n");
    EXPECT_TRUE(screen()->getChildByName("GameEnd"));
    EXPECT_TRUE(screen()->getChildByName("SlotDialog"));
    EXPECT_EQ(GameData::get(ID_CoinNum), 500 + 6);
}

}  // namespace
}  // namespace rewards
