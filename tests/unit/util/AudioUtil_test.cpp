// Music and effects under the saved switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio.h"
#include "state_fixture.h"
#include "util/AudioUtil.h"

namespace {

namespace fs = std::filesystem;
using statetest::StateTest;

// Drives AudioUtil against the engine singleton and judges it by the engine's journal of what was
// played. SetUp fills a temporary folder with one-byte files and points the path resolver at it
// before the engine starts. A test then stores a switch if it needs one, calls AudioUtil::create()
// to load the switches, and compares the globals, the store and the journal. The engine outlives a
// test, so TearDown shuts it down and clears the resolver.
class AudioTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("ww_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir / "sound");
        for (const char *s : AudioUtil::preloadList()) std::ofstream(dir / s).put('x');
        for (const char *s : {Music_1, Sound_slotAction, Sound_giftOpen})
            std::ofstream(dir / s).put('x');
        engine::AudioEngine::setPathResolver(
            [d = dir](const std::string &p) { return (d / p).string(); });
        audio().init(false);
        // Taking the journal here throws away anything start-up left in it, so a test sees only
        // its own sounds.
        audio().takeJournal();
    }
    void TearDown() override {
        audio().shutdown();
        engine::AudioEngine::setPathResolver(nullptr);
        fs::remove_all(dir);
        StateTest::TearDown();
    }
    static engine::AudioEngine &audio() { return engine::AudioEngine::instance(); }

    fs::path dir;
};

TEST_F(AudioTest, FreshInstallPlaysMusicAndEffects) {
    AudioUtil::create();
    EXPECT_TRUE(IsMusic);
    EXPECT_TRUE(IsSound);
    AudioUtil::preload();
    AudioUtil::playMusic(Music_1, true);
    AudioUtil::btnpressEffect();
    EXPECT_GE(AudioUtil::playEffect(Sound_coin), 1);
    const auto j = audio().takeJournal();
    EXPECT_EQ(j.effects, (std::vector<std::string>{Sound_Click, Sound_coin}));
    EXPECT_EQ(j.music, std::optional<std::string>(Music_1));
    EXPECT_TRUE(store().all().empty());  // reading the switches writes nothing
}

TEST_F(AudioTest, SoundOffPlaysNothing) {
    store().putBool("IsSound", false);
    AudioUtil::create();
    EXPECT_FALSE(IsSound);
    EXPECT_EQ(AudioUtil::playEffectLoops(Sound_slotAction), -1);
    EXPECT_EQ(AudioUtil::playEffect(Sound_coin), -1);
    // The -1 that a silenced play returns can be handed straight back, so callers need no check of
    // their own.
    AudioUtil::stopEffect(-1);
    EXPECT_TRUE(audio().takeJournal().effects.empty());

    AudioUtil::changeSound();
    EXPECT_TRUE(IsSound);
    // The fallback is the opposite of the expected value, so a switch that was never written fails
    // here too.
    EXPECT_TRUE(store().getBool("IsSound", false));
    const int loop = AudioUtil::playEffectLoops(Sound_slotAction);
    EXPECT_GE(loop, 1);
    AudioUtil::stopEffect(loop);
    EXPECT_EQ(audio().takeJournal().effects, std::vector<std::string>{Sound_slotAction});
}

TEST_F(AudioTest, MusicSwitch) {
    store().putBool("IsMusic", false);
    AudioUtil::create();
    // This request is silent but not forgotten: changeMusic() below takes no track, yet Music_1 is
    // what starts.
    AudioUtil::playMusic(Music_1, true);
    EXPECT_FALSE(AudioUtil::isMusicPlaying());

    AudioUtil::changeMusic();  // on: starts at once
    EXPECT_TRUE(IsMusic);
    EXPECT_TRUE(AudioUtil::isMusicPlaying());
    EXPECT_TRUE(store().getBool("IsMusic", false));
    AudioUtil::changeMusic();  // off: stops
    EXPECT_FALSE(AudioUtil::isMusicPlaying());
    EXPECT_FALSE(store().getBool("IsMusic", true));
    AudioUtil::changeMusic();
    EXPECT_EQ(audio().takeJournal().music, std::optional<std::string>(Music_1));
}

}  // namespace
