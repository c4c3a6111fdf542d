/*
 * Looks up the SDL_mixer functions at run time and gathers them in one table, which load() fills
 * and api() keeps and hands out only when it is complete.
 */
#include "backend/mixer_lib.h"

#include <string>

#include "backend/shared_lib.h"
#include "engine/log.h"

namespace engine::mixer {

namespace {

Api load() {
    Api a;
    void *lib = sdl::openLibrary(sdl::libraryNames("SDL2_mixer"));
    if (!lib) {
        logWarn(std::string("audio: the mixer library cannot be loaded (") + SDL_GetError() +
                "); sound is off");
        return {};
    }
    using sdl::bind;
    // The chain stops at the first name that fails, so no later lookup can replace the error text
    // logged below.
    bool ok = bind(lib, "Mix_Init", a.Init) && bind(lib, "Mix_Quit", a.Quit) &&
              bind(lib, "Mix_OpenAudio", a.OpenAudio) && bind(lib, "Mix_CloseAudio", a.CloseAudio) &&
              bind(lib, "Mix_AllocateChannels", a.AllocateChannels) &&
              bind(lib, "Mix_LoadWAV_RW", a.LoadWAV_RW) && bind(lib, "Mix_LoadMUS", a.LoadMUS) &&
              bind(lib, "Mix_FreeChunk", a.FreeChunk) && bind(lib, "Mix_FreeMusic", a.FreeMusic) &&
              bind(lib, "Mix_PlayChannelTimed", a.PlayChannelTimed) &&
              bind(lib, "Mix_PlayMusic", a.PlayMusic) && bind(lib, "Mix_HaltChannel", a.HaltChannel) &&
              bind(lib, "Mix_HaltMusic", a.HaltMusic) && bind(lib, "Mix_Playing", a.Playing) &&
              bind(lib, "Mix_PlayingMusic", a.PlayingMusic) && bind(lib, "Mix_Volume", a.Volume) &&
              bind(lib, "Mix_Pause", a.Pause) && bind(lib, "Mix_Resume", a.Resume) &&
              bind(lib, "Mix_PauseMusic", a.PauseMusic) &&
              bind(lib, "Mix_ResumeMusic", a.ResumeMusic) && bind(lib, "Mix_GetChunk", a.GetChunk);
    if (!ok) {
        logWarn(std::string("audio: the mixer library is not the one expected (") +
                SDL_GetError() + "); sound is off");
        // Drops the pointers already bound: were only Mix_GetChunk, the last, missing, a.Init
        // would be set and api() would pass on a table with a null GetChunk.
        return {};
    }
    return a;
}

}  // namespace

const Api *api() {
    // A failed load is kept as well, so later calls neither try again nor repeat the warning.
    static const Api a = load();
    return a.Init ? &a : nullptr;
}

}  // namespace engine::mixer
