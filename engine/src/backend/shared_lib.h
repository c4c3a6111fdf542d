// Libraries the engine opens when first needed rather than at start
// (platform/*/shared_lib.cpp). Private to the engine.
#pragma once

#include <string>
#include <vector>

namespace engine::sdl {

// The file names SDL's companion library `base` ("SDL2_mixer") goes by on
// this platform, most specific first.
std::vector<std::string> libraryNames(const std::string &base);

// The first of `names` that opens, kept open to the end of the process (its
// codecs may hold threads); null with SDL's error set when none does. Where
// the companions are linked into the program (the browser) it stands for
// the program's own copy.
void *openLibrary(const std::vector<std::string> &names);
// A function of an opened library by name; null with SDL's error set.
void *findFunction(void *lib, const char *name);

template <class F>
bool bind(void *lib, const char *name, F &out) {
    out = reinterpret_cast<F>(findFunction(lib, name));
    return out != nullptr;
}

}  // namespace engine::sdl
