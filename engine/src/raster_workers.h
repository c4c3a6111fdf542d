// The texture cache's background work: SVGs rasterised, and image-cache
// entries unpacked, on a few worker threads while the main thread builds the
// screen. A job is shared between the thread that runs it and the texture
// that waits for it when first drawn.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/sdl_backend.h"
#include "backend/sdl_handles.h"
#include "engine/raster_cache.h"

namespace engine {

// One SVG rasterised: in go the file's bytes and the pixel size, out come
// ARGB8888 pixels, at most pw x ph (also written to the disk cache when
// one is given).
struct RasterJob {
    std::vector<uint8_t> data;
    int pw = 0, ph = 0;
    RasterKey key;
    std::shared_ptr<RasterCache> disk;

    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    sdl::SurfacePtr pixels;  // ARGB8888 once done, or null with `error`
    bool opaque = false;
    std::string error, cacheError;

    // The image library must have been loaded on the main thread before.
    void run();
    void wait();
};

// An image cache entry unpacked straight into a texture's memory.
struct UnpackJob {
    RasterKey key;
    RasterCache::Entry entry;
    std::shared_ptr<RasterCache> disk;
    void *dst = nullptr;
    int pitch = 0;

    std::mutex m;
    std::condition_variable cv;
    bool done = false, ok = false;

    void run();
    void wait();
};

// Runs `task` on a worker thread; at most three threads, started on first use.
// Tasks still queued at exit are run before the threads end.
void submitToWorkers(std::function<void()> task);
// Returns once every task given so far has run.
void waitForWorkers();

// The rasteriser rounds the size it is asked for up when the scale it
// derives from it lands a hair above a whole pixel (101 asked, 102 made):
// cuts `s` down to at most pw x ph, so a texture made now holds what its
// cache entry gives the next start. A raster made smaller is kept as made
// (drawn at its design size, as it always was). False when it cannot.
bool cropToSize(sdl::SurfacePtr &s, int pw, int ph);

// Copies a worker's ARGB8888 rows into a texture's memory.
sdl::PixelFill copyRows(SDL_Surface *s);

}  // namespace engine
