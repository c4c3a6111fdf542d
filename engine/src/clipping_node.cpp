#include "engine/clipping_node.h"

#include <algorithm>

#include "engine/renderer.h"

namespace engine {

std::shared_ptr<ClippingNode> ClippingNode::create() { return make<ClippingNode>(); }

std::shared_ptr<ClippingNode> ClippingNode::create(Size size) {
    auto c = make<ClippingNode>();
    c->setContentSize(size);
    return c;
}

Rect ClippingNode::clipRectInWorld(const AffineTransform &toWorld) const {
    const float w = contentSize_.width, h = contentSize_.height;
    const Vec2 p[4] = {toWorld.apply({0, 0}), toWorld.apply({w, 0}), toWorld.apply({w, h}),
                       toWorld.apply({0, h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2 &q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool ClippingNode::isInsideClip(Vec2 world) const {
    if (!clipping_) return true;
    return clipRectInWorld(getNodeToWorldTransform()).containsPoint(world);
}

void ClippingNode::visit(Renderer &r, const DrawState &parent) {
    DrawState own;
    if (!beginVisit(parent, own)) return;
    if (!clipping_) {
        drawSubtree(r, own);
        return;
    }
    r.pushClip(clipRectInWorld(own.toWorld));
    drawSubtree(r, own);
    r.popClip();
}

}  // namespace engine
