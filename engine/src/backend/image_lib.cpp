/*
 * Binds four SDL_image functions at run time, all or none: the first api() call runs load(), and
 * later calls reuse its table or its failure.
 */
#include "backend/image_lib.h"

#include <atomic>
#include <string>

#include "backend/shared_lib.h"
#include "engine/log.h"

namespace engine::image {

namespace {

// Atomic because loaded() reads it directly, without starting a load or waiting for one.
std::atomic<bool> gLoaded{false};

Api load() {
    Api a;
    void *lib = sdl::openLibrary(sdl::libraryNames("SDL2_image"));
    const bool ok = lib && sdl::bind(lib, "IMG_Load_RW", a.Load_RW) &&
                    sdl::bind(lib, "IMG_LoadSizedSVG_RW", a.LoadSizedSVG_RW) &&
                    sdl::bind(lib, "IMG_SavePNG", a.SavePNG) && sdl::bind(lib, "IMG_Quit", a.Quit);
    if (!ok) {
        logError(std::string("the image library cannot be loaded (") + SDL_GetError() +
                 "): images not in the image cache are not drawn");
        return {};
    }
    gLoaded = true;
    return a;
}

}  // namespace

const Api *api() {
    static const Api a = load();
    // One pointer answers for all four, since load() returns a full table or an empty one.
    return a.Load_RW ? &a : nullptr;
}

bool loaded() { return gLoaded; }

}  // namespace engine::image
