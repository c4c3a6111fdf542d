// Audio player on SDL_mixer. Effect numbers are ours, not mixer channels:
// each channel remembers the number of the effect it was last given, so a
// stale number can never stop a later effect that reused the channel.
#include "engine/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

#include "backend/mixer_lib.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {
namespace {

// The pool doubles when every channel is busy, from 16 through 32, 64 and 128 up to 256.
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// Held outside the engine object, so a resolver may be set before init() and stays set across
// shutdown().
std::function<std::string(const std::string &)> &pathResolver() {
    static std::function<std::string(const std::string &)> resolver;
    return resolver;
}

// Game paths go through the resource search unless a resolver was set; a
// path the search does not know (an absolute one, say) is used as given.
std::string resolve(const std::string &path) {
    // The result is also the cache key, so two spellings that resolve to one file share one
    // decoded sound.
    const auto &r = pathResolver();
    std::string full = r ? r(path) : FileUtils::getInstance().fullPathFor(path);
    return full.empty() ? path : full;
}

}  // namespace

// Works in two modes. With a device, sounds are decoded, cached and played through the mixer;
// without one, calls only check that the file exists and keep the same records, so game logic runs
// alike. The chunks and tracks held here are owned by the maps until they are unloaded or shut
// down.
struct AudioEngine::Impl {
    bool started = false;   // init() ran
    bool device = false;    // the mixer is open
    bool sdlAudio = false;  // we initialised SDL's audio subsystem
    bool paused = false;    // everything held (the app is in the background)
    int mixFlags = 0;
    const mixer::Api *mix = nullptr;  // loaded when a device is first opened
    // Sounds asked to be preloaded: decoded one a frame once the first frame
    // is out, or when first played, whichever comes first.
    struct Pending {
        std::string path;
        bool music;
    };
    std::vector<Pending> pending;

    std::map<std::string, Mix_Chunk *> chunks;  // by resolved path
    std::map<std::string, Mix_Music *> tracks;  // by resolved path
    std::map<std::string, bool> fileExists;     // by resolved path (silent mode)
    // One entry per mixer channel. 0 means no effect, which works because numbers start at 1.
    std::vector<int> channelEffect;             // effect number last started per channel

    // Not reset by shutdown, so a number from before a restart cannot match a later effect.
    int lastNumber = 0;
    std::optional<std::string> music;  // game path of the track started last
    // Game paths of effects since the last takeJournal(), in the order they were played.
    std::vector<std::string> journal;

    // Remembers both answers, so a file created after a failed check still counts as absent until
    // shutdown() clears the cache.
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

    Mix_Chunk *chunkFor(const std::string &path) {
        const std::string full = resolve(path);
        auto it = chunks.find(full);
        if (it != chunks.end()) return it->second;
        // The final 1 makes the mixer close the stream itself. If the file cannot be opened, the
        // null stream makes the load fail too, so one test covers both cases. Failures are not
        // cached, and a later call tries again.
        Mix_Chunk *chunk = mix->LoadWAV_RW(SDL_RWFromFile(full.c_str(), "rb"), 1);
        if (!chunk) {
            missing(path, SDL_GetError());
            return nullptr;
        }
        chunks.emplace(full, chunk);
        return chunk;
    }

    Mix_Music *trackFor(const std::string &path) {
        const std::string full = resolve(path);
        auto it = tracks.find(full);
        if (it != tracks.end()) return it->second;
        Mix_Music *track = mix->LoadMUS(full.c_str());
        if (!track) {
            missing(path, SDL_GetError());
            return nullptr;
        }
        tracks.emplace(full, track);
        return track;
    }

    // A channel with nothing on it, growing the pool when all are busy.
    int freeChannel() {
        const int n = static_cast<int>(channelEffect.size());
        for (int ch = 0; ch < n; ++ch) {
            // A paused channel also counts as playing, so effects held in the background keep
            // their channels.
            if (!mix->Playing(ch)) return ch;
        }
        if (n >= kMaxChannels) return -1;
        // With 16 busy channels it asks for 32; if the mixer grants them, channel 16, the first
        // new one, is returned. If it grants no more than before, the result is -1.
        const int grown = std::min(std::max(n * 2, kInitialChannels), kMaxChannels);
        const int got = mix->AllocateChannels(grown);
        channelEffect.resize(static_cast<size_t>(std::max(got, n)), 0);
        return got > n ? n : -1;
    }

    bool musicPlaying() const {
        if (!music) return false;
        if (!device) return true;  // silent: a track plays until stopped
        // The mixer reports paused music as playing too, so held music still counts.
        return mix->PlayingMusic() != 0;
    }

    void haltAll() {
        if (device) {
            mix->HaltChannel(-1);
            mix->HaltMusic();
        }
        std::fill(channelEffect.begin(), channelEffect.end(), 0);
        music.reset();
    }

