// Progress moved through a code: copied from the menu's settings on one
// store, pasted or typed on another, previewed, and restored; bad codes are
// refused with their message and change nothing.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "driver_output.h"
#include "login_bonus.h"

#include "GameProgram.h"
#include "dialog/RestoreDialog.h"
#include "driver/Runner.h"
#include "engine/settings_store.h"
#include "util/SaveTransfer.h"
#include "util/UtilLanguage.h"

using nlohmann::json;

namespace {

using drivertest::find;
using drivertest::lines;

constexpr const char *kSettings = "tap MenuScene.Scene.bg.setbtn\nwait 1\n";
constexpr const char *kBox = "MenuScene.RestoreDialog.Layer.bg.bg";

driver::Options headless() {
    std::vector<std::string> errors;
    auto o = driver::parseOptions(
        {"--headless", "--clock", "2026-03-07T10:00:00", "--strict"}, errors);
    EXPECT_TRUE(errors.empty());
    return o;
}

// A game on its own store, past its login bonus.
struct Game {
    driver::Options opts = headless();
    std::unique_ptr<storefiles::TempDir> dir = loginbonus::receivedToday(opts);
    driver::Session session{opts, makeGameProgram(opts)};

    std::vector<json> run(const std::string &script) {
        int status = -1;
        auto out = lines(session.run(script, &status));
        EXPECT_EQ(status, 0) << script;
        return out;
    }
    json store() { return run("store\n").at(0); }
    std::string text(const std::string &path) {
        return run("dump " + std::string(kBox) + "." + path + "\n").at(0)["text"];
    }
    bool previewShown() { return run("dump " + std::string(kBox) + ".preview\n").at(0)["visible"]; }
};

// Progress of a player some way in: a few records of each kind.
void playSomeWay(engine::SettingsStore &s) {
    s.putString("GameData", "9,4321,8100,300,88,12,0,14,7,5");
    s.putInteger("Open_level", 37);
    s.putString("chaplevelstar1", "3,3,2,3,3");
    s.putInteger("levelscore36", 1250);
    s.putBool("OpenDay2026228", true);
    s.putBool("GameLevelFist", false);
    s.putBool("IsMusic", false);
}

std::string copiedCode(Game &from) {
    // Started again on that progress, so the menu has done its own sums.
    auto out = from.run(std::string("restart\nwait 1\n") + kSettings +
                        "tap MenuScene.SettingGame.Layer.bg.bg.copybtn\nwait 1\n"
                        "tap MenuScene.TransferDialog.Layer.bg.bg.copybtn\nclipboard\n"
                        "dump MenuScene.TransferDialog.Layer.bg.bg.qr\n");
    EXPECT_GT(out.at(1)["w"].get<double>(), 300);  // the QR picture is there
    return out.at(0)["clipboard"].get<std::string>();
}

void openRestore(Game &g) {
    g.run(std::string(kSettings) + "tap MenuScene.SettingGame.Layer.bg.bg.restorebtn\nwait 1\n");
}

// The menu stamps the energy record with the clock every second: its
// clock field is left out of comparisons.
json steady(json store) {
    if (store.contains("EnergySystem")) {
        std::string rec = store["EnergySystem"]["value"];
        store["EnergySystem"]["value"] = rec.substr(rec.find(','));
    }
    return store;
}

json withoutDeviceKeys(json store) {
    store.erase("IsMusic");
    store.erase("IsSound");
    return steady(store);
}

TEST(SaveTransfer, ACopiedCodeRestoredOnAFreshStoreGivesTheSameStore) {
    std::string code;
    json before;
    {  // one game at a time in a process
        Game from;
        ASSERT_TRUE(from.session.start());
        playSomeWay(engine::SettingsStore::instance());
        code = copiedCode(from);
        before = from.store();
    }
    ASSERT_FALSE(code.empty());

    Game to;
    ASSERT_TRUE(to.session.start());
    openRestore(to);
    to.run("clipboard " + code + "\ntap " + kBox + ".pastebtn\n");
    // The preview: the fresh player's figures beside the code's.
    ASSERT_TRUE(to.previewShown());
    EXPECT_EQ(to.text("preview.levelnow"), "1");
    EXPECT_EQ(to.text("preview.levelcode"), "37");
    EXPECT_EQ(to.text("preview.coinsnow"), "500");
    EXPECT_EQ(to.text("preview.coinscode"), "4321");
    EXPECT_EQ(to.text("preview.starsnow"), "0");
    EXPECT_EQ(to.text("preview.starscode"), "88");
    // Nothing is replaced before the player says so.
    EXPECT_EQ(to.store().value("GameData", json())["value"], nullptr);

    to.run(std::string("tap ") + kBox + ".preview.replacebtn\n");
    EXPECT_EQ(withoutDeviceKeys(to.store()), withoutDeviceKeys(before));
    to.run("wait 1\n");
    EXPECT_FALSE(to.store().contains("IsMusic"));  // the device's switch stays its own
    const json state = to.run("state\n").at(0);
    EXPECT_EQ(state["scene"], "MenuScene");
    EXPECT_EQ(state["Open_level"], 37);
    EXPECT_EQ(state["GameData"][1], 4321);
    // The new menu is whole once the old one is cleaned up: its coins show
    // the restored ones and the back key opens its exit dialog.
    EXPECT_EQ(to.run("dump MenuScene.Scene.bg.systempanel.coinnum.num\n").at(0)["text"], "4321");
    to.run("key Escape\nwait 1\n");
    EXPECT_TRUE(to.run("dump MenuScene.ExitDialog\n").at(0)["visible"]);
    // It holds across a restart: the file has it.
    to.run("restart\nwait 1\n");
    const json after = to.store();
    for (const char *key : {"GameData", "Open_level", "chaplevelstar1", "levelscore36"})
        EXPECT_EQ(after[key], before[key]) << key;
}

TEST(SaveTransfer, BadCodesAreRefusedWithTheirMessageAndChangeNothing) {
    std::string code, newer;
    {
        Game from;
        ASSERT_TRUE(from.session.start());
        playSomeWay(engine::SettingsStore::instance());
        code = copiedCode(from);
        newer = SaveTransfer::encode(SaveTransfer::collect(), SaveTransfer::kVersion + 1);
    }
    std::string damaged = code;
    size_t at = damaged.size() / 2;
    if (damaged[at] == '-') ++at;
    damaged[at] = damaged[at] == 'Q' ? 'R' : 'Q';

    Game to;
    ASSERT_TRUE(to.session.start());
    const json before = to.store();
    const struct {
        std::string code;
        bool typed;
        const char *english;
        const char *chinese;
    } cases[] = {
        {damaged, false, "This code is damaged. Check every character.", "代码已损坏，请逐个检查字符。"},
        {newer, false, "This code comes from a newer version of the game. Update the game first.",
         "这个代码来自更新版本的游戏，请先更新游戏。"},
        {"XQ7-PLAY-4-FUN!", true, "That is not a progress code.", "这不是进度代码。"},
        {"K7Q2M-9XW4T-PB3HD-RN8VF-C6JYA-5GE0S-1ZTQW", true, "This code is not from this game.",
         "这个代码不是本游戏的。"},
    };
    for (const auto &c : cases) {
        for (int lang : {Util::Language_EN, Util::Language_CH}) {
            Util::CurrentLanguageType = lang;
            openRestore(to);
            if (c.typed)
                to.run("type \"" + c.code + "\"\ntap " + kBox + ".checkbtn\n");
            else
                to.run("clipboard " + c.code + "\ntap " + kBox + ".pastebtn\n");
            EXPECT_EQ(to.text("message"), std::string(lang == Util::Language_EN ? c.english : c.chinese));
            EXPECT_FALSE(to.previewShown());
            to.run(std::string("tap ") + kBox + ".closebtn\nwait 1\n");
        }
    }
    Util::resetLanguage();
    EXPECT_EQ(steady(to.store()), steady(before));
}

}  // namespace

