// A running scene driven frame by frame, with the game's resources and its
// rounded font found the way the game finds them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/scene.h"

namespace uitest {

inline constexpr float kFrame = 1.0f / 60;
inline const char *kFontRoot = "/usr/share/fonts";
inline const char *kLatin = "truetype/comfortaa/Comfortaa-Bold.ttf";

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        auto &files = engine::FileUtils::getInstance();
        files.reset();
        files.addSearchRoot(WW_SOURCE_DIR);
        files.addSearchRoot(kFontRoot);
        files.setSearchPaths({"src/", "res/"});
        auto &fonts = engine::FontRegistry::getInstance();
        fonts.clear();
        fonts.addAlias("NumberRes/ARLRDBD.TTF", kLatin);
        fonts.addAlias("", kLatin);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        scene.reset();
        engine::Director::reset();
        engine::FontRegistry::getInstance().clear();
        engine::FileUtils::getInstance().reset();
    }
    static bool haveFont() {
        return std::filesystem::exists(std::string(kFontRoot) + "/" + kLatin);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance().mainLoop(kFrame);
    }
    // Frames covering `seconds` of frame time (rounded to the nearest frame).
    static void run(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }

    engine::ScenePtr scene;
};

}  // namespace uitest
