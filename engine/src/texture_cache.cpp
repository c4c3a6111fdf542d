/*
 * Turns image names into textures and keeps them by key, misses included. Bitmaps are decoded at
 * once, while SVGs are drawn at the current pixel scale, from the raster cache on disk when it has
 * them and otherwise on a worker. A texture may therefore be handed out before its pixels are
 * ready and is settled when first drawn or by finishPending(). For SVG textures that follow the
 * pixel scale, svgScale_ remembers the source and scale, which lets rasteriseAgain() redraw them
 * in place. A backend has to be bound before textures can be made.
 */
#include "engine/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "backend/image_lib.h"
#include "backend/sdl_backend.h"
#include "backend/sdl_handles.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/raster_cache.h"
#include "engine/svg_header.h"
#include "raster_workers.h"

namespace engine {

using sdl::SurfacePtr;

namespace {

// Rasters are capped at this many pixels on a side (larger ones are made
// smaller, with a log line): no output draws a bigger texture in one piece.
constexpr int kMaxRasterSide = 4096;
// An SVG that says it is larger than this on a side is refused outright.
constexpr float kMaxSvgUnits = 100000.0f;

// A string shorter than the suffix fails the size test first, which keeps the subtraction from
// wrapping round.
bool endsWith(const std::string &s, const std::string &suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// `wanted` inside an image of `whole` units, widened to whole pixels at
// `scale`; empty when nothing of it is inside.
Rect pixelAligned(const Rect &wanted, Size whole, float scale) {
    // With a whole of 100 x 50 at scale 1.5 the raster is 150 x 75. A wanted span of x 10.2 to
    // 20.1 is 15.3 to 30.15 in pixels, widened to 15 to 31, and comes back as 10 to about 20.67
    // units.
    const auto [pw, ph] = rasterSize(whole, scale);
    // Taken from the rounded raster size and not from `scale`, since rounding or the size cap can
    // make the two differ.
    const float sx = pw / whole.width, sy = ph / whole.height;
    // The small bias keeps float error from adding a pixel: an edge computed as 14.9999 starts at
    // pixel 15, not 14.
    const float x0 =
        std::clamp(std::floor(wanted.minX() * sx + 1e-3f), 0.0f, static_cast<float>(pw));
    const float y0 =
        std::clamp(std::floor(wanted.minY() * sy + 1e-3f), 0.0f, static_cast<float>(ph));
    const float x1 =
        std::clamp(std::ceil(wanted.maxX() * sx - 1e-3f), 0.0f, static_cast<float>(pw));
    const float y1 =
        std::clamp(std::ceil(wanted.maxY() * sy - 1e-3f), 0.0f, static_cast<float>(ph));
    // Written as negated comparisons so that NaN edges also give an empty rectangle.
    if (!(x1 > x0) || !(y1 > y0)) return {};
    return {x0 / sx, y0 / sy, (x1 - x0) / sx, (y1 - y0) / sy};
}

}  // namespace

TextureCache &TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

// The order matters: workers finish first, then the textures go while their own backend is still
// the bound one, and only then is the new one taken. Binding the same backend again keeps
// everything.
void TextureCache::bindBackend(RenderBackend *backend) {
    if (backend == backend_) return;
    // Workers may be writing into textures of the output that goes.
    waitForWorkers();
    removeAllTextures();
    backend_ = backend;
}

// A fixed scale replaces a scale source. Zero, negative, infinite or NaN values become 1. Textures
// already made keep their pixels until rasteriseAgain() is called.
void TextureCache::setPixelScale(float scale) {
    scaleSource_ = nullptr;
    pixelScale_ = scale > 0 && std::isfinite(scale) ? scale : 1.0f;
}

// The source is asked on every call, so the answer can change between two loads; an unusable
// answer falls back to the stored scale.
float TextureCache::pixelScale() const {
    if (scaleSource_) {
        float s = scaleSource_();
        if (s > 0 && std::isfinite(s)) return s;
    }
    return pixelScale_;
}

// Only looks, never loads. Null means either that the key was not asked for yet or that its load
// failed and was remembered.
TexturePtr TextureCache::getTextureForKey(const std::string &path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

TexturePtr TextureCache::addImage(const std::string &path) {
    auto it = textures_.find(path);
    // A remembered miss is returned from here as null, without another try.
    if (it != textures_.end()) return it->second;
    if (path.empty()) return nullptr;
    // This failure is not stored, so the same name can still load once a backend is bound.
    if (!backend_) {
        logOnce("texture-nobackend:" + path, "image requested before the renderer exists: " + path);
        return nullptr;
    }
    TexturePtr t = load(path);
    // Misses are remembered too, so a missing image costs one lookup.
    textures_[path] = t;
    return t;
}

namespace {

// The SVG a resource name is drawn from: itself, or a missing PNG's SVG.
std::string svgFileFor(const std::string &path) {
    // With no "a.png" the answer is "a.svg", whether or not that file exists; callers find out
    // when they read it.
    if (endsWith(path, ".png") && !FileUtils::getInstance().isFileExist(path))
        return path.substr(0, path.size() - 4) + ".svg";
    return path;
}

// Reads the size from the SVG's bytes without rasterising. Names that are not SVG or not accepted
// as resource names give nothing.
std::optional<Size> svgFileSize(const std::string &svg) {
    if (!endsWith(svg, ".svg") || !FileUtils::isResourceName(svg)) return std::nullopt;
    auto data = FileUtils::getInstance().readFile(svg);
    return data ? svgSize(*data) : std::nullopt;
}

}  // namespace

// Gives the size in units without making a texture. A bitmap that is not in the cache yet has no
// answer here, as only SVG files are measured.
std::optional<Size> TextureCache::imageSize(const std::string &path) {
    if (TexturePtr t = getTextureForKey(path)) return t->size();
    return svgFileSize(svgFileFor(path));
}

// Tries to hold only the wanted piece of an SVG, to save pixels. When the image is no SVG, its
// size is unknown or out of range, the piece is empty or covers everything, or the cut or its load
// fails, it falls through to the whole image. Callers must therefore use the returned `held`,
// which may be larger than what they asked for.
TextureCache::Part TextureCache::addImagePart(const std::string &path, const Rect &wanted) {
    const std::string svg = svgFileFor(path);
    std::optional<std::vector<uint8_t>> data;
    if (backend_ && endsWith(svg, ".svg") && FileUtils::isResourceName(svg))
        data = FileUtils::getInstance().readFile(svg);
    const std::optional<Size> whole = data ? svgSize(*data) : std::nullopt;
    if (whole && whole->width > 0 && whole->height > 0 && whole->width <= kMaxSvgUnits &&
        whole->height <= kMaxSvgUnits) {
        // Widening to whole pixels also lets requests that differ by less than a pixel share one
        // texture.
        const Rect held = pixelAligned(wanted, *whole, pixelScale());
        const bool all = held.size.width >= whole->width && held.size.height >= whole->height;
        if (held.size.width > 0 && !all) {
            char tail[128];
            std::snprintf(tail, sizeof tail, "#%g,%g,%g,%g", static_cast<double>(held.minX()),
                          static_cast<double>(held.minY()), static_cast<double>(held.size.width),
                          static_cast<double>(held.size.height));
            // The part's rectangle in units is added to the name: 20 x 5 units at (10, 0) of
            // "a.svg" has the key "a.svg#10,0,20,5".
            const std::string key = path + tail;
            auto it = textures_.find(key);
            if (it != textures_.end()) {
                // A remembered failure has no texture and goes on to the whole image below.
                if (it->second) return {it->second, *whole, held};
            } else if (auto cut = svgPart(*data, *whole, held)) {
                // The bytes passed are already cut; `held` goes along so that the file can be read
                // and cut again later.
                TexturePtr t = loadSvg(svg, std::move(*cut), held);
                textures_[key] = t;
                if (t) return {t, *whole, held};
            }
            // A viewBox that cannot be cut: the whole drawing is held.
        }
    }
    // The whole image stands in for the part, and `held` says so by covering all of it.
    Part out;
    out.texture = addImage(path);
    if (out.texture) {
        out.whole = out.texture->size();
        out.held = Rect(0, 0, out.whole.width, out.whole.height);
    }
    return out;
}

// The name is checked before any file is touched. An SVG goes to loadSvg(), an existing file is
// decoded here, and a missing PNG is tried as the SVG of the same name. Null results are
// remembered by addImage().
TexturePtr TextureCache::load(const std::string &path) {
    FileUtils &fu = FileUtils::getInstance();
    if (!FileUtils::isResourceName(path)) {
        logOnce("texture-badname:" + path, "image name rejected: " + path);
        return nullptr;
    }
    if (endsWith(path, ".svg")) return loadSvg(path);
    if (fu.isFileExist(path)) {
        auto data = fu.readFile(path);
        if (!data) return nullptr;
        const image::Api *img = image::api();
        if (!img) return nullptr;
        // The stream reads straight from `data`, which must stay alive until decoding is done; the
        // 1 passed to Load_RW makes it close the stream, even on failure.
        SDL_RWops *rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
        SurfacePtr s(rw ? img->Load_RW(rw, 1) : nullptr);
        if (!s) {
            logOnce("texture-bad:" + path, "cannot decode image " + path + ": " + SDL_GetError());
            return nullptr;
        }
        // A bitmap counts one pixel as one unit, whatever the pixel scale is.
        return sdl::makeTexture(backend_, s.get(),
                                Size(static_cast<float>(s->w), static_cast<float>(s->h)));
    }
    if (endsWith(path, ".png")) {
        std::string svg = path.substr(0, path.size() - 4) + ".svg";
        if (fu.isFileExist(svg)) return loadSvg(svg);
    }
    logOnce("texture-missing:" + path, "image not found: " + path);
    return nullptr;
}

namespace {

// The bytes of an SVG file, cut down to `part` when one is given.
std::optional<std::vector<uint8_t>> readSvg(const std::string &path,
                                            const std::optional<Rect> &part) {
    auto data = FileUtils::getInstance().readFile(path);
    if (!data || !part) return data;
    std::optional<Size> whole = svgSize(*data);
    if (!whole) return data;
    if (auto cut = svgPart(*data, *whole, *part)) return cut;
    return data;
}

// Rasterises an SVG (or `part` of it) at `scale` pixels per unit; `own`
// receives its size in units.
SurfacePtr rasteriseSvg(const std::string &path, float scale, Size &own,
                        const std::optional<Rect> &part = std::nullopt) {
    // Works at once on the calling thread. It serves SVGs whose header gives no size and textures
    // that are drawn again at a new scale.
    const image::Api *img = image::api();
    if (!img) return nullptr;
    auto data = readSvg(path, part);
    if (!data) return nullptr;
    // IMG_LoadSizedSVG_RW leaves the stream open: it is closed here.
    sdl::RwPtr rw(
        SDL_RWFromConstMem(data->data(), static_cast<int>(data->size())));
    if (!rw) return nullptr;
    // Measured from the bytes after cutting, so the raster is sized for what is really drawn.
    std::optional<Size> size = svgSize(*data);
    SurfacePtr s;
    if (!size) {
        // Size unknown from the header: rasterise once at its own size.
        s.reset(img->LoadSizedSVG_RW(rw.get(), 0, 0));
        if (!s) {
            logOnce("texture-bad:" + path, "cannot rasterise " + path + ": " + SDL_GetError());
            return nullptr;
        }
        size = Size(static_cast<float>(s->w), static_cast<float>(s->h));
        // The first raster is kept only at scale 1 and within the size cap. Otherwise it told just
        // the size, and the stream is rewound because that pass has already read it.
        if (scale != 1.0f || s->w > kMaxRasterSide || s->h > kMaxRasterSide) {
            s.reset();
            SDL_RWseek(rw.get(), 0, RW_SEEK_SET);
        }
    }
    if (!s) {
        if (size->width > kMaxSvgUnits || size->height > kMaxSvgUnits) {
            logOnce("texture-huge:" + path, "image refused: " + path + " says it is " +
                                                std::to_string(size->width) + " x " +
                                                std::to_string(size->height));
            return nullptr;
        }
        auto [pw, ph] = rasterSize(*size, scale);
        // Logged only when the cap really shrank the image: 4096 units at scale 1 reach the limit
        // exactly and stay silent.
        if (std::max(pw, ph) == kMaxRasterSide &&
            std::max(size->width, size->height) * scale > kMaxRasterSide + 0.5f)
            logOnce("texture-capped:" + path, "image " + path + " rasterised at " +
                                                  std::to_string(pw) + " x " + std::to_string(ph) +
                                                  " pixels, the largest size allowed");
        s.reset(img->LoadSizedSVG_RW(rw.get(), pw, ph));
        // What a cold load and the cache hold, whatever the rasteriser rounds to.
        if (s && !cropToSize(s, pw, ph)) s.reset();
    }
    if (!s) {
        logOnce("texture-bad:" + path, "cannot rasterise " + path + ": " + SDL_GetError());
        return nullptr;
    }
    // Written only on success; after a failure the caller's size is untouched.
    own = *size;
    return s;
}

}  // namespace

// Rounds to whole pixels, at least 1 on a side, and shrinks both sides by one factor when the
// longer passes the cap. For example, 8192 x 100 units at scale 1 become 4096 x 50 pixels.
std::pair<int, int> rasterSize(Size own, float scale) {
    const float fw = own.width * scale, fh = own.height * scale;
    // Huge, infinite and NaN products are caught before lround, whose result is not defined for
    // values a long cannot hold.
    if (!(fw < 1e9f && fh < 1e9f)) return {kMaxRasterSide, kMaxRasterSide};
    long w = std::max(1L, std::lround(fw)), h = std::max(1L, std::lround(fh));
    const long side = std::max(w, h);
    if (side > kMaxRasterSide) {
        const double k = static_cast<double>(kMaxRasterSide) / static_cast<double>(side);
        // The lower bound matters for thin images: 10000 x 1 would round to 4096 x 0, and is kept
        // at 4096 x 1.
        w = std::clamp(std::lround(static_cast<double>(w) * k), 1L, static_cast<long>(kMaxRasterSide));
        h = std::clamp(std::lround(static_cast<double>(h) * k), 1L, static_cast<long>(kMaxRasterSide));
    }
    return {static_cast<int>(w), static_cast<int>(h)};
}

// Jobs already under way hold the former cache by shared pointer and finish with it.
void TextureCache::setDiskCacheDir(const std::string &dir, uint64_t limitBytes) {
    disk_ = std::make_shared<RasterCache>(dir, limitBytes);
}

std::string TextureCache::diskCacheDir() const { return disk_ ? disk_->dir() : std::string(); }

// The default directory is used only if none was set before the first need of the cache.
std::shared_ptr<RasterCache> TextureCache::disk() {
    if (!disk_) disk_ = std::make_shared<RasterCache>(RasterCache::defaultDir());
    return disk_;
}

// Gives RGBA pixels of exactly width x height and needs no backend. All work happens before it
// returns, and any failure gives an empty image.
Image TextureCache::svgPixels(const std::string &path, int width, int height) {
    Image out;
    if (width <= 0 || height <= 0 || width > kMaxRasterSide || height > kMaxRasterSide) return out;
    auto data = FileUtils::getInstance().readFile(svgFileFor(path));
    if (!data) return out;
    std::shared_ptr<RasterCache> cache = disk();
    const RasterKey key = RasterCache::keyFor(data->data(), data->size(), width, height);
    // Rows are packed without padding, hence the pitch of width * 4 wherever this buffer is
    // filled. The cast comes first so that the product is computed as size_t.
    std::vector<uint8_t> argb(static_cast<size_t>(width) * height * 4);
    bool ok = false;
    // Only pixels of exactly the size asked for will do here.
    if (auto entry = cache->find(key); entry && entry->width == width && entry->height == height)
        ok = cache->unpack(key, *entry, argb.data(), width * 4);
    if (!ok) {
        RasterJob job;
        job.data = std::move(*data);
        job.pw = width;
        job.ph = height;
        job.key = key;
        job.disk = cache;
        if (!image::api()) return out;
        // Run directly and not submitted, because the caller needs the pixels now.
        job.run();
        SDL_Surface *s = job.pixels.get();
        if (!s || s->w != width || s->h != height) {
            logOnce("texture-bad:" + path, "cannot rasterise " + path + ": " + job.error);
            return out;
        }
        copyRows(s)(argb.data(), width * 4);
    }
    // ARGB8888 words hold B, G, R, A bytes.
    out.width = width;
    out.height = height;
    out.rgba.resize(argb.size());
    // Swaps the first and third byte of each pixel: 10, 20, 30, 255 becomes 30, 20, 10, 255.
    for (size_t i = 0; i < argb.size(); i += 4) {
        out.rgba[i] = argb[i + 2];
        out.rgba[i + 1] = argb[i + 1];
        out.rgba[i + 2] = argb[i];
        out.rgba[i + 3] = argb[i + 3];
    }
    return out;
}

TexturePtr TextureCache::loadSvg(const std::string &path) {
    auto data = FileUtils::getInstance().readFile(path);
    return data ? loadSvg(path, std::move(*data), std::nullopt) : nullptr;
}

// `data` holds the bytes to draw, already cut when `part` is set. Three ways to the pixels are
// tried in turn, each only if the one before left no texture: unpacking a cache entry on a worker
// (software output), unpacking it here, and rasterising on a worker. `pixels` fixes the raster
// size in place of the one from the pixel scale.
TexturePtr TextureCache::loadSvg(const std::string &path, std::vector<uint8_t> data,
                                 const std::optional<Rect> &part,
                                 std::optional<std::pair<int, int>> pixels) {
    const float scale = pixelScale();
    std::optional<Size> size = svgSize(data);
    if (!size && pixels) return nullptr;  // its own size unknown: drawn from the image
    if (!size) {
        // Its size is known only once rasterised: done here, now.
        Size own;
        SurfacePtr s = rasteriseSvg(path, scale, own);
        if (!s) return nullptr;
        TexturePtr t = sdl::makeTexture(backend_, s.get(), own);
        // Remembered so that rasteriseAgain() can tell that the scale has moved on and knows what
        // to read.
        if (t) svgScale_[t.get()] = SvgSource{path, scale, std::nullopt};
        return t;
    }
    const Size own = *size;
    if (own.width > kMaxSvgUnits || own.height > kMaxSvgUnits) {
        logOnce("texture-huge:" + path, "image refused: " + path + " says it is " +
                                            std::to_string(own.width) + " x " +
                                            std::to_string(own.height));
        return nullptr;
    }
    auto [pw, ph] = pixels ? *pixels : rasterSize(own, scale);
    if (std::max(pw, ph) == kMaxRasterSide &&
        std::max(own.width, own.height) * scale > kMaxRasterSide + 0.5f)
        logOnce("texture-capped:" + path, "image " + path + " rasterised at " +
                                              std::to_string(pw) + " x " + std::to_string(ph) +
                                              " pixels, the largest size allowed");
    std::shared_ptr<RasterCache> cache = disk();
    // Made from the content and the pixel size, so an edited file or another scale looks for a
    // different entry.
    const RasterKey key = RasterCache::keyFor(data.data(), data.size(), pw, ph);
    TexturePtr t;
    auto entry = cache->find(key);
    if (entry && sdl::isSoftware(backend_)) {
        // Pixels rasterised by an earlier run are unpacked on a worker straight
        // into the texture, which waits for them when first drawn.
        auto job = std::make_shared<UnpackJob>();
        job->key = key;
        job->entry = std::move(*entry);
        job->disk = cache;
        // The entry has been moved into the job. Clearing it makes a failed texture go on to
        // rasterising instead of unpacking an emptied entry below.
        entry.reset();
        // The callbacks can run long after this call, so they capture the backend, the job and the
        // names by value.
        RenderBackend *backend = backend_;
        t = sdl::makeWrittenTexture(
            backend_, job->entry.width, job->entry.height, own,
            [job](void *pixels, int pitch) {
                // The destination is known only now, and both fields must be set before the job is
                // submitted, as the worker writes through them.
                job->dst = pixels;
                job->pitch = pitch;
                submitToWorkers([job] { job->run(); });
            },
            [job](bool &opaque) {
                // Waiting comes first: the worker may still be writing the pixels and setting
                // `ok`.
                job->wait();
                opaque = job->entry.opaque;
                return job->ok;
            },
            [backend, path, part, w = pw, h = ph, key, cache](sdl::SdlTexture &tex) {
                logOnce("raster-cache-bad:" + path,
                        "image cache entry for " + path + " was damaged; rasterising again");
                // Rasterised here and now, and written to the cache again.
                RasterJob again;
                // Read again rather than kept: this is rare, the bytes add up.
                auto bytes = readSvg(path, part);
                // If the file can no longer be read, the texture is left without new pixels.
                if (!bytes) return;
                again.data = std::move(*bytes);
                again.pw = w;
                again.ph = h;
                again.key = key;
                // A file changed since is drawn but not stored under the old key.
                if (RasterCache::keyFor(again.data.data(), again.data.size(), w, h) == key)
                    again.disk = cache;
                again.run();
                if (SDL_Surface *s = again.pixels.get())
                    sdl::replacePixels(backend, &tex, s->w, s->h, copyRows(s), again.opaque);
            });
    }
    // Unpacks before returning, so `entry` and `cache` may be captured by reference here.
    if (!t && entry) {
        // Pixels rasterised by an earlier run go straight into the texture.
        t = sdl::makeTexture(
            backend_, entry->width, entry->height, own,
            [&](void *dst, int pitch) { return cache->unpack(key, *entry, dst, pitch); },
            entry->opaque);
        if (!t)
            logOnce("raster-cache-bad:" + path,
                    "image cache entry for " + path + " was damaged; rasterising again");
    }
    if (!t) {
        // Rasterised on a worker; the texture waits for it when first drawn.
        if (!image::api()) return nullptr;
        auto job = std::make_shared<RasterJob>();
        // The bytes are moved away only here, after the key has been made from them.
        job->data = std::move(data);
        job->pw = pw;
        job->ph = ph;
        job->key = key;
        job->disk = cache;
        RenderBackend *backend = backend_;
        t = sdl::makePendingTexture(backend_, pw, ph, own, [job, backend, path](sdl::SdlTexture &tex) {
            job->wait();
            // A failed write to the cache is only logged, once for all images; the pixels are
            // still used.
            if (!job->cacheError.empty())
                logOnce("raster-cache-write", "image cache not written: " + job->cacheError);
            if (!job->pixels) {
                logOnce("texture-bad:" + path, "cannot rasterise " + path + ": " + job->error);
                return;
            }
            SDL_Surface *s = job->pixels.get();
            sdl::replacePixels(backend, &tex, s->w, s->h, copyRows(s), job->opaque);
            // Released now that the texture has its pixels, so that a job still referenced does
            // not hold a second copy.
            job->pixels.reset();
        });
        // Submitted only when there is a texture to collect the result.
        if (t) submitToWorkers([job] { job->run(); });
    }
    // One at a given size is asked for again by its drawer at a new scale.
    if (t && !pixels) svgScale_[t.get()] = SvgSource{path, scale, part};
    return t;
}

// Gives an SVG at an exact pixel size, or null when it is no SVG, has no known size or cannot be
// loaded. Sizes outside 1 to 4096 are turned away without being remembered; other misses are
// stored under the key.
TexturePtr TextureCache::addImageAtPixels(const std::string &path, int pw, int ph) {
    if (!backend_ || pw < 1 || ph < 1 || pw > kMaxRasterSide || ph > kMaxRasterSide)
        return nullptr;
    const std::string key = atPixelsKey(path, pw, ph);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    TexturePtr t;
    if (FileUtils::isResourceName(path)) {
        const std::string svg = svgFileFor(path);
        if (endsWith(svg, ".svg"))
            if (auto data = FileUtils::getInstance().readFile(svg))
                t = loadSvg(svg, std::move(*data), std::nullopt, std::make_pair(pw, ph));
    }
    textures_[key] = t;
    return t;
}

// Settles every texture in the cache now instead of at its first drawing.
void TextureCache::finishPending() {
    for (auto &[key, tex] : textures_)
        if (tex) sdl::settle(tex.get());
}

// Replaces the pixels inside the existing textures, so those who hold one see the new raster
// without asking again. Bitmaps and textures of a fixed pixel size have no entry in svgScale_ and
// are passed over.
void TextureCache::rasteriseAgain() {
    if (!backend_) return;
    const float scale = pixelScale();
    for (auto &[key, tex] : textures_) {
        if (!tex) continue;
        auto it = svgScale_.find(tex.get());
        if (it == svgScale_.end() || std::fabs(it->second.scale - scale) < 1e-3f) continue;
        // A pending texture is finished first, or its pixels for the old scale could later land on
        // top of the new ones.
        sdl::settle(tex.get());
        Size own;
        SurfacePtr s = rasteriseSvg(it->second.path, scale, own, it->second.part);
        // The scale is updated only on success, so a texture that failed keeps its old pixels and
        // is tried again on the next call.
        if (s && sdl::replacePixels(backend_, tex.get(), s.get())) it->second.scale = scale;
    }
}

// The texture is not entered in the cache and lives as long as its holders. `scale` is pixels per
// unit: a surface of 200 x 100 at scale 2 measures 100 x 50 units. Scales that are not above zero,
// NaN included, count as 1.
TexturePtr TextureCache::addTextureFromSurface(SDL_Surface *surface, float scale) {
    if (!backend_ || !surface) return nullptr;
    if (!(scale > 0)) scale = 1.0f;
    return sdl::makeTexture(
        backend_, surface,
        Size(static_cast<float>(surface->w) / scale, static_cast<float>(surface->h) / scale));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that only this map holds the texture. Remembered misses go too, so a
        // file added since can be found on the next request.
        if (!it->second || it->second.use_count() == 1) {
            // svgScale_ is keyed by address: an entry left behind could be taken for that of a
            // later texture at the same place.
            if (it->second) svgScale_.erase(it->second.get());
            it = textures_.erase(it);
        } else
            ++it;
    }
}

// Holders keep the texture alive, but it no longer follows changes of the pixel scale.
void TextureCache::removeTextureForKey(const std::string &path) {
    auto it = textures_.find(path);
    if (it == textures_.end()) return;
    if (it->second) svgScale_.erase(it->second.get());
    textures_.erase(it);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    svgScale_.clear();
}

}  // namespace engine
