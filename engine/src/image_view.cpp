/*
 * Shows one image fitted to a node's box: as a plain sprite, as a Scale9Sprite, or as a piece of a
 * larger image. A change of path, piece or mode goes through rebuild(), which makes the inner node
 * anew and, unless a size was set by hand, takes over the image's size. While only a piece is
 * held, draw() works out which part of the image the screen shows and loads all of it once the
 * piece no longer covers that part.
 */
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
    // Forgetting the piece makes rebuild() load the whole image; draw() relies on this.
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
    // Kept even when there is no Scale9Sprite now, as rebuild() passes them to the next one.
    capInsets_ = insets;
    if (auto *s9 = dynamic_cast<Scale9Sprite *>(image_.get())) s9->setCapInsets(insets);
}

Size ImageView::getImageSize() const {
    // For a piece this is the size of the whole image, so layout does not depend on how much was
    // loaded.
    if (shown_) return image_ ? whole_ : Size();
    if (auto *s9 = dynamic_cast<Scale9Sprite *>(image_.get())) return s9->getOriginalSize();
    if (auto *sp = dynamic_cast<Sprite *>(image_.get()))
        return sp->getTexture() ? sp->getContentSize() : Size();
    return {};
}

void ImageView::rebuild() {
    image_.reset();
    // A piece is given up for good here: turning scale9 off later does not bring it back.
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
    // Calls the base method, since our own setContentSize() would set customSize_ and later images
    // could no longer set the size.
    if (!customSize_) Node::setContentSize(getImageSize());
    if (auto *s9 = dynamic_cast<Scale9Sprite *>(image_.get())) s9->setPreferredSize(contentSize_);
}

void ImageView::setContentSize(Size s) {
    customSize_ = true;
    Node::setContentSize(s);
    if (auto *s9 = dynamic_cast<Scale9Sprite *>(image_.get())) s9->setPreferredSize(s);
}

Rect ImageView::partOnScreen(const AffineTransform &toWorld, Size box, Size whole, Size screen,
                             float margin) {
    // The negated tests also turn away NaN.
    if (!(whole.width > 0) || !(whole.height > 0) || !(box.width > 0) || !(box.height > 0))
        return {};
    // Screen to the image's own units, y up from its bottom edge.
    const AffineTransform toImage =
        (toWorld * fitTransform(whole, Rect(0, 0, box.width, box.height))).inverted();
    constexpr float kFar = std::numeric_limits<float>::max();
    float x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
    // Under a rotation any corner can be the outermost, so all four are mapped. Their bounding box
    // may take in more than is really visible.
    for (Vec2 p : {Vec2(0, 0), Vec2(screen.width, 0), Vec2(screen.width, screen.height),
                   Vec2(0, screen.height)}) {
        const Vec2 q = toImage.apply(p);
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    x0 = std::max(x0 - margin, 0.0f), y0 = std::max(y0 - margin, 0.0f);
    x1 = std::min(x1 + margin, whole.width), y1 = std::min(y1 + margin, whole.height);
    if (!(x1 > x0) || !(y1 > y0)) return {};
    // The result counts y down from the image's top. For a 1000 x 500 image drawn unscaled at the
    // origin of a 400 x 300 screen, with no margin, y runs from 0 to 300 upwards, which gives (0,
    // 200, 400, 300).
    return {x0, whole.height - y1, x1 - x0, y1 - y0};
}

// Does the screen show any of the image outside the piece held?
bool ImageView::showsBeyondHeld(const DrawState &state) const {
    const Rect on =
        partOnScreen(state.toWorld, contentSize_, whole_, Director::getInstance().getVisibleSize());
    // Nothing of the image is on screen, so there is no need to load more yet.
    if (on.size.width <= 0) return false;
    constexpr float kSlack = 0.5f;
    return on.minX() < held_.minX() - kSlack || on.maxX() > held_.maxX() + kSlack ||
           on.minY() < held_.minY() - kSlack || on.maxY() > held_.maxY() + kSlack;
}

void ImageView::draw(Renderer &r, const DrawState &state) {
    // Must come before the fit is chosen: loadTexture() clears shown_ and may leave image_ null.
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
        // held_ counts y from the top, the node from the bottom. A piece from 200 to 500 in an
        // image 500 high gets ty = 0.
        place.ty = whole_.height - held_.maxY();
        fit = fitTransform(whole_, box) * place;
    } else {
        // A Scale9Sprite already has the content size as its preferred size, so it must not be
        // scaled again.
        fit = scale9_ ? AffineTransform::identity()
                      : fitTransform(image_->getContentSize(),
                                     Rect(0, 0, contentSize_.width, contentSize_.height));
    }
    drawInner(*image_, r, state, fit, !bright_);
}

}  // namespace engine::ui