TEST(RestoreField, BackspaceTakesAWholeCharacterAndNothingInAnEmptyField) {
    Game g;
    ASSERT_TRUE(g.session.start());
    openRestore(g);
    auto dialog = RestoreDialog::self_.lock();
    ASSERT_TRUE(dialog);
    // Nothing to take: the dialog stays, the field stays empty.
    g.run("key BackSpace\nkey BackSpace\nwait 0.5\n");
    ASSERT_FALSE(RestoreDialog::self_.expired());
    EXPECT_EQ(dialog->typed(), "");
    // A character of several bytes goes with one Backspace, not a byte at a time.
    const struct {
        const char *typed;
        const char *left;
    } cases[] = {
        {"AB\xe4\xb8\xad", "AB"},    // a Chinese character
        {"A\xf0\x9f\x98\x80", "A"},  // an emoji
        {"A\xc3\xa9", "A"},          // an accented letter
        {"A\xe4\xb8", "A"},          // half a character, as a bad paste leaves it
    };
    for (const auto &c : cases) {
        g.run(std::string("type \"") + c.typed + "\"\nkey BackSpace\n");
        EXPECT_EQ(dialog->typed(), c.left) << c.typed;
        g.run("key BackSpace\nkey BackSpace\n");
        EXPECT_EQ(dialog->typed(), "");
    }
}

