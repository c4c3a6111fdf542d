#include "engine/sprite.h"

#include <cmath>

#include "engine/director.h"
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
    pathTexture_ = t.get();
    sized_.reset();
    rect_ = t ? Rect(0, 0, t->size().width, t->size().height) : Rect();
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

namespace {
// Frames a size must hold before the image is rasterised at it: a scale that
// animates (easing out slowly included) is drawn scaled, as rasterising each
// step would cost more.
constexpr unsigned long kSteadyFrames = 8;
// Larger pictures (a flash over the plate, a banner a pixel off its size)
// are scaled as before: a second copy of them costs more memory than the
// scaling costs time.
constexpr long kMaxSizedPixels = 256 * 256;
}  // namespace

const Texture *Sprite::textureAt(int pw, int ph) {
    if (!texture_ || texture_.get() != pathTexture_ || imagePath_.empty()) return texture_.get();
    const Size ts = texture_->size();
    if (rect_.origin.x != 0 || rect_.origin.y != 0 || rect_.size.width != ts.width ||
        rect_.size.height != ts.height)
        return texture_.get();
    const unsigned long frame = Director::getInstance().getTotalFrames();
    if (pw != drawnW_ || ph != drawnH_) {
        drawnW_ = pw;
        drawnH_ = ph;
        drawnSince_ = frame;
    }
    if ((pw == texture_->pixelWidth() && ph == texture_->pixelHeight()) || pw < 1 || ph < 1 ||
        static_cast<long>(pw) * ph > kMaxSizedPixels)
        return texture_.get();
    if (sized_ && sized_->pixelWidth() == pw && sized_->pixelHeight() == ph) return sized_.get();
    if (frame < drawnSince_ + kSteadyFrames) return texture_.get();
    // The size it held before goes from the cache when nothing else draws it.
    if (sized_ && sized_.use_count() == 2)
        TextureCache::getInstance().removeTextureForKey(
            TextureCache::atPixelsKey(imagePath_, sized_->pixelWidth(), sized_->pixelHeight()));
    sized_ = TextureCache::getInstance().addImageAtPixels(imagePath_, pw, ph);
    // The rasteriser may make a pixel less than asked: that one is scaled too.
    return sized_ ? sized_.get() : texture_.get();
}

void Sprite::draw(Renderer &r, const DrawState &state) {
    if (!texture_ || state.opacity == 0) return;
    Size ts = texture_->size();
    if (ts.width <= 0 || ts.height <= 0) return;
    const Size cs = contentSize_;
    const Vec2 corners[4] = {state.toWorld.apply({0, 0}), state.toWorld.apply({cs.width, 0}),
                             state.toWorld.apply({cs.width, cs.height}),
                             state.toWorld.apply({0, cs.height})};
    // The output truncates a copy's size to whole pixels, as taken here.
    const float px = r.pixelScale();
    const Texture *tex = textureAt(
        static_cast<int>(cs.width * std::hypot(state.toWorld.a, state.toWorld.b) * px + 1e-3f),
        static_cast<int>(cs.height * std::hypot(state.toWorld.c, state.toWorld.d) * px + 1e-3f));
    float u0 = rect_.minX() / ts.width, u1 = rect_.maxX() / ts.width;
    float v0 = rect_.minY() / ts.height, v1 = rect_.maxY() / ts.height;
    if (flippedX_) std::swap(u0, u1);
    if (flippedY_) std::swap(v0, v1);
    BlendMode before = r.blendMode();
    if (blend_ != before) r.setBlendMode(blend_);
    r.drawQuad(tex, corners, Rect(u0, v0, u1 - u0, v1 - v0), tintOf(state));
    if (blend_ != before) r.setBlendMode(before);
}

}  // namespace engine
