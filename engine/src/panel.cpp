/*
 * Draws a container with an optional background colour, an optional background image over it, and
 * optional clipping to its content box. The setters keep the path, insets and scale-9 flag, so the
 * image can be rebuilt when the mode changes.
 */
#include "content_box.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

namespace engine::ui {

Panel::Panel() { anchor_ = Vec2(0, 0); }

Panel::~Panel() = default;

std::shared_ptr<Panel> Panel::create(Size size) {
    auto p = make<Panel>();
    p->setContentSize(size);
    return p;
}

void Panel::setBackGroundColor(Color3B c) {
    bgColor_ = c;
    bgColorOn_ = true;
}

void Panel::setBackGroundImage(const std::string &path) {
    // The path is kept even though the image is rebuilt, because setBackGroundImageScale9Enabled
    // loads it again. An empty path just removes the image.
    bgPath_ = path;
    bgImage_.reset();
    if (path.empty()) return;
    if (bgScale9_)
        bgImage_ = Scale9Sprite::create(path, bgCapInsets_);
    else
        bgImage_ = Sprite::create(path);
}

void Panel::setBackGroundImageScale9Enabled(bool on) {
    if (bgScale9_ == on) return;
    bgScale9_ = on;
    setBackGroundImage(bgPath_);
}

void Panel::setBackGroundImageCapInsets(const Rect &insets) {
    bgCapInsets_ = insets;
    // For a plain or absent image the cast gives null, and the stored insets wait for the next
    // scale-9 image.
    if (auto *s9 = dynamic_cast<Scale9Sprite *>(bgImage_.get())) s9->setCapInsets(insets);
}

void Panel::visit(Renderer &r, const DrawState &parent) {
    DrawState own;
    if (!beginVisit(parent, own)) return;
    if (!clipping_) {
        drawSubtree(r, own);
        return;
    }
    // Each push needs its pop after the subtree, or the clip would also cut whatever is drawn
    // next.
    r.pushClip(detail::contentBox(own.toWorld, contentSize_));
    drawSubtree(r, own);
    r.popClip();
}

void Panel::draw(Renderer &r, const DrawState &state) {
    const float w = contentSize_.width, h = contentSize_.height;
    if (w <= 0 || h <= 0 || state.opacity == 0) return;
    if (bgColorOn_ && bgOpacity_ > 0) {
        // Adding 127 before dividing by 255 rounds to nearest: bgOpacity_ 200 under opacity 128
        // gives 25727 / 255 = 100.
        const Color3B c{static_cast<uint8_t>((bgColor_.r * state.color.r + 127) / 255),
                        static_cast<uint8_t>((bgColor_.g * state.color.g + 127) / 255),
                        static_cast<uint8_t>((bgColor_.b * state.color.b + 127) / 255)};
        const auto a = static_cast<uint8_t>((bgOpacity_ * state.opacity + 127) / 255);
        const Color4B col{c.r, c.g, c.b, a};
        const Vertex v[4] = {{state.toWorld.apply({0, 0}), {0, 0}, col},
                             {state.toWorld.apply({w, 0}), {0, 0}, col},
                             {state.toWorld.apply({w, h}), {0, 0}, col},
                             {state.toWorld.apply({0, h}), {0, 0}, col}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        r.drawTriangles(nullptr, v, 4, idx, 6);
    }
    if (bgImage_) {
        if (auto *s9 = dynamic_cast<Scale9Sprite *>(bgImage_.get())) {
            // Set on every draw, so the image follows later changes of the panel's size.
            s9->setPreferredSize(contentSize_);
            drawInner(*s9, r, state, AffineTransform::identity(), false);
        } else {
            drawInner(*bgImage_, r, state,
                      fitTransform(bgImage_->getContentSize(), Rect(0, 0, w, h)), false);
        }
    }
}

}  // namespace engine::ui
