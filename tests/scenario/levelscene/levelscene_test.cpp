// The chapter list played through the driver in process: which chapter opens,
// the rows' stars and locks, the accordion, and what starting a level costs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver_output.h"

#include "GameProgram.h"
#include "GameSystem/EnergySystem.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "driver/Runner.h"
#include "engine/settings_store.h"
#include "entity/Chapter.h"
#include "packages/mvc/AppBase.h"
#include "util/core.h"
#include "views/LevelScene.h"

using nlohmann::json;

namespace {

using drivertest::find;
using drivertest::lines;

// Until the real play screen is part of the build, a bare view stands in for
// it so that leaving the list can be seen.
class PlayScreenStandIn : public ViewBase {
public:
    using ViewBase::ViewBase;
};

const char *kList = "LevelScene.Scene.bg.list";

std::string cellPath(int chapter) { return std::string(kList) + ".cell" + std::to_string(chapter); }
std::string playPath(int chapter, int level) {
    return cellPath(chapter) + ".Chapter.rows." + std::to_string(level) + ".playbtn";
}

class LevelSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        opts_ = driver::parseOptions({"--headless", "--clock", "2026-03-07T10:00:00", "--strict"},
                                     errors);
        ASSERT_TRUE(errors.empty());
        session_ = std::make_unique<driver::Session>(opts_, makeGameProgram(opts_));
        ASSERT_TRUE(session_->start());
        if (!AppBase::registry("app.views").find("GameLevel"))
            AppBase::registry("app.views").add<PlayScreenStandIn>("GameLevel");
    }

    // Saved progress, then a fresh start on it, then the list.
    void enterWith(int openLevel,
                   const std::vector<std::pair<std::string, std::string>> &texts = {}) {
        auto &store = engine::SettingsStore::instance();
        store.putInteger("Open_level", openLevel);
        for (const auto &[k, v] : texts) store.putString(k, v);
        run("restart\nframes 2\n");
        AppBase::currentScreen()->getApp()->replaceScene("LevelScene");
        run("wait 0.5\n");
        ASSERT_EQ(state()["scene"], "LevelScene");
    }

    std::string run(const std::string &script) { return drivertest::runScript(*session_, script); }
    json one(const std::string &script) { return drivertest::oneAnswer(*session_, script); }
    json state() { return one("state\n"); }
    json dump(const std::string &path) { return one("dump " + path + "\n"); }

    static std::shared_ptr<LevelScene> screen() { return LevelScene::self_.lock(); }
    static std::shared_ptr<engine::ui::ListView> list() { return LevelScene::listView.lock(); }

    // The header image of every chapter, read by scrolling the whole list.
    std::vector<std::string> headerImages() {
        std::vector<std::string> images(LevelData::ChapterNum);
        auto l = list();
        const float keep = l->getScrollOffset();
        for (float off = 0;; off += 200) {
            l->setScrollOffset(off);
            for (size_t i : l->getShownIndices()) {
                json cell = dump(cellPath(static_cast<int>(i) + 1));
                images[i] = find(cell, "chapbg")["image"];
            }
            if (off >= l->getMaxScrollOffset()) break;
        }
        l->setScrollOffset(keep);
        return images;
    }

    driver::Options opts_;
    std::unique_ptr<driver::Session> session_;
};

