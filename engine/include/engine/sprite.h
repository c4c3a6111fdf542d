// Sprite: a texture, or a sub-rectangle of one, drawn over the node's
// content rectangle. Anchor (0.5, 0.5) by default.
#pragma once

#include <memory>
#include <string>

#include "engine/action.h"
#include "engine/node.h"
#include "engine/renderer.h"

namespace engine {

class Sprite : public Node, public FrameTarget {
public:
    Sprite();

    static std::shared_ptr<Sprite> create();
    // A missing image gives a sprite that draws nothing (logged once).
    static std::shared_ptr<Sprite> create(const std::string &path);
    // `rect` in the image's design units, origin at its top-left.
    static std::shared_ptr<Sprite> create(const std::string &path, const Rect &rect);
    static std::shared_ptr<Sprite> createWithTexture(const TexturePtr &tex);
    static std::shared_ptr<Sprite> createWithTexture(const TexturePtr &tex, const Rect &rect);

    std::string typeName() const override { return "Sprite"; }

    // Loads through the texture cache; the content size becomes the image's.
    // False when the image is missing (the sprite then draws nothing).
    bool setTexture(const std::string &path);
    void setTexture(const TexturePtr &tex);
    const TexturePtr &getTexture() const { return texture_; }
    // The path last given to setTexture/create ("" for a bare texture).
    const std::string &getImagePath() const { return imagePath_; }

    // Shows part of the texture; the content size becomes the rect's size.
    void setTextureRect(const Rect &rect);
    Rect getTextureRect() const { return rect_; }

    // Frame animation: swaps the shown image (the whole texture, or a rect of it).
    void setDisplayFrame(TexturePtr frame) override;
    TexturePtr getDisplayFrame() const override { return texture_; }
    void setDisplayFrame(const TexturePtr &tex, const Rect &rect);

    void setFlippedX(bool f) { flippedX_ = f; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode m) { blend_ = m; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer &r, const DrawState &state) override;

protected:
    // The texture to draw at `pw` x `ph` output pixels: the image rasterised
    // at that size once it has been drawn at it for a few frames.
    const Texture *textureAt(int pw, int ph);

    TexturePtr texture_;
    // What setTexture(path) loaded, and the same image rasterised at the
    // size it is drawn at; the drawn size and the frame it was first seen.
    const Texture *pathTexture_ = nullptr;
    TexturePtr sized_;
    int drawnW_ = 0, drawnH_ = 0;
    unsigned long drawnSince_ = 0;
    std::string imagePath_;
    Rect rect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

// The colour a node's pixels are tinted with: displayed colour and opacity.
inline Color4B tintOf(const DrawState &s) { return {s.color.r, s.color.g, s.color.b, s.opacity}; }

}  // namespace engine
