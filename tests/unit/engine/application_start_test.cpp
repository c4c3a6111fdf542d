// What a start does not pay for: skeletal animations are read when first
// asked for, sounds asked to be preloaded are decoded after the first frame
// (or when first played), fallback fonts are opened for the first character
// that needs one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/armature.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/label.h"
#include "headless_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::ArmatureDataManager;
using engine::AudioEngine;

std::string rig(const std::string &name, const std::string &bone) {
    return R"({"name": ")" + name + R"(", "frameRate": 30, "bones": [{"name": ")" + bone +
           R"(", "parent": "", "image": ""}], "movements": {}})";
}

class LazyTest : public wwtest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        root = wwtest::makeScratchDir("ww_lazy");
        wwtest::useSearchRoot(root.string());
        ArmatureDataManager::getInstance().clear();
    }
    void TearDown() override {
        ArmatureDataManager::getInstance().clear();
        AudioEngine::instance().shutdown();
        AudioEngine::setPathResolver(nullptr);
        engine::FileUtils::getInstance().reset();
        wwtest::removeScratchDir(root);
        DirectorTest::TearDown();
    }
    fs::path root;
};

TEST_F(LazyTest, ArmatureFilesAreReadWhenFirstAskedFor) {
    auto &mgr = ArmatureDataManager::getInstance();
    wwtest::writeText(root / "res/anim/a/a.json", rig("a", "first"));
    wwtest::writeText(root / "res/anim/b/b.json", "{ not json");
    // A file whose armature is named apart from the file.
    wwtest::writeText(root / "res/anim/c/c.json", rig("other", "x"));
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(mgr.addArmatureFileInfo("res/anim/a/a"));
    EXPECT_TRUE(mgr.addArmatureFileInfo("anim/b/b"));
    EXPECT_TRUE(mgr.addArmatureFileInfo("anim/c/c"));
    EXPECT_FALSE(mgr.addArmatureFileInfo("anim/none/none"));  // still known at once
    // Registered, not read: a change made now is what is loaded.
    wwtest::writeText(root / "res/anim/a/a.json", rig("a", "second"));
    auto a = mgr.getArmatureData("a");
    std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->bones.size(), 1u);
    EXPECT_EQ(a->bones[0].name, "second");
    // Asking for "a" read only a.json: the broken file has not been touched.
    EXPECT_EQ(err.find("anim/b/b.json"), std::string::npos) << err;

    // A name no file is called by reads the rest, and a broken one is logged then.
    ::testing::internal::CaptureStderr();
    EXPECT_NE(mgr.getArmatureData("other"), nullptr);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("anim/b/b.json"), std::string::npos) << err;
    EXPECT_EQ(mgr.getArmatureData("b"), nullptr);
}

void writeTone(const std::string &path) {
    const uint32_t rate = 44100, frames = 2205;
    std::ofstream out(path, std::ios::binary);
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    out.write("RIFF", 4);
    put(36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out.write("data", 4);
    put(frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i)
        put(static_cast<uint16_t>(static_cast<int16_t>(std::sin(i * 0.06) * 20000)), 2);
}

// With a device, preloading queues the decoding for after the first frame;
// a sound played before its turn is decoded on the spot.
TEST_F(LazyTest, PreloadedSoundsAreDecodedAfterTheFirstFrame) {
    const std::string raw = (root / "out.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    writeTone((root / "tone.wav").string());
    const std::string folder = root.string();
    AudioEngine::setPathResolver([folder](const std::string &p) { return folder + "/" + p; });
    AudioEngine &audio = AudioEngine::instance();
    audio.init(true);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio.hasDevice());

    ::testing::internal::CaptureStderr();
    audio.preload("gone1.wav");
    audio.preload("tone.wav");
    audio.preload("gone2.wav");
    frames(1);  // the first frame: nothing decoded yet
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("gone1.wav"), std::string::npos) << err;

    // Played before its turn: decoded now, and heard.
    const int n = audio.playEffect("tone.wav");
    EXPECT_TRUE(audio.isEffectPlaying(n));

    ::testing::internal::CaptureStderr();
    frames(2);  // one a frame from the second frame on
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("gone1.wav"), std::string::npos) << err;
    EXPECT_EQ(err.find("gone2.wav"), std::string::npos) << err;
    ::testing::internal::CaptureStderr();
    frames(3);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("gone2.wav"), std::string::npos) << err;
    // The queue is done and its timer gone.
    EXPECT_FALSE(dir().getScheduler().isScheduled("audio.preload", nullptr));
}

// A fallback that is not there is reported when first opened: a Latin text
// never opens it, the first Han character does.
TEST_F(LazyTest, FallbackFontsOpenForTheFirstCharacterThatNeedsThem) {
    const char *latin = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    if (!fs::exists(latin)) GTEST_SKIP() << "fonts-comfortaa is needed";
    engine::FileUtils::getInstance().addSearchRoot("/usr/share/fonts");
    auto &reg = engine::FontRegistry::getInstance();
    reg.clear();
    reg.setFallbacks({engine::FontFace{"fonts/absent-cjk.otf", 0}});
    reg.setSystemFallbacks({});
    ::testing::internal::CaptureStderr();
    auto a = engine::Label::create("Level 12", "truetype/comfortaa/Comfortaa-Bold.ttf", 30);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_GT(a->getContentSize().width, 0);
    EXPECT_EQ(err.find("absent-cjk"), std::string::npos) << err;
    ::testing::internal::CaptureStderr();
    auto b = engine::Label::create("Level 中", "truetype/comfortaa/Comfortaa-Bold.ttf", 30);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("absent-cjk"), std::string::npos) << err;
    reg.clear();
    engine::FontRegistry::getInstance().releaseFonts();
}

}  // namespace
