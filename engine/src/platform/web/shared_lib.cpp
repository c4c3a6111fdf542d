// In the browser SDL_image and SDL_mixer are linked into the program: a
// "library" is a table of the functions the engine binds by name.
#include "backend/shared_lib.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstring>
#include <map>

namespace engine::sdl {

namespace {

using Table = std::map<std::string, void *, std::less<>>;

// Erases the signature so that differently typed functions fit one table. Whoever binds an entry
// must cast it back to its exact type before calling it.
template <class F>
void *fn(F f) {
    return reinterpret_cast<void *>(f);
}

// Built on the first call and never changed, so pointers to its inner tables stay valid as library
// handles. A function the engine is to bind by name needs an entry here, or findFunction answers
// null for it.
const std::map<std::string, Table, std::less<>> &libraries() {
    static const std::map<std::string, Table, std::less<>> libs = {
        {"SDL2_image",
         {{"IMG_Load_RW", fn(&IMG_Load_RW)},
          {"IMG_LoadSizedSVG_RW", fn(&IMG_LoadSizedSVG_RW)},
          {"IMG_SavePNG", fn(&IMG_SavePNG)},
          {"IMG_Quit", fn(&IMG_Quit)}}},
        {"SDL2_mixer",
         {{"Mix_Init", fn(&Mix_Init)},
          {"Mix_Quit", fn(&Mix_Quit)},
          {"Mix_OpenAudio", fn(&Mix_OpenAudio)},
          {"Mix_CloseAudio", fn(&Mix_CloseAudio)},
          {"Mix_AllocateChannels", fn(&Mix_AllocateChannels)},
          {"Mix_LoadWAV_RW", fn(&Mix_LoadWAV_RW)},
          {"Mix_LoadMUS", fn(&Mix_LoadMUS)},
          {"Mix_FreeChunk", fn(&Mix_FreeChunk)},
          {"Mix_FreeMusic", fn(&Mix_FreeMusic)},
          {"Mix_PlayChannelTimed", fn(&Mix_PlayChannelTimed)},
          {"Mix_PlayMusic", fn(&Mix_PlayMusic)},
          {"Mix_HaltChannel", fn(&Mix_HaltChannel)},
          {"Mix_HaltMusic", fn(&Mix_HaltMusic)},
          {"Mix_Playing", fn(&Mix_Playing)},
          {"Mix_PlayingMusic", fn(&Mix_PlayingMusic)},
          {"Mix_Volume", fn(&Mix_Volume)},
          {"Mix_Pause", fn(&Mix_Pause)},
          {"Mix_Resume", fn(&Mix_Resume)},
          {"Mix_PauseMusic", fn(&Mix_PauseMusic)},
          {"Mix_ResumeMusic", fn(&Mix_ResumeMusic)},
          {"Mix_GetChunk", fn(&Mix_GetChunk)}}},
    };
    return libs;
}

}  // namespace

// The base name is itself the key into libraries(), so there are no file name variants to try.
std::vector<std::string> libraryNames(const std::string &base) { return {base}; }

void *openLibrary(const std::vector<std::string> &names) {
    for (const auto &n : names) {
        const auto it = libraries().find(n);
        // The handle is the address of the library's table. The const_cast only fits it into void
        // *; findFunction reads it as const again.
        if (it != libraries().end()) return const_cast<Table *>(&it->second);
    }
    // Leaves the reason in SDL_GetError(), where a failed SDL_LoadObject would also put it.
    SDL_SetError("%s is not linked into this build", names.empty() ? "?" : names[0].c_str());
    return nullptr;
}

void *findFunction(void *lib, const char *name) {
    // lib must be a non-null handle from openLibrary, as it is dereferenced unchecked.
    const auto &table = *static_cast<const Table *>(lib);
    // std::less<> allows the lookup by string_view without building a std::string.
    const auto it = table.find(std::string_view(name));
    if (it != table.end()) return it->second;
    SDL_SetError("%s is not linked into this build", name);
    return nullptr;
}

}  // namespace engine::sdl
