/*
 * Loads optional libraries at run time: libraryNames gives the platform's file names for a base
 * name, openLibrary tries them in order and keeps the first that loads, and findFunction looks up
 * symbols in that handle.
 */
#include "backend/shared_lib.h"

#include <SDL_loadso.h>

namespace engine::sdl {

std::vector<std::string> libraryNames(const std::string &base) {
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

void *openLibrary(const std::vector<std::string> &names) {
    for (const auto &n : names)
        if (void *lib = SDL_LoadObject(n.c_str())) return lib;
    return nullptr;
}

void *findFunction(void *lib, const char *name) { return SDL_LoadFunction(lib, name); }

}  // namespace engine::sdl
