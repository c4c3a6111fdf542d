// One SDL_Renderer code path for the desktop window and the headless
// software surface.
#include "backend/sdl_backend.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "backend/image_lib.h"
#include "backend/sdl_handles.h"
#include "engine/app_folders.h"
#include "engine/log.h"
#include "engine/texture_cache.h"

namespace engine {

// For an upright image the corners run bottom-left, bottom-right, top-right, top-left: v grows
// down the image, so the first two get v1. The index order is the pattern copyQuad() recognises,
// which lets these quads take the fast copy in the software renderer.
void Renderer::drawQuad(const Texture *tex, const Vec2 corners[4], Rect uv, Color4B color) {
    const float u0 = uv.minX(), v0 = uv.minY(), u1 = uv.maxX(), v1 = uv.maxY();
    const Vertex v[4] = {{corners[0], {u0, v1}, color},
                         {corners[1], {u1, v1}, color},
                         {corners[2], {u1, v0}, color},
                         {corners[3], {u0, v0}, color}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(tex, v, 4, idx, 6);
}

bool isCpuGlRenderer(const std::string &glRenderer) {
    std::string n = glRenderer;
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char *cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (n.find(cpu) != std::string::npos) return true;
    return false;
}

namespace sdl {

namespace {

// Limit in output pixels, on either side of zero, for a vertex that drawTriangles() accepts.
constexpr float kMaxCoord = 1.0e7f;

SDL_BlendMode toSdl(BlendMode m) {
    return m == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

class SdlBackend final : public RenderBackend {
public:
    ~SdlBackend() override {
        if (TextureCache::getInstance().backend() == this)
            TextureCache::getInstance().bindBackend(nullptr);
        dropLayer();
        if (strip_) SDL_DestroyTexture(strip_);
        alive_.reset();
        renderer_.reset();
        surface_.reset();
        window_.reset();
    }

    bool initHeadless(int w, int h) {
        if (w <= 0 || h <= 0) {
            logError("headless output needs a positive size");
            return false;
        }
        // ARGB8888 is the software renderer's fastest target format.
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface_) {
            logError(std::string("cannot make the headless surface: ") + SDL_GetError());
            return false;
        }
        renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!renderer_) {
            logError(std::string("cannot make the software renderer: ") + SDL_GetError());
            return false;
        }
        headless_ = true;
        finishInit();
        return true;
    }

    bool initWindow(const WindowOptions &o) {
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logError(std::string("cannot start SDL video: ") + SDL_GetError());
            return false;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (o.maximised) flags |= SDL_WINDOW_MAXIMIZED;
        int w = o.width > 0 ? o.width : 450, h = o.height > 0 ? o.height : 800;
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (o.place) {
            x = o.place->x;
            y = o.place->y;
            w = o.place->width;
            h = o.place->height;
        }
        const std::string title = o.title.empty() ? app::name() : o.title;
        window_.reset(SDL_CreateWindow(title.c_str(), x, y, w, h, flags));
        if (!window_) {
            logError(std::string("cannot open the window: ") + SDL_GetError());
            return false;
        }
        // Typed letters arrive as text events (the keyboard's own layout).
        SDL_StartTextInput();
        // The software renderer draws into the window's own surface; without
        // this hint SDL gives it a hidden GL texture (slower, 5x the memory).
        // SDL_RENDER_DRIVER=software asks for it in place of the accelerated one.
        const char *driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (o.software || (driver && SDL_strcasecmp(driver, "software") == 0))
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!o.software) {
            Uint32 rf = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, rf));
            if (!renderer_)
                logWarn(std::string("no accelerated renderer, using software: ") + SDL_GetError());
            // A renderer driver asked for by name is kept whatever it runs on.
            const std::string gl = renderer_ && !driver ? glRendererName() : std::string();
            if (isCpuGlRenderer(gl)) {
                logInfo("GL draws on the CPU here (" + gl + "): using the software renderer");
                renderer_.reset();
            }
        }
        if (!renderer_) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
        if (!renderer_) {
            logError(std::string("cannot make a renderer: ") + SDL_GetError());
            return false;
        }
        headless_ = false;
        finishInit();
        return true;
    }

    // -- Renderer
    void drawTriangles(const Texture *tex, const Vertex *verts, int numVerts, const int *indices,
                       int numIndices) override {
        if (clipEmpty_ || !verts || numVerts <= 0) return;
        SDL_Texture *st = nullptr;
        const SdlTexture *sdlTex = static_cast<const SdlTexture *>(tex);
        if (tex) {
            st = sdlTex->get();
            if (!st) return;
        }
        // Opaque pixels drawn at full alpha need no blending; the software
        // renderer then copies or fills instead of mixing every pixel.
        bool solid = blend_ == BlendMode::Normal && (!tex || sdlTex->isOpaque());
        for (int i = 0; solid && i < numVerts; ++i) solid = verts[i].color.a == 255;
        const SDL_BlendMode mode = solid ? SDL_BLENDMODE_NONE : toSdl(blend_);
        scratch_.resize(static_cast<size_t>(numVerts));
        for (int i = 0; i < numVerts; ++i) {
            const Vertex &v = verts[i];
            SDL_Vertex &s = scratch_[static_cast<size_t>(i)];
            s.position.x = v.pos.x * sx_ + tx_;
            s.position.y = v.pos.y * sy_ + ty_;
            // The rasteriser works in fixed point: a broken transform (NaN, or
            // a node flung millions of pixels away) is not drawn at all.
            if (!(std::fabs(s.position.x) < kMaxCoord && std::fabs(s.position.y) < kMaxCoord)) {
                logOnce("draw-offscale", "a shape far outside the screen was not drawn");
                return;
            }
            s.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
            s.tex_coord.x = v.uv.x;
            s.tex_coord.y = v.uv.y;
        }
        const int count = indices ? numIndices : numVerts;
        if (!st && fast_ && software_ && count == 6 && mode == SDL_BLENDMODE_BLEND) {
            int q[6];
            for (int j = 0; j < 6; ++j) q[j] = indices ? indices[j] : j;
            if (fillQuad(q)) return;
        }
        if (st && software_ && count >= 6 && count % 6 == 0) {
            // The software renderer copies a rectangle (upright or turned) many
            // times faster than it fills two triangles: quads that are
            // rectangles become copies, in order, the rest stay triangles.
            // A quad that is no copy is drawn with the tint the copy before it
            // left on the texture.
            SDL_Color tint{255, 255, 255, 255};
            for (int k = 0; k < count; k += 6) {
                int q[6];
                for (int j = 0; j < 6; ++j) q[j] = indices ? indices[k + j] : k + j;
                if (copyQuad(st, *sdlTex, q, mode))
                    tint = scratch_[static_cast<size_t>(q[0])].color;
                else
                    drawGeometry(st, sdlTex, mode, tint, q, 6);
            }
            return;
        }
        drawGeometry(st, sdlTex, mode, SDL_Color{255, 255, 255, 255}, indices, count);
    }

    // The corners a, b, c, d of two triangles (a, b, c) and (a, c, d) of the
    // scratch vertices when all four have one colour.
    bool oneColourQuad(const int q[6], std::array<const SDL_Vertex *, 4> &corners) const {
        const int n = static_cast<int>(scratch_.size());
        if (q[3] != q[0] || q[4] != q[2]) return false;
        for (int j = 0; j < 6; ++j)
            if (q[j] < 0 || q[j] >= n) return false;
        for (int i = 0; i < 4; ++i)
            corners[static_cast<size_t>(i)] = &scratch_[static_cast<size_t>(q[i < 3 ? i : 5])];
        for (int i = 1; i < 4; ++i)
            if (std::memcmp(&corners[static_cast<size_t>(i)]->color, &corners[0]->color,
                            sizeof(SDL_Color)) != 0)
                return false;
        return true;
    }

