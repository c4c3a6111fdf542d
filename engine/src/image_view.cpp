/*
 * Shows one image inside a widget, either stretched to the widget's box or as a nine-part sprite.
 * A change of path or mode goes through rebuild, which replaces the inner node. The widget takes
 * the image's size until setContentSize is called, and keeps the size given from then on.
 */
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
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
    rebuild();
}

void ImageView::setScale9Enabled(bool on) {
    if (scale9_ == on) return;
    scale9_ = on;
    rebuild();
}

void ImageView::setCapInsets(const Rect &insets) {
    capInsets_ = insets;
    // The stored insets serve the next rebuild; a plain sprite ignores them for now.
    if (auto *s9 = dynamic_cast<Scale9Sprite *>(image_.get())) s9->setCapInsets(insets);
}

Size ImageView::getImageSize() const {
    if (auto *s9 = dynamic_cast<Scale9Sprite *>(image_.get())) return s9->getOriginalSize();
    if (auto *sp = dynamic_cast<Sprite *>(image_.get()))
        return sp->getTexture() ? sp->getContentSize() : Size();
    return {};
}

void ImageView::rebuild() {
    image_.reset();
    if (!path_.empty()) {
        if (scale9_)
            image_ = Scale9Sprite::create(path_, capInsets_);
        else
            image_ = Sprite::create(path_);
    }
    // The base version is called because this class's override would set customSize_ and stop
    // later images from setting the size.
    if (!customSize_) Node::setContentSize(getImageSize());
    if (auto *s9 = dynamic_cast<Scale9Sprite *>(image_.get())) s9->setPreferredSize(contentSize_);
}

void ImageView::setContentSize(Size s) {
    customSize_ = true;
    Node::setContentSize(s);
    if (auto *s9 = dynamic_cast<Scale9Sprite *>(image_.get())) s9->setPreferredSize(s);
}

void ImageView::draw(Renderer &r, const DrawState &state) {
    if (!image_) return;
    // A nine-part sprite already has the widget's size, so only a plain one is scaled.
    AffineTransform fit = scale9_
                              ? AffineTransform::identity()
                              : fitTransform(image_->getContentSize(),
                                             Rect(0, 0, contentSize_.width, contentSize_.height));
    drawInner(*image_, r, state, fit, !bright_);
}

}  // namespace engine::ui
