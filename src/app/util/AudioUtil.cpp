/*
 * Plays music and effects through the shared audio engine, with IsMusic and IsSound deciding
 * whether a start request goes through. create() loads both switches from the saved settings, so
 * it has to run before they reflect the player's choice.
 */
#include "util/AudioUtil.h"

#include <engine/audio.h>

#include "util/DefaultUtil.h"

bool IsMusic = true;
bool IsSound = true;

namespace AudioUtil {

// Keep the size equal to the number of names: a larger size would compile and fill the rest with
// null pointers, which preload() would hand to the engine.
const std::array<const char *, 26> &preloadList() {
    static constexpr std::array<const char *, 26> list{
        Sound_Click,      Sound_loadbar,   Sound_propuse,   Sound_propbtn,   Sound_wordbtn,
        Sound_butterfly,  Sound_coin,      Sound_wordwrong, Sound_wordright, Sound_change,
        Sound_Excellence, Sound_extraword, Sound_fantastic, Sound_Good,      Sound_Nice,
        Sound_Wonderful,  Sound_slot1,     Sound_slot2,     Sound_slot3,     Sound_slotget,
        Sound_slotrun,    Sound_slotcoin,  Sound_lvup,      Sound_star1,     Sound_star2,
        Sound_star3};
    return list;
}

void create() {
    IsMusic = DefaultUtil::getBool("IsMusic", true);
    IsSound = DefaultUtil::getBool("IsSound", true);
}

void preload() {
    auto &audio = engine::AudioEngine::instance();
    for (const char *s : preloadList()) audio.preload(s);
    audio.preloadMusic(Music_1);
}

void playMusic(const std::string &file, bool loop) {
    auto &audio = engine::AudioEngine::instance();
    // A request is dropped while music plays, even if it names a different file.
    if (audio.isMusicPlaying() || !IsMusic) return;
    audio.playMusic(file, loop);
}

bool isMusicPlaying() { return engine::AudioEngine::instance().isMusicPlaying(); }

void pauseMusic() { engine::AudioEngine::instance().stopMusic(); }

void changeMusic() {
    // Flipped before playMusic is called, because playMusic refuses to start while the switch is
    // off.
    IsMusic = !IsMusic;
    if (IsMusic) {
        playMusic(Music_1, true);
    } else {
        pauseMusic();
    }
    DefaultUtil::putBool("IsMusic", IsMusic);
}

void changeSound() {
    IsSound = !IsSound;
    DefaultUtil::putBool("IsSound", IsSound);
}

int playEffect(const std::string &file, float volume) {
    if (!IsSound) return -1;
    return engine::AudioEngine::instance().playEffect(file, false, volume);
}

int playEffectLoops(const std::string &file, float volume) {
    if (!IsSound) return -1;
    return engine::AudioEngine::instance().playEffect(file, true, volume);
}

void stopEffect(int number) {
    // Covers the -1 that the play functions return with sound off, so callers can pass their
    // stored number unchecked.
    if (number <= 0) return;
    engine::AudioEngine::instance().stopEffect(number);
}

void btnpressEffect() { playEffect(Sound_Click, 1.0f); }

// Changes only the variables; the saved settings stay as they are.
void reset() {
    IsMusic = true;
    IsSound = true;
}

}  // namespace AudioUtil
