// SDL2 side of the renderer: the texture type and access to the
// SDL_Renderer for the engine's own loaders. Private to the engine.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/renderer.h"

namespace engine::sdl {

// Which parts of a texture are fully opaque, by square cells of `cell`
// pixels (the last row and column may be smaller): the software output
// copies those parts of an upright blit at its own size instead of blending.
struct OpacityGrid {
    static constexpr int kCell = 16;
    int cols = 0, rows = 0;
    std::vector<uint8_t> opaque;  // cols x rows, row by row
    bool at(int cx, int cy) const { return opaque[static_cast<size_t>(cy) * cols + cx] != 0; }
};
using OpacityGridPtr = std::shared_ptr<const OpacityGrid>;
// The grid of an ARGB8888 block, or null when no cell is opaque (or the
// block is too small to be worth cutting).
OpacityGridPtr opacityGridOf(const void *pixels, int w, int h, int pitch);

// Owns an SDL_Texture. The renderer that made it frees every texture when
// it goes, so the texture holds a token of the renderer's life and frees
// itself only while that renderer exists.
class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture *tex, int pw, int ph, Size designSize, std::weak_ptr<void> alive,
               bool opaque)
        : tex_(tex),
          pw_(pw),
          ph_(ph),
          size_(designSize),
          alive_(std::move(alive)),
          opaque_(opaque),
          serial_(nextSerial()) {}
    // Fills the texture when its pixels are ready; run once, on first use.
    using Settle = std::function<void(SdlTexture &)>;

    ~SdlTexture() override {
        // Its memory may still be being written by another thread: waited for.
        dying_ = true;
        if (lent_) settle();
        if (tex_ && !alive_.expired()) SDL_DestroyTexture(tex_);
    }
    SdlTexture(const SdlTexture &) = delete;
    SdlTexture &operator=(const SdlTexture &) = delete;

    int pixelWidth() const override { return pw_; }
    int pixelHeight() const override { return ph_; }
    Size size() const override { return size_; }
    bool isAlive() const override { return !alive_.expired(); }
    // Null once the renderer is gone, or when its pixels could not be made.
    // Pixels still being made are waited for here, on the drawing thread.
    SDL_Texture *get() const {
        if (alive_.expired()) return nullptr;
        settle();
        return tex_;
    }
    // Pixels made elsewhere (a worker thread) and put in on first use.
    // `lent`: the texture's own memory is being written meanwhile, so it
    // cannot go before the writer is done.
    void setPending(Settle settle, bool lent = false) {
        pending_ = std::move(settle);
        lent_ = lent;
    }
    // True while the texture is being destroyed (a settle then only waits).
    bool dying() const { return dying_; }
    void settle() const {
        if (!pending_ || alive_.expired()) return;
        Settle f = std::move(pending_);
        pending_ = nullptr;
        // Textures are only ever made as shared, non-const objects.
        f(const_cast<SdlTexture &>(*this));
    }
    // Takes new pixels (same design size); the old SDL texture is freed and
    // pixels still to come are no longer wanted.
    void replace(SDL_Texture *tex, int pw, int ph, bool opaque, OpacityGridPtr grid = nullptr) {
        pending_ = nullptr;
        grid_ = std::move(grid);
        if (tex_ && !alive_.expired()) SDL_DestroyTexture(tex_);
        tex_ = tex;
        pw_ = pw;
        ph_ = ph;
        opaque_ = opaque;
        serial_ = nextSerial();
    }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    void setOpacityGrid(OpacityGridPtr grid) { grid_ = std::move(grid); }
    // Its opaque cells (null: none known, or wholly opaque).
    const OpacityGridPtr &opacityGrid() const {
        settle();
        return grid_;
    }
    // Every pixel fully opaque: drawn without blending when nothing fades it.
    bool isOpaque() const {
        settle();
        return opaque_;
    }

    // Names these pixels: a frame drawn with the same serial drew the same
    // image (an SDL_Texture freed and made again at the same address does not).
    uint64_t serial() const { return serial_; }
    // Pixels written into the texture's own memory after it was made.
    void pixelsChanged() { serial_ = nextSerial(); }

private:
    static uint64_t nextSerial() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    mutable Settle pending_;
    bool lent_ = false;
    bool dying_ = false;
    SDL_Texture *tex_;
    int pw_, ph_;
    Size size_;
    std::weak_ptr<void> alive_;
    bool opaque_;
    OpacityGridPtr grid_;
    uint64_t serial_;
};

// Writes a texture's ARGB8888 pixels (rows `pitch` bytes apart) into the
// memory it is given; false when it cannot.
using PixelFill = std::function<bool(void *pixels, int pitch)>;

// Textures hold ARGB8888, the format the renderers draw from without
// swapping channels. `designSize` is the texture's size in design units.
// Null (logged) on failure.
// `knownOpaque` saves reading the pixels for it when the caller knows.
TexturePtr makeTexture(RenderBackend *backend, int pixelWidth, int pixelHeight, Size designSize,
                       const PixelFill &fill, std::optional<bool> knownOpaque = std::nullopt);
// The same from a surface of any format (converted once, into the texture).
TexturePtr makeTexture(RenderBackend *backend, SDL_Surface *surface, Size designSize);
// Gives a texture made by makeTexture new pixels; false (logged) on failure.
bool replacePixels(RenderBackend *backend, Texture *tex, int pixelWidth, int pixelHeight,
                   const PixelFill &fill, std::optional<bool> knownOpaque = std::nullopt);
bool replacePixels(RenderBackend *backend, Texture *tex, SDL_Surface *surface);
// A texture of a known size whose pixels come later: `settle` gets it on the
// drawing thread the first time it is used and gives it its pixels with
// replacePixels (or leaves it empty: it then draws nothing).
TexturePtr makePendingTexture(RenderBackend *backend, int pixelWidth, int pixelHeight,
                              Size designSize, SdlTexture::Settle settle);
// Makes a pending texture's pixels now (a no-op for any other).
void settle(Texture *tex);

// The window a backend draws into; null headless.
SDL_Window *windowOf(const RenderBackend *backend);

// True when the backend draws in software (its textures' memory can be
// written directly).
bool isSoftware(const RenderBackend *backend);
// Software output only: a texture whose memory is lent, locked, to `start`
// (which may hand it to another thread to write). At the texture's first use
// `finish` waits for the writer and answers whether the pixels are good (and
// whether all are opaque); then the texture is unlocked, and `onFailure` may
// give it pixels another way. Null on another output or on failure.
using WriteStart = std::function<void(void *pixels, int pitch)>;
using WriteFinish = std::function<bool(bool &opaque)>;
TexturePtr makeWrittenTexture(RenderBackend *backend, int pixelWidth, int pixelHeight,
                              Size designSize, const WriteStart &start, WriteFinish finish,
                              SdlTexture::Settle onFailure);

}  // namespace engine::sdl
