// Audio player on SDL_mixer. Effect numbers are ours, not mixer channels:
// each channel remembers the number of the effect it was last given, so a
// stale number can never stop a later effect that reused the channel.
#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {
namespace {

// The pool starts at this size and freeChannel() doubles it on demand: 16, 32, 64, 128, then 256,
// where growth stops.
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// A function-local static is built on first use, so a resolver can be set even while other files'
// statics are still being initialised.
std::function<std::string(const std::string &)> &pathResolver() {
    static std::function<std::string(const std::string &)> resolver;
    return resolver;
}

// Game paths go through the resource search unless a resolver was set; a
// path the search does not know (an absolute one, say) is used as given.
std::string resolve(const std::string &path) {
    // An empty std::function means no resolver was set; calling it would throw, hence the test.
    const auto &r = pathResolver();
    std::string full = r ? r(path) : FileUtils::getInstance().fullPathFor(path);
    return full.empty() ? path : full;
}

}  // namespace

// All state behind AudioEngine, in one of two modes. With a device, sounds are loaded and played
// by the mixer; in silent mode only file existence is checked, while the journal and the current
// music are still recorded.
struct AudioEngine::Impl {
    bool started = false;   // init() ran
    bool device = false;    // the mixer is open
    bool sdlAudio = false;  // we initialised SDL's audio subsystem
    // What Mix_Init() reported as loaded; nonzero means a Mix_Quit() is owed at shutdown.
    int mixFlags = 0;

    // The maps own these raw pointers. Keying by resolved path lets two game paths that lead to
    // the same file share one chunk.
    std::map<std::string, Mix_Chunk *> chunks;  // by resolved path
    std::map<std::string, Mix_Music *> tracks;  // by resolved path
    std::map<std::string, bool> fileExists;     // by resolved path (silent mode)
    // Indexed by mixer channel; 0 means no owner. An entry stays after its effect ends by itself,
    // so it does not prove the effect is still sounding.
    std::vector<int> channelEffect;             // effect number last started per channel

    // Incremented before use, so the first effect is 1. shutdown() does not reset it, so a number
    // kept across a new init() matches no later effect.
    int lastNumber = 0;
    std::optional<std::string> music;  // game path of the track started last
    std::vector<std::string> journal;

    // Both answers are cached, so a file that appears after a failed check stays missing until
    // shutdown() clears the map.
    bool exists(const std::string &full) {
        auto it = fileExists.find(full);
        if (it != fileExists.end()) return it->second;
        std::error_code ec;
        const bool ok = std::filesystem::is_regular_file(full, ec);
        fileExists.emplace(full, ok);
        return ok;
    }

    void missing(const std::string &path, const std::string &why) {
        logOnce("audio:" + path, "audio: cannot play " + path + ": " + why);
    }

    // A failed load is not cached, so the next call tries the file again. The returned pointer
    // still belongs to the map.
    Mix_Chunk *chunkFor(const std::string &path) {
        const std::string full = resolve(path);
        auto it = chunks.find(full);
        if (it != chunks.end()) return it->second;
        Mix_Chunk *chunk = Mix_LoadWAV(full.c_str());
        if (!chunk) {
            missing(path, Mix_GetError());
            return nullptr;
        }
        chunks.emplace(full, chunk);
        return chunk;
    }

    Mix_Music *trackFor(const std::string &path) {
        const std::string full = resolve(path);
        auto it = tracks.find(full);
        if (it != tracks.end()) return it->second;
        Mix_Music *track = Mix_LoadMUS(full.c_str());
        if (!track) {
            missing(path, Mix_GetError());
            return nullptr;
        }
        tracks.emplace(full, track);
        return track;
    }

