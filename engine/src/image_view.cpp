#include <algorithm>
#include <limits>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/widgets.h"

namespace engine::ui {

ImageView::ImageView() = default;

ImageView::~ImageView() = default;

std::shared_ptr<ImageView> ImageView::create(const std::string &path) {
    auto v = make<ImageView>();
    if (!path.empty()) v->loadTexture(path);
    return v;
}

void ImageView::loadTexture(const std::string &path) {
    path_ = path;
    shown_.reset();
    rebuild();
}

void ImageView::loadTexture(const std::string &path, const Rect &shown) {
    path_ = path;
    shown_ = shown;
    rebuild();
}

Rect ImageView::getHeldRect() const {
    if (shown_) return held_;
    const Size s = getImageSize();
    return Rect(0, 0, s.width, s.height);
}

void ImageView::setScale9Enabled(bool on) {
    if (scale9_ == on) return;
    scale9_ = on;
    rebuild();
}

void ImageView::setCapInsets(const Rect &insets) {
    capInsets_ = insets;
    if (auto *s9 = dynamic_cast<Scale9Sprite *>(image_.get())) s9->setCapInsets(insets);
}

Size ImageView::getImageSize() const {
    if (shown_) return image_ ? whole_ : Size();
    if (auto *s9 = dynamic_cast<Scale9Sprite *>(image_.get())) return s9->getOriginalSize();
    if (auto *sp = dynamic_cast<Sprite *>(image_.get()))
        return sp->getTexture() ? sp->getContentSize() : Size();
    return {};
}

void ImageView::rebuild() {
    image_.reset();
    if (shown_ && (scale9_ || path_.empty())) shown_.reset();
    if (shown_) {
        TextureCache::Part part = TextureCache::getInstance().addImagePart(path_, *shown_);
        if (part.texture) {
            image_ = Sprite::createWithTexture(part.texture);
            whole_ = part.whole;
            held_ = part.held;
        }
    } else if (!path_.empty()) {
        if (scale9_)
            image_ = Scale9Sprite::create(path_, capInsets_);
        else
            image_ = Sprite::create(path_);
    }
    if (!customSize_) Node::setContentSize(getImageSize());
    if (auto *s9 = dynamic_cast<Scale9Sprite *>(image_.get())) s9->setPreferredSize(contentSize_);
}

void ImageView::setContentSize(Size s) {
    customSize_ = true;
    Node::setContentSize(s);
    if (auto *s9 = dynamic_cast<Scale9Sprite *>(image_.get())) s9->setPreferredSize(s);
}

// Does the screen show any of the image outside the piece held?
bool ImageView::showsBeyondHeld(const DrawState &state) const {
    if (whole_.width <= 0 || whole_.height <= 0) return false;
    // World to the image's own units (y up from its bottom edge).
    const AffineTransform toImage =
        (state.toWorld * fitTransform(whole_, Rect(0, 0, contentSize_.width, contentSize_.height)))
            .inverted();
    const Size screen = Director::getInstance().getVisibleSize();
    constexpr float kFar = std::numeric_limits<float>::max();
    float x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
    for (Vec2 p : {Vec2(0, 0), Vec2(screen.width, 0), Vec2(screen.width, screen.height),
                   Vec2(0, screen.height)}) {
        const Vec2 q = toImage.apply(p);
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    // The part of the image on screen, top-left origin like held_.
    x0 = std::max(x0, 0.0f), x1 = std::min(x1, whole_.width);
    const float top = std::max(whole_.height - y1, 0.0f), bottom = std::min(whole_.height - y0, whole_.height);
    if (!(x1 > x0) || !(bottom > top)) return false;
    constexpr float kSlack = 0.5f;
    return x0 < held_.minX() - kSlack || x1 > held_.maxX() + kSlack || top < held_.minY() - kSlack ||
           bottom > held_.maxY() + kSlack;
}

void ImageView::draw(Renderer &r, const DrawState &state) {
    if (shown_ && image_ && showsBeyondHeld(state)) {
        logOnce("image-part:" + path_,
                "more of " + path_ + " came into view than was loaded; loading all of it");
        loadTexture(path_);
    }
    if (!image_) return;
    AffineTransform fit;
    if (shown_) {
        // The piece goes where it sits in the whole image.
        const Rect box(0, 0, contentSize_.width, contentSize_.height);
        AffineTransform place;
        place.tx = held_.minX();
        place.ty = whole_.height - held_.maxY();
        fit = fitTransform(whole_, box) * place;
    } else {
        fit = scale9_ ? AffineTransform::identity()
                      : fitTransform(image_->getContentSize(),
                                     Rect(0, 0, contentSize_.width, contentSize_.height));
    }
    drawInner(*image_, r, state, fit, !bright_);
}

}  // namespace engine::ui