    // Playback is halted before the sounds are freed, and the sounds are freed before the device
    // closes. Without a device the maps are empty, so the loops never touch a null mix. The
    // journal is kept.
    void shutdown() {
        if (!started) return;
        // The loader's timer finds nothing left and ends itself.
        pending.clear();
        haltAll();
        for (auto &[path, chunk] : chunks) mix->FreeChunk(chunk);
        chunks.clear();
        for (auto &[path, track] : tracks) mix->FreeMusic(track);
        tracks.clear();
        fileExists.clear();
        channelEffect.clear();
        if (device) mix->CloseAudio();
        if (mixFlags) mix->Quit();
        if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device = sdlAudio = paused = false;
        mixFlags = 0;
        started = false;
    }

    // A failure at any step leaves device false, which puts the engine in silent mode instead of
    // stopping the game.
    void openDevice() {
        mix = mixer::api();
        if (!mix) return;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logInfo(std::string("audio: no audio system (") + SDL_GetError() + "); sound is off");
            return;
        }
        sdlAudio = true;
        mixFlags = mix->Init(MIX_INIT_MP3);
        // A missing MP3 decoder is only a warning, since other formats can still play.
        if (!(mixFlags & MIX_INIT_MP3)) {
            logWarn(std::string("audio: no MP3 decoder: ") + SDL_GetError());
        }
        if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            logInfo(std::string("audio: no audio device (") + SDL_GetError() + "); sound is off");
            // Undoes the earlier steps and resets their marks, so that shutdown() does not undo
            // them a second time.
            if (mixFlags) mix->Quit();
            mixFlags = 0;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            sdlAudio = false;
            return;
        }
        device = true;
        // The mixer may grant fewer channels than asked for, so the table follows its answer.
        const int got = mix->AllocateChannels(kInitialChannels);
        channelEffect.assign(static_cast<size_t>(std::max(got, 0)), 0);
    }

    static constexpr const char *kLoaderKey = "audio.preload";

    void queue(const std::string &path, bool isMusic) {
        pending.push_back({path, isMusic});
        Scheduler &sch = Director::getInstance().getScheduler();
        // One scheduled job serves the whole queue, so later requests only add to the list.
        if (sch.isScheduled(kLoaderKey, nullptr)) return;
        // Fires from the second frame on: the first frame is drawn first.
        auto frames = std::make_shared<int>(0);
        sch.schedule(
            [this, frames](float) {
                // The first call only counts; loading starts with the second. The counter is
                // shared because the callback may be copied.
                if (++*frames < 2) return;
                loadOnePending();
            },
            nullptr, 0, Scheduler::kRepeatForever, 0, kLoaderKey);
    }

    void loadOnePending() {
        if (pending.empty()) {
            // The job ends itself when the queue is empty; the next queue() call starts a new one.
            Director::getInstance().getScheduler().unschedule(kLoaderKey, nullptr);
            return;
        }
        Pending p = std::move(pending.front());
        pending.erase(pending.begin());
        if (!device) return;
        if (p.music)
            trackFor(p.path);
        else
            chunkFor(p.path);
    }
};

AudioEngine &AudioEngine::instance() {
    // Kept alive to the end: sounds may be stopped from other static teardown.
    static AudioEngine *engine = new AudioEngine();
    return *engine;
}

AudioEngine::AudioEngine() : impl_(std::make_unique<Impl>()) {}
AudioEngine::~AudioEngine() { impl_->shutdown(); }

// May be called again: the old state is torn down first. started is set even without a device, so
// that shutdown() also clears what silent mode has gathered.
void AudioEngine::init(bool withDevice) {
    impl_->shutdown();
    impl_->started = true;
    if (withDevice) impl_->openDevice();
}

void AudioEngine::shutdown() { impl_->shutdown(); }

bool AudioEngine::hasDevice() const { return impl_->device; }

// With a device, a bad file is reported only when its turn to be decoded comes; without one, a
// missing file is reported at once.
void AudioEngine::preload(const std::string &path) {
    if (impl_->device) {
        impl_->queue(path, false);
    } else if (!impl_->exists(resolve(path))) {
        impl_->missing(path, "no such file");
    }
}

void AudioEngine::preloadMusic(const std::string &path) {
    if (impl_->device) {
        impl_->queue(path, true);
    } else if (!impl_->exists(resolve(path))) {
        impl_->missing(path, "no such file");
    }
}