    // A channel with nothing on it, growing the pool when all are busy.
    int freeChannel() {
        const int n = static_cast<int>(channelEffect.size());
        for (int ch = 0; ch < n; ++ch) {
            // A paused channel counts as playing too, so pauseAll() does not release channels for
            // reuse.
            if (!Mix_Playing(ch)) return ch;
        }
        if (n >= kMaxChannels) return -1;
        // Doubles within the limits: 16 gives 32, 128 gives 256, and 0 gives 16 when the first
        // allocation yielded nothing.
        const int grown = std::min(std::max(n * 2, kInitialChannels), kMaxChannels);
        const int got = Mix_AllocateChannels(grown);
        // The mixer may grant fewer than asked, so the table follows its answer. The first new
        // channel has index n: growing from 16 to 32 returns 16.
        channelEffect.resize(static_cast<size_t>(std::max(got, n)), 0);
        return got > n ? n : -1;
    }

    // With a device, a track that ran out gives false although its path is still stored in music.
    bool musicPlaying() const {
        if (!music) return false;
        if (!device) return true;  // silent: a track plays until stopped
        return Mix_PlayingMusic() != 0;
    }

    void haltAll() {
        if (device) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        std::fill(channelEffect.begin(), channelEffect.end(), 0);
        music.reset();
    }

    // Order matters: playback stops first, chunks and tracks are freed while the mixer is still
    // open, and SDL audio closes last. A second call does nothing. The journal is kept.
    void shutdown() {
        if (!started) return;
        haltAll();
        for (auto &[path, chunk] : chunks) Mix_FreeChunk(chunk);
        chunks.clear();
        for (auto &[path, track] : tracks) Mix_FreeMusic(track);
        tracks.clear();
        fileExists.clear();
        channelEffect.clear();
        if (device) Mix_CloseAudio();
        if (mixFlags) Mix_Quit();
        if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device = sdlAudio = false;
        mixFlags = 0;
        started = false;
    }

    // Any failure leaves device false, which is silent mode, after undoing the steps that had
    // succeeded.
    void openDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logInfo(std::string("audio: no audio system (") + SDL_GetError() + "); sound is off");
            return;
        }
        sdlAudio = true;
        mixFlags = Mix_Init(MIX_INIT_MP3);
        if (!(mixFlags & MIX_INIT_MP3)) {
            logWarn(std::string("audio: no MP3 decoder: ") + Mix_GetError());
        }
        // 44.1 kHz signed 16-bit stereo; a buffer of 1024 sample frames lasts about 23 ms.
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            logInfo(std::string("audio: no audio device (") + Mix_GetError() + "); sound is off");
            if (mixFlags) Mix_Quit();
            mixFlags = 0;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            sdlAudio = false;
            return;
        }
        device = true;
        const int got = Mix_AllocateChannels(kInitialChannels);
        channelEffect.assign(static_cast<size_t>(std::max(got, 0)), 0);
    }
};

AudioEngine &AudioEngine::instance() {
    // Kept alive to the end: sounds may be stopped from other static teardown.
    static AudioEngine *engine = new AudioEngine();
    return *engine;
}

AudioEngine::AudioEngine() : impl_(std::make_unique<Impl>()) {}
AudioEngine::~AudioEngine() { impl_->shutdown(); }

void AudioEngine::init(bool withDevice) {
    // Shutting down first lets init() be called again, also to switch between device and silent
    // mode.
    impl_->shutdown();
    impl_->started = true;
    if (withDevice) impl_->openDevice();
}

void AudioEngine::shutdown() { impl_->shutdown(); }

bool AudioEngine::hasDevice() const { return impl_->device; }

void AudioEngine::preload(const std::string &path) {
    if (impl_->device) {
        impl_->chunkFor(path);
    } else if (!impl_->exists(resolve(path))) {
        impl_->missing(path, "no such file");
    }
}

void AudioEngine::preloadMusic(const std::string &path) {
    if (impl_->device) {
        impl_->trackFor(path);
    } else if (!impl_->exists(resolve(path))) {
        impl_->missing(path, "no such file");
    }
}

void AudioEngine::unload(const std::string &path) {
    auto it = impl_->chunks.find(resolve(path));
    // Silent mode never fills chunks, so it returns here before touching the mixer.
    if (it == impl_->chunks.end()) return;
    const int n = static_cast<int>(impl_->channelEffect.size());
    for (int ch = 0; ch < n; ++ch) {
        // Channels still pointing at this chunk must be stopped and disowned before its memory is
        // freed.
        if (Mix_GetChunk(ch) == it->second) {
            Mix_HaltChannel(ch);
            impl_->channelEffect[static_cast<size_t>(ch)] = 0;
        }
    }
    Mix_FreeChunk(it->second);
    impl_->chunks.erase(it);
}