    // Two triangles (a, b, c) and (a, c, d) as one image copy when they make a
    // rectangle with the texture upright in it and one colour.
    bool copyQuad(SDL_Texture *st, const SdlTexture &tex, const int q[6], SDL_BlendMode mode) {
        std::array<const SDL_Vertex *, 4> corner;
        if (!oneColourQuad(q, corner)) return false;
        const SDL_Vertex &a = *corner[0], &b = *corner[1], &c = *corner[2], &d = *corner[3];
        auto eq = [](float x, float y) { return std::fabs(x - y) < 1e-6f; };
        // u runs along a->b, v along a->d.
        if (!eq(a.tex_coord.y, b.tex_coord.y) || !eq(c.tex_coord.y, d.tex_coord.y) ||
            !eq(a.tex_coord.x, d.tex_coord.x) || !eq(b.tex_coord.x, c.tex_coord.x))
            return false;
        const float e1x = b.position.x - a.position.x, e1y = b.position.y - a.position.y;
        const float e2x = d.position.x - a.position.x, e2y = d.position.y - a.position.y;
        if (std::fabs(a.position.x + c.position.x - b.position.x - d.position.x) > 0.01f ||
            std::fabs(a.position.y + c.position.y - b.position.y - d.position.y) > 0.01f)
            return false;
        const float w = std::sqrt(e1x * e1x + e1y * e1y), h = std::sqrt(e2x * e2x + e2y * e2y);
        if (w < 0.5f || h < 0.5f || std::fabs(e1x * e2x + e1y * e2y) > 1e-3f * w * h) return false;

        // The source rectangle must fall on whole texels.
        const float pw = static_cast<float>(tex.pixelWidth()),
                    ph = static_cast<float>(tex.pixelHeight());
        const float u0 = a.tex_coord.x, u1 = b.tex_coord.x;
        const float vBottom = a.tex_coord.y, vTop = d.tex_coord.y;
        float sx = std::min(u0, u1) * pw, sw = std::fabs(u1 - u0) * pw;
        float sy = std::min(vBottom, vTop) * ph, sh = std::fabs(vBottom - vTop) * ph;
        auto whole = [](float x) { return std::fabs(x - std::round(x)) < 1e-3f; };
        if (!whole(sx) || !whole(sw) || !whole(sy) || !whole(sh)) return false;
        SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                     static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
        if (src.w < 1 || src.h < 1 || src.x < 0 || src.y < 0 || src.x + src.w > tex.pixelWidth() ||
            src.y + src.h > tex.pixelHeight())
            return false;

        bool flipH = u1 < u0;
        bool flipV = vTop > vBottom;
        // Output y points down: an unmirrored quad turns clockwise from a to d.
        if (e1x * e2y - e1y * e2x > 0) flipV = !flipV;
        double angle = std::atan2(e1y, e1x) * 180.0 / M_PI;
        if (std::fabs(angle) < 1e-3) angle = 0;
        if (std::fabs(std::fabs(angle) - 180.0) < 1e-3) {
            // Half a turn is both flips, which needs no rotation.
            angle = 0;
            flipH = !flipH;
            flipV = !flipV;
        }
        const float cx = (a.position.x + c.position.x) / 2, cy = (a.position.y + c.position.y) / 2;
        SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
        int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        DrawCmd cmd;
        cmd.kind = DrawCmd::Copy;
        cmd.tex = st;
        cmd.serial = tex.serial();
        cmd.mode = mode;
        cmd.colour = a.color;
        cmd.src = src;
        cmd.dst = dst;
        cmd.angle = angle;
        cmd.flip = flip;
        if (fast_) cmd.grid = tex.opacityGrid();
        if (!recording_) return issueCopy(cmd);
        record(cmd, nullptr, 0);
        return true;
    }

    // Two blended plain-colour triangles that make an upright rectangle on
    // whole pixels (a dialog's dim) as one fill. SDL fills such triangles into
    // a scratch surface the size of the rectangle and blends that in; blending
    // in rows of the colour gives the same pixels without the scratch.
    bool fillQuad(const int q[6]) {
        std::array<const SDL_Vertex *, 4> corner;
        if (!oneColourQuad(q, corner)) return false;
        const SDL_Vertex &a = *corner[0], &b = *corner[1], &c = *corner[2], &d = *corner[3];
        const bool upright =
            (a.position.x == d.position.x && b.position.x == c.position.x &&
             a.position.y == b.position.y && c.position.y == d.position.y) ||
            (a.position.y == d.position.y && b.position.y == c.position.y &&
             a.position.x == b.position.x && c.position.x == d.position.x);
        if (!upright) return false;
        const float x0 = std::min(a.position.x, c.position.x), x1 = std::max(a.position.x, c.position.x);
        const float y0 = std::min(a.position.y, c.position.y), y1 = std::max(a.position.y, c.position.y);
        // Off whole pixels SDL's triangle edges cover other pixels than a rectangle.
        for (float e : {x0, x1, y0, y1})
            if (e != std::round(e)) return false;
        if (x1 <= x0 || y1 <= y0) return true;  // covers no pixel
        DrawCmd cmd;
        cmd.kind = DrawCmd::Fill;
        cmd.mode = SDL_BLENDMODE_BLEND;
        cmd.colour = a.color;
        cmd.dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
        if (recording_)
            record(cmd, nullptr, 0);
        else
            issueFill(cmd);
        return true;
    }

    void drawGeometry(SDL_Texture *st, const SdlTexture *tex, SDL_BlendMode mode, SDL_Color tint,
                      const int *indices, int count) {
        DrawCmd c;
        c.kind = DrawCmd::Geometry;
        c.tex = st;
        c.serial = st ? tex->serial() : 0;
        c.mode = mode;
        c.colour = tint;
        auto emit = [&](const int *idx, int n) {
            if (recording_)
                record(c, idx, n);
            else
                issueGeometry(c, scratch_.data(), static_cast<int>(scratch_.size()), idx, n);
        };
        if (st && software_ && hasTransposedTriangle(indices, count)) {
            // The software renderer turns two triangles that make an upright
            // rectangle into a plain copy and then loses a quarter-turn of the
            // texture; one triangle per call keeps the general path.
            for (int i = 0; i + 2 < count; i += 3) {
                int tri[3] = {indices ? indices[i] : i, indices ? indices[i + 1] : i + 1,
                              indices ? indices[i + 2] : i + 2};
                emit(tri, 3);
            }
            return;
        }
        emit(indices, count);
    }

    // One SDL draw call with the state it was made in, so it can be compared
    // with the last frame's and made again.
    struct DrawCmd {
        enum Kind : uint8_t { Copy, Geometry, Fill } kind = Copy;
        SDL_Texture *tex = nullptr;
        uint64_t serial = 0;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_Color colour{255, 255, 255, 255};
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        int flip = 0;
        // Copy: the texture's opaque cells, if known.
        OpacityGridPtr grid;
        // Geometry: the frame's vertex and index pools; no indices: in order.
        uint32_t firstVert = 0, numVerts = 0, firstIndex = 0, numIndices = 0;
        bool clipped = false;
        SDL_Rect clip{};
        // Output pixels it may touch (empty: none), and whether drawing it
        // under a smaller clip leaves its other pixels as a whole draw makes them.
        SDL_Rect box{};
        bool cuttable = false;
        // Of everything compared, so most differing draws differ here.
        uint64_t hash = 0;
    };

