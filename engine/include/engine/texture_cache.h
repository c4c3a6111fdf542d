// Images by resource name, loaded on first use and kept until removed.
// A ".png" that is not found is looked for as ".svg" and rasterised at the
// current pixel scale; its size in design units is the SVG's own size.
// A missing or broken image is logged once and gives nullptr (drawn as nothing).
//
// Rasterised SVGs are kept on disk (see setDiskCacheDir), so a later start
// loads their pixels instead. An SVG not found there is rasterised on a small
// pool of worker threads while the screen is being built (found there, it is
// unpacked on them); its texture has its size at once and waits for its
// pixels when it is first drawn. An SVG whose size reads well but whose
// drawing then fails gives such a texture, left empty (logged once).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/renderer.h"

struct SDL_Surface;

namespace engine {

class RasterCache;

// The pixel size an SVG of `own` design units is rasterised at for `scale`
// pixels per unit: rounded, at least 1, and at most 4096 on a side (a larger
// raster is made smaller keeping its shape).
std::pair<int, int> rasterSize(Size own, float scale);

class TextureCache {
public:
    static TextureCache &getInstance();

    // Binds the cache to the output textures are made for; binding another
    // (or null) drops every cached texture. The application does this at start.
    void bindBackend(RenderBackend *backend);
    RenderBackend *backend() const { return backend_; }

    // Output pixels per design unit at which SVGs and text are rasterised:
    // a fixed value, or (set by the application) read from the live viewport.
    void setPixelScale(float scale);
    void setPixelScaleSource(std::function<float()> source) { scaleSource_ = std::move(source); }
    float pixelScale() const;

    TexturePtr addImage(const std::string &path);
    // An image drawn steadily at another size than its pixels, rasterised
    // from its SVG at pw x ph pixels (same size in design units), so it is
    // copied instead of scaled. Cached apart from the image itself; null
    // for an image that is no SVG (it is scaled as before).
    TexturePtr addImageAtPixels(const std::string &path, int pw, int ph);
    // The cache key it is kept under.
    static std::string atPixelsKey(const std::string &path, int pw, int ph) {
        return path + "@" + std::to_string(pw) + "x" + std::to_string(ph);
    }

    // Part of an image: the texture, the whole image's size in design units
    // and the rectangle of it the texture holds (units, origin at the image's
    // top-left corner).
    struct Part {
        TexturePtr texture;
        Size whole;
        Rect held;
    };
    // Only `wanted` of an SVG (units, top-left origin), for a picture of which
    // a screen shows a piece, like a background taller than the frame. The
    // piece is widened to whole pixels and cached like any image. Any other
    // image, or an SVG whose viewBox does not map evenly onto its size, is
    // held whole.
    Part addImagePart(const std::string &path, const Rect &wanted);
    // An image's size in design units without rasterising it (an SVG's is
    // read from its root); nothing when unknown without decoding it.
    std::optional<Size> imageSize(const std::string &path);
    // The cached texture for a path, without loading.
    TexturePtr getTextureForKey(const std::string &path) const;
    bool hasTexture(const std::string &path) const { return getTextureForKey(path) != nullptr; }

    // A texture from pixels (e.g. rendered text): `scale` output pixels per
    // design unit. Not cached. Null without a backend.
    TexturePtr addTextureFromSurface(SDL_Surface *surface, float scale);

    // An SVG drawn at width x height pixels, whatever its own size (a window
    // icon, say), through the disk cache like any image; named as images
    // are (a ".png" is found as ".svg"). Empty when it cannot be made
    // (logged once).
    Image svgPixels(const std::string &path, int width, int height);

    // Where rasterised SVGs are kept between runs (empty: nowhere), and the
    // most bytes kept there (the entries used longest ago go first). Unset,
    // RasterCache::defaultDir, bounded at 64 MB.
    void setDiskCacheDir(const std::string &dir, uint64_t limitBytes = 64ull << 20);
    std::string diskCacheDir() const;
    // Waits for every image still being rasterised and puts its pixels in.
    void finishPending();

    // Rasterises every cached SVG again at the current pixel scale (after the
    // window's scale changed); whoever holds one of them keeps the same texture.
    void rasteriseAgain();

    // Drops textures nothing but the cache holds.
    void removeUnusedTextures();
    // Asks for removeUnusedTextures at the start of the next frame, once the
    // nodes let go of this frame (a closed dialog) are gone.
    void removeUnusedSoon() { dropUnused_ = true; }
    // Run by the director at the start of each frame.
    void atFrameStart() {
        if (!dropUnused_) return;
        dropUnused_ = false;
        removeUnusedTextures();
    }
    void removeTextureForKey(const std::string &path);
    void removeAllTextures();
    size_t cachedCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    TexturePtr load(const std::string &path);
    TexturePtr loadSvg(const std::string &path);
    // An SVG's bytes (cut down to `part` of the file when one is given).
    TexturePtr loadSvg(const std::string &path, std::vector<uint8_t> data,
                       const std::optional<Rect> &part,
                       std::optional<std::pair<int, int>> pixels = std::nullopt);
    std::shared_ptr<RasterCache> disk();

    RenderBackend *backend_ = nullptr;
    float pixelScale_ = 1.0f;
    std::function<float()> scaleSource_;
    std::map<std::string, TexturePtr> textures_;
    struct SvgSource {
        std::string path;
        float scale;
        std::optional<Rect> part;  // rasterised for this piece only
    };
    std::map<const Texture *, SvgSource> svgScale_;
    std::shared_ptr<RasterCache> disk_;
    bool dropUnused_ = false;
};

}  // namespace engine