void AudioEngine::playMusic(const std::string &path, bool loop) {
    // The old track stops before the new one is tried, so a failed load leaves silence and no
    // current music.
    stopMusic();
    if (impl_->device) {
        Mix_Music *track = impl_->trackFor(path);
        if (!track) return;
        // For music a count of 1 plays once, whereas Mix_PlayChannel() below takes 0 for that; -1
        // loops forever in both.
        if (Mix_PlayMusic(track, loop ? -1 : 1) != 0) {
            impl_->missing(path, Mix_GetError());
            return;
        }
    } else if (!impl_->exists(resolve(path))) {
        impl_->missing(path, "no such file");
        return;
    }
    impl_->music = path;
}

void AudioEngine::stopMusic() {
    if (impl_->device) Mix_HaltMusic();
    impl_->music.reset();
}

bool AudioEngine::isMusicPlaying() const { return impl_->musicPlaying(); }

// A number is returned even when nothing starts; stopEffect() then finds no owner and does
// nothing.
int AudioEngine::playEffect(const std::string &path, bool loop, float gain) {
    const int number = ++impl_->lastNumber;
    // std::clamp() would let NaN through, so non-finite gains become full volume first.
    if (!std::isfinite(gain)) gain = 1.0f;
    gain = std::clamp(gain, 0.0f, 1.0f);
    if (impl_->device) {
        Mix_Chunk *chunk = impl_->chunkFor(path);
        if (!chunk) return number;
        const int ch = impl_->freeChannel();
        if (ch < 0) {
            logOnce("audio:channels", "audio: every channel is busy; an effect was dropped");
            return number;
        }
        // Set on every start because a reused channel keeps its previous volume. A gain of 0.5
        // gives 64 of 128.
        Mix_Volume(ch, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            impl_->missing(path, Mix_GetError());
            return number;
        }
        impl_->channelEffect[static_cast<size_t>(ch)] = number;
    } else if (!impl_->exists(resolve(path))) {
        impl_->missing(path, "no such file");
        return number;
    }
    // Reached only if the effect started or, in silent mode, its file exists.
    impl_->journal.push_back(path);
    return number;
}

void AudioEngine::stopEffect(int number) {
    // 0 marks channels without an owner, so it must not be searched for.
    if (number <= 0) return;
    auto &owners = impl_->channelEffect;
    for (size_t ch = 0; ch < owners.size(); ++ch) {
        if (owners[ch] == number) {
            if (impl_->device) Mix_HaltChannel(static_cast<int>(ch));
            owners[ch] = 0;
        }
    }
}

void AudioEngine::stopAllEffects() {
    if (impl_->device) Mix_HaltChannel(-1);
    std::fill(impl_->channelEffect.begin(), impl_->channelEffect.end(), 0);
}

bool AudioEngine::isEffectPlaying(int number) const {
    if (!impl_->device || number <= 0) return false;
    const auto &owners = impl_->channelEffect;
    for (size_t ch = 0; ch < owners.size(); ++ch) {
        if (owners[ch] == number) return Mix_Playing(static_cast<int>(ch)) != 0;
    }
    return false;
}

void AudioEngine::pauseAll() {
    if (!impl_->device) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void AudioEngine::resumeAll() {
    if (!impl_->device) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

SoundJournal AudioEngine::takeJournal() {
    SoundJournal j;
    // The swap empties the journal, so each effect is reported once, while music is reported on
    // every call as long as it plays.
    j.effects.swap(impl_->journal);
    if (impl_->musicPlaying()) j.music = impl_->music;
    return j;
}

// An empty function brings back the resource search. Chunks already loaded stay under their old
// resolved paths.
void AudioEngine::setPathResolver(std::function<std::string(const std::string &)> resolver) {
    pathResolver() = std::move(resolver);
}

}  // namespace engine