void AudioEngine::unload(const std::string &path) {
    auto it = impl_->chunks.find(resolve(path));
    // Also the way out in silent mode, where nothing is cached and mix may be null.
    if (it == impl_->chunks.end()) return;
    const int n = static_cast<int>(impl_->channelEffect.size());
    for (int ch = 0; ch < n; ++ch) {
        // GetChunk names the last chunk given to a channel, even one that has finished. Such
        // channels lose their effect number too, so no number refers to a freed sound.
        if (impl_->mix->GetChunk(ch) == it->second) {
            impl_->mix->HaltChannel(ch);
            impl_->channelEffect[static_cast<size_t>(ch)] = 0;
        }
    }
    impl_->mix->FreeChunk(it->second);
    impl_->chunks.erase(it);
}

void AudioEngine::playMusic(const std::string &path, bool loop) {
    // The old track stops even if the new one then fails to load, which leaves no music.
    stopMusic();
    if (impl_->device) {
        Mix_Music *track = impl_->trackFor(path);
        if (!track) return;
        // For music the count is the number of plays, so 1 plays once; for effects below it counts
        // repeats, so 0 plays once. -1 repeats without end in both.
        if (impl_->mix->PlayMusic(track, loop ? -1 : 1) != 0) {
            impl_->missing(path, SDL_GetError());
            return;
        }
        // Started while everything is held: it waits with the rest.
        if (impl_->paused) impl_->mix->PauseMusic();
    } else if (!impl_->exists(resolve(path))) {
        impl_->missing(path, "no such file");
        return;
    }
    impl_->music = path;
}

void AudioEngine::stopMusic() {
    if (impl_->device) impl_->mix->HaltMusic();
    impl_->music.reset();
}

bool AudioEngine::isMusicPlaying() const { return impl_->musicPlaying(); }

// Returns a new number even when nothing could be played. Such a number is on no channel, so
// stopping or querying it later has no effect.
int AudioEngine::playEffect(const std::string &path, bool loop, float gain) {
    const int number = ++impl_->lastNumber;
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
        // The gain is scaled to the mixer's range, where the maximum is 128: 0.5 gives 64. It is
        // set before the start, as a reused channel still has the volume of its last effect.
        impl_->mix->Volume(ch, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
        if (impl_->mix->PlayChannelTimed(ch, chunk, loop ? -1 : 0, -1) < 0) {
            impl_->missing(path, SDL_GetError());
            return number;
        }
        // Replaces the number of the effect that used this channel before, so the older number
        // stops matching.
        impl_->channelEffect[static_cast<size_t>(ch)] = number;
        if (impl_->paused) impl_->mix->Pause(ch);
    } else if (!impl_->exists(resolve(path))) {
        impl_->missing(path, "no such file");
        return number;
    }
    impl_->journal.push_back(path);
    return number;
}

void AudioEngine::stopEffect(int number) {
    // 0 marks idle channels in the table and would match them, so it must not get through.
    if (number <= 0) return;
    auto &owners = impl_->channelEffect;
    for (size_t ch = 0; ch < owners.size(); ++ch) {
        if (owners[ch] == number) {
            if (impl_->device) impl_->mix->HaltChannel(static_cast<int>(ch));
            owners[ch] = 0;
        }
    }
}

void AudioEngine::stopAllEffects() {
    if (impl_->device) impl_->mix->HaltChannel(-1);
    std::fill(impl_->channelEffect.begin(), impl_->channelEffect.end(), 0);
}

bool AudioEngine::isEffectPlaying(int number) const {
    if (!impl_->device || number <= 0) return false;
    const auto &owners = impl_->channelEffect;
    for (size_t ch = 0; ch < owners.size(); ++ch) {
        // The number stays in the table after an effect ends, so the mixer has to be asked whether
        // the channel is still busy.
        if (owners[ch] == number) return impl_->mix->Playing(static_cast<int>(ch)) != 0;
    }
    return false;
}

void AudioEngine::pauseAll() {
    // Recorded even in silent mode. With a device, sounds started meanwhile see the flag and are
    // paused straight away.
    impl_->paused = true;
    if (!impl_->device) return;
    impl_->mix->Pause(-1);
    impl_->mix->PauseMusic();
}

void AudioEngine::resumeAll() {
    impl_->paused = false;
    if (!impl_->device) return;
    impl_->mix->Resume(-1);
    impl_->mix->ResumeMusic();
}

bool AudioEngine::isPaused() const { return impl_->paused; }

SoundJournal AudioEngine::takeJournal() {
    SoundJournal j;
    // The swap hands over the list and leaves the journal empty, so an effect is reported once.
    // Music is different: it is listed in every journal taken while it plays.
    j.effects.swap(impl_->journal);
    if (impl_->musicPlaying()) j.music = impl_->music;
    return j;
}

void AudioEngine::setPathResolver(std::function<std::string(const std::string &)> resolver) {
    // An empty function brings back the normal resource search. Sounds already cached stay under
    // the paths they were resolved to.
    pathResolver() = std::move(resolver);
}

}  // namespace engine