    // A frame's draw list: what the output last showed, or the one being made.
    struct DrawList {
        std::vector<DrawCmd> cmds;
        std::vector<SDL_Vertex> verts;
        std::vector<int> indices;
        Color4B clear{};
        int outW = 0, outH = 0;
        void reset() {
            cmds.clear();
            verts.clear();
            indices.clear();
        }
    };

    // True when the parts of a copy can be drawn one by one with the same
    // pixels: upright, at its own size, on whole output pixels (SDL cuts a
    // position's fraction off towards zero), blended at full alpha.
    static bool cuttableCopy(const DrawCmd &c) {
        auto onPixels = [](float x) { return x >= 0 || x == std::round(x); };
        return c.grid && c.mode == SDL_BLENDMODE_BLEND && c.colour.a == 255 && c.angle == 0 &&
               c.flip == 0 && c.dst.w == static_cast<float>(c.src.w) &&
               c.dst.h == static_cast<float>(c.src.h) && onPixels(c.dst.x) && onPixels(c.dst.y);
    }

    // A blended copy whose source has opaque cells: bands of rows with the
    // same opaque and see-through runs, each run copied (opaque) or blended.
    // Blending a fully opaque pixel gives its colour, so the pixels are the
    // same as one blended copy's.
    void issueCutCopy(const DrawCmd &c) {
        const OpacityGrid &g = *c.grid;
        constexpr int cs = OpacityGrid::kCell;
        int sx0 = c.src.x, sx1 = c.src.x + c.src.w, sy0 = c.src.y, sy1 = c.src.y + c.src.h;
        // Only the part the clip leaves (a frame drawn again in part): SDL
        // puts source pixel s at the output pixel trunc(dst) + s - src, so
        // the source is cut where the clip cuts the output.
        const int ox = static_cast<int>(c.dst.x) - c.src.x, oy = static_cast<int>(c.dst.y) - c.src.y;
        if (SDL_RenderIsClipEnabled(renderer_.get())) {
            SDL_Rect clip;
            SDL_RenderGetClipRect(renderer_.get(), &clip);
            sx0 = std::max(sx0, clip.x - ox);
            sx1 = std::min(sx1, clip.x + clip.w - ox);
            sy0 = std::max(sy0, clip.y - oy);
            sy1 = std::min(sy1, clip.y + clip.h - oy);
        }
        sx0 = std::max(sx0, -ox);
        sx1 = std::min(sx1, outW_ - ox);
        sy0 = std::max(sy0, -oy);
        sy1 = std::min(sy1, outH_ - oy);
        if (sx1 <= sx0 || sy1 <= sy0) return;
        const int cx0 = sx0 / cs, cx1 = std::min(g.cols - 1, (sx1 - 1) / cs);
        const int cy0 = sy0 / cs, cy1 = std::min(g.rows - 1, (sy1 - 1) / cs);
        SDL_BlendMode set = SDL_BLENDMODE_INVALID;
        auto copy = [&](int x0, int x1, int y0, int y1, bool opaque) {
            const SDL_BlendMode m = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            if (m != set) SDL_SetTextureBlendMode(c.tex, set = m);
            const SDL_Rect s{x0, y0, x1 - x0, y1 - y0};
            const SDL_FRect d{c.dst.x + static_cast<float>(x0 - c.src.x),
                              c.dst.y + static_cast<float>(y0 - c.src.y), static_cast<float>(s.w),
                              static_cast<float>(s.h)};
            SDL_RenderCopyExF(renderer_.get(), c.tex, &s, &d, 0, nullptr, SDL_FLIP_NONE);
        };
        auto flush = [&](int y0, int y1) {
            for (const Run &r : bandRuns_) copy(r.x0, r.x1, y0, y1, r.opaque);
        };
        int bandY = sy0;
        bandRuns_.clear();
        for (int cy = cy0; cy <= cy1; ++cy) {
            const int y0 = std::max(sy0, cy * cs);
            rowRuns_.clear();
            for (int cx = cx0; cx <= cx1; ++cx) {
                const int x0 = std::max(sx0, cx * cs), x1 = std::min(sx1, (cx + 1) * cs);
                const bool op = g.at(cx, cy);
                if (!rowRuns_.empty() && rowRuns_.back().opaque == op)
                    rowRuns_.back().x1 = x1;
                else
                    rowRuns_.push_back({x0, x1, op});
            }
            if (rowRuns_ != bandRuns_) {
                flush(bandY, y0);
                bandY = y0;
                std::swap(rowRuns_, bandRuns_);
            }
        }
        flush(bandY, sy1);
    }

    bool issueCopy(const DrawCmd &c) {
        if (software_ && cuttableCopy(c)) {
            SDL_SetTextureColorMod(c.tex, c.colour.r, c.colour.g, c.colour.b);
            issueCutCopy(c);
            SDL_SetTextureColorMod(c.tex, 255, 255, 255);
            SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
            return true;
        }
        SDL_SetTextureBlendMode(c.tex, c.mode);
        SDL_SetTextureColorMod(c.tex, c.colour.r, c.colour.g, c.colour.b);
        SDL_SetTextureAlphaMod(c.tex, c.colour.a);
        const bool ok = SDL_RenderCopyExF(renderer_.get(), c.tex, &c.src, &c.dst, c.angle, nullptr,
                                          static_cast<SDL_RendererFlip>(c.flip)) == 0;
        SDL_SetTextureColorMod(c.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.tex, 255);
        return ok;
    }

    void issueGeometry(const DrawCmd &c, const SDL_Vertex *verts, int numVerts, const int *idx,
                       int numIdx) {
        if (!c.tex) {
            SDL_SetRenderDrawBlendMode(renderer_.get(), c.mode);
            SDL_RenderGeometry(renderer_.get(), nullptr, verts, numVerts, idx, idx ? numIdx : 0);
            return;
        }
        SDL_SetTextureBlendMode(c.tex, c.mode);
        SDL_SetTextureColorMod(c.tex, c.colour.r, c.colour.g, c.colour.b);
        SDL_SetTextureAlphaMod(c.tex, c.colour.a);
        SDL_RenderGeometry(renderer_.get(), c.tex, verts, numVerts, idx, idx ? numIdx : 0);
        SDL_SetTextureColorMod(c.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.tex, 255);
    }

