// Every sound the game names is there, decodes as the asset tool made it,
// and plays through the audio player without an error.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kEffects = {
    "btnpress",  "loadbar",    "prop",   "propbtn",    "wordbtn",   "butterfly", "coin",
    "wordwrong", "wordright",  "change", "Excellence", "extraword", "fantastic", "Good",
    "Nice",      "Wonderful",  "slot1",  "slot2",      "slot3",     "slotget",   "slotrun",
    "slotcoin",  "slotaction", "lvup",   "star1",      "star2",     "star3",     "giftOpen"};
const std::string kMusic = "music";

std::string soundFile(const std::string &name) {
    return std::string(WW_SOURCE_DIR) + "/res/sound/" + name + ".mp3";
}

// Tests run on SDL's dummy device unless the caller chose another (the
// disk one, say); the test runner's environment cannot be relied on for it.
void useDummyAudioUnlessChosen() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

// Opens the mixer on that device at the format the game's player uses:
// 44.1 kHz, 16-bit, stereo.
class Mixer {
public:
    Mixer() {
        useDummyAudioUnlessChosen();
        ok_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_Init(MIX_INIT_MP3) != 0 &&
              Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    ~Mixer() {
        if (ok_) Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

struct Pcm {
    std::vector<int16_t> left;  // the files are mono: one channel says it all
    double seconds() const { return static_cast<double>(left.size()) / 44100.0; }
};

Pcm decode(const std::string &path) {
    Pcm pcm;
    Mix_Chunk *chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return pcm;
    const auto *s = reinterpret_cast<const int16_t *>(chunk->abuf);
    const size_t frames = chunk->alen / 4;
    pcm.left.resize(frames);
    for (size_t i = 0; i < frames; ++i) pcm.left[i] = s[2 * i];
    Mix_FreeChunk(chunk);
    return pcm;
}

}  // namespace

TEST(GameSounds, TheSoundFolderHoldsExactlyTheNamedSounds) {
    std::set<std::string> want(kEffects.begin(), kEffects.end());
    want.insert(kMusic);
    std::set<std::string> have;
    for (const auto &e : fs::directory_iterator(std::string(WW_SOURCE_DIR) + "/res/sound"))
        have.insert(e.path().stem().string() + e.path().extension().string());
    std::set<std::string> wantFiles;
    for (const auto &n : want) wantFiles.insert(n + ".mp3");
    EXPECT_EQ(have, wantFiles);
}

// Levels and lengths as the decoder sees them: peak-normalised to about
// -1 dBFS with no clipping, short effects, a music track of a minute or more.
TEST(GameSounds, EachFileDecodesAtTheStatedLevelAndLength) {
    Mixer mixer;
    ASSERT_TRUE(mixer.ok()) << Mix_GetError();
    std::vector<std::string> all = kEffects;
    all.push_back(kMusic);
    for (const auto &name : all) {
        SCOPED_TRACE(name);
        const Pcm pcm = decode(soundFile(name));
        ASSERT_FALSE(pcm.left.empty()) << Mix_GetError();
        int peak = 0;
        for (int16_t v : pcm.left) peak = std::max(peak, std::abs(static_cast<int>(v)));
        const double peakDb = 20.0 * std::log10(peak / 32768.0);
        EXPECT_NEAR(peakDb, -1.0, 0.25);
        if (name == kMusic) {
            EXPECT_GE(pcm.seconds(), 60.0);
        } else {
            EXPECT_GT(pcm.seconds(), 0.1);
            EXPECT_LT(pcm.seconds(), 2.5);
        }
    }
}

// A looping sound must not click where it joins itself: the step from its
// last sample back to the first is no bigger than the steps inside it, and
// the decoder adds no silence at either end.
TEST(GameSounds, LoopsJoinWithoutAClick) {
    Mixer mixer;
    ASSERT_TRUE(mixer.ok()) << Mix_GetError();
    for (const std::string name : {"slotaction", "music"}) {
        SCOPED_TRACE(name);
        const Pcm pcm = decode(soundFile(name));
        ASSERT_GT(pcm.left.size(), 1000u);
        std::vector<int> steps;
        for (size_t i = 1; i < pcm.left.size(); ++i)
            steps.push_back(std::abs(pcm.left[i] - pcm.left[i - 1]));
        std::sort(steps.begin(), steps.end());
        const int p99 = steps[steps.size() * 99 / 100];
        const int seam = std::abs(pcm.left.front() - pcm.left.back());
        EXPECT_LE(seam, p99);
        EXPECT_NE(pcm.left.front(), 0);
        EXPECT_NE(pcm.left.back(), 0);
    }
}

// Effects start and end on silence (no click when they start or stop).
TEST(GameSounds, EffectsStartAndEndOnSilence) {
    Mixer mixer;
    ASSERT_TRUE(mixer.ok()) << Mix_GetError();
    for (const auto &name : kEffects) {
        if (name == "slotaction") continue;  // a loop: its ends meet instead
        SCOPED_TRACE(name);
        const Pcm pcm = decode(soundFile(name));
        ASSERT_FALSE(pcm.left.empty());
        EXPECT_LE(std::abs(pcm.left.front()), 33);  // -60 dBFS
        EXPECT_LE(std::abs(pcm.left.back()), 33);
    }
}

TEST(GameSounds, EverySoundPlaysThroughTheAudioPlayer) {
    useDummyAudioUnlessChosen();
    auto &audio = engine::AudioEngine::instance();
    engine::AudioEngine::setPathResolver(
        [](const std::string &p) { return std::string(WW_SOURCE_DIR) + "/res/" + p; });
    audio.init(true);
    ASSERT_TRUE(audio.hasDevice()) << "the dummy device should open";
    testing::internal::CaptureStderr();
    for (const auto &name : kEffects) audio.preload("sound/" + name + ".mp3");
    audio.preloadMusic("sound/" + kMusic + ".mp3");
    for (const auto &name : kEffects) {
        SCOPED_TRACE(name);
        const int n = audio.playEffect("sound/" + name + ".mp3", name == "slotaction");
        EXPECT_GE(n, 1);
        EXPECT_TRUE(audio.isEffectPlaying(n));
    }
    audio.playMusic("sound/" + kMusic + ".mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("cannot play"), std::string::npos) << log;

    const engine::SoundJournal journal = audio.takeJournal();
    EXPECT_EQ(journal.effects.size(), kEffects.size());
    EXPECT_EQ(journal.music, "sound/" + kMusic + ".mp3");
    audio.shutdown();
    engine::AudioEngine::setPathResolver(nullptr);
}
