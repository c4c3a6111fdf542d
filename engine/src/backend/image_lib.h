// SDL_image, opened the first time an image must be decoded or rasterised or
// a screenshot written: a start whose images all come from the image cache
// never loads it nor the codec libraries it pulls in. Private to the engine.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

namespace engine::image {

struct Api {
    decltype(&IMG_Load_RW) Load_RW = nullptr;
    decltype(&IMG_LoadSizedSVG_RW) LoadSizedSVG_RW = nullptr;
    decltype(&IMG_SavePNG) SavePNG = nullptr;
    decltype(&IMG_Quit) Quit = nullptr;
};

// The library's functions, loaded on the first call (made first on the main
// thread; later calls from any thread); null, logged once, when it cannot be
// opened.
const Api *api();
// True once api() has loaded the library.
bool loaded();

}  // namespace engine::image