    // Blends rows of one colour over a rectangle on whole pixels (see fillQuad).
    void issueFill(const DrawCmd &c) {
        SDL_Renderer *r = renderer_.get();
        const int w = std::max(1, outW_);
        if (!strip_ || stripW_ != w) {
            if (strip_) SDL_DestroyTexture(strip_);
            strip_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w,
                                       kStripRows);
            stripW_ = w;
            stripSet_ = false;
            if (strip_) SDL_SetTextureBlendMode(strip_, SDL_BLENDMODE_BLEND);
        }
        const Uint32 px = static_cast<Uint32>(c.colour.a) << 24 |
                          static_cast<Uint32>(c.colour.r) << 16 |
                          static_cast<Uint32>(c.colour.g) << 8 | c.colour.b;
        void *mem = nullptr;
        int pitch = 0;
        if (strip_ && (!stripSet_ || stripPixel_ != px) &&
            SDL_LockTexture(strip_, nullptr, &mem, &pitch) == 0) {
            for (int y = 0; y < kStripRows; ++y) {
                auto *row = reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(mem) +
                                                       static_cast<ptrdiff_t>(y) * pitch);
                std::fill(row, row + w, px);
            }
            SDL_UnlockTexture(strip_);
            stripPixel_ = px;
            stripSet_ = true;
        }
        if (!strip_ || !stripSet_ || stripPixel_ != px) {
            // No strip: the triangles as SDL fills them.
            const SDL_FRect &d = c.dst;
            const SDL_Vertex v[4] = {{{d.x, d.y + d.h}, c.colour, {0, 0}},
                                     {{d.x + d.w, d.y + d.h}, c.colour, {0, 0}},
                                     {{d.x + d.w, d.y}, c.colour, {0, 0}},
                                     {{d.x, d.y}, c.colour, {0, 0}}};
            static const int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
            return;
        }
        const int x0 = static_cast<int>(c.dst.x), y0 = static_cast<int>(c.dst.y);
        const int x1 = x0 + static_cast<int>(c.dst.w), y1 = y0 + static_cast<int>(c.dst.h);
        for (int y = y0; y < y1; y += kStripRows)
            for (int x = x0; x < x1; x += w) {
                const SDL_Rect s{0, 0, std::min(w, x1 - x), std::min(kStripRows, y1 - y)};
                const SDL_Rect d{x, y, s.w, s.h};
                SDL_RenderCopy(r, strip_, &s, &d);
            }
    }

    void issue(const DrawCmd &c, const DrawList &l) {
        if (c.kind == DrawCmd::Copy) {
            issueCopy(c);
            return;
        }
        if (c.kind == DrawCmd::Fill) {
            issueFill(c);
            return;
        }
        issueGeometry(c, l.verts.data() + c.firstVert, static_cast<int>(c.numVerts),
                      c.numIndices ? l.indices.data() + c.firstIndex : nullptr,
                      static_cast<int>(c.numIndices));
    }

    static bool sameCmd(const DrawCmd &a, const DrawList &la, const DrawCmd &b,
                        const DrawList &lb) {
        auto sameRect = [](const SDL_Rect &x, const SDL_Rect &y) {
            return x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h;
        };
        if (a.hash != b.hash || a.kind != b.kind || a.serial != b.serial || a.mode != b.mode ||
            a.clipped != b.clipped || (a.clipped && !sameRect(a.clip, b.clip)))
            return false;
        if (a.kind == DrawCmd::Fill)
            return std::memcmp(&a.colour, &b.colour, sizeof a.colour) == 0 &&
                   std::memcmp(&a.dst, &b.dst, sizeof a.dst) == 0;
        if (a.kind == DrawCmd::Copy)
            return std::memcmp(&a.colour, &b.colour, sizeof a.colour) == 0 &&
                   sameRect(a.src, b.src) && std::memcmp(&a.dst, &b.dst, sizeof a.dst) == 0 &&
                   a.angle == b.angle && a.flip == b.flip;
        return std::memcmp(&a.colour, &b.colour, sizeof a.colour) == 0 &&
               a.numVerts == b.numVerts && a.numIndices == b.numIndices &&
               std::memcmp(la.verts.data() + a.firstVert, lb.verts.data() + b.firstVert,
                           a.numVerts * sizeof(SDL_Vertex)) == 0 &&
               std::equal(la.indices.begin() + a.firstIndex,
                          la.indices.begin() + a.firstIndex + a.numIndices,
                          lb.indices.begin() + b.firstIndex);
    }

    // Keeps a draw for the end of the frame, with the pixels it may touch.
    void record(DrawCmd c, const int *idx, int numIdx) {
        float x0, y0, x1, y1;
        if (c.kind == DrawCmd::Fill) {
            x0 = c.dst.x;
            y0 = c.dst.y;
            x1 = c.dst.x + c.dst.w;
            y1 = c.dst.y + c.dst.h;
            // Drawn in unscaled rows: any part of it is drawn as the whole draws it.
            c.cuttable = true;
        } else if (c.kind == DrawCmd::Copy) {
            if (c.angle == 0) {
                x0 = c.dst.x;
                y0 = c.dst.y;
                x1 = c.dst.x + c.dst.w;
                y1 = c.dst.y + c.dst.h;
            } else {
                // The turned rectangle's corners around its centre.
                const double r = c.angle * M_PI / 180.0;
                const float hw = c.dst.w / 2, hh = c.dst.h / 2;
                const float cx = c.dst.x + hw, cy = c.dst.y + hh;
                const float ex =
                    static_cast<float>(std::fabs(hw * std::cos(r)) + std::fabs(hh * std::sin(r)));
                const float ey =
                    static_cast<float>(std::fabs(hw * std::sin(r)) + std::fabs(hh * std::cos(r)));
                x0 = cx - ex;
                x1 = cx + ex;
                y0 = cy - ey;
                y1 = cy + ey;
            }
            // An upright copy at its own size moves pixels one for one; SDL
            // samples a scaled, turned or mirrored copy from where the clip cuts it.
            c.cuttable = c.angle == 0 && c.flip == 0 && c.dst.w == static_cast<float>(c.src.w) &&
                         c.dst.h == static_cast<float>(c.src.h);
        } else {
            c.firstVert = static_cast<uint32_t>(cur_.verts.size());
            c.numVerts = static_cast<uint32_t>(scratch_.size());
            cur_.verts.insert(cur_.verts.end(), scratch_.begin(), scratch_.end());
            c.firstIndex = static_cast<uint32_t>(cur_.indices.size());
            if (idx) {
                c.numIndices = static_cast<uint32_t>(numIdx);
                cur_.indices.insert(cur_.indices.end(), idx, idx + numIdx);
            }
            x0 = y0 = kMaxCoord;
            x1 = y1 = -kMaxCoord;
            auto take = [&](int i) {
                if (i < 0 || i >= static_cast<int>(scratch_.size())) return;
                const SDL_FPoint &p = scratch_[static_cast<size_t>(i)].position;
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            };
            if (idx)
                for (int i = 0; i < numIdx; ++i) take(idx[i]);
            else
                for (int i = 0; i < static_cast<int>(scratch_.size()); ++i) take(i);
            // Plain colour is filled pixel by pixel from the shape's own edges,
            // whatever part of it the clip leaves.
            c.cuttable = c.tex == nullptr;
        }
        // Two pixels of margin for rounding in SDL's rasterisers.
        SDL_Rect box{0, 0, 0, 0};
        if (x0 <= x1 && y0 <= y1) {
            const int l = static_cast<int>(std::floor(x0)) - 2,
                      t = static_cast<int>(std::floor(y0)) - 2;
            box = SDL_Rect{l, t, static_cast<int>(std::ceil(x1)) + 2 - l,
                           static_cast<int>(std::ceil(y1)) + 2 - t};
        }
        const SDL_Rect whole{0, 0, outW_, outH_};
        if (!SDL_IntersectRect(&box, &whole, &box)) box = SDL_Rect{0, 0, 0, 0};
        if (!clips_.empty()) {
            c.clipped = true;
            c.clip = clips_.back();
            if (!SDL_IntersectRect(&box, &c.clip, &box)) box = SDL_Rect{0, 0, 0, 0};
        }
        c.box = box;
        c.hash = hashOf(c);
        cur_.cmds.push_back(c);
    }

    uint64_t hashOf(const DrawCmd &c) const {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](const void *p, size_t n) {
            const auto *b = static_cast<const unsigned char *>(p);
            for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
        };
        mix(&c.kind, sizeof c.kind);
        mix(&c.serial, sizeof c.serial);
        mix(&c.mode, sizeof c.mode);
        mix(&c.colour, sizeof c.colour);
        if (c.clipped) mix(&c.clip, sizeof c.clip);
        if (c.kind == DrawCmd::Fill) {
            mix(&c.dst, sizeof c.dst);
        } else if (c.kind == DrawCmd::Copy) {
            mix(&c.src, sizeof c.src);
            mix(&c.dst, sizeof c.dst);
            mix(&c.angle, sizeof c.angle);
            mix(&c.flip, sizeof c.flip);
        } else {
            mix(cur_.verts.data() + c.firstVert, c.numVerts * sizeof(SDL_Vertex));
            if (c.numIndices) mix(cur_.indices.data() + c.firstIndex, c.numIndices * sizeof(int));
        }
        return h;
    }

    static bool overlaps(const SDL_Rect &a, const SDL_Rect &b) {
        return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && SDL_HasIntersection(&a, &b);
    }
    static SDL_Rect unite(const SDL_Rect &a, const SDL_Rect &b) {
        if (a.w <= 0 || a.h <= 0) return b;
        SDL_Rect u;
        SDL_UnionRect(&a, &b, &u);
        return u;
    }

    // The rectangles where this frame's list draws other pixels than the
    // last one's; none when the two are the same.
    std::vector<SDL_Rect> damage() const {
        std::vector<SDL_Rect> out;
        auto add = [&](const DrawCmd &c) {
            if (c.box.w > 0 && c.box.h > 0) out.push_back(c.box);
        };
        const auto &a = last_.cmds, &b = cur_.cmds;
        size_t p = 0;
        while (p < a.size() && p < b.size() && sameCmd(a[p], last_, b[p], cur_)) ++p;
        size_t s = 0;
        while (s < a.size() - p && s < b.size() - p &&
               sameCmd(a[a.size() - 1 - s], last_, b[b.size() - 1 - s], cur_))
            ++s;
        const size_t na = a.size() - p - s, nb = b.size() - p - s;
        // Between them, each new draw is paired with the nearest equal old one
        // after the last pair; pairs keep their order, so a pixel that only
        // paired draws touch gets the same draws in the same order. The rest
        // changed, came or went.
        std::vector<std::pair<uint64_t, size_t>> old;
        old.reserve(na);
        for (size_t i = p; i < p + na; ++i) old.emplace_back(a[i].hash, i);
        std::sort(old.begin(), old.end());
        std::vector<bool> paired(a.size(), false);
        size_t next = p;  // old draws before this are paired or passed
        for (size_t j = p; j < p + nb; ++j) {
            auto it = std::lower_bound(old.begin(), old.end(), std::make_pair(b[j].hash, next));
            bool found = false;
            for (; it != old.end() && it->first == b[j].hash; ++it)
                if (sameCmd(a[it->second], last_, b[j], cur_)) {
                    found = true;
                    break;
                }
            if (!found) {
                add(b[j]);
                continue;
            }
            paired[it->second] = true;
            next = it->second + 1;
        }
        for (size_t i = p; i < p + na; ++i)
            if (!paired[i]) add(a[i]);
        return out;
    }

    // Grows the rectangles over every draw they would cut that must be drawn
    // whole, and joins those that meet, until nothing changes.
    void settleDamage(std::vector<SDL_Rect> &rects) const {
        bool changed = true;
        while (changed) {
            changed = false;
            for (SDL_Rect &r : rects)
                for (size_t i = layerCount_; i < cur_.cmds.size(); ++i) {
                    const DrawCmd &c = cur_.cmds[i];
                    if (c.cuttable || !overlaps(r, c.box)) continue;
                    SDL_Rect u = unite(r, c.box);
                    if (u.x != r.x || u.y != r.y || u.w != r.w || u.h != r.h) {
                        r = u;
                        changed = true;
                    }
                }
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size();) {
                    if (overlaps(rects[i], rects[j])) {
                        rects[i] = unite(rects[i], rects[j]);
                        rects.erase(rects.begin() + static_cast<ptrdiff_t>(j));
                        changed = true;
                    } else {
                        ++j;
                    }
                }
        }
    }

    // Draws the recorded frame: only where it differs from what the output
    // shows, or whole when that is most of it or the output is not the last
    // frame any more.
    // -- The layer under a dialog: the draws at the bottom of the list that
    // stayed the same for a few frames while a large draw above them (a
    // dialog's dim or panel) changes, drawn once into a texture the size of
    // the output. A frame then copies from it where it changed instead of
    // drawing them all again, and it is let go of as soon as they change.
    static constexpr int kLayerAfterFrames = 3;
    static constexpr size_t kLayerMinDraws = 8;

    void dropLayer() {
        if (layer_) SDL_DestroyTexture(layer_);
        layer_ = nullptr;
        layerCount_ = 0;
        layerList_.reset();
    }

    // True while the layer holds the first layerCount_ draws of this frame.
    bool layerHolds() const {
        if (!layer_ || layerCount_ > cur_.cmds.size() || layerW_ != cur_.outW ||
            layerH_ != cur_.outH || std::memcmp(&layerList_.clear, &cur_.clear, sizeof cur_.clear))
            return false;
        for (size_t i = 0; i < layerCount_; ++i)
            if (!sameCmd(layerList_.cmds[i], layerList_, cur_.cmds[i], cur_)) return false;
        return true;
    }

    // Keeps the layer right for this frame: dropped when its draws changed,
    // made when the bottom of the list has held still long enough.
    void updateLayer() {
        if (layer_ && !layerHolds()) dropLayer();
        size_t same = 0;
        while (same < last_.cmds.size() && same < cur_.cmds.size() &&
                   sameCmd(last_.cmds[same], last_, cur_.cmds[same], cur_))
                ++same;
        // A frame the same as the last says nothing of where the list changes.
        const bool unchanged = same == cur_.cmds.size() && same == last_.cmds.size();
        if (unchanged || same == stillDraws_) {
            if (stillDraws_ > 0) ++stillFrames_;
        } else {
            stillDraws_ = same;
            stillFrames_ = 0;
        }
        same = std::min(same, stillDraws_);
        if (layer_ || same < kLayerMinDraws || same >= cur_.cmds.size() ||
            stillFrames_ < kLayerAfterFrames)
            return;
        // Only under something as large as a dialog: elsewhere the draws that
        // change are small and the layer would only cost its memory.
        const long long half = static_cast<long long>(outW_) * outH_ / 2;
        bool large = false;
        for (size_t i = same; i < cur_.cmds.size() && !large; ++i)
            large = static_cast<long long>(cur_.cmds[i].box.w) * cur_.cmds[i].box.h >= half;
        if (!large) return;
        SDL_Renderer *r = renderer_.get();
        // In the output's own format: blending into it rounds as into the output.
        Uint32 format = headless_ ? surface_->format->format : SDL_GetWindowPixelFormat(window_.get());
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
        SDL_Texture *t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
        if (!t) return;  // drawn as before, without one
        if (SDL_SetRenderTarget(r, t) != 0) {
            SDL_DestroyTexture(t);
            return;
        }
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, cur_.clear.r, cur_.clear.g, cur_.clear.b, cur_.clear.a);
        SDL_RenderClear(r);
        for (size_t i = 0; i < same; ++i) {
            const DrawCmd &c = cur_.cmds[i];
            SDL_RenderSetClipRect(r, c.clipped ? &c.clip : nullptr);
            issue(c, cur_);
        }
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        layer_ = t;
        layerW_ = outW_;
        layerH_ = outH_;
        layerCount_ = same;
        layerList_.cmds.assign(cur_.cmds.begin(), cur_.cmds.begin() + static_cast<ptrdiff_t>(same));
        layerList_.verts = cur_.verts;
        layerList_.indices = cur_.indices;
        layerList_.clear = cur_.clear;
    }

    void resolveFrame() {
        if (!recording_) return;
        recording_ = false;
        SDL_Renderer *r = renderer_.get();
        updateLayer();
        bool whole = !lastValid_ || last_.clear.r != cur_.clear.r ||
                     last_.clear.g != cur_.clear.g || last_.clear.b != cur_.clear.b ||
                     last_.clear.a != cur_.clear.a || last_.outW != cur_.outW ||
                     last_.outH != cur_.outH;
        std::vector<SDL_Rect> rects;
        if (!whole) {
            rects = damage();
            settleDamage(rects);
            long long area = 0;
            for (const SDL_Rect &rc : rects) area += static_cast<long long>(rc.w) * rc.h;
            // Past half the output, one clear and one pass cost less than many cuts.
            whole = area * 2 > static_cast<long long>(outW_) * outH_;
        }
        long long area = 0;
        for (const SDL_Rect &rc : rects) area += static_cast<long long>(rc.w) * rc.h;
        redrawn_ = whole ? 1.0f
                         : static_cast<float>(static_cast<double>(area) /
                                              (static_cast<double>(outW_) * outH_));
        const Color4B k = cur_.clear;
        // The clip is set only when it changes.
        bool clipSet = true, haveClip = false;
        SDL_Rect clipNow{};
        auto setClip = [&](const SDL_Rect *rc) {
            if (!clipSet && (rc != nullptr) == haveClip &&
                (!rc || (rc->x == clipNow.x && rc->y == clipNow.y && rc->w == clipNow.w &&
                         rc->h == clipNow.h)))
                return;
            clipSet = false;
            haveClip = rc != nullptr;
            if (rc) clipNow = *rc;
            SDL_RenderSetClipRect(r, rc);
        };
        // The layer holds the clear and its draws: copied, it stands for them.
        const SDL_Rect all{0, 0, outW_, outH_};
        auto ground = [&](const SDL_Rect &rc) {
            if (layer_) {
                SDL_RenderCopy(r, layer_, &rc, &rc);
                return;
            }
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, k.r, k.g, k.b, k.a);
            SDL_RenderFillRect(r, &rc);
        };
        if (whole) {
            setClip(nullptr);
            ground(all);
            for (size_t i = layerCount_; i < cur_.cmds.size(); ++i) {
                const DrawCmd &c = cur_.cmds[i];
                setClip(c.clipped ? &c.clip : nullptr);
                issue(c, cur_);
            }
        } else {
            for (const SDL_Rect &rc : rects) {
                setClip(&rc);
                ground(rc);
                for (size_t i = layerCount_; i < cur_.cmds.size(); ++i) {
                    const DrawCmd &c = cur_.cmds[i];
                    if (!overlaps(rc, c.box)) continue;
                    SDL_Rect cut = rc;
                    if (c.clipped && !SDL_IntersectRect(&rc, &c.clip, &cut)) continue;
                    setClip(&cut);
                    issue(c, cur_);
                }
            }
        }
        std::swap(last_, cur_);
        lastValid_ = true;
        cur_.reset();
        applyClip();
    }

    void pushClip(const Rect &world) override {
        // World corners to output pixels; y flips, so min/max are taken.
        float x0 = world.minX() * sx_ + tx_, x1 = world.maxX() * sx_ + tx_;
        float y0 = world.minY() * sy_ + ty_, y1 = world.maxY() * sy_ + ty_;
        // Edges are rounded rather than sizes, so two clips that share an edge in world space meet
        // at the same pixel, without a gap or an overlap.
        int l = static_cast<int>(std::lround(std::min(x0, x1)));
        int r = static_cast<int>(std::lround(std::max(x0, x1)));
        int t = static_cast<int>(std::lround(std::min(y0, y1)));
        int b = static_cast<int>(std::lround(std::max(y0, y1)));
        SDL_Rect rc{l, t, std::max(0, r - l), std::max(0, b - t)};
        if (!clips_.empty()) {
            SDL_Rect out;
            // Clips that do not meet give an explicit empty rectangle. It is still pushed, so that
            // the matching popClip() stays balanced.
            if (!SDL_IntersectRect(&clips_.back(), &rc, &out)) out = SDL_Rect{0, 0, 0, 0};
            rc = out;
        }
        clips_.push_back(rc);
        applyClip();
    }

    void popClip() override {
        if (clips_.empty()) {
            logOnce("popClip-unbalanced", "popClip without pushClip");
            return;
        }
        clips_.pop_back();
        applyClip();
    }

    float pixelScale() const override { return scale_ * ratio_; }
    void setBlendMode(BlendMode mode) override { blend_ = mode; }
    BlendMode blendMode() const override { return blend_; }

    // -- RenderBackend
    bool isHeadless() const override { return headless_; }
    Size frameSize() const override {
        return Size(static_cast<float>(frameW_), static_cast<float>(frameH_));
    }
    int outputWidth() const override { return outW_; }
    int outputHeight() const override { return outH_; }
    float pixelRatio() const override { return ratio_; }

    void refreshOutputSize() override {
        if (headless_) {
            frameW_ = outW_ = surface_->w;
            frameH_ = outH_ = surface_->h;
        } else {
            SDL_GetWindowSize(window_.get(), &frameW_, &frameH_);
            if (SDL_GetRendererOutputSize(renderer_.get(), &outW_, &outH_) != 0) {
                outW_ = frameW_;
                outH_ = frameH_;
            }
        }
        // A new size is a new surface: nothing of the last frame is left on it.
        lastValid_ = false;
        ratio_ = frameW_ > 0 ? static_cast<float>(outW_) / static_cast<float>(frameW_) : 1.0f;
        if (ratio_ <= 0) ratio_ = 1.0f;
        updateMapping();
    }

    void setViewport(float scale, float offsetX, float offsetY) override {
        const float sc = scale > 0 ? scale : 1.0f;
        if (sc != scale_ || offsetX != offX_ || offsetY != offY_) lastValid_ = false;
        scale_ = sc;
        offX_ = offsetX;
        offY_ = offsetY;
        updateMapping();
    }

    void beginFrame(Color4B clear) override {
        if (!clips_.empty()) {
            logOnce("clip-unbalanced", "a frame ended with clip rectangles still pushed");
            clips_.clear();
        }
        // A frame begun before the last was shown is drawn as begun.
        resolveFrame();
        applyClip();
        blend_ = BlendMode::Normal;
        if (tracking_) {
            // Drawn at the end of the frame, where it differs from the last.
            recording_ = true;
            cur_.reset();
            cur_.clear = clear;
            cur_.outW = outW_;
            cur_.outH = outH_;
            return;
        }
        lastValid_ = false;
        redrawn_ = 1.0f;
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_.get(), clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_.get());
    }

    void setDamageTracking(bool on) override {
        resolveFrame();
        tracking_ = on && software_;
        lastValid_ = false;
        if (!tracking_) dropLayer();
    }
    // Whether a layer under a dialog is held now (for tests).
    bool holdsLayer() const override { return layer_ != nullptr; }
    void setFastPaths(bool on) override {
        resolveFrame();
        fast_ = on;
        lastValid_ = false;
    }
    bool damageTracking() const override { return tracking_; }
    void forgetLastFrame() override { lastValid_ = false; }
    float redrawnShare() const override { return redrawn_; }

    void endFrame() override {
        resolveFrame();
        if (headless_)
            SDL_RenderFlush(renderer_.get());
        else
            SDL_RenderPresent(renderer_.get());
    }

    Image readPixels() override {
        resolveFrame();
        Image img;
        SDL_RenderFlush(renderer_.get());
        img.width = outW_;
        img.height = outH_;
        img.rgba.assign(static_cast<size_t>(outW_) * static_cast<size_t>(outH_) * 4, 0);
        if (outW_ <= 0 || outH_ <= 0) return img;
        int pitch = outW_ * 4;
        int rc;
        if (headless_) {
            rc = SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format,
                                   surface_->pixels, surface_->pitch, SDL_PIXELFORMAT_RGBA32,
                                   img.rgba.data(), pitch);
        } else {
            // Read the whole output, whatever clip is set.
            SDL_RenderSetClipRect(renderer_.get(), nullptr);
            rc = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                      img.rgba.data(), pitch);
            applyClip();
        }
        if (rc != 0) logWarn(std::string("cannot read the frame: ") + SDL_GetError());
        return img;
    }

    bool savePng(const std::string &path) override {
        Image img = readPixels();
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(
            img.rgba.data(), img.width, img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32));
        if (!s) {
            logError(std::string("cannot save screenshot: ") + SDL_GetError());
            return false;
        }
        const image::Api *lib = image::api();
        if (!lib || lib->SavePNG(s.get(), path.c_str()) != 0) {
            logError("cannot write screenshot " + path + ": " + SDL_GetError());
            return false;
        }
        return true;
    }

    // The GL_RENDERER string of an OpenGL renderer just made (its context is
    // current); empty for any other.
    std::string glRendererName() const {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_.get(), &info) != 0 || !info.name ||
            std::strncmp(info.name, "opengl", 6) != 0)
            return {};
        using GetString = const unsigned char *(*)(unsigned int);
        auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned int kGlRenderer = 0x1F01;
        const unsigned char *name = get ? get(kGlRenderer) : nullptr;
        return name ? std::string(reinterpret_cast<const char *>(name)) : std::string();
    }

    SDL_Renderer *sdlRenderer() const { return renderer_.get(); }
    SDL_Window *sdlWindow() const { return window_.get(); }

    // True when some triangle maps the texture's u along the output's y and v
    // along x (a sprite turned by a quarter).
    bool hasTransposedTriangle(const int *indices, int count) const {
        const int n = static_cast<int>(scratch_.size());
        for (int i = 0; i + 2 < count; i += 3) {
            int a = indices ? indices[i] : i, b = indices ? indices[i + 1] : i + 1,
                c = indices ? indices[i + 2] : i + 2;
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            const SDL_Vertex &p0 = scratch_[static_cast<size_t>(a)];
            const SDL_Vertex &p1 = scratch_[static_cast<size_t>(b)];
            const SDL_Vertex &p2 = scratch_[static_cast<size_t>(c)];
            float e1x = p1.position.x - p0.position.x, e1y = p1.position.y - p0.position.y;
            float e2x = p2.position.x - p0.position.x, e2y = p2.position.y - p0.position.y;
            float f1u = p1.tex_coord.x - p0.tex_coord.x, f1v = p1.tex_coord.y - p0.tex_coord.y;
            float f2u = p2.tex_coord.x - p0.tex_coord.x, f2v = p2.tex_coord.y - p0.tex_coord.y;
            float det = e1x * e2y - e1y * e2x;
            if (std::fabs(det) < 1e-6f) continue;
            float dudx = (f1u * e2y - f2u * e1y) / det, dudy = (f2u * e1x - f1u * e2x) / det;
            float dvdx = (f1v * e2y - f2v * e1y) / det, dvdy = (f2v * e1x - f1v * e2x) / det;
            if (std::fabs(dudx) * 1000 < std::fabs(dudy) &&
                std::fabs(dvdy) * 1000 < std::fabs(dvdx))
                return true;
        }
        return false;
    }
    std::weak_ptr<void> aliveToken() const { return alive_; }
    bool isSoftware() const { return software_; }

