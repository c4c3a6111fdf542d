/*
 * Cuts a node's subtree to its content rectangle in world space, using one box for drawing, touch
 * points and nodes drawn outside their tree place.
 */
#include "engine/clipping_node.h"

#include "content_box.h"
#include "engine/renderer.h"

namespace engine {

std::shared_ptr<ClippingNode> ClippingNode::create() { return make<ClippingNode>(); }

std::shared_ptr<ClippingNode> ClippingNode::create(Size size) {
    auto c = make<ClippingNode>();
    c->setContentSize(size);
    return c;
}

// A rotated node clips to the upright box around it: 100 x 100 turned 45 degrees gives about 141 x
// 141.
Rect ClippingNode::clipRectInWorld(const AffineTransform &toWorld) const {
    return detail::contentBox(toWorld, contentSize_);
}

bool ClippingNode::isInsideClip(Vec2 world) const {
    if (!clipping_) return true;
    return clipRectInWorld(getNodeToWorldTransform()).containsPoint(world);
}

// When clipping is off, `world` is left untouched, so callers must check the result first.
bool ClippingNode::getChildClip(Rect &world) const {
    if (!clipping_) return false;
    world = clipRectInWorld(getNodeToWorldTransform());
    return true;
}

void ClippingNode::visit(Renderer &r, const DrawState &parent) {
    DrawState own;
    if (!beginVisit(parent, own)) return;
    if (!clipping_) {
        drawSubtree(r, own);
        return;
    }
    // Pushed only after both early returns, so each push meets its pop.
    r.pushClip(clipRectInWorld(own.toWorld));
    drawSubtree(r, own);
    r.popClip();
}

}  // namespace engine
