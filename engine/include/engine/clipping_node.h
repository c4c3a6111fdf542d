// ClippingNode: children (and this node's own drawing) show only inside the
// node's content rectangle, taken in world space as the bounding box of its
// transformed corners. Nested clipping nodes intersect.
#pragma once

#include <memory>

#include "engine/node.h"

namespace engine {

class ClippingNode : public Node {
public:
    ClippingNode() = default;
    static std::shared_ptr<ClippingNode> create();
    static std::shared_ptr<ClippingNode> create(Size size);

    std::string typeName() const override { return "ClippingNode"; }

    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    // The clip in world units for a given node-to-world transform.
    Rect clipRectInWorld(const AffineTransform &toWorld) const;
    // True when a world point lies inside the clip (for touch tests).
    bool isInsideClip(Vec2 world) const;

    void visit(Renderer &r, const DrawState &parent) override;
    bool getChildClip(Rect &world) const override;

private:
    bool clipping_ = true;
};

}  // namespace engine