private:
    void finishInit() {
        alive_ = std::make_shared<int>(0);
        SDL_RendererInfo info;
        software_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
                    (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // The software renderer draws into memory that keeps the last frame.
        tracking_ = software_;
        refreshOutputSize();
    }

    void updateMapping() {
        // Design units, y up from the frame's bottom, to output pixels, y down.
        sx_ = scale_ * ratio_;
        tx_ = offX_ * ratio_;
        sy_ = -scale_ * ratio_;
        // The vertical offset is taken from the frame's bottom. With height 800, scale 1, ratio 2
        // and no offset, ty_ is 1600 and sy_ is -2: y = 0 lands on pixel 1600 and y = 800 on pixel
        // 0.
        ty_ = (static_cast<float>(frameH_) - offY_) * ratio_;
    }

    void applyClip() {
        // While a frame is recorded, each draw keeps its clip instead.
        if (recording_) {
            clipEmpty_ = !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
            return;
        }
        if (clips_.empty()) {
            clipEmpty_ = false;
            SDL_RenderSetClipRect(renderer_.get(), nullptr);
            return;
        }
        const SDL_Rect &rc = clips_.back();
        clipEmpty_ = rc.w <= 0 || rc.h <= 0;
        if (!clipEmpty_) SDL_RenderSetClipRect(renderer_.get(), &rc);
    }

    WindowPtr window_;
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::shared_ptr<void> alive_;
    bool headless_ = true;
    bool software_ = false;
    int frameW_ = 0, frameH_ = 0, outW_ = 0, outH_ = 0;
    float ratio_ = 1.0f;
    float scale_ = 1.0f, offX_ = 0, offY_ = 0;
    float sx_ = 1, tx_ = 0, sy_ = -1, ty_ = 0;
    BlendMode blend_ = BlendMode::Normal;
    std::vector<SDL_Rect> clips_;
    bool clipEmpty_ = false;
    std::vector<SDL_Vertex> scratch_;
    // Damage tracking (software output): this frame's draws, recorded until
    // it ends, and the last frame's, which the output shows while lastValid_.
    bool tracking_ = false;
    bool recording_ = false;
    bool lastValid_ = false;
    float redrawn_ = 1.0f;
    DrawList cur_, last_;
    // The layer under a dialog, the draws it holds, and how long the bottom
    // of the list has held still.
    SDL_Texture *layer_ = nullptr;
    int layerW_ = 0, layerH_ = 0;
    size_t layerCount_ = 0;
    DrawList layerList_;
    size_t stillDraws_ = 0;
    int stillFrames_ = 0;
    // Fast paths with the same pixels (fills, opaque parts copied).
    bool fast_ = true;
    // Rows of one colour that fills are blended from.
    static constexpr int kStripRows = 64;
    SDL_Texture *strip_ = nullptr;
    int stripW_ = 0;
    Uint32 stripPixel_ = 0;
    bool stripSet_ = false;
    // Runs of a band of cells while a copy is cut.
    struct Run {
        int x0, x1;
        bool opaque;
        bool operator==(const Run &o) const {
            return x0 == o.x0 && x1 == o.x1 && opaque == o.opaque;
        }
    };
    std::vector<Run> rowRuns_, bandRuns_;
};

