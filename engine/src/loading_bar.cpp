/*
 * Draws a texture cut to a percentage of its width, from either side. The bar takes the texture's
 * size until a size is set explicitly, and from then on the picture is stretched to that size.
 */
#include <cmath>

#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/widgets.h"

namespace engine::ui {

LoadingBar::LoadingBar() = default;

LoadingBar::~LoadingBar() = default;

std::shared_ptr<LoadingBar> LoadingBar::create(const std::string &path, float percent) {
    auto b = make<LoadingBar>();
    if (!path.empty()) b->loadTexture(path);
    b->setPercent(percent);
    return b;
}

void LoadingBar::loadTexture(const std::string &path) {
    path_ = path;
    texture_ = path.empty() ? nullptr : TextureCache::getInstance().addImage(path);
    if (!customSize_) Node::setContentSize(texture_ ? texture_->size() : Size());
}

void LoadingBar::setPercent(float p) {
    // Positive infinity counts as full; NaN and negative infinity count as empty.
    if (!std::isfinite(p)) p = std::isinf(p) && p > 0 ? 100 : 0;
    percent_ = std::clamp(p, 0.0f, 100.0f);
}

void LoadingBar::setContentSize(Size s) {
    customSize_ = true;
    Node::setContentSize(s);
}

void LoadingBar::draw(Renderer &r, const DrawState &state) {
    if (!texture_ || percent_ <= 0 || state.opacity == 0) return;
    const float w = contentSize_.width, h = contentSize_.height;
    const float f = percent_ / 100.0f;
    float x0 = 0, x1 = w * f, u0 = 0;
    // Position and texture are cut alike, so the picture is revealed, not squeezed. At 25 percent
    // of width 200 this draws x 150 to 200 with the texture from 0.75 to 1.
    if (direction_ == LoadingBarDirection::RightToLeft) {
        x0 = w * (1 - f);
        x1 = w;
        u0 = 1 - f;
    }
    const Vec2 corners[4] = {state.toWorld.apply({x0, 0}), state.toWorld.apply({x1, 0}),
                             state.toWorld.apply({x1, h}), state.toWorld.apply({x0, h})};
    Color4B c = tintOf(state);
    if (!bright_) {
        c.r = static_cast<uint8_t>(c.r * 140 / 255);
        c.g = static_cast<uint8_t>(c.g * 140 / 255);
        c.b = static_cast<uint8_t>(c.b * 140 / 255);
    }
    r.drawQuad(texture_.get(), corners, Rect(u0, 0, f, 1), c);
}

}  // namespace engine::ui
