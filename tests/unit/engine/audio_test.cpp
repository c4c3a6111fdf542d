// The audio player with no device, with SDL's dummy device, and with the
// disk device (which mixes into a file, so we can see that sound was made).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"

namespace fs = std::filesystem;
using engine::AudioEngine;

namespace {

// Owns a fresh, uniquely named folder for one test and deletes it with everything in it at the end
// of its life. The removal takes an error code, so a file that cannot be deleted does not throw
// out of the destructor.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "wwaudio-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer; the result is copied into dir_ before that buffer goes away.
        dir_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // An empty name gives the folder with a trailing separator, which the path resolver in
    // AudioTest relies on when it appends a file name.
    std::string path(const std::string &name) const { return (fs::path(dir_) / name).string(); }

private:
    std::string dir_;
};

// Writes the low byte first whatever the host's byte order, as WAV needs: 0x1234 goes out as 34
// 12. put32 builds on it, low half first.
void put16(std::ofstream &out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ofstream &out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit 44.1 kHz sine tone.
void writeTone(const std::string &path, double seconds, double hz = 440) {
    const uint32_t rate = 44100;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts all that follows this field: 4 bytes of "WAVE", 24 of format chunk, 8
    // of data header, then 2 per frame. A 0.05 s tone has 2205 frames, so 36 + 4410 = 4446.
    put32(out, 36 + frames * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        // The peak of 20000 stays inside the int16_t range of 32767, and far enough above zero for
        // the disk test to tell tone from silence.
        const double s = std::sin(2 * M_PI * hz * i / rate) * 20000;
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
}

// Sets an environment variable for the scope.
class EnvGuard {
public:
    EnvGuard(const char *name, const char *value) : name_(name) {
        // The old value is copied, because setenv may invalidate the pointer getenv returned. The
        // name is kept as a bare pointer and must outlive the guard.
        if (const char *v = std::getenv(name)) old_ = v;
        setenv(name, value, 1);
    }
    ~EnvGuard() {
        // A variable that was unset is removed again rather than left empty; the optional keeps
        // those two cases apart.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char *name_;
    std::optional<std::string> old_;
};

// Polls every 2 ms until the condition holds or the time is up. The last check after the loop
// counts a condition that became true during the final sleep.
bool waitFor(const std::function<bool()> &cond, double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return cond();
}

// The player is one shared instance, so each test must leave it shut down and without a resolver.
// TearDown runs before tmp_ is destroyed, so the player is shut down while its files still exist.
class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        tone_ = tmp_.path("tone.wav");
        writeTone(tone_, 0.05);
        loop_ = tmp_.path("loop.wav");
        writeTone(loop_, 0.5, 220);
        // Game paths "sound/<name>" live in the temp folder.
        const std::string dir = tmp_.path("");
        // The folder is captured by value because the resolver runs after SetUp has returned.
        // "sound/tone.wav" loses its first 6 characters and becomes the folder plus "tone.wav";
        // other paths resolve to an empty string.
        AudioEngine::setPathResolver([dir](const std::string &p) {
            return p.rfind("sound/", 0) == 0 ? dir + p.substr(6) : std::string();
        });
    }
    void TearDown() override {
        AudioEngine::instance().shutdown();
        AudioEngine::setPathResolver(nullptr);
    }
    TempDir tmp_;
    std::string tone_, loop_;
};

}  // namespace

TEST_F(AudioTest, SilentPlayerKeepsNumbersAndJournal) {
    AudioEngine &a = AudioEngine::instance();
    a.init(false);
    EXPECT_FALSE(a.hasDevice());
    // Drops whatever was recorded before, so the later comparison sees this test's plays alone.
    a.takeJournal();
    a.preload("sound/tone.wav");

    const int first = a.playEffect("sound/tone.wav");
    const int second = a.playEffect("sound/loop.wav", true);
    // A missing file still uses up a number, so the numbers keep rising across the failure,
    // although the journal leaves the play out.
    const int missing = a.playEffect("sound/none.wav");
    const int third = a.playEffect("sound/tone.wav", false, 0.5f);
    EXPECT_GE(first, 1);
    EXPECT_LT(first, second);
    EXPECT_LT(second, missing);
    EXPECT_LT(missing, third);
    a.stopEffect(second);
    // Numbers that were not handed out, negative or huge, must be accepted and do nothing.
    a.stopEffect(-1);
    a.stopEffect(1 << 30);
    EXPECT_FALSE(a.isEffectPlaying(first));

    EXPECT_FALSE(a.isMusicPlaying());
    a.playMusic("sound/loop.wav", true);
    EXPECT_TRUE(a.isMusicPlaying());

    // A file that is not there is not reported as started.
    auto j = a.takeJournal();
    EXPECT_EQ(j.effects,
              (std::vector<std::string>{"sound/tone.wav", "sound/loop.wav", "sound/tone.wav"}));
    EXPECT_EQ(j.music, "sound/loop.wav");
    j = a.takeJournal();
    // Taking the journal empties the list of effects, but music is a state and is reported for as
    // long as it lasts.
    EXPECT_TRUE(j.effects.empty());
    EXPECT_EQ(j.music, "sound/loop.wav");  // still playing

    a.playMusic("sound/tone.wav", true);  // replaces the track
    EXPECT_EQ(a.takeJournal().music, "sound/tone.wav");
    a.stopMusic();
    EXPECT_FALSE(a.isMusicPlaying());
    EXPECT_EQ(a.takeJournal().music, std::nullopt);

    a.playMusic("sound/loop.wav", true);
    a.playMusic("sound/absent.mp3", true);  // logged once, nothing plays
    // The failed request has still ended the loop track started just before it.
    EXPECT_FALSE(a.isMusicPlaying());
    EXPECT_EQ(a.takeJournal().music, std::nullopt);
}

