// The gift box of a watched video, opened by the host's callback: the boxes
// dropping in, one pick paying one prize at once, the opening, receive on
// the menu and over a poor level result, and a gift the game was left
// before.
#include "GameSystem/EnergySystem.h"
#include "GameSystem/GiftPrize.h"
#include "data/Constants.h"
#include "dialog/GameEnd.h"
#include "dialog/GiftDialog.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"
#include "rewards_fixture.h"
#include "util/rand_rer.h"
#include "views/MenuScene.h"

namespace rewards {
namespace {

// Drives the gift dialog through the fake host: watchVideo opens it, pick forces a chosen prize,
// and the other helpers read the result. The nodes are looked up afresh through GiftDialog's weak
// handle at each call, so the helpers follow the live dialog after a restart, and gift(i) is null
// once that box has been removed.
class Gift : public RewardsTest {
protected:
    // The fake host is needed because watchVideo reaches the dialog through a host callback.
    void SetUp() override { startGame({"--host", "fake"}); }

    // Null when the callback opened no dialog; the one frame lets the opening take effect before
    // the handle is read.
    std::shared_ptr<GiftDialog> watchVideo() {
        run("host ShowGiftDialog\nframes 1\n");
        return GiftDialog::self_.lock();
    }
    engine::NodePtr box() { return get_child(GiftDialog::self_.lock(), "Layer.Panel.box"); }
    engine::NodePtr gift(int i) { return get_child(box(), "gift" + std::to_string(i)); }
    // Picks box i so that the draw gives the outcome asked for.
    void pick(int i, int outcome) {
        // Tries seeds 1, 2, 3 and so on until a trial draw gives the outcome. It would not end for
        // an outcome that draw cannot give.
        uint32_t s = 1;
        for (;; ++s) {
            rand_rer::seed(s);
            if (GiftPrize::draw().outcome == outcome) break;
        }
        // The trial draw has used up random numbers, so the same seed is set again for the tap to
        // repeat that draw. Anything else drawing in between would change the prize.
        rand_rer::seed(s);
        tapNode(*session, gift(i));
    }
    long long keys() { return GameData::get(ID_Key); }
    // Counts only direct children of the menu's system panel that are sprites with this image. The
    // menu must be alive, as its handle is used without a check.
    int flying(const char *image) {
        int n = 0;
        for (const auto &c : MenuScene::systempanel.lock()->getChildren()) {
            auto s = std::dynamic_pointer_cast<engine::Sprite>(c);
            n += s && s->getImagePath() == image ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Gift, ThreeBoxesDropInOneAfterAnother) {
    auto dialog = watchVideo();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(textOf(get_child(box(), "Text")), "Select a gift box!");
    EXPECT_EQ(textOf(get_child(box(), "btn_spin.Text")), "Receive");
    EXPECT_FALSE(get_child(box(), "coinnum")->isVisible());
    EXPECT_FALSE(get_child(box(), "btn_spin")->isVisible());
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(gift(i)->isVisible()) << i;
    wait(0.15);  // box 1 shows after 0.1 s, box 2 after 0.2 s
    EXPECT_TRUE(gift(1)->isVisible());
    EXPECT_FALSE(gift(2)->isVisible());
    wait(1);
    for (int i = 1; i <= 3; ++i) {
        const auto place = GiftDialog::kBoxPlaces[i - 1];
        EXPECT_EQ(gift(i)->getTag(), i);
        // The boxes come to rest kDrop below the places in the table, so kBoxPlaces holds where
        // the drop starts, not where it ends.
        EXPECT_FLOAT_EQ(gift(i)->getPositionX(), place.x);
        EXPECT_FLOAT_EQ(gift(i)->getPositionY(), place.y - GiftDialog::kDrop);
        EXPECT_FLOAT_EQ(gift(i)->getScaleY(), 1);
    }
}

// One row for each outcome. A null flight skips the count of flying sprites, as for the keys.
struct PrizeCase {
    int outcome;
    const char *image;
    const char *line;  // the line's start; the amount follows
    const char *sound;
    const char *flight;  // the menu's sprite that flies, if any
    int flights;
};

void PrintTo(const PrizeCase &c, std::ostream *os) { *os << "outcome " << c.outcome; }

class GiftPrizeOnMenu : public Gift, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(GiftPrizeOnMenu, OnePickPaysAtOnceOpensAndFliesToTheMenu) {
    const PrizeCase &c = GetParam();
    auto dialog = watchVideo();
    wait(1);
    // Taken before the pick, since the payment happens on the tap itself.
    const long long coins = GameData::get(ID_CoinNum), keysBefore = keys();
    ASSERT_EQ(curEnergy, 5);
    // Reading the sounds also empties the list, so the next check sees just what the pick played.
    sounds();
    pick(2, c.outcome);
    const auto prize = dialog->prize();
    // Stops here if the seed search and the dialog's own draw disagree, as the amounts below would
    // then mean nothing.
    ASSERT_EQ(prize.outcome, c.outcome);
    // Paid and saved before the box has moved.
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + (c.outcome == GiftPrize::Coins ? prize.amount : 0));
    EXPECT_EQ(keys(), keysBefore + (c.outcome == GiftPrize::Keys ? prize.amount : 0));
    EXPECT_EQ(curEnergy, c.outcome == GiftPrize::Energy ? 6 : 5);  // past the cap
    // Energy is kept in a record of its own, coins and keys in GameData. Comparing the stored
    // string with the current record shows that the prize was written, not merely added in memory.
    if (c.outcome == GiftPrize::Energy) {
        EXPECT_EQ(engine::SettingsStore::instance().getString("EnergySystem", ""),
                  EnergySystem::record());
    } else {
        EXPECT_EQ(engine::SettingsStore::instance().getString("GameData", ""), GameData::record());
    }
    // The debt is settled by the pick, not by receive, so a restart from here on offers no second
    // gift.
    EXPECT_EQ(GiftPrize::owed(), 0);
    EXPECT_FALSE(gift(1));
    EXPECT_FALSE(gift(3));
    EXPECT_EQ(sounds(), std::vector<std::string>{Sound_Click});

    // The picked box takes no more touches while it moves and opens.
    wait(0.2);
    // One sum covers all three currencies: a second payment of whichever kind would raise it.
    const long long paid = GameData::get(ID_CoinNum) + keys() + curEnergy;
    tapNode(*session, gift(2));
    EXPECT_EQ(dialog->prize().amount, prize.amount);
    EXPECT_EQ(GameData::get(ID_CoinNum) + keys() + curEnergy, paid);

    wait(1.5);
    EXPECT_FALSE(gift(2)->isVisible());
    EXPECT_EQ(textOf(get_child(box(), "coinnum")), "+" + std::to_string(prize.amount));
    // Searching backwards from position 0 can match only at the start, so this is a prefix check
    // and the amount after it is free.
    EXPECT_EQ(textOf(get_child(box(), "Text")).rfind(c.line, 0), 0u)
        << textOf(get_child(box(), "Text"));
    bool shown = false;
    for (const auto &ch : box()->getChildren()) {
        auto s = std::dynamic_pointer_cast<engine::Sprite>(ch);
        // The scale must be exactly 1.2, so a picture still on its way to that size does not
        // count.
        shown = shown || (s && s->getImagePath() == c.image && s->getScale() == 1.2f);
    }
    EXPECT_TRUE(shown) << c.image;
    EXPECT_TRUE(get_child(box(), "btn_spin")->isVisible());
    EXPECT_EQ(sounds(), std::vector<std::string>{Sound_giftOpen});

    tapNode(*session, get_child(box(), "btn_spin"));
    tapNode(*session, get_child(box(), "btn_spin"));  // receive counts once
    auto played = sounds();
    // Counts the prize's own sound instead of comparing the whole list, so other sounds of the two
    // taps do not matter; two would mean that receive was taken twice.
    EXPECT_EQ(std::count(played.begin(), played.end(), c.sound), 1);
    // Short enough to catch the sprites in the air; the dialog is still open then and has gone 2 s
    // later.
    wait(0.3);
    if (c.flight) {
        EXPECT_EQ(flying(c.flight), c.flights);
    }
    EXPECT_TRUE(GiftDialog::self_.lock());
    wait(2);
    EXPECT_FALSE(GiftDialog::self_.lock());
    EXPECT_EQ(countTagged(screen(), kTagOverlay), 0);  // no rain on the menu
    EXPECT_EQ(textOf(MenuScene::CoinNum.lock()), std::to_string(GameData::get(ID_CoinNum)));
    EXPECT_EQ(textOf(MenuScene::EnergyNum.lock()), std::to_string(curEnergy));
}

// The energy line holds its full amount, since that prize is one unit: 5 becomes 6 in the test
// above. Five sprites fly for coins whatever the amount.
INSTANTIATE_TEST_SUITE_P(
    Prizes, GiftPrizeOnMenu,
    ::testing::Values(
        PrizeCase{GiftPrize::Coins, "Dialog/gift_gold.png", "Congrats! Your coins +", Sound_coin,
                  "MainScene/gold.png", 5},
        PrizeCase{GiftPrize::Keys, "LevelScene/key_button.png", "Congrats! Your Key +",
                  Sound_butterfly, nullptr, 0},
        PrizeCase{GiftPrize::Energy, "ShopDialog/energy1.png", "Congrats! Your energy +1.",
                  Sound_butterfly, "ShopDialog/energy1.png", 1}));

TEST_F(Gift, OverAPoorResultHidesItAndShowsItAgainAfterReceive) {
    // The host's answer must be set before the result opens: with no video loaded, a one-star
    // result has no next button to tap.
    run("hostanswer isRadioLoaded true\nlevel 1\nwait 1\ngameend 1 120 410 6 0.1\nwait 3\n");
    auto result = GameEnd::self_.lock();
    ASSERT_TRUE(result);
    ASSERT_EQ(result->getTag(), kTagModalDialog);
    tapNode(*session, get_child(GameEnd::box.lock(), "nextbtn"));  // the video button
    // Level 1 also has its help open under the result: both go and come back.
    auto help = screen()->getChildByName("HelpDialog");
    ASSERT_TRUE(help && help->isVisible() && help->getTag() == kTagModalDialog);
    auto dialog = watchVideo();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(result->isVisible());
    EXPECT_FALSE(help->isVisible());
    wait(1);
    const long long coins = GameData::get(ID_CoinNum);
    pick(3, GiftPrize::Coins);
    // The amount is drawn, so only a rise can be expected here.
    EXPECT_GT(GameData::get(ID_CoinNum), coins);
    wait(2);
    // The opening alone does not bring the result back; receive does.
    EXPECT_FALSE(result->isVisible());
    tapNode(*session, get_child(box(), "btn_spin"));
    // Elsewhere than the menu coins rain.
    EXPECT_EQ(countTagged(screen(), kTagOverlay), 1);
    wait(1.5);
    EXPECT_FALSE(GiftDialog::self_.lock());
    EXPECT_TRUE(result->isVisible());
    EXPECT_TRUE(help->isVisible());
    // The result was hidden and shown in place: the pointer held here would keep a removed dialog
    // alive, but without the screen as its parent.
    EXPECT_EQ(result->getParent(), screen().get());
}

TEST_F(Gift, APickedPrizeIsKeptAndAnUnpickedGiftOfferedAgainAfterARestart) {
    auto dialog = watchVideo();
    wait(1);
    // Restarts without pressing receive, so what is left afterwards can come only from the pick's
    // own save.
    pick(1, GiftPrize::Energy);
    run("restart\nwait 1\n");
    EXPECT_EQ(curEnergy, 6);  // kept without receive, past the cap
    EXPECT_FALSE(GiftDialog::self_.lock());

    // Here the gift is left unpicked, so it is still owed when the game comes back and the dialog
    // opens without a new video.
    watchVideo();
    run("restart\nwait 1\n");
    ASSERT_TRUE(GiftDialog::self_.lock()) << "the watched video's gift is offered again";
    const long long coins = GameData::get(ID_CoinNum);
    pick(1, GiftPrize::Coins);
    EXPECT_GT(GameData::get(ID_CoinNum), coins);
    run("restart\nwait 1\n");
    EXPECT_FALSE(GiftDialog::self_.lock()) << "paid once";
}

TEST_F(Gift, TheBackKeyDoesNotCloseIt) {
    watchVideo();
    // Half a second gives a closing dialog time to go, so a handle that still locks means the key
    // was refused.
    run("back\nwait 0.5\n");
    EXPECT_TRUE(GiftDialog::self_.lock());
}

}  // namespace
}  // namespace rewards
