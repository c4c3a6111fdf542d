// Libraries the engine opens when first needed rather than at start.
// Private to the engine.
#pragma once

#include <SDL_loadso.h>

#include <string>
#include <vector>

namespace engine::sdl {

// The file names SDL's companion library `base` ("SDL2_mixer") goes by on
// this platform, most specific first.
inline std::vector<std::string> libraryNames(const std::string &base) {
#if defined(_WIN32)
    return {base + ".dll"};
#elif defined(__APPLE__)
    return {"lib" + base + "-2.0.0.dylib", base + ".framework/" + base};
#elif defined(__ANDROID__)
    return {"lib" + base + ".so"};
#else
    return {"lib" + base + "-2.0.so.0", "lib" + base + ".so"};
#endif
}

// The first of `names` that opens, kept open to the end of the process (its
// codecs may hold threads); null with SDL's error set when none does.
inline void *openLibrary(const std::vector<std::string> &names) {
    for (const auto &n : names)
        if (void *lib = SDL_LoadObject(n.c_str())) return lib;
    return nullptr;
}

template <class F>
bool bind(void *lib, const char *name, F &out) {
    out = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return out != nullptr;
}

}  // namespace engine::sdl
