// The achievement list over the main menu (its order, each state's button,
// receiving in place, going to play) and the banner a result dialog shows
// for what its game completed.
#include <algorithm>

#include <engine/list_view.h>

#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "data/dbs_Achievement.h"
#include "dialog/AchiFinish.h"
#include "dialog/Achievement.h"
#include "dialog/GameEnd.h"
#include "dialog/SlotDialog.h"
#include "engine/settings_store.h"
#include "rewards_fixture.h"
#include "util/UtilLanguage.h"
#include "views/MenuScene.h"

namespace rewards {
namespace {

using dbs_Achievement::rows;

class AchievementList : public RewardsTest {
protected:
    // Achievements 6 and 16 wait, 1 is received, the rest are open; the
    // player has passed two levels and logged in on one day.
    void SetUp() override {
        RewardsTest::SetUp();
        Open_level = 3;
        GameData::set(ID_LoginDay, 1);
        rows()[0].isReceived = dbs_Achievement::State_Received;
        rows()[5].isReceived = dbs_Achievement::State_Waiting;
        rows()[15].isReceived = dbs_Achievement::State_Waiting;
        MenuScene::setNewAchiNum();
    }
    std::shared_ptr<Achievement> openList() {
        auto a = open<Achievement>("Achievement");
        frames(2);
        return a;
    }
    std::shared_ptr<engine::ui::ListView> list() {
        return std::dynamic_pointer_cast<engine::ui::ListView>(Achievement::list.lock());
    }
    // The row at list position i, scrolled into view.
    engine::NodePtr row(size_t i) {
        list()->jumpToItem(i);
        frames(1);
        auto cell = list()->cellAtIndex(i);
        EXPECT_TRUE(cell) << i;
        return cell ? get_child(cell, "achievement") : nullptr;
    }
    std::shared_ptr<engine::ui::Button> button(size_t i) {
        return get_child<engine::ui::Button>(row(i), "btn");
    }
    std::string badge() {
        auto num = get_child(MenuScene::bg.lock(), "achibtn.num");
        return num && num->isVisible() ? textOf(num) : "";
    }
    size_t positionOf(const Achievement &a, int id) {
        const auto &order = a.achiList();
        return static_cast<size_t>(std::find(order.begin(), order.end(), id) - order.begin());
    }
};

TEST_F(AchievementList, WaitingFirstThenOpenThenReceivedEachButtonByState) {
    auto a = openList();
    std::vector<int> expected{6, 16};
    for (int id = 2; id <= 25; ++id)
        if (id != 6 && id != 16) expected.push_back(id);
    expected.push_back(1);
    EXPECT_EQ(a->achiList(), expected);
    EXPECT_EQ(list()->getContentLength(), 25 * 204.0f);

    // Waiting: receive, remembering the id.
    auto waiting = button(0);
    EXPECT_EQ(textOf(get_child(waiting, "text")), Util::textOrEnglish(22));
    EXPECT_TRUE(waiting->isTouchEnabled());
    EXPECT_EQ(waiting->getTag(), 6);
    EXPECT_EQ(textOf(get_child(row(0), "text")), "15/15");
    EXPECT_EQ(textOf(get_child(row(0), "coinbg.num")), "100");
    EXPECT_EQ(textOf(get_child(row(0), "title")), Util::textOrEnglish(80));

    // Open, of a kind that is played for: its progress, and its kind remembered.
    auto open = button(2);  // achievement 2: pass 25 levels
    EXPECT_EQ(textOf(get_child(open, "text")), Util::textOrEnglish(62));
    EXPECT_EQ(open->getTag(), 1);
    EXPECT_EQ(textOf(get_child(row(2), "text")), "2/25");
    EXPECT_FLOAT_EQ(get_child<engine::ui::LoadingBar>(row(2), "loadbg.LoadingBar")->getPercent(),
                    8.0f);

    // Open login days: in progress, and nothing to press.
    auto login = button(positionOf(*a, 25));
    EXPECT_EQ(textOf(get_child(login, "text")), "进行中");
    EXPECT_FALSE(login->isTouchEnabled());
    EXPECT_FALSE(login->isBright());
    EXPECT_EQ(textOf(get_child(row(positionOf(*a, 25)), "text")), "1/30");

    // Received: the check mark, whatever cell showed before.
    auto done = button(24);
    EXPECT_FALSE(done->isTouchEnabled());
    EXPECT_EQ(textOf(get_child(done, "text")), "");
    EXPECT_EQ(done->getContentSize(), (engine::Size{61, 62}));
    EXPECT_EQ(textOf(get_child(row(24), "text")), "5/5");
}

TEST_F(AchievementList, ReceivingKeepsTheRowInPlaceAndLowersTheBadge) {
    EXPECT_EQ(badge(), "2");
    auto a = openList();
    const auto order = a->achiList();
    const long long coins = GameData::get(ID_CoinNum);
    tapNode(*session, button(0));
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + 100);
    EXPECT_EQ(rows()[5].isReceived, dbs_Achievement::State_Received);
    EXPECT_EQ(engine::SettingsStore::instance().getString("ReceiveData", ""),
              dbs_Achievement::record());
    EXPECT_EQ(a->achiList(), order);
    EXPECT_FALSE(button(0)->isTouchEnabled());
    EXPECT_EQ(button(0)->getContentSize(), (engine::Size{61, 62}));
    EXPECT_EQ(badge(), "1");