TEST_F(LevelSceneTest, OpensOnTheOpenChapterWithStarsAndLocks) {
    enterWith(7, {{"chaplevelstar1", "3,3,2,1,3"},
                  {"chaplevelstar2", "2,0,0,0,0"},
                  {"chapterdata", "12,2"}});
    // Chapter 2 is open and starts at the top of the list.
    EXPECT_FLOAT_EQ(screen()->record(2).height, 685);
    EXPECT_FLOAT_EQ(list()->getScrollOffset(), 140);
    EXPECT_EQ(list()->getShownIndices().front(), 1u);

    json cell = dump(cellPath(2));
    EXPECT_EQ(find(cell, "chapNum")["text"], "2");
    EXPECT_EQ(find(cell, "star")["text"], "2/15");
    EXPECT_EQ(find(cell, "chapbg")["image"], "LevelScene/list_chapter.png");
    struct Row {
        int level;
        bool locked;
        int stars;
    };
    for (Row r :
         {Row{6, false, 2}, Row{7, false, 0}, Row{8, true, 0}, Row{9, true, 0}, Row{10, true, 0}}) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        json row = find(cell, std::to_string(r.level));
        ASSERT_FALSE(row.is_null());
        EXPECT_EQ(find(row, "levelnum")["text"], "Level " + std::to_string(r.level));
        EXPECT_EQ(row["image"],
                  r.locked ? "LevelScene/list_level_grey.png" : "LevelScene/list_level.png");
        json play = find(row, "playbtn");
        EXPECT_EQ(play["bright"], !r.locked);
        EXPECT_EQ(play["touch"], !r.locked);
        EXPECT_EQ(play["tag"], r.level);
        for (int k = 1; k <= 3; ++k) {
            json star = find(row, "star" + std::to_string(k));
            EXPECT_EQ(star["visible"], !r.locked);
            if (!r.locked) {
                EXPECT_EQ(star["image"], k <= r.stars ? "LevelScene/stars_level_yellow.png"
                                                      : "LevelScene/stars_level_grey.png");
            }
        }
    }

    // Chapters after the open one are grey and do not open.
    auto images = headerImages();
    for (int c = 1; c <= 30; ++c)
        EXPECT_EQ(images[c - 1],
                  c <= 2 ? "LevelScene/list_chapter.png" : "LevelScene/list_chapter_grey.png")
            << "chapter " << c;
    run("tap " + cellPath(3) + ".Chapter.chapbg\nwait 0.2\n");
    EXPECT_FALSE(screen()->record(3).isShow);
    EXPECT_FLOAT_EQ(screen()->record(3).height, 140);
    EXPECT_FLOAT_EQ(screen()->record(2).height, 685);

    // A touch on a locked row does nothing.
    run("tap " + cellPath(2) + ".Chapter.rows.9\nwait 1\n");
    EXPECT_EQ(state()["scene"], "LevelScene");

    // The back key leads to the main menu.
    run("back\nwait 0.5\n");
    EXPECT_EQ(state()["scene"], "MenuScene");
}

TEST_F(LevelSceneTest, EveryLevelPassedOpensTheLastChapterAndNothingIsGrey) {
    enterWith(151);
    EXPECT_FLOAT_EQ(screen()->record(30).height, 685);
    EXPECT_FLOAT_EQ(list()->getScrollOffset(), list()->getMaxScrollOffset());
    EXPECT_EQ(list()->getShownIndices().back(), 29u);
    for (const auto &img : headerImages()) EXPECT_EQ(img, "LevelScene/list_chapter.png");
    // Scrolling the whole list made only the cells that show at once, reused.
    EXPECT_LT(list()->getShownIndices().size() + list()->getPoolSize(), 12u);
    // Every row of the last chapter is open.
    json cell = dump(cellPath(30));
    for (int level = 146; level <= 150; ++level)
        EXPECT_EQ(find(find(cell, std::to_string(level)), "playbtn")["bright"], true);

    // The title bar's back button leads to the main menu.
    run("tap LevelScene.Scene.bg.title.backbtn\nwait 0.5\n");
    EXPECT_EQ(state()["scene"], "MenuScene");
}

