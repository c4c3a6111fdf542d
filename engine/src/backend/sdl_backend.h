// SDL2 side of the renderer: the texture type and access to the
// SDL_Renderer for the engine's own loaders. Private to the engine.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

#include "engine/renderer.h"

namespace engine::sdl {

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
          opaque_(opaque) {}
    ~SdlTexture() override {
        if (tex_ && !alive_.expired()) SDL_DestroyTexture(tex_);
    }
    SdlTexture(const SdlTexture &) = delete;
    SdlTexture &operator=(const SdlTexture &) = delete;

    int pixelWidth() const override { return pw_; }
    int pixelHeight() const override { return ph_; }
    Size size() const override { return size_; }
    bool isAlive() const override { return !alive_.expired(); }
    // Null once the renderer is gone.
    SDL_Texture *get() const { return alive_.expired() ? nullptr : tex_; }
    // Takes new pixels (same design size); the old SDL texture is freed.
    void replace(SDL_Texture *tex, int pw, int ph, bool opaque) {
        if (tex_ && !alive_.expired()) SDL_DestroyTexture(tex_);
        tex_ = tex;
        pw_ = pw;
        ph_ = ph;
        opaque_ = opaque;
    }
    // Every pixel fully opaque: drawn without blending when nothing fades it.
    bool isOpaque() const { return opaque_; }

private:
    SDL_Texture *tex_;
    int pw_, ph_;
    Size size_;
    std::weak_ptr<void> alive_;
    bool opaque_;
};

// Writes a texture's ARGB8888 pixels (rows `pitch` bytes apart) into the
// memory it is given; false when it cannot.
using PixelFill = std::function<bool(void *pixels, int pitch)>;

// Textures hold ARGB8888, the format the renderers draw from without
// swapping channels. `designSize` is the texture's size in design units.
// Null (logged) on failure.
TexturePtr makeTexture(RenderBackend *backend, int pixelWidth, int pixelHeight, Size designSize,
                       const PixelFill &fill);
// The same from a surface of any format (converted once, into the texture).
TexturePtr makeTexture(RenderBackend *backend, SDL_Surface *surface, Size designSize);
// Gives a texture made by makeTexture new pixels; false (logged) on failure.
bool replacePixels(RenderBackend *backend, Texture *tex, int pixelWidth, int pixelHeight,
                   const PixelFill &fill);
bool replacePixels(RenderBackend *backend, Texture *tex, SDL_Surface *surface);

}  // namespace engine::sdl
