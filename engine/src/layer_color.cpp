/*
 * Draws a rectangle in one colour or a bottom-to-top gradient, with square or rounded corners. The
 * setters just store colours; draw() picks one of three paths. A square gradient is stretched from
 * a cached one-pixel-wide texture, a square solid (or a gradient whose texture could not be made)
 * becomes two triangles, and rounded corners become a triangle fan. The node's displayed colour
 * and opacity multiply the gradient's colours at draw time, so fading or tinting the node does not
 * rebuild the texture.
 */
#include "engine/layer_color.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "backend/sdl_handles.h"

namespace engine {

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) {
    auto l = make<LayerColor>();
    l->setColor4B(color);
    return l;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, Size size) {
    auto l = create(color);
    l->setContentSize(size);
    return l;
}

std::shared_ptr<LayerColor> LayerColor::createGradient(Color4B bottom, Color4B top, Size size) {
    auto l = make<LayerColor>();
    l->setGradient(bottom, top);
    l->setContentSize(size);
    return l;
}

// Alpha goes to the node's opacity. The gradient flag is left alone, so on a gradient layer this
// colour acts as a tint.
void LayerColor::setColor4B(Color4B c) {
    setColor(Color3B{c.r, c.g, c.b});
    setOpacity(c.a);
}

void LayerColor::setGradient(Color4B bottom, Color4B top) {
    gradient_ = true;
    bottom_ = bottom;
    top_ = top;
}

namespace {

// Multiplies two channels as fractions of 255, rounding to nearest: 255 leaves the other value
// unchanged, and 128 with 128 gives (16384 + 127) / 255 = 64.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

Color4B lerp(Color4B a, Color4B b, float t) {
    auto l = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a)};
}

}  // namespace

// Returns the cached column, rebuilt when the row count or either end colour changes or the
// texture is no longer alive. Null means it could not be made; the cache then stays empty, so the
// next call tries again.
const Texture *LayerColor::gradientTexture(int rows) const {
    if (gradTex_ && gradTex_->isAlive() && gradRows_ == rows && gradBottom_ == bottom_ &&
        gradTop_ == top_)
        return gradTex_.get();
    gradTex_.reset();
    gradRows_ = rows;
    gradBottom_ = bottom_;
    gradTop_ = top_;
    sdl::SurfacePtr s(
        SDL_CreateRGBSurfaceWithFormat(0, 1, rows, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    for (int y = 0; y < rows; ++y) {
        // Row 0 is the top; each row takes the colour at its centre.
        float t = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(rows);
        // With 4 rows, t runs 0.875, 0.625, 0.375, 0.125 from the top down, so the top row is
        // closest to top_.
        Color4B c = lerp(bottom_, top_, t);
        // Pitch counts bytes and may include padding, so the row offset is added before the cast
        // to 32-bit pixels.
        auto *px = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(s->pixels) +
                                                static_cast<ptrdiff_t>(y) * s->pitch);
        *px = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    gradTex_ = TextureCache::getInstance().addTextureFromSurface(s.get(), 1.0f);
    return gradTex_.get();
}

void LayerColor::draw(Renderer &r, const DrawState &state) {
    const float w = contentSize_.width, h = contentSize_.height;
    // Returning on an empty size also keeps the y / h in colourAt from dividing by zero.
    if (w <= 0 || h <= 0 || state.opacity == 0) return;
    // The node's displayed colour and opacity tint the gradient's own colours.
    auto tint = [&](Color4B c) {
        return Color4B{mul(c.r, state.color.r), mul(c.g, state.color.g), mul(c.b, state.color.b),
                       mul(c.a, state.opacity)};
    };
    const Color4B solid{state.color.r, state.color.g, state.color.b, state.opacity};
    auto colourAt = [&](float y) { return gradient_ ? tint(lerp(bottom_, top_, y / h)) : solid; };

    // A radius above half the shorter side would make the arcs overlap: 100 by 20 with radius 30
    // is drawn with radius 10.
    const float rad = std::min({radius_, w / 2, h / 2});
    if (rad <= 0 && gradient_) {
        // One texel per output row at the current scale (capped).
        const float yAxis = std::hypot(state.toWorld.c, state.toWorld.d);
        const float rowsF = h * r.pixelScale() * yAxis;
        // A height of 100 at pixel scale 2 and a vertical scale of 1.5 asks for 300 rows. A
        // changed count rebuilds the texture, so animating the scale can do so repeatedly.
        const int rows = std::clamp(static_cast<int>(std::lround(rowsF)), 2, 2048);
        if (const Texture *t = gradientTexture(rows)) {
            const Vec2 corners[4] = {state.toWorld.apply({0, 0}), state.toWorld.apply({w, 0}),
                                     state.toWorld.apply({w, h}), state.toWorld.apply({0, h})};
            // The texture holds untinted colours, so the node's colour and opacity go in here as
            // the quad's colour.
            r.drawQuad(t, corners, Rect(0, 0, 1, 1), solid);
            return;
        }
    }
    if (rad <= 0) {
        const Vertex v[4] = {{state.toWorld.apply({0, 0}), {0, 0}, colourAt(0)},
                             {state.toWorld.apply({w, 0}), {0, 0}, colourAt(0)},
                             {state.toWorld.apply({w, h}), {0, 0}, colourAt(h)},
                             {state.toWorld.apply({0, h}), {0, 0}, colourAt(h)}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        r.drawTriangles(nullptr, v, 4, idx, 6);
        return;
    }
    // Rounded rectangle as a fan around the centre: each corner is an arc.
    const int seg = std::clamp(static_cast<int>(rad * r.pixelScale() / 3), 3, 16);
    std::vector<Vertex> v;
    v.reserve(static_cast<size_t>(4 * (seg + 1) + 1));
    v.push_back({state.toWorld.apply({w / 2, h / 2}), {0, 0}, colourAt(h / 2)});
    // Corners run counter-clockwise from the bottom right, and each start angle matches its
    // centre, so the end of one arc joins the start of the next along a straight side.
    const Vec2 centres[4] = {{w - rad, rad}, {w - rad, h - rad}, {rad, h - rad}, {rad, rad}};
    const float startDeg[4] = {-90, 0, 90, 180};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= seg; ++i) {
            float a = (startDeg[c] + 90.0f * static_cast<float>(i) / static_cast<float>(seg)) *
                      static_cast<float>(M_PI) / 180.0f;
            Vec2 p(centres[c].x + rad * std::cos(a), centres[c].y + rad * std::sin(a));
            v.push_back({state.toWorld.apply(p), {0, 0}, colourAt(p.y)});
        }
    }
    std::vector<int> idx;
    const int ring = static_cast<int>(v.size()) - 1;
    idx.reserve(static_cast<size_t>(ring * 3));
    for (int i = 0; i < ring; ++i) {
        idx.push_back(0);
        idx.push_back(1 + i);
        // The modulo joins the last rim point back to the first. With 8 segments the rim has 36
        // points, giving 36 triangles.
        idx.push_back(1 + (i + 1) % ring);
    }
    r.drawTriangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                    static_cast<int>(idx.size()));
}

}  // namespace engine