TEST_F(AudioTest, StaleEffectNumberNeverStopsALaterEffect) {
    // Set before init, since SDL picks its driver when audio is opened.
    EnvGuard drv("SDL_AUDIODRIVER", "dummy");
    AudioEngine &a = AudioEngine::instance();
    a.init(true);
    ASSERT_TRUE(a.hasDevice());
    a.takeJournal();

    const int shortOne = a.playEffect("sound/tone.wav");
    EXPECT_TRUE(a.isEffectPlaying(shortOne));
    ASSERT_TRUE(waitFor([&] { return !a.isEffectPlaying(shortOne); }));
    // The finished effect's channel is free again and is taken by the next.
    const int looping = a.playEffect("sound/loop.wav", true);
    EXPECT_TRUE(a.isEffectPlaying(looping));
    a.stopEffect(shortOne);
    EXPECT_TRUE(a.isEffectPlaying(looping));
    a.stopEffect(looping);
    EXPECT_FALSE(a.isEffectPlaying(looping));
    a.stopEffect(looping);  // twice is harmless

    // More effects at once than the first pool of channels.
    std::vector<int> many;
    for (int i = 0; i < 40; ++i) many.push_back(a.playEffect("sound/loop.wav", true));
    for (int n : many) EXPECT_TRUE(a.isEffectPlaying(n)) << n;
    // Stopping one number must leave its neighbour alone, though both play the same sound.
    a.stopEffect(many[7]);
    EXPECT_FALSE(a.isEffectPlaying(many[7]));
    EXPECT_TRUE(a.isEffectPlaying(many[8]));
    // Unloading a sound that plays stops it first.
    a.unload("sound/loop.wav");
    for (int n : many) EXPECT_FALSE(a.isEffectPlaying(n));
    const int again = a.playEffect("sound/loop.wav", true);
    EXPECT_TRUE(a.isEffectPlaying(again));
    a.stopAllEffects();
    EXPECT_FALSE(a.isEffectPlaying(again));

    // One short tone, one loop, the 40 at once and the one after unloading make 43; stopping or
    // unloading takes nothing back out.
    EXPECT_EQ(a.takeJournal().effects.size(), 43u);
    a.playMusic("sound/missing.mp3", true);
    EXPECT_FALSE(a.isMusicPlaying());
    a.playMusic("sound/loop.wav", true);
    EXPECT_TRUE(a.isMusicPlaying());
}

TEST_F(AudioTest, SoundReachesTheDiskDevice) {
    const std::string raw = tmp_.path("out.raw");
    EnvGuard drv("SDL_AUDIODRIVER", "disk");
    EnvGuard file("SDL_DISKAUDIOFILE", raw.c_str());
    EnvGuard delay("SDL_DISKAUDIODELAY", "0");
    AudioEngine &a = AudioEngine::instance();
    a.init(true);
    ASSERT_TRUE(a.hasDevice());

    const int n = a.playEffect("sound/tone.wav");
    ASSERT_TRUE(waitFor([&] { return !a.isEffectPlaying(n); }));
    // A track played once ends by itself; a looping one does not.
    a.playMusic("sound/tone.wav", false);
    ASSERT_TRUE(waitFor([&] { return !a.isMusicPlaying(); }));
    EXPECT_EQ(a.takeJournal().music, std::nullopt);
    a.playMusic("sound/tone.wav", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(a.isMusicPlaying());
    // Closes the device so that the output file is complete before it is read. TearDown shuts the
    // player down a second time, which must be harmless.
    a.shutdown();

    std::ifstream in(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 1000u);
    size_t loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Joins two bytes, low one first. Without the uint8_t casts a negative char would be
        // sign-extended and overwrite the high byte.
        const auto s = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                            (static_cast<uint8_t>(bytes[i + 1]) << 8));
        // A sine with peak 20000 is beyond 5000 for about 84% of its time. Three plays of 2205
        // frames in two channels give some 11000 such samples at 44.1 kHz, so the limit of 2000
        // leaves a wide margin.
        if (std::abs(s) > 5000) ++loud;
    }
    // Three plays of 0.05 s in stereo: thousands of loud samples.
    EXPECT_GT(loud, 2000u) << bytes.size() << " bytes";
}
