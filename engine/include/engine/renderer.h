// The drawing interface nodes paint through. The SDL backend implements it
// for a window and for the headless software surface alike.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/types.h"
#include "engine/window_place.h"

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
    // False once the output it was made for is gone (it then draws nothing).
    virtual bool isAlive() const { return true; }
};
using TexturePtr = std::shared_ptr<Texture>;

struct Vertex {
    Vec2 pos;       // world design units
    Vec2 uv;        // 0..1 texture coordinates
    Color4B color;  // tint and alpha
};

// How drawn pixels combine with what is already there.
enum class BlendMode {
    Normal,    // straight alpha: src * a + dst * (1 - a)
    Additive,  // src * a + dst (glows, sparks)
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
    // Blend mode for the following draws; callers that change it restore Normal.
    virtual void setBlendMode(BlendMode mode) = 0;
    virtual BlendMode blendMode() const = 0;
};

// A picture read back from the output: RGBA bytes, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    Color4B at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        const uint8_t *p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// True when a GL driver's renderer name (its GL_RENDERER string) names a
// rasteriser that runs on the CPU (Mesa's llvmpipe, softpipe, swrast): on a
// desktop without a GPU, SDL's own software renderer draws a busy frame at a
// fraction of the CPU such a GL costs, so a window prefers it.
bool isCpuGlRenderer(const std::string &glRenderer);

struct WindowOptions {
    int width = 450;  // window size in screen points
    int height = 800;
    bool fullscreen = false;
    bool software = false;  // software renderer in the window (pixel-identical to headless)
    bool vsync = true;
    std::string title;  // empty: the program's name (app_folders.h)
    // Where to open it (replacing the size above); centred when not given.
    std::optional<ScreenRect> place;
    bool maximised = false;
};

// The output a frame is drawn into: a desktop window or, headless, an RGBA
// surface in memory drawn by the software renderer. Both take the same path.
class RenderBackend : public Renderer {
public:
    // Null when the output cannot be made (the reason is logged).
    static std::unique_ptr<RenderBackend> createHeadless(int width, int height);
    static std::unique_ptr<RenderBackend> createWindow(const WindowOptions &opts);

    virtual bool isHeadless() const = 0;
    // Frame size in screen points (the window's size; headless: the surface's).
    virtual Size frameSize() const = 0;
    // Output size in pixels (larger than the frame on HiDPI screens).
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    // Output pixels per frame point.
    virtual float pixelRatio() const = 0;
    // Re-reads the window and output sizes after a resize.
    virtual void refreshOutputSize() = 0;
    // Maps design units to the frame: frame = offset + design * scale, in
    // points from the frame's bottom-left corner.
    virtual void setViewport(float scale, float offsetX, float offsetY) = 0;
    // Starts a frame: clears the whole output (bands included) to `clear`.
    virtual void beginFrame(Color4B clear) = 0;
    // The software output draws only what differs from the last frame
    // (pixel for pixel the same picture); on by default there, never elsewhere.
    virtual void setDamageTracking(bool on) = 0;
    virtual bool damageTracking() const = 0;
    // The next frame is drawn whole (the output no longer shows the last one).
    virtual void forgetLastFrame() = 0;
    // Share of the output the last frame cleared and drew again (1: whole).
    virtual float redrawnShare() const = 0;
    // True while the draws under an open dialog that hold still are kept in
    // one texture the size of the output (software output, damage tracking
    // on), so a frame copies them instead of drawing them again; it goes as
    // soon as they change (the dialog closed, the screen beneath moved).
    virtual bool holdsLayer() const { return false; }
    // Ways of drawing the same pixels for less (software output: a blended
    // plain rectangle on whole pixels filled from rows of its colour, the
    // opaque parts of an upright blended copy copied); on by default, off
    // only to compare the two.
    virtual void setFastPaths(bool on) { (void)on; }
    // Ends a frame: shows it in a window; headless the surface keeps it.
    virtual void endFrame() = 0;
    // Reads the last drawn frame.
    virtual Image readPixels() = 0;
    // Writes the last drawn frame as PNG; false (logged) when it cannot.
    virtual bool savePng(const std::string &path) = 0;
};

}  // namespace engine