TEST_F(LevelSceneTest, TheOpenLevelCostsOneEnergyAndReplaysAreFree) {
    enterWith(7);
    run("sounds\n");
    run("tap " + playPath(2, 7) + "\n");
    // Spent and written at once, before the play screen comes.
    json st = state();
    EXPECT_EQ(st["curEnergy"], 4);
    EXPECT_EQ(st["cur_level"], 7);
    std::string rec = one("store\n")["EnergySystem"]["value"];
    EXPECT_EQ(rec.substr(rec.rfind(',')), ",4");
    // The button's click, then the energy's sound.
    EXPECT_EQ(one("sounds\n")["effects"],
              json::array({"sound/btnpress.mp3", "sound/butterfly.mp3"}));
    // The energy icon grows at the centre, then flies to the button.
    json flight = dump("LevelScene.energyFlight");
    EXPECT_EQ(flight["image"], "MenuScene/strength_button.png");
    run("wait 1.2\n");
    EXPECT_EQ(state()["scene"], "GameLevel");

    // Back at the main menu (which writes energy when left) it stays spent.
    AppBase::currentScreen()->getApp()->replaceScene("MenuScene");
    run("wait 0.5\n");
    EXPECT_EQ(state()["curEnergy"], 4);
    run("restart\nframes 2\n");
    EXPECT_EQ(state()["curEnergy"], 4);

    // Level 3 is a replay: chapter 1 opens (closing chapter 2) and starting
    // level 3 spends nothing.
    AppBase::currentScreen()->getApp()->replaceScene("LevelScene");
    run("wait 0.5\n");
    list()->setScrollOffset(0);
    run("tap " + cellPath(1) + ".Chapter.chapbg\nwait 0.3\n");
    EXPECT_FLOAT_EQ(screen()->record(1).height, 685);
    EXPECT_FLOAT_EQ(screen()->record(2).height, 140);
    run("tap " + playPath(1, 3) + "\nwait 1\n");
    st = state();
    EXPECT_EQ(st["scene"], "GameLevel");
    EXPECT_EQ(st["cur_level"], 3);
    EXPECT_EQ(st["curEnergy"], 4);
}

TEST_F(LevelSceneTest, WithoutEnergyTheOpenLevelStaysOnTheList) {
    auto &store = engine::SettingsStore::instance();
    long long now = static_cast<long long>(*opts_.clock);
    store.putString("EnergySystem", std::to_string(now) + ",720,0");
    enterWith(7);
    run("tap " + playPath(2, 7) + "\nwait 1\n");
    json st = state();
    EXPECT_EQ(st["scene"], "LevelScene");
    EXPECT_EQ(st["curEnergy"], 0);
    // The energy shop opens where the build has one.
    if (AppBase::registry("app.views").find("BuyEnergy") ||
        AppBase::registry("app.dialog").find("BuyEnergy")) {
        EXPECT_NE(screen()->getChildByName("BuyEnergy"), nullptr);
        // It covers the list until the back key closes it.
        run("back\nwait 1\n");
        EXPECT_EQ(screen()->getChildByName("BuyEnergy"), nullptr);
    }
    // A replay needs no energy.
    run("tap " + playPath(2, 6) + "\nwait 1\n");
    EXPECT_EQ(state()["scene"], "GameLevel");
}

