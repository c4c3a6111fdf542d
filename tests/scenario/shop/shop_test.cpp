// The coin shop, the energy shop and the key shop, played through the driver
// in process over the screens that open them: what a press buys and saves,
// the trip to the coin shop when coins are short, the flights, the counters
// the dialogs stand in for, and the back key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver_output.h"
#include "login_bonus.h"

#include "GameProgram.h"
#include "GameSystem/EnergySystem.h"
#include "driver/Runner.h"
#include "engine/settings_store.h"
#include "packages/mvc/AppBase.h"

using nlohmann::json;

namespace {

using drivertest::find;

constexpr const char *kEnergyShop = "MenuScene.BuyEnergy.Layer.bg";
constexpr const char *kMenuEnergy = "MenuScene.Scene.bg.systempanel.energy";
constexpr const char *kMenuCoins = "MenuScene.Scene.bg.systempanel.coinnum";

// Presses go to the buybtn inside an offer: offer(kEnergyShop, 2) is
// "MenuScene.BuyEnergy.Layer.bg.shop_box.good2.buybtn".
std::string offer(const std::string &dialog, int b) {
    return dialog + ".shop_box.good" + std::to_string(b) + ".buybtn";
}

class ShopTest : public ::testing::Test {
protected:
    // Also called a second time within a test to replace the session from SetUp by one with extra
    // options. The clock is fixed, so each run begins at the same game time.
    void start(const std::vector<std::string> &extra = {}) {
        std::vector<std::string> args{"--headless", "--clock", "2026-03-07T10:00:00", "--strict"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<std::string> errors;
        // The old session has to end first: the options and the store folder it was started with
        // are replaced in the next lines.
        session_.reset();
        opts_ = driver::parseOptions(args, errors);
        ASSERT_TRUE(errors.empty());
        // Comes before the session is made, because it works on the options the session is built
        // from. The folder it returns is held for as long as the session runs.
        storeDir_ = loginbonus::receivedToday(opts_);
        session_ = std::make_unique<driver::Session>(opts_, makeGameProgram(opts_));
        ASSERT_TRUE(session_->start());
    }
    void SetUp() override { start(); }

    // A saved purse and energy, then a fresh start on them.
    void enterWith(long long coins, long long energy, long long keys = 10) {
        auto &store = engine::SettingsStore::instance();
        // The record has ten comma-separated fields, with coins at index 1 and keys at index 7,
        // the same indexes the tests read in state()["GameData"]. enterWith(289, 5) writes
        // "1,289,0,0,0,0,0,10,0,0".
        store.putString("GameData", "1," + std::to_string(coins) + ",0,0,0,0,0," +
                                        std::to_string(keys) + ",0,0");
        // The energy is the last field, which is why a test can check it as the text after the
        // last comma and ignore the time in front.
        store.putString("EnergySystem",
                        std::to_string(EnergySystem::now()) + ",720," + std::to_string(energy));
        // The values were put in the store behind the running game's back; the restart makes it
        // begin again from them.
        run("restart\nframes 2\n");
    }

    std::string run(const std::string &script) { return drivertest::runScript(*session_, script); }
    json one(const std::string &script) { return drivertest::oneAnswer(*session_, script); }
    json state() { return one("state\n"); }
    json dump(const std::string &path) { return one("dump " + path + "\n"); }
    // Reads the running game's purse, while saved() reads the store. Tests compare both to see
    // that a purchase was applied and also written.
    long long coins() { return state()["GameData"][1]; }
    bool visible(const std::string &path) { return dump(path)["visible"]; }
    // The fallback text keeps a key that was never written apart from one saved as an empty
    // string.
    std::string saved(const std::string &key) {
        return engine::SettingsStore::instance().getString(key, "<absent>");
    }
    // The energy icons flying in a purchase dialog's box.
    int flights(const std::string &boxPath) {
        // Each comparison adds 0 or 1. Only direct children of the box are counted, so icons
        // placed deeper would not show up here.
        int n = 0;
        const json box = dump(boxPath);
        for (const auto &c : box["children"]) n += c["name"] == "flight";
        return n;
    }

    // Members are destroyed in reverse order: the session ends first, then its store folder goes,
    // then the options.
    driver::Options opts_;
    std::unique_ptr<storefiles::TempDir> storeDir_;
    std::unique_ptr<driver::Session> session_;
};

TEST_F(ShopTest, TwoHundredNinetyCoinsBuyThreeEnergyAndTwoHundredEightyNineGoToTheShop) {
    // Offer 2 costs 290 coins and gives three energy, so 289 is one coin short and the second
    // half's 290 is just enough.
    enterWith(289, 5);
    run(std::string("tap ") + kMenuEnergy + "\nwait 1\n");
    EXPECT_FALSE(visible(kMenuEnergy));
    // The dialog's own meter stands where the menu's does.
    json own = dump(std::string(kEnergyShop) + ".energy");
    // The menu's meter is hidden by now but still in the tree, so its position can be read and
    // compared with the dialog's.
    json theirs = dump(kMenuEnergy);
    EXPECT_NEAR(own["x"].get<double>(), theirs["x"].get<double>(), 0.01);
    EXPECT_NEAR(own["y"].get<double>(), theirs["y"].get<double>(), 0.01);
    EXPECT_EQ(find(own, "num")["text"], "5");

    // One frame is enough to see the outcome: nothing is charged or given, and the coin shop is
    // already on the scene.
    run("tap " + offer(kEnergyShop, 2) + "\nframes 1\n");
    EXPECT_EQ(coins(), 289);
    EXPECT_EQ(state()["curEnergy"], 5);
    // The energy shop steps aside for the coin shop; the menu's meter shows.
    EXPECT_FALSE(visible("MenuScene.BuyEnergy"));
    EXPECT_TRUE(visible(kMenuEnergy));
    EXPECT_EQ(dump("MenuScene.ShopDialog")["tag"], 888);

    // Closing the shop brings it back within 0.1 s, before the pop-out ends.
    run("tap MenuScene.ShopDialog.Layer.Panel.bg.closebtn\nwait 0.1\n");
    EXPECT_TRUE(visible("MenuScene.BuyEnergy"));
    EXPECT_FALSE(visible(kMenuEnergy));
    // The shop is looked for by its tag among the scene's children, which shows that it and the
    // returned energy shop overlap for a moment.
    json menu = dump("MenuScene");
    bool shopStillGoing = false;
    for (const auto &c : menu["children"]) shopStillGoing |= c["tag"] == 888;
    EXPECT_TRUE(shopStillGoing);
    run("wait 1\n");

    // Now with the price exactly: nothing left, energy past the cap.
    enterWith(290, 5);
    run(std::string("tap ") + kMenuEnergy + "\nwait 1\ntap " + offer(kEnergyShop, 2) +
        "\nframes 2\n");
    // 290 - 290 leaves 0 coins and 5 + 3 gives 8 energy, both in place while the icons are still
    // in the air. The flight is only for show; the purchase does not wait for it.
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(state()["curEnergy"], 8);
    EXPECT_EQ(flights(std::string(kEnergyShop) + ".shop_box"), 3);
    EXPECT_EQ(saved("GameData"), "1,0,0,0,0,0,0,10,0,0");
    // The piece taken starts at the last comma, so ",8" has to be the whole last field and a value
    // such as 18 or 80 would fail.
    EXPECT_EQ(saved("EnergySystem").substr(saved("EnergySystem").rfind(',')), ",8");
    json s = one("sounds\n");
    EXPECT_EQ(s["effects"].back(), "sound/butterfly.mp3");
    // Long enough for the icons to land and be removed, and for both counters on screen to show
    // the new amounts.
    run("wait 1.5\n");
    EXPECT_EQ(flights(std::string(kEnergyShop) + ".shop_box"), 0);
    EXPECT_EQ(find(dump(kMenuCoins), "num")["text"], "0");
    EXPECT_EQ(find(dump(std::string(kEnergyShop) + ".energy"), "num")["text"], "8");
    // Closing shows the menu's meter again.
    run("back\nwait 1\n");
    EXPECT_TRUE(visible(kMenuEnergy));
    EXPECT_EQ(state()["scene"], "MenuScene");
}

TEST_F(ShopTest, ADoubleTapOnAnOfferBuysOnceAndFiveEnergyFlyFiveIcons) {
    // 2000 coins would pay for both presses (2 * 470 = 940). A single charge therefore shows that
    // the second press was ignored, not turned down for lack of coins.
    enterWith(2000, 2);
    const std::string press = "tap " + offer(kEnergyShop, 3) + "\n";
    run(std::string("tap ") + kMenuEnergy + "\nwait 1\n" + press + "frames 3\n" + press);
    EXPECT_EQ(coins(), 2000 - 470);
    EXPECT_EQ(state()["curEnergy"], 7);
    EXPECT_EQ(flights(std::string(kEnergyShop) + ".shop_box"), 5);
    // Once the icons have landed the next press buys again.
    run("wait 1.6\n" + press);
    // Two purchases in all leave 2000 - 940 = 1060, so the block on repeated presses lifts once
    // the flight is over.
    EXPECT_EQ(coins(), 2000 - 2 * 470);
}

TEST_F(ShopTest, PlayWithNoEnergyOpensTheEnergyShopSpendsNothingAndBackClosesItAlone) {
    // 500 coins would cover even the 470 offer, so the unchanged purse at the end shows that
    // opening the shop buys nothing by itself.
    enterWith(500, 0);
    run("tap MenuScene.Scene.bg.playbtn\nwait 1\n");
    EXPECT_EQ(state()["scene"], "MenuScene");
    EXPECT_EQ(state()["curEnergy"], 0);
    EXPECT_FALSE(visible(kMenuEnergy));
    EXPECT_TRUE(visible("MenuScene.BuyEnergy"));
    run("back\nwait 1\n");
    json menu = dump("MenuScene");
    // find gives null when no node has the name. With both dialogs absent, the one back press
    // closed the energy shop and did not also reach the menu, where it would have asked about
    // leaving.
    EXPECT_TRUE(find(menu, "BuyEnergy").is_null());
    EXPECT_TRUE(find(menu, "ExitDialog").is_null());
    EXPECT_TRUE(visible(kMenuEnergy));
    EXPECT_EQ(state()["curEnergy"], 0);
    EXPECT_EQ(coins(), 500);

    // During a trip to the coin shop the back key closes the shop, the one
    // the player sees, and the energy shop comes back.
    enterWith(50, 0);
    run(std::string("tap ") + kMenuEnergy + "\nwait 1\ntap " + offer(kEnergyShop, 1) +
        "\nwait 1\nback\nwait 1\n");
    EXPECT_TRUE(visible("MenuScene.BuyEnergy"));
    EXPECT_TRUE(find(dump("MenuScene"), "ShopDialog").is_null());
}

TEST_F(ShopTest, TheOpenLevelWithoutEnergyOpensTheEnergyShopOnTheList) {
    enterWith(500, 0);
    // The list is entered by a direct call in this process, not by a tap; the wait that follows
    // gives the new scene time to come up before its button is pressed.
    AppBase::currentScreen()->getApp()->replaceScene("LevelScene");
    run("wait 0.5\ntap LevelScene.Scene.bg.list.cell1.Chapter.rows.1.playbtn\nwait 1\n");
    EXPECT_EQ(state()["scene"], "LevelScene");
    EXPECT_EQ(state()["curEnergy"], 0);
    json shop = dump("LevelScene.BuyEnergy");
    EXPECT_TRUE(shop["visible"]);
    // No meter on the list: the dialog's own stands at its fixed place.
    json meter = find(shop, "energy");
    EXPECT_NEAR(meter["x"].get<double>(), 720 - 203, 0.01);
    run("back\nwait 1\n");
    EXPECT_TRUE(find(dump("LevelScene"), "BuyEnergy").is_null());
    EXPECT_EQ(state()["scene"], "LevelScene");
}

TEST_F(ShopTest, APackOffThePhoneIsCreditedAtOnceAndADoubleTapCreditsOnce) {
    enterWith(500, 5);
    // Kept as one string because it is sent twice in a row further down.
    const std::string pack3 = "tap MenuScene.ShopDialog.Layer.Panel.bg.shoplist.good3.buybtn\n";
    run(std::string("tap ") + kMenuCoins + "\nwait 1\n");
    json list = dump("MenuScene.ShopDialog.Layer.Panel.bg.shoplist");
    // The three tables are indexed by p - 1. The amounts agree with the badges at 250 coins per
    // dollar, prices rounded up: $4.99 gives 5 * 250 = 1250, and 10% more is 1375; $49.99 gives
    // 12500, and 50% more is 18750.
    const char *prices[] = {"$0.99", "$2.99", "$4.99", "$9.99", "$19.99", "$49.99"};
    const char *badges[] = {"", "", "10% more", "20% more", "30% more", "50% more"};
    const char *packCoins[] = {"250", "750", "1375", "3000", "6500", "18750"};
    for (int p = 1; p <= 6; ++p) {
        SCOPED_TRACE("pack " + std::to_string(p));
        json row = find(list, "good" + std::to_string(p));
        ASSERT_FALSE(row.is_null());
        EXPECT_EQ(find(row, "price")["text"], prices[p - 1]);
        EXPECT_EQ(find(row, "save")["text"], badges[p - 1]);
        EXPECT_EQ(find(row, "coinnum")["text"], packCoins[p - 1]);
        // The whole list is compared, so the order of the sprites counts as well as their names.
        // Pack 1 has its gold picture alone, pack 3 has gold_3, ads and hot, and pack 6 has
        // gold_6, ads and best.
        std::vector<std::string> images;
        for (const auto &c : row["children"])
            if (c["type"] == "Sprite") images.push_back(c["image"]);
        std::vector<std::string> want{"ShopDialog/gold_" + std::to_string(p) + ".png"};
        if (p >= 2) want.push_back("ShopDialog/ads.png");
        if (p == 3) want.push_back("ShopDialog/hot.png");
        if (p == 6) want.push_back("ShopDialog/best.png");
        EXPECT_EQ(images, want);
    }
    // The presses are two frames apart. One credit makes 500 + 1375 = 1875; two would make 3250.
    run(pack3 + "frames 2\n" + pack3);
    EXPECT_EQ(coins(), 500 + 1375);
    EXPECT_EQ(saved("GameData"), "1,1875,0,0,0,0,0,10,0,0");
    run("wait 1\n");
    EXPECT_EQ(find(dump(kMenuCoins), "num")["text"], "1875");
    // The back key closes the shop, and the shop alone.
    run("back\nwait 1\n");
    EXPECT_TRUE(find(dump("MenuScene"), "ShopDialog").is_null());
    EXPECT_TRUE(find(dump("MenuScene"), "ExitDialog").is_null());
}

TEST_F(ShopTest, OnThePhoneThePackGoesToTheStoreAndTheHostCreditsIt) {
    // Replaces the session SetUp made by one with a fake host, so the purchase leaves the game as
    // a host call.
    start({"--host", "fake"});
    enterWith(500, 5);
    run(std::string("tap ") + kMenuCoins +
        "\nwait 1\ntap MenuScene.ShopDialog.Layer.Panel.bg.shoplist.good3.buybtn\n");
    // The press alone credits nothing; the coins come only with the host's answer below.
    EXPECT_EQ(coins(), 500);
    bool launched = false;
    for (const auto &c : one("hostcalls\n"))
        if (c["method"] == "launchPurchase") {
            launched = true;
            // The two directions number packs differently: good3 is asked for as 2, counting from
            // zero, and is credited by buyCoinFinish 3, counting from one.
            EXPECT_EQ(c["args"], json::array({2}));
        }
    EXPECT_TRUE(launched);
    // There are six packs, so 9 names none of them. It must add nothing, and the total stays at
    // pack 3's 1375 over the start.
    run("host buyCoinFinish 3\nhost buyCoinFinish 9\nframes 1\n");
    EXPECT_EQ(coins(), 500 + 1375);
}

TEST_F(ShopTest, TwentyKeysFlyThreeIconsAndShortCoinsGoToTheShop) {
    // 1700 is exactly the price of the third offer, so one purchase empties the purse and leaves
    // the next press short.
    enterWith(1700, 5, 4);
    // The dialog is put straight on the menu screen, with no counter tapped to open it.
    AppBase::currentScreen()->addView("BuyDailyKey");
    const std::string dialog = "MenuScene.BuyDailyKey.Layer.bg";
    run("wait 1\n");
    json box = dump(dialog + ".shop_box");
    const char *prices[] = {"300", "900", "1700"};
    for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(find(find(box, "good" + std::to_string(b)), "price")["text"], prices[b - 1]);
    EXPECT_EQ(find(dump(dialog + ".keynum"), "num")["text"], "4");
    run("tap " + offer(dialog, 3) + "\nframes 2\n");
    EXPECT_EQ(coins(), 0);
    // 4 + 20 = 24 keys. Unlike energy, where three units fly three icons and five fly five, the
    // icons here do not match the amount.
    EXPECT_EQ(state()["GameData"][7], 24);
    EXPECT_EQ(saved("GameData"), "1,0,0,0,0,0,0,24,0,0");
    EXPECT_EQ(flights(dialog + ".shop_box"), 3);
    run("wait 1\n");
    EXPECT_EQ(flights(dialog + ".shop_box"), 0);
    EXPECT_EQ(find(dump(dialog + ".keynum"), "num")["text"], "24");
    // No coins left: the first offer sends the player to the shop.
    run("tap " + offer(dialog, 1) + "\nframes 1\n");
    // The first offer costs 300 and the purse holds 0: the keys stay as they were and the key shop
    // hides behind the coin shop.
    EXPECT_EQ(state()["GameData"][7], 24);
    EXPECT_FALSE(visible("MenuScene.BuyDailyKey"));
    EXPECT_FALSE(find(dump("MenuScene"), "ShopDialog").is_null());
}

TEST_F(ShopTest, ThePlayScreensCoinCounterAndAShortHintOpenTheShop) {
    enterWith(59, 5);
    // The first-visit help has been seen.
    engine::SettingsStore::instance().putBool("GameLevelFist", false);
    // With 59 coins the hint cannot be paid for, so the press spends nothing and brings up the
    // shop over the level.
    run("level 1\nwait 1\ntap GameLevel.Scene.bg.btnpanel.tishi\nwait 1\n");
    EXPECT_EQ(coins(), 59);
    EXPECT_EQ(dump("GameLevel.ShopDialog")["tag"], 888);
    run("tap GameLevel.ShopDialog.Layer.Panel.bg.shoplist.good1.buybtn\nwait 1\n");
    EXPECT_EQ(coins(), 59 + 250);
    // The level's own counter has to follow a purchase made on top of it: 59 + 250 = 309.
    EXPECT_EQ(find(dump("GameLevel.Scene.bg.menupanel.coinnum"), "num")["text"], "309");
    run("back\nwait 1\n");
    EXPECT_TRUE(find(dump("GameLevel"), "ShopDialog").is_null());
    // The second way in: the counter itself opens the shop again after it was closed.
    run("tap GameLevel.Scene.bg.menupanel.coinnum\nwait 1\n");
    EXPECT_FALSE(find(dump("GameLevel"), "ShopDialog").is_null());
}

TEST_F(ShopTest, TheCalendarsKeyCounterOpensTheKeyShopThatStandsInForIt) {
    // 300 coins and no keys: the first offer takes all the coins and its three keys are the only
    // ones, so the count afterwards is 3.
    enterWith(300, 5, 0);
    const std::string counter = "DailyScene.Scene.bg.Node.keynum";
    const std::string dialog = "DailyScene.BuyDailyKey.Layer.bg";
    run("calendar\nwait 1\ntap " + counter + "\nwait 1\n");
    EXPECT_FALSE(visible(counter));
    json own = dump(dialog + ".keynum");
    json theirs = dump(counter);
    EXPECT_NEAR(own["x"].get<double>(), theirs["x"].get<double>(), 0.01);
    EXPECT_NEAR(own["y"].get<double>(), theirs["y"].get<double>(), 0.01);
    run("tap " + offer(dialog, 1) + "\nwait 1\n");
    EXPECT_EQ(state()["GameData"][7], 3);
    // The calendar's counter is still hidden at this point, yet its text is already up to date, so
    // nothing stale appears when the dialog closes.
    EXPECT_EQ(find(dump(counter), "num")["text"], "3");
    // The back key closes the key shop alone and the calendar's counter shows.
    run("back\nwait 1\n");
    EXPECT_TRUE(find(dump("DailyScene"), "BuyDailyKey").is_null());
    EXPECT_TRUE(visible(counter));
    EXPECT_EQ(state()["scene"], "DailyScene");
}

}  // namespace
