/*
 * Shows text on a UI node by passing nearly everything to one inner label. Setters that can change
 * the measured size end in syncSize(), which copies the label's size into the node, so layout
 * works with the box that is drawn. Colour, alignment and shadow leave that size as it is.
 */
#include "engine/widgets.h"

namespace engine::ui {

Text::Text() : label_(Label::create("", "", 24)) {}

Text::~Text() = default;

std::shared_ptr<Text> Text::create(const std::string &text, const std::string &font,
                                   float fontSize) {
    auto t = make<Text>();
    t->label_->setFontFile(font);
    t->label_->setFontSize(fontSize);
    t->label_->setString(text);
    t->syncSize();
    return t;
}

// Calls the Node version on purpose: the override below goes through setTextAreaSize() back to
// here and would recurse without end.
void Text::syncSize() { Node::setContentSize(label_->getContentSize()); }

void Text::setString(const std::string &text) {
    label_->setString(text);
    syncSize();
}

const std::string &Text::getString() const { return label_->getString(); }

void Text::setFontName(const std::string &font) {
    label_->setFontFile(font);
    syncSize();
}

const std::string &Text::getFontName() const { return label_->getFontFile(); }

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    syncSize();
}

float Text::getFontSize() const { return label_->getFontSize(); }

void Text::setTextColor(Color4B c) { label_->setTextColor(c); }

Color4B Text::getTextColor() const { return label_->getTextColor(); }

void Text::setTextAreaSize(Size s) {
    // Negative sides become 0, so (-5, 40) is passed on as (0, 40).
    label_->setDimensions(Size(s.width > 0 ? s.width : 0, s.height > 0 ? s.height : 0));
    syncSize();
}

Size Text::getTextAreaSize() const { return label_->getDimensions(); }

void Text::setTextHorizontalAlignment(TextHAlign a) { label_->setHorizontalAlignment(a); }

TextHAlign Text::getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }

void Text::setTextVerticalAlignment(TextVAlign a) { label_->setVerticalAlignment(a); }

TextVAlign Text::getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }

void Text::enableShadow(Color4B color, Vec2 offset) { label_->enableShadow(color, offset); }

void Text::disableShadow() { label_->disableShadow(); }

// A size given from outside sets the label's area; the node then takes whatever size the label
// reports.
void Text::setContentSize(Size s) { setTextAreaSize(s); }

void Text::draw(Renderer &r, const DrawState &state) {
    drawInner(*label_, r, state, AffineTransform::identity(), !bright_);
    // The label measures itself again after a pixel-scale change: follow it.
    if (label_->getContentSize() != contentSize_) syncSize();
}

}  // namespace engine::ui