TEST_F(LevelSceneTest, AccordionTogglesInSixStepsAndIgnoresTouchesMeanwhile) {
    enterWith(12);
    list()->setScrollOffset(0);
    // Touching the open chapter's header closes it; the list keeps its place.
    const float offset = list()->getScrollOffset();
    run("tap " + cellPath(3) + ".Chapter.chapbg\n");
    EXPECT_TRUE(screen()->isAnimating());
    const float h = screen()->record(3).height;
    EXPECT_LT(h, 685);
    EXPECT_GT(h, 140);
    // A header touched meanwhile is ignored, but a shown row's play button
    // still works; here it is checked after the accordion ends.
    run("tap " + cellPath(2) + ".Chapter.chapbg\nwait 0.3\n");
    EXPECT_FALSE(screen()->isAnimating());
    EXPECT_FLOAT_EQ(screen()->record(3).height, 140);
    EXPECT_FALSE(screen()->record(2).isShow);
    EXPECT_FLOAT_EQ(list()->getScrollOffset(), std::min(offset, list()->getMaxScrollOffset()));

    // Opening chapter 2 closes nothing else; then opening chapter 1 closes
    // chapter 2 while chapter 1 opens, in the same six steps.
    run("tap " + cellPath(2) + ".Chapter.chapbg\nwait 0.3\n");
    EXPECT_FLOAT_EQ(screen()->record(2).height, 685);
    list()->setScrollOffset(0);
    std::vector<std::pair<float, float>> steps;
    run("tap " + cellPath(1) + ".Chapter.chapbg\n");
    for (int i = 0; i < 10 && screen()->isAnimating(); ++i) {
        steps.emplace_back(screen()->record(1).height, screen()->record(2).height);
        run("frames 1\n");
    }
    EXPECT_FLOAT_EQ(screen()->record(1).height, 685);
    EXPECT_FLOAT_EQ(screen()->record(2).height, 140);
    for (auto [a, b] : steps) EXPECT_FLOAT_EQ(a + b, 685 + 140);

    // The play button of a shown row starts its level during the animation.
    run("tap " + cellPath(1) + ".Chapter.chapbg\n");
    ASSERT_TRUE(screen()->isAnimating());
    run("tap " + playPath(1, 2) + "\nwait 1\n");
    json st = state();
    EXPECT_EQ(st["scene"], "GameLevel");
    EXPECT_EQ(st["cur_level"], 2);
}

// On every kind of frame the list sits between the bottom margin and the
// title bar, inside the screen's width, with cells of their design shape.
TEST(LevelSceneFit, TheListFitsUnderTheTitleOnEveryFrame) {
    for (const char *frame : {"720x1280", "1080x2340", "960x1280"}) {
        SCOPED_TRACE(frame);
        std::vector<std::string> errors;
        auto opts = driver::parseOptions({"--headless", "--frame", frame, "--strict"}, errors);
        driver::Session s(opts, makeGameProgram(opts));
        ASSERT_TRUE(s.start());
        s.run("frames 2\n");
        AppBase::currentScreen()->getApp()->replaceScene("LevelScene");
        s.run("wait 0.5\n");
        auto l = LevelScene::listView.lock();
        auto title = get_child(LevelScene::bg.lock(), "title");
        ASSERT_TRUE(l && title);
        const engine::Size cs = l->getContentSize();
        const engine::Vec2 bottomLeft = l->convertToWorldSpace({0, 0});
        const engine::Vec2 topRight = l->convertToWorldSpace({cs.width, cs.height});
        const float titleBottom = title->convertToWorldSpace({0, 0}).y;
        EXPECT_NEAR(bottomLeft.y, 150, 0.5);
        // The title bar is drawn over the list's top edge.
        EXPECT_LE(topRight.y, titleBottom + 3);
        EXPECT_GT(title->getLocalZOrder(), l->getLocalZOrder());
        EXPECT_GE(topRight.y, titleBottom - 60);
        EXPECT_GE(bottomLeft.x, 0);
        EXPECT_LE(topRight.x, Screen_Size.width);
        // Uniform scale: the cells keep the shape they were drawn for.
        const float sx = (topRight.x - bottomLeft.x) / cs.width;
        const float sy = (topRight.y - bottomLeft.y) / cs.height;
        EXPECT_NEAR(sx, sy, 1e-3);
    }
}

TEST(ChapData, StepsTowardsItsGoalWithoutPassingIt) {
    ChapData d(4);
    EXPECT_FLOAT_EQ(d.height, 140);
    d.isShow = true;
    std::vector<float> seen;
    while (float change = d.update()) seen.push_back(change);
    EXPECT_EQ(seen, (std::vector<float>{100, 100, 100, 100, 100, 45}));
    d.isShow = false;
    int steps = 0;
    while (d.update() != 0) ++steps;
    EXPECT_EQ(steps, 6);
    EXPECT_FLOAT_EQ(d.height, 140);
}

}  // namespace