// True when every pixel of an ARGB8888 block has alpha 255; read in place.
bool opaqueArgb(const void *pixels, int w, int h, int pitch) {
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const Uint32 *>(static_cast<const Uint8 *>(pixels) +
                                                           static_cast<ptrdiff_t>(y) * pitch);
        Uint32 all = 0xFF000000u;
        for (int x = 0; x < w; ++x) all &= row[x];
        if ((all >> 24) != 0xFF) return false;
    }
    return true;
}

}  // namespace

OpacityGridPtr opacityGridOf(const void *pixels, int w, int h, int pitch) {
    constexpr int cs = OpacityGrid::kCell;
    // Cut into fewer than two cells a side, a copy gains nothing.
    if (!pixels || w < 2 * cs || h < 2 * cs) return nullptr;
    auto g = std::make_shared<OpacityGrid>();
    g->cols = (w + cs - 1) / cs;
    g->rows = (h + cs - 1) / cs;
    g->opaque.assign(static_cast<size_t>(g->cols) * g->rows, 1);
    bool any = false;
    for (int cy = 0; cy < g->rows; ++cy) {
        uint8_t *cells = g->opaque.data() + static_cast<size_t>(cy) * g->cols;
        for (int y = cy * cs; y < std::min(h, (cy + 1) * cs); ++y) {
            const auto *row = reinterpret_cast<const Uint32 *>(static_cast<const Uint8 *>(pixels) +
                                                               static_cast<ptrdiff_t>(y) * pitch);
            for (int cx = 0; cx < g->cols; ++cx) {
                if (!cells[cx]) continue;
                Uint32 all = 0xFF000000u;
                for (int x = cx * cs; x < std::min(w, (cx + 1) * cs); ++x) all &= row[x];
                if ((all >> 24) != 0xFF) cells[cx] = 0;
            }
        }
        for (int cx = 0; cx < g->cols; ++cx) any = any || cells[cx];
    }
    return any ? g : nullptr;
}

