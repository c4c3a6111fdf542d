/*
 * Draws a rectangular region of a texture as one quad, with optional mirroring, tint and blend
 * mode. The setters keep the texture, the region within it and the node's content size in step,
 * and draw() turns these into corners and texture coordinates. setTexture() resets the region to
 * the whole image, so a custom region has to be set after it.
 */
#include "engine/sprite.h"

#include "engine/texture_cache.h"

namespace engine {

Sprite::Sprite() { anchor_ = Vec2(0.5f, 0.5f); }

std::shared_ptr<Sprite> Sprite::create() { return make<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string &path) {
    auto s = make<Sprite>();
    s->setTexture(path);
    return s;
}

std::shared_ptr<Sprite> Sprite::create(const std::string &path, const Rect &rect) {
    auto s = make<Sprite>();
    s->setTexture(path);
    s->setTextureRect(rect);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(const TexturePtr &tex) {
    auto s = make<Sprite>();
    s->setTexture(tex);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(const TexturePtr &tex, const Rect &rect) {
    auto s = make<Sprite>();
    s->setTexture(tex);
    s->setTextureRect(rect);
    return s;
}

bool Sprite::setTexture(const std::string &path) {
    imagePath_ = path;
    TexturePtr t = TextureCache::getInstance().addImage(path);
    texture_ = t;
    rect_ = t ? Rect(0, 0, t->size().width, t->size().height) : Rect();
    // A failed load empties the region but leaves the content size alone, so the node keeps its
    // old bounds.
    if (t) setContentSize(t->size());
    return t != nullptr;
}

void Sprite::setTexture(const TexturePtr &tex) {
    imagePath_.clear();
    texture_ = tex;
    rect_ = tex ? Rect(0, 0, tex->size().width, tex->size().height) : Rect();
    if (tex) setContentSize(tex->size());
}

void Sprite::setTextureRect(const Rect &rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(TexturePtr frame) {
    texture_ = std::move(frame);
    if (texture_) {
        rect_ = Rect(0, 0, texture_->size().width, texture_->size().height);
        setContentSize(texture_->size());
    }
}

void Sprite::setDisplayFrame(const TexturePtr &tex, const Rect &rect) {
    texture_ = tex;
    setTextureRect(rect);
}

void Sprite::draw(Renderer &r, const DrawState &state) {
    if (!texture_ || state.opacity == 0) return;
    Size ts = texture_->size();
    if (ts.width <= 0 || ts.height <= 0) return;
    const Size cs = contentSize_;
    const Vec2 corners[4] = {state.toWorld.apply({0, 0}), state.toWorld.apply({cs.width, 0}),
                             state.toWorld.apply({cs.width, cs.height}),
                             state.toWorld.apply({0, cs.height})};
    // Scales the region to 0..1 texture coordinates: x 32 and width 64 on a texture 128 wide give
    // u0 0.25 and u1 0.75. Mirroring swaps the two, so the quad then gets a width of -0.5.
    float u0 = rect_.minX() / ts.width, u1 = rect_.maxX() / ts.width;
    float v0 = rect_.minY() / ts.height, v1 = rect_.maxY() / ts.height;
    if (flippedX_) std::swap(u0, u1);
    if (flippedY_) std::swap(v0, v1);
    // The blend mode is state of the shared renderer, so it is put back after the quad for
    // whatever draws next.
    BlendMode before = r.blendMode();
    if (blend_ != before) r.setBlendMode(blend_);
    r.drawQuad(texture_.get(), corners, Rect(u0, v0, u1 - u0, v1 - v0), tintOf(state));
    if (blend_ != before) r.setBlendMode(before);
}

}  // namespace engine
