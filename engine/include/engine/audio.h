// Audio player: one music track at a time and any number of overlapping
// effects, each known by the number returned when it starts. Without an
// audio device (none present, or SDL_AUDIODRIVER=dummy) every call still
// works and nothing is heard, so headless runs behave like real ones.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What was started since the last look (for the headless driver's `sounds`).
struct SoundJournal {
    std::vector<std::string> effects;  // paths as the game gave them, in start order
    std::optional<std::string> music;  // the track playing now, if any
};

class AudioEngine {
public:
    // The one player of the process (never destroyed; call shutdown()).
    static AudioEngine &instance();

    // Opens the output device when withDevice is true. When that fails, or
    // withDevice is false, the player runs silently. Calling init again
    // first shuts the player down.
    void init(bool withDevice);
    // Stops everything, frees the loaded sounds and closes the device.
    void shutdown();
    // True when sound really reaches a device.
    bool hasDevice() const;

    // Loads an effect into memory so its first start does not wait on the
    // disk. A missing or unreadable file is logged once.
    void preload(const std::string &path);
    // Opens a music track ahead of playing it.
    void preloadMusic(const std::string &path);
    // Drops a preloaded effect (stops it first where it plays).
    void unload(const std::string &path);

    // Starts a music track, replacing the one playing. A missing file is
    // logged once and leaves no music playing.
    void playMusic(const std::string &path, bool loop);
    void stopMusic();
    // True while a track plays (a looping track plays until stopped; a
    // single play ends with the track, or at stopMusic() when silent).
    bool isMusicPlaying() const;

    // Starts an effect and returns its number: unique in the run and
    // increasing, always >= 1. gain is 0..1. A file that cannot be played
    // is logged once; the number then stops nothing.
    int playEffect(const std::string &path, bool loop = false, float gain = 1.0f);
    // Stops the effect with that number; a finished or unknown number stops
    // nothing (in particular never an effect started later).
    void stopEffect(int number);
    void stopAllEffects();
    // True while the effect with that number is being heard (always false
    // without a device).
    bool isEffectPlaying(int number) const;

    // Holds and continues all sound (the app going to the background). What
    // starts while it is held waits with the rest.
    void pauseAll();
    void resumeAll();
    bool isPaused() const;

    // The effects started since the last call, in order, and the track
    // playing now. Kept with or without a device.
    SoundJournal takeJournal();

    // How a game path ("sound/coin.mp3") becomes a file path. Without a
    // resolver the engine's resource search (FileUtils) is used; a path
    // neither knows is used as given.
    static void setPathResolver(std::function<std::string(const std::string &)> resolver);

    AudioEngine(const AudioEngine &) = delete;
    AudioEngine &operator=(const AudioEngine &) = delete;

private:
    AudioEngine();
    ~AudioEngine();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
