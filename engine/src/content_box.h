// A node's content rectangle carried into another space, as the axis-aligned
// box around its four corners: the bounding box in the parent's space, and
// the clip of a clipping node or widget in world space.
#pragma once

#include <algorithm>

#include "engine/types.h"

namespace engine::detail {

inline Rect contentBox(const AffineTransform &toWorld, Size size) {
    const float w = size.width, h = size.height;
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

}  // namespace engine::detail