namespace {

// An ARGB8888 texture of pw x ph pixels filled in place by `fill` (which gets
// the pixel memory and its pitch and answers false on failure). The software
// renderer lends its own pixels, so nothing else is allocated; another
// renderer gets them through one staging buffer. `opaque` receives whether
// every filled pixel is opaque.
SDL_Texture *makeFilled(SDL_Renderer *r, bool software, int pw, int ph, const PixelFill &fill,
                        std::optional<bool> known, bool &opaque, OpacityGridPtr &grid) {
    if (pw <= 0 || ph <= 0) return nullptr;
    const int access = software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture *t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, access, pw, ph);
    if (!t) {
        logError(std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    bool ok = false;
    if (software) {
        void *px = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t, nullptr, &px, &pitch) == 0) {
            ok = fill(px, pitch);
            if (ok) opaque = known ? *known : opaqueArgb(px, pw, ph, pitch);
            if (ok && !opaque) grid = opacityGridOf(px, pw, ph, pitch);
            SDL_UnlockTexture(t);
        }
    } else {
        const int pitch = pw * 4;
        // Filled whole by `fill`: not cleared first.
        std::unique_ptr<Uint8[]> staging(
            new (std::nothrow) Uint8[static_cast<size_t>(pitch) * static_cast<size_t>(ph)]);
        ok = staging && fill(staging.get(), pitch);
        if (ok) {
            opaque = known ? *known : opaqueArgb(staging.get(), pw, ph, pitch);
            ok = SDL_UpdateTexture(t, nullptr, staging.get(), pitch) == 0;
        }
    }
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// Fills texture memory from a surface of any format: one conversion, straight
// into the texture.
PixelFill fromSurface(SDL_Surface *s) {
    return [s](void *dst, int pitch) {
        if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch,
                              SDL_PIXELFORMAT_ARGB8888, dst, pitch) != 0) {
            logError(std::string("cannot convert image pixels: ") + SDL_GetError());
            return false;
        }
        return true;
    };
}

}  // namespace

