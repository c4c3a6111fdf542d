// LayerColor: a filled rectangle over the node's content size, in the node's
// colour and opacity, optionally a vertical gradient and rounded corners.
// Anchor (0, 0); a new layer covers the given size (or nothing until sized).
#pragma once

#include <memory>

#include "engine/node.h"
#include "engine/renderer.h"

namespace engine {

class LayerColor : public Node {
public:
    LayerColor() = default;

    static std::shared_ptr<LayerColor> create(Color4B color);
    static std::shared_ptr<LayerColor> create(Color4B color, Size size);
    // Vertical gradient: `bottom` at the bottom edge, `top` at the top edge.
    static std::shared_ptr<LayerColor> createGradient(Color4B bottom, Color4B top, Size size);

    std::string typeName() const override { return "LayerColor"; }

    // Sets colour and opacity together.
    void setColor4B(Color4B c);
    void setGradient(Color4B bottom, Color4B top);
    void clearGradient() { gradient_ = false; }
    bool hasGradient() const { return gradient_; }
    // Radius of the rounded corners in design units (0: square).
    void setCornerRadius(float r) { radius_ = r > 0 ? r : 0; }
    float getCornerRadius() const { return radius_; }

    void draw(Renderer &r, const DrawState &state) override;

private:
    // A gradient is drawn as a one-texel-wide image of its rows, which the
    // software renderer stretches far faster than it shades triangles.
    const Texture *gradientTexture(int rows) const;

    bool gradient_ = false;
    Color4B bottom_, top_;
    float radius_ = 0;
    mutable TexturePtr gradTex_;
    mutable int gradRows_ = 0;
    mutable Color4B gradBottom_, gradTop_;
};

}  // namespace engine
