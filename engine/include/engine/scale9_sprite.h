// Nine-slice sprite: the corners keep their size, the edges stretch along
// one axis and the centre along both, to fill the preferred (content) size.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/renderer.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    Scale9Sprite();

    static std::shared_ptr<Scale9Sprite> create();
    // capInsets: the stretchable centre in the image's design units, origin
    // at its top-left. An empty rect means the middle third each way.
    static std::shared_ptr<Scale9Sprite> create(const std::string &path,
                                                const Rect &capInsets = Rect());

    std::string typeName() const override { return "Scale9Sprite"; }

    // Content size becomes the image's own size when it was still empty.
    bool setTexture(const std::string &path);
    void setTexture(const TexturePtr &tex);
    const TexturePtr &getTexture() const { return texture_; }
    const std::string &getImagePath() const { return imagePath_; }

    void setCapInsets(const Rect &insets) { capInsets_ = insets; }
    Rect getCapInsets() const { return capInsets_; }
    void setPreferredSize(Size s) { setContentSize(s); }
    Size getPreferredSize() const { return getContentSize(); }
    // Size of the image it was made from, in design units.
    Size getOriginalSize() const;

    void draw(Renderer &r, const DrawState &state) override;

private:
    TexturePtr texture_;
    std::string imagePath_;
    Rect capInsets_;
};

}  // namespace engine