TexturePtr makeTexture(RenderBackend *backend, int pw, int ph, Size designSize,
                       const PixelFill &fill, std::optional<bool> knownOpaque) {
    auto *b = dynamic_cast<SdlBackend *>(backend);
    if (!b || !fill) return nullptr;
    bool opaque = false;
    OpacityGridPtr grid;
    SDL_Texture *t =
        makeFilled(b->sdlRenderer(), b->isSoftware(), pw, ph, fill, knownOpaque, opaque, grid);
    if (!t) return nullptr;
    auto tex = std::make_shared<SdlTexture>(t, pw, ph, designSize, b->aliveToken(), opaque);
    tex->setOpacityGrid(std::move(grid));
    return tex;
}

TexturePtr makeTexture(RenderBackend *backend, SDL_Surface *surface, Size designSize) {
    if (!surface) return nullptr;
    return makeTexture(backend, surface->w, surface->h, designSize, fromSurface(surface));
}

bool replacePixels(RenderBackend *backend, Texture *tex, int pw, int ph, const PixelFill &fill,
                   std::optional<bool> knownOpaque) {
    auto *b = dynamic_cast<SdlBackend *>(backend);
    auto *st = dynamic_cast<SdlTexture *>(tex);
    if (!b || !st || !fill || !st->isAlive()) return false;
    // Pixels still being written are waited for before the memory goes.
    st->settle();
    bool opaque = false;
    OpacityGridPtr grid;
    SDL_Texture *t =
        makeFilled(b->sdlRenderer(), b->isSoftware(), pw, ph, fill, knownOpaque, opaque, grid);
    if (!t) return false;
    st->replace(t, pw, ph, opaque, std::move(grid));
    return true;
}

bool replacePixels(RenderBackend *backend, Texture *tex, SDL_Surface *surface) {
    if (!surface) return false;
    return replacePixels(backend, tex, surface->w, surface->h, fromSurface(surface));
}

TexturePtr makePendingTexture(RenderBackend *backend, int pw, int ph, Size designSize,
                              SdlTexture::Settle settle) {
    auto *b = dynamic_cast<SdlBackend *>(backend);
    if (!b || pw <= 0 || ph <= 0) return nullptr;
    auto t = std::make_shared<SdlTexture>(nullptr, pw, ph, designSize, b->aliveToken(), false);
    t->setPending(std::move(settle));
    return t;
}

void settle(Texture *tex) {
    if (auto *st = dynamic_cast<SdlTexture *>(tex)) st->settle();
}

SDL_Window *windowOf(const RenderBackend *backend) {
    auto *b = dynamic_cast<const SdlBackend *>(backend);
    return b ? b->sdlWindow() : nullptr;
}

bool isSoftware(const RenderBackend *backend) {
    auto *b = dynamic_cast<const SdlBackend *>(backend);
    return b && b->isSoftware();
}

TexturePtr makeWrittenTexture(RenderBackend *backend, int pw, int ph, Size designSize,
                              const WriteStart &start, WriteFinish finish,
                              SdlTexture::Settle onFailure) {
    auto *b = dynamic_cast<SdlBackend *>(backend);
    if (!b || !b->isSoftware() || pw <= 0 || ph <= 0 || !start || !finish) return nullptr;
    SDL_Texture *t =
        SDL_CreateTexture(b->sdlRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
    if (!t) {
        logError(std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    void *px = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &px, &pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    auto tex = std::make_shared<SdlTexture>(t, pw, ph, designSize, b->aliveToken(), false);
    tex->setPending([t, px, pitch, pw, ph, finish = std::move(finish),
                     onFailure = std::move(onFailure)](SdlTexture &st) {
        bool opaque = false;
        const bool ok = finish(opaque);
        OpacityGridPtr grid = ok && !opaque && !st.dying() ? opacityGridOf(px, pw, ph, pitch) : nullptr;
        SDL_UnlockTexture(t);
        if (ok)
        {
            st.setOpaque(opaque);
            st.setOpacityGrid(std::move(grid));
            st.pixelsChanged();
        }
        else if (onFailure && !st.dying())
            onFailure(st);
    }, true);
    start(px, pitch);
    return tex;
}

}  // namespace sdl

// Returns null if setup fails; whatever was created up to then is released with the local pointer.
std::unique_ptr<RenderBackend> RenderBackend::createHeadless(int width, int height) {
    auto b = std::make_unique<sdl::SdlBackend>();
    if (!b->initHeadless(width, height)) return nullptr;
    return b;
}

std::unique_ptr<RenderBackend> RenderBackend::createWindow(const WindowOptions &opts) {
    // Smooth scaling for sprites drawn at a size other than their pixels.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    auto b = std::make_unique<sdl::SdlBackend>();
    if (!b->initWindow(opts)) return nullptr;
    return b;
}

}  // namespace engine