    // Pressed again (the rain over, the button made touchable by a refill):
    // nothing more is paid.
    wait(5);
    a->received(6, button(0));
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + 100);

    // Opened again, the received row goes to the received ones.
    a->close();
    wait(1);
    auto again = openList();
    EXPECT_EQ(again->achiList().front(), 16);
    EXPECT_EQ(positionOf(*again, 6), 24u);  // after 1, in table order
}

TEST_F(AchievementList, GoingToPlayLeadsToTheModeOfTheKind) {
    struct Case {
        int id;
        const char *screen;
    };
    for (const auto c : {Case{11, "GameDaily"}, Case{2, "GameLevel"}, Case{17, "GameLevel"}}) {
        SCOPED_TRACE(c.id);
        SetUp();
        auto a = openList();
        tapNode(*session, button(positionOf(*a, c.id)));
        wait(2);
        EXPECT_EQ(screen()->getName(), c.screen);
        EXPECT_FALSE(screen()->getChildByName("Achievement"));
    }
}

class AchievementBanner : public RewardsTest {
protected:
    std::shared_ptr<AchiFinish> banner() {
        return std::dynamic_pointer_cast<AchiFinish>(GameEnd::receiveBanner.lock());
    }
    void closeLevelUp() {
        if (auto up = screen()->getChildByName("LevelUp"))
            tapNode(*session, get_child(up, "Layer.Panel.bg.btn"));
        wait(1);
    }
};

// Levels 1 to 4 won with three stars each before: passing level 5 with three
// more makes five levels and 15 stars.
TEST_F(AchievementBanner, OneResultAnnouncesBothCompletionsOneAfterTheOther) {
    engine::SettingsStore::instance().putBool("GameLevelFist", false);
    Open_level = 5;
    GameData::set(ID_Stars, 12);
    rows()[15].isReceived = dbs_Achievement::State_Received;  // the combo one, long ago
    run("level 5\nwait 0.6\ntrace ME\nwait 0.3\ntrace MEN\nwait 1\n");
    ASSERT_TRUE(SlotDialog::btn_spin.lock());
    tapNode(*session, SlotDialog::btn_spin.lock());
    wait(7);
    tapNode(*session, SlotDialog::btn_spin.lock());
    wait(4);
    closeLevelUp();

    auto b = banner();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->shown(), 1);
    EXPECT_EQ(b->ids(), (std::vector<int>{-1, 6}));
    auto box = get_child(b, "Layer.bg");
    const engine::Size win = engine::Director::getInstance().getWinSize();
    EXPECT_TRUE(box->isVisible());
    EXPECT_FLOAT_EQ(box->getPositionY(), win.height - 170 * ScaleDialog);
    EXPECT_EQ(textOf(get_child(box, "title")), Util::textOrEnglish(70));
    EXPECT_EQ(textOf(get_child(box, "btn.num")), "100");

    const long long coins = GameData::get(ID_CoinNum);
    tapNode(*session, get_child(box, "btn"));
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + 100);
    EXPECT_EQ(rows()[0].isReceived, dbs_Achievement::State_Received);
    EXPECT_EQ(b->shown(), 6);
    EXPECT_EQ(textOf(get_child(box, "title")), Util::textOrEnglish(80));

    // Leaving the result before receiving the second leaves it waiting.
    wait(5);
    tapNode(*session, get_child(GameEnd::box.lock(), "nextbtn"));
    wait(1);
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + 100);
    EXPECT_EQ(rows()[5].isReceived, dbs_Achievement::State_Waiting);
    EXPECT_EQ(engine::SettingsStore::instance().getString("ReceiveData", "").substr(0, 15),
              "1,-1,-1,-1,-1,0");
}

TEST_F(AchievementBanner, TheLastReceiveSlidesTheBannerAwayAndPaysOnce) {
    rows()[2].isReceived = dbs_Achievement::State_Waiting;
    auto b = open<AchiFinish>("AchiFinish");
    b->setAchiIds({3});
    EXPECT_FALSE(get_child(b, "Layer.bg")->isVisible());
    EXPECT_TRUE(b->setAchi());
    wait(0.5);
    const long long coins = GameData::get(ID_CoinNum);
    b->receiveGold();
    b->receiveGold();
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + 400);
    EXPECT_FALSE(b->setAchi());
    wait(0.5);
    EXPECT_FALSE(b->getParent());
}

}  // namespace
}  // namespace rewards
