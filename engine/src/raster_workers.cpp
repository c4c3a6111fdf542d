/*
 * Carries out picture work that is handed to background threads. RasterJob::run draws an SVG,
 * brings it to ARGB8888, cuts it to size and stores it in the disk cache if there is one;
 * UnpackJob::run decodes a cached entry into memory given to it. Both do the slow part without the
 * lock, then publish their results under m and set done, which is what wait blocks on. Results
 * should therefore be read only after wait has returned.
 */
#include "raster_workers.h"

#include <algorithm>
#include <cstring>

#include "backend/image_lib.h"
#include "engine/platform.h"

namespace engine {

void submitToWorkers(std::function<void()> task) { platform::runInBackground(std::move(task)); }

void waitForWorkers() { platform::waitForBackground(); }

namespace {

// The rasteriser writes R, G, B, A bytes; textures hold ARGB8888 (B, G, R,
// A bytes): red and blue swap places in the same memory.
bool toArgb(sdl::SurfacePtr &s) {
    const Uint32 f = s->format->format;
    if (f == SDL_PIXELFORMAT_ARGB8888) return true;
    if (f != SDL_PIXELFORMAT_ABGR8888) {
        // The old surface is freed only after the conversion has read it; a failed conversion
        // leaves s null.
        s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        return s != nullptr;
    }
    for (int y = 0; y < s->h; ++y) {
        auto *row = reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(s->pixels) +
                                               static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // Alpha and green stay while the outer colours trade places: 0xFF332211 becomes
            // 0xFF112233.
            const Uint32 p = row[x];
            row[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
    }
    return true;
}

bool opaque8888(const SDL_Surface *s) {
    for (int y = 0; y < s->h; ++y) {
        const auto *row = reinterpret_cast<const Uint32 *>(static_cast<const Uint8 *>(s->pixels) +
                                                           static_cast<ptrdiff_t>(y) * s->pitch);
        // ANDing a whole row leaves the top byte at 0xFF only if each alpha in it is 0xFF; one
        // pixel at 0xFE clears a bit. The test comes once per row, so a transparent picture is
        // usually settled early.
        Uint32 all = 0xFF000000u;
        for (int x = 0; x < s->w; ++x) all &= row[x];
        if ((all >> 24) != 0xFF) return false;
    }
    return true;
}

}  // namespace

void RasterJob::run() {
    sdl::SurfacePtr s;
    std::string why, cacheWhy;
    bool solid = false;
    const image::Api *img = image::api();  // loaded on the main thread before
    if (!img) {
        why = "no image library";
    } else if (sdl::RwPtr rw{SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()))}; rw) {
        s.reset(img->LoadSizedSVG_RW(rw.get(), pw, ph));
    }
    if (!s) {
        // SDL keeps its error text per thread, so it has to be fetched here and not by the thread
        // that waits.
        if (why.empty()) why = SDL_GetError();
    } else if (!toArgb(s) || !cropToSize(s, pw, ph)) {
        why = SDL_GetError();
    } else {
        solid = opaque8888(s.get());
        // Runs before done is set, so wait covers the disk write too. A failed write goes to
        // cacheError and leaves the pixels usable.
        if (disk && disk->enabled()) cacheWhy = disk->store(key, s->pixels, s->pitch, solid, s->w, s->h);
    }
    // Swapping with an empty vector gives the memory back at once, which clear() would not.
    std::vector<uint8_t>().swap(data);
    std::lock_guard<std::mutex> lock(m);
    pixels = std::move(s);
    opaque = solid;
    error = std::move(why);
    cacheError = std::move(cacheWhy);
    done = true;
    cv.notify_all();
}

void RasterJob::wait() {
    std::unique_lock<std::mutex> lock(m);
    // The predicate also covers a job that finished before anyone waited: it returns at once.
    cv.wait(lock, [this] { return done; });
}

void UnpackJob::run() {
    // dst is written without the lock, so its owner must keep it valid and leave it alone until
    // wait returns.
    const bool good = disk->unpack(key, entry, dst, pitch);
    std::vector<uint8_t>().swap(entry.payload);
    std::lock_guard<std::mutex> lock(m);
    ok = good;
    done = true;
    cv.notify_all();
}

void UnpackJob::wait() {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [this] { return done; });
}

bool cropToSize(sdl::SurfacePtr &s, int pw, int ph) {
    if (!s) return false;
    if (s->w <= pw && s->h <= ph) return true;
    if (pw <= 0 || ph <= 0 || s->format->BytesPerPixel != 4) return false;
    const int w = std::min(pw, s->w), h = std::min(ph, s->h);
    // With 101 x 50 wanted and 102 x 50 made, the copy is 101 x 50 and the rightmost column is
    // dropped; the top left corner stays in place.
    sdl::SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format));
    if (!out) return false;
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<Uint8 *>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch,
                    static_cast<const Uint8 *>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                    static_cast<size_t>(w) * 4);
    s = std::move(out);
    return true;
}

sdl::PixelFill copyRows(SDL_Surface *s) {
    // Holds the bare pointer, so the surface must outlive the returned function. Pixels are taken
    // to be 4 bytes each, and the two pitches may differ.
    return [s](void *dst, int pitch) {
        const size_t row = static_cast<size_t>(s->w) * 4;
        for (int y = 0; y < s->h; ++y)
            std::memcpy(
                static_cast<Uint8 *>(dst) + static_cast<ptrdiff_t>(y) * pitch,
                static_cast<const Uint8 *>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch, row);
        return true;
    };
}

}  // namespace engine
