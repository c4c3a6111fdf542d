// The player is told once when the store repairs a damaged save or cannot
// save, on whatever screen is showing; a notice with no screen waits.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "state_fixture.h"
#include "util/StoreNotice.h"
#include "util/ToastSystem.h"
#include "util/UtilLanguage.h"

namespace {

using statetest::StateTest;
namespace fs = std::filesystem;

class StoreNoticeTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "wwnotice-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        // A folder where the save should be: moved aside, and the player told.
        fs::create_directories(dir + "/settings.db/x");
        engine::SettingsStore::setInstance(
            std::make_unique<engine::SettingsStore>(dir + "/settings.db"));
    }
    void TearDown() override {
        StateTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
};

TEST_F(StoreNoticeTest, ARepairedSaveIsToldOnceOnTheRunningScene) {
    StoreNotice::install();
    frames(40);  // the timer looks twice a second
    auto toast = scene->getChildByName(ToastSystem::kToastName);
    ASSERT_TRUE(toast);
    EXPECT_EQ(StoreNotice::poll(), "");
    EXPECT_EQ(Util::textOrEnglish(StoreNotice::kRepairedText),
              "Your saved game was damaged; we repaired what we could");
}

TEST_F(StoreNoticeTest, ANoticeWaitsForAScene) {
    engine::Director::reset();
    EXPECT_EQ(StoreNotice::poll(), "");
    scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    EXPECT_EQ(StoreNotice::poll(), "Your saved game was damaged; we repaired what we could");
    EXPECT_EQ(StoreNotice::poll(), "");
}

}  // namespace
