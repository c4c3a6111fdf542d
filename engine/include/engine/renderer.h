// The drawing interface nodes paint through. The SDL backend implements it
// for a window and for the headless software surface alike.
#pragma once

#include <memory>

#include "engine/types.h"

namespace engine {

// A GPU/software texture. Its size in design units is what nodes lay out
// with; its pixel size may be larger (rasterised at the window's pixel scale).
class Texture {
public:
    virtual ~Texture() = default;
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // Size in design units (pixel size / the scale it was rasterised at).
    virtual Size size() const = 0;
};
using TexturePtr = std::shared_ptr<Texture>;

struct Vertex {
    Vec2 pos;        // world design units
    Vec2 uv;         // 0..1 texture coordinates
    Color4B color;   // tint and alpha
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Triangles in world design units; tex may be null for plain colour.
    virtual void drawTriangles(const Texture *tex, const Vertex *verts, int numVerts,
                               const int *indices, int numIndices) = 0;
    // A textured quad: corners in world units, counter-clockwise from the
    // bottom-left; uv is the sub-rectangle (0..1, origin top-left of the image).
    virtual void drawQuad(const Texture *tex, const Vec2 corners[4], Rect uv, Color4B color);
    // Clip to a world-space rectangle (intersected with the current clip).
    virtual void pushClip(const Rect &world) = 0;
    virtual void popClip() = 0;
    // Pixels per design unit of the current output.
    virtual float pixelScale() const = 0;
};

}  // namespace engine
