// One SDL_Renderer code path for the desktop window and the headless
// software surface.
#include "backend/sdl_backend.h"


#include <algorithm>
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

void Renderer::drawQuad(const Texture *tex, const Vec2 corners[4], Rect uv, Color4B color) {
    const float u0 = uv.minX(), v0 = uv.minY(), u1 = uv.maxX(), v1 = uv.maxY();
    const Vertex v[4] = {{corners[0], {u0, v1}, color},
                         {corners[1], {u1, v1}, color},
                         {corners[2], {u1, v0}, color},
                         {corners[3], {u0, v0}, color}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(tex, v, 4, idx, 6);
}

namespace sdl {

namespace {

constexpr float kMaxCoord = 1.0e7f;

SDL_BlendMode toSdl(BlendMode m) {
    return m == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

class SdlBackend final : public RenderBackend {
public:
    ~SdlBackend() override {
        if (TextureCache::getInstance().backend() == this)
            TextureCache::getInstance().bindBackend(nullptr);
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
        if (!o.software) {
            Uint32 rf = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, rf));
            if (!renderer_)
                logWarn(std::string("no accelerated renderer, using software: ") + SDL_GetError());
        }
        if (!renderer_) {
            // Without this the software renderer draws through a hidden GL texture.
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
        if (st)
            SDL_SetTextureBlendMode(st, mode);
        else
            SDL_SetRenderDrawBlendMode(renderer_.get(), mode);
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
        if (st && software_ && count >= 6 && count % 6 == 0) {
            // The software renderer copies a rectangle (upright or turned) many
            // times faster than it fills two triangles: quads that are
            // rectangles become copies, in order, the rest stay triangles.
            for (int k = 0; k < count; k += 6) {
                int q[6];
                for (int j = 0; j < 6; ++j) q[j] = indices ? indices[k + j] : k + j;
                if (!copyQuad(st, *sdlTex, q, mode)) drawGeometry(st, q, 6);
            }
            SDL_SetTextureColorMod(st, 255, 255, 255);
            SDL_SetTextureAlphaMod(st, 255);
            return;
        }
        drawGeometry(st, indices, count);
    }

    // Two triangles (a, b, c) and (a, c, d) as one image copy when they make a
    // rectangle with the texture upright in it and one colour.
    bool copyQuad(SDL_Texture *st, const SdlTexture &tex, const int q[6], SDL_BlendMode mode) {
        const int n = static_cast<int>(scratch_.size());
        if (q[3] != q[0] || q[4] != q[2]) return false;
        for (int j = 0; j < 6; ++j)
            if (q[j] < 0 || q[j] >= n) return false;
        const SDL_Vertex &a = scratch_[static_cast<size_t>(q[0])];
        const SDL_Vertex &b = scratch_[static_cast<size_t>(q[1])];
        const SDL_Vertex &c = scratch_[static_cast<size_t>(q[2])];
        const SDL_Vertex &d = scratch_[static_cast<size_t>(q[5])];
        auto sameColour = [](const SDL_Color &x, const SDL_Color &y) {
            return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
        };
        if (!sameColour(a.color, b.color) || !sameColour(a.color, c.color) ||
            !sameColour(a.color, d.color))
            return false;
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
        SDL_SetTextureBlendMode(st, mode);
        SDL_SetTextureColorMod(st, a.color.r, a.color.g, a.color.b);
        SDL_SetTextureAlphaMod(st, a.color.a);
        return SDL_RenderCopyExF(renderer_.get(), st, &src, &dst, angle, nullptr,
                                 static_cast<SDL_RendererFlip>(flip)) == 0;
    }

    void drawGeometry(SDL_Texture *st, const int *indices, int count) {
        const int numVerts = static_cast<int>(scratch_.size());
        if (st && software_ && hasTransposedTriangle(indices, count)) {
            // The software renderer turns two triangles that make an upright
            // rectangle into a plain copy and then loses a quarter-turn of the
            // texture; one triangle per call keeps the general path.
            for (int i = 0; i + 2 < count; i += 3) {
                int tri[3] = {indices ? indices[i] : i, indices ? indices[i + 1] : i + 1,
                              indices ? indices[i + 2] : i + 2};
                SDL_RenderGeometry(renderer_.get(), st, scratch_.data(), numVerts, tri, 3);
            }
            return;
        }
        SDL_RenderGeometry(renderer_.get(), st, scratch_.data(), numVerts, indices,
                           indices ? count : 0);
    }

    void pushClip(const Rect &world) override {
        // World corners to output pixels; y flips, so min/max are taken.
        float x0 = world.minX() * sx_ + tx_, x1 = world.maxX() * sx_ + tx_;
        float y0 = world.minY() * sy_ + ty_, y1 = world.maxY() * sy_ + ty_;
        int l = static_cast<int>(std::lround(std::min(x0, x1)));
        int r = static_cast<int>(std::lround(std::max(x0, x1)));
        int t = static_cast<int>(std::lround(std::min(y0, y1)));
        int b = static_cast<int>(std::lround(std::max(y0, y1)));
        SDL_Rect rc{l, t, std::max(0, r - l), std::max(0, b - t)};
        if (!clips_.empty()) {
            SDL_Rect out;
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
        ratio_ = frameW_ > 0 ? static_cast<float>(outW_) / static_cast<float>(frameW_) : 1.0f;
        if (ratio_ <= 0) ratio_ = 1.0f;
        updateMapping();
    }

    void setViewport(float scale, float offsetX, float offsetY) override {
        scale_ = scale > 0 ? scale : 1.0f;
        offX_ = offsetX;
        offY_ = offsetY;
        updateMapping();
    }

    void beginFrame(Color4B clear) override {
        if (!clips_.empty()) {
            logOnce("clip-unbalanced", "a frame ended with clip rectangles still pushed");
            clips_.clear();
        }
        applyClip();
        blend_ = BlendMode::Normal;
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_.get(), clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_.get());
    }

    void endFrame() override {
        if (headless_)
            SDL_RenderFlush(renderer_.get());
        else
            SDL_RenderPresent(renderer_.get());
    }

    Image readPixels() override {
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
        refreshOutputSize();
    }

    void updateMapping() {
        // Design units, y up from the frame's bottom, to output pixels, y down.
        sx_ = scale_ * ratio_;
        tx_ = offX_ * ratio_;
        sy_ = -scale_ * ratio_;
        ty_ = (static_cast<float>(frameH_) - offY_) * ratio_;
    }

    void applyClip() {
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

// An ARGB8888 texture of pw x ph pixels filled in place by `fill` (which gets
// the pixel memory and its pitch and answers false on failure). The software
// renderer lends its own pixels, so nothing else is allocated; another
// renderer gets them through one staging buffer. `opaque` receives whether
// every filled pixel is opaque.
SDL_Texture *makeFilled(SDL_Renderer *r, bool software, int pw, int ph, const PixelFill &fill,
                        std::optional<bool> known, bool &opaque) {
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
    SDL_Texture *t =
        makeFilled(b->sdlRenderer(), b->isSoftware(), pw, ph, fill, knownOpaque, opaque);
    if (!t) return nullptr;
    return std::make_shared<SdlTexture>(t, pw, ph, designSize, b->aliveToken(), opaque);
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
    SDL_Texture *t =
        makeFilled(b->sdlRenderer(), b->isSoftware(), pw, ph, fill, knownOpaque, opaque);
    if (!t) return false;
    st->replace(t, pw, ph, opaque);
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
    tex->setPending([t, finish = std::move(finish), onFailure = std::move(onFailure)](SdlTexture &st) {
        bool opaque = false;
        const bool ok = finish(opaque);
        SDL_UnlockTexture(t);
        if (ok)
            st.setOpaque(opaque);
        else if (onFailure && !st.dying())
            onFailure(st);
    }, true);
    start(px, pitch);
    return tex;
}

}  // namespace sdl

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