TEST(RestoreField, EnterChecksATypedCode) {
    std::string code;
    {
        Game from;
        ASSERT_TRUE(from.session.start());
        playSomeWay(engine::SettingsStore::instance());
        code = copiedCode(from);
    }
    Game to;
    ASSERT_TRUE(to.session.start());
    openRestore(to);
    to.run("type \"" + code + "\"\n");
    EXPECT_FALSE(to.previewShown());
    to.run("key Return\n");
    EXPECT_TRUE(to.previewShown());
    EXPECT_FALSE(RestoreDialog::self_.expired());
}

TEST(SaveTransfer, ARestoreWhileEnergyRefillsGivesTheCodesEnergyAndTwiceChangesNothing) {
    // The code's player has 2 energy, the next unit 300 s away; this player
    // has 3 and is refilling too.
    std::string code;
    {
        Game from;
        ASSERT_TRUE(from.session.start());
        playSomeWay(engine::SettingsStore::instance());
        engine::SettingsStore::instance().putString("EnergySystem", "1772877600,300,2");
        code = copiedCode(from);
    }
    Game to;
    ASSERT_TRUE(to.session.start());
    engine::SettingsStore::instance().putString("EnergySystem", "1772877600,500,3");
    to.run("restart\nwait 1.5\n");
    EXPECT_EQ(to.run("state\n").at(0)["curEnergy"], 3);
    for (int round = 0; round < 2; ++round) {
        openRestore(to);
        to.run("clipboard " + code + "\ntap " + kBox + ".pastebtn\n");
        ASSERT_TRUE(to.previewShown());
        to.run(std::string("tap ") + kBox + ".preview.replacebtn\nwait 1.5\n");
        const json state = to.run("state\n").at(0);
        EXPECT_EQ(state["scene"], "MenuScene");
        EXPECT_EQ(state["curEnergy"], 2) << "round " << round;
        EXPECT_EQ(state["GameData"][1], 4321);
        const std::string rec = to.store()["EnergySystem"]["value"];
        EXPECT_EQ(rec.substr(rec.rfind(',')), ",2") << rec;
        EXPECT_EQ(to.run("dump MenuScene.Scene.bg.systempanel.energy.num\n").at(0)["text"], "2");
    }
}

TEST(SaveTransfer, AJarHalfFullComesWithTheCodeToItsOpenLevel) {
    std::string code;
    {
        Game from;
        ASSERT_TRUE(from.session.start());
        auto &s = engine::SettingsStore::instance();
        playSomeWay(s);  // the open level is 37
        s.putInteger("BoundsDataNum", 7);
        s.putString("BoundsData", "37,TOE|EON");
        s.putInteger("BoundsNumIndex", 2);
        code = copiedCode(from);
    }
    Game to;
    ASSERT_TRUE(to.session.start());
    openRestore(to);
    to.run("clipboard " + code + "\ntap " + kBox + ".pastebtn\ntap " + kBox +
           ".preview.replacebtn\nwait 1\n");
    engine::SettingsStore::instance().putBool("GameLevelFist", false);
    to.run("level 37\nwait 1\n");
    const json state = to.run("state\n").at(0);
    EXPECT_EQ(state["BoundsWordNum"], 7);
    EXPECT_EQ(state["BoundsWords"], json::array({"TOE", "EON"}));
    EXPECT_EQ(state["BoundsNumIndex"], 2);
    // The words found before count as found: TOE again is a repeat, TON is new.
    to.run("trace TOE\nwait 1\ntrace TON\nwait 1\n");
    EXPECT_EQ(to.run("state\n").at(0)["BoundsWordNum"], 8);
    EXPECT_EQ(to.store()["BoundsData"]["value"], "37,TOE|EON|TON");
}
