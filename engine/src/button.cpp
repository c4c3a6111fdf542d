/*
 * Draws a push button from up to three state images and a title, all at the button's own size.
 * Loading an image remembers its path, builds the node through makeImage and calls updateSize,
 * which either takes the size from the normal image or keeps one set by the caller. The draw step
 * then picks one image from the state flags and places it and the title with a shared zoom about
 * the centre.
 */
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

namespace engine::ui {

namespace {

// Only the offsets are set, so this relies on a default AffineTransform being the identity.
AffineTransform translate(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

AffineTransform scaling(float s) {
    AffineTransform t;
    t.a = s;
    t.d = s;
    return t;
}

}  // namespace

Button::Button() { touchEnabled_ = true; }

Button::~Button() = default;

std::shared_ptr<Button> Button::create() { return make<Button>(); }

std::shared_ptr<Button> Button::create(const std::string &normal, const std::string &pressed,
                                       const std::string &disabled) {
    auto b = make<Button>();
    b->loadTextures(normal, pressed, disabled);
    b->setTouchEnabled(true);
    return b;
}

// An empty path gives null, which means "no image for this state"; updateSize and draw test for
// it. The nine-slice size set here is provisional, as every loader calls updateSize afterwards.
std::shared_ptr<Node> Button::makeImage(const std::string &path) const {
    if (path.empty()) return nullptr;
    if (scale9_) {
        auto s = Scale9Sprite::create(path, capInsets_);
        s->setPreferredSize(s->getOriginalSize());
        return s;
    }
    return Sprite::create(path);
}

void Button::loadTextures(const std::string &normal, const std::string &pressed,
                          const std::string &disabled) {
    normalPath_ = normal;
    pressedPath_ = pressed;
    disabledPath_ = disabled;
    normal_ = makeImage(normal);
    pressed_ = makeImage(pressed);
    disabled_ = makeImage(disabled);
    updateSize();
}

void Button::loadTextureNormal(const std::string &path) {
    normalPath_ = path;
    normal_ = makeImage(path);
    updateSize();
}

void Button::loadTexturePressed(const std::string &path) {
    pressedPath_ = path;
    pressed_ = makeImage(path);
    updateSize();
}

void Button::loadTextureDisabled(const std::string &path) {
    disabledPath_ = path;
    disabled_ = makeImage(path);
    updateSize();
}

void Button::setScale9Enabled(bool on) {
    if (scale9_ == on) return;
    scale9_ = on;
    // The kind of node depends on scale9_, so all three images are rebuilt from the stored paths.
    loadTextures(normalPath_, pressedPath_, disabledPath_);
}

// The insets are kept for images loaded later as well as given to the present ones. The cast
// yields null for missing images and plain sprites, which are skipped.
void Button::setCapInsets(const Rect &insets) {
    capInsets_ = insets;
    for (auto *img : {normal_.get(), pressed_.get(), disabled_.get()})
        if (auto *s9 = dynamic_cast<Scale9Sprite *>(img)) s9->setCapInsets(insets);
}

void Button::updateSize() {
    if (!customSize_) {
        Size s;
        // The original size is read because the loop below stretches the preferred size to the
        // button.
        if (auto *s9 = dynamic_cast<Scale9Sprite *>(normal_.get()))
            s = s9->getOriginalSize();
        else if (normal_)
            s = normal_->getContentSize();
        // The base version is called on purpose: Button::setContentSize would set customSize_, and
        // later images could no longer size the button.
        Node::setContentSize(s);
    }
    // Nine-slice images are drawn at the button's size.
    for (auto *img : {normal_.get(), pressed_.get(), disabled_.get()})
        if (auto *s9 = dynamic_cast<Scale9Sprite *>(img)) s9->setPreferredSize(contentSize_);
}

void Button::setContentSize(Size s) {
    customSize_ = true;
    Node::setContentSize(s);
    updateSize();
}

// The label is made on first use, so any title setter creates it, while the const getters answer
// with defaults and create nothing.
Label *Button::getTitleLabel() {
    if (!title_) {
        title_ = Label::create("", "", 24, Size(), TextHAlign::Center, TextVAlign::Center);
        title_->setTextColor({titleColor_.r, titleColor_.g, titleColor_.b, 255});
    }
    return title_.get();
}

void Button::setTitleText(const std::string &text) { getTitleLabel()->setString(text); }

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontName(const std::string &font) { getTitleLabel()->setFontFile(font); }

std::string Button::getTitleFontName() const {
    return title_ ? title_->getFontFile() : std::string();
}

void Button::setTitleFontSize(float size) { getTitleLabel()->setFontSize(size); }

float Button::getTitleFontSize() const { return title_ ? title_->getFontSize() : 24; }

void Button::setTitleColor(Color3B c) {
    titleColor_ = c;
    getTitleLabel()->setTextColor({c.r, c.g, c.b, 255});
}

Color3B Button::getTitleColor() const { return titleColor_; }

void Button::draw(Renderer &r, const DrawState &state) {
    Node *img = normal_.get();
    bool grey = false;
    // A button that is not bright ignores the highlight: it shows the disabled image, or the
    // normal one greyed if there is none.
    if (!bright_) {
        if (disabled_)
            img = disabled_.get();
        else
            grey = true;
    } else if (highlighted_ && pressed_) {
        img = pressed_.get();
    }
    const float w = contentSize_.width, h = contentSize_.height;
    const float zoom = (bright_ && highlighted_ && zoomOnPress_) ? 1 + zoomScale_ : 1;
    // Applied right to left, so the centre stays put: with w = 100 and zoom 1.1, the left edge 0
    // goes to -50, -55 and then -5, and the right edge 100 ends at 105.
    const AffineTransform aboutCentre =
        translate(w / 2, h / 2) * scaling(zoom) * translate(-w / 2, -h / 2);
    if (img) {
        // updateSize has already given nine-slice images the button's size; other images are
        // fitted to it here.
        AffineTransform fit = dynamic_cast<Scale9Sprite *>(img)
                                  ? AffineTransform::identity()
                                  : fitTransform(img->getContentSize(), Rect(0, 0, w, h));
        drawInner(*img, r, state, aboutCentre * fit, grey);
    }
    // Drawn after the image so that it lies on top. A title 80 wide on a button 200 wide starts at
    // x = 60.
    if (title_ && !title_->getString().empty()) {
        const Size ls = title_->getContentSize();
        drawInner(*title_, r, state,
                  aboutCentre * translate((w - ls.width) / 2, (h - ls.height) / 2), grey);
    }
}

}  // namespace engine::ui
