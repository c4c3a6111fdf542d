#include "engine/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "backend/sdl_backend.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

namespace {

struct RwCloser {
    void operator()(SDL_RWops *rw) const { SDL_RWclose(rw); }
};
struct SurfaceFree {
    void operator()(SDL_Surface *s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

bool endsWith(const std::string &s, const std::string &suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Value of attribute `name` inside the first <svg ...> tag.
std::optional<std::string> svgAttribute(const std::string &text, const std::string &name) {
    size_t tag = text.find("<svg");
    if (tag == std::string::npos) return std::nullopt;
    size_t end = text.find('>', tag);
    if (end == std::string::npos) return std::nullopt;
    size_t pos = tag;
    while (true) {
        pos = text.find(name, pos + 1);
        if (pos == std::string::npos || pos >= end) return std::nullopt;
        // A whole attribute name: preceded by blank, followed by '='.
        char before = text[pos - 1];
        size_t eq = pos + name.size();
        while (eq < end && (text[eq] == ' ' || text[eq] == '\t')) ++eq;
        if ((before == ' ' || before == '\n' || before == '\t' || before == '\r') && eq < end &&
            text[eq] == '=') {
            size_t q = text.find_first_of("\"'", eq);
            if (q == std::string::npos || q >= end) return std::nullopt;
            size_t q2 = text.find(text[q], q + 1);
            if (q2 == std::string::npos || q2 > end) return std::nullopt;
            return text.substr(q + 1, q2 - q - 1);
        }
    }
}

// A length in user units ("720", "720px", "10mm"), at the rasteriser's 96 dots
// per inch; a percentage or an unknown unit gives nothing.
std::optional<float> svgLength(const std::string &v) {
    const char *b = v.c_str();
    char *e = nullptr;
    float f = std::strtof(b, &e);
    if (e == b || !(f > 0) || !std::isfinite(f)) return std::nullopt;
    std::string unit(e);
    static const std::pair<const char *, float> units[] = {
        {"", 1.0f},   {"px", 1.0f},         {"pt", 96.0f / 72.0f}, {"pc", 16.0f},
        {"in", 96.0f}, {"mm", 96.0f / 25.4f}, {"cm", 96.0f / 2.54f}};
    for (const auto &[name, factor] : units)
        if (unit == name) return f * factor;
    return std::nullopt;
}

// The SVG's own size, as the rasteriser sees it: width/height, else the viewBox.
std::optional<Size> svgSize(const std::vector<uint8_t> &data) {
    std::string head(data.begin(),
                     data.begin() + static_cast<long>(std::min<size_t>(data.size(), 4096)));
    auto w = svgAttribute(head, "width"), h = svgAttribute(head, "height");
    if (w && h) {
        auto fw = svgLength(*w), fh = svgLength(*h);
        if (fw && fh) return Size(*fw, *fh);
    }
    if (auto vb = svgAttribute(head, "viewBox")) {
        float x, y, vw, vh;
        if (std::sscanf(vb->c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &vw, &vh) == 4 &&
            vw > 0 && vh > 0)
            return Size(vw, vh);
    }
    return std::nullopt;
}

}  // namespace

TextureCache &TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

void TextureCache::bindBackend(RenderBackend *backend) {
    if (backend == backend_) return;
    removeAllTextures();
    backend_ = backend;
}

void TextureCache::setPixelScale(float scale) {
    scaleSource_ = nullptr;
    pixelScale_ = scale > 0 && std::isfinite(scale) ? scale : 1.0f;
}

float TextureCache::pixelScale() const {
    if (scaleSource_) {
        float s = scaleSource_();
        if (s > 0 && std::isfinite(s)) return s;
    }
    return pixelScale_;
}

TexturePtr TextureCache::getTextureForKey(const std::string &path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

TexturePtr TextureCache::addImage(const std::string &path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    if (path.empty()) return nullptr;
    if (!backend_) {
        logOnce("texture-nobackend:" + path, "image requested before the renderer exists: " + path);
        return nullptr;
    }
    TexturePtr t = load(path);
    // Misses are remembered too, so a missing image costs one lookup.
    textures_[path] = t;
    return t;
}

TexturePtr TextureCache::load(const std::string &path) {
    FileUtils &fu = FileUtils::getInstance();
    if (!FileUtils::isResourceName(path)) {
        logOnce("texture-badname:" + path, "image name rejected: " + path);
        return nullptr;
    }
    if (endsWith(path, ".svg")) return loadSvg(path);
    if (fu.isFileExist(path)) {
        auto data = fu.readFile(path);
        if (!data) return nullptr;
        SDL_RWops *rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
        SurfacePtr s(rw ? IMG_Load_RW(rw, 1) : nullptr);
        if (!s) {
            logOnce("texture-bad:" + path, "cannot decode image " + path + ": " + IMG_GetError());
            return nullptr;
        }
        return sdl::makeTexture(backend_, s.get(),
                                Size(static_cast<float>(s->w), static_cast<float>(s->h)));
    }
    if (endsWith(path, ".png")) {
        std::string svg = path.substr(0, path.size() - 4) + ".svg";
        if (fu.isFileExist(svg)) return loadSvg(svg);
    }
    logOnce("texture-missing:" + path, "image not found: " + path);
    return nullptr;
}

namespace {

// Rasters are capped at this many pixels on a side (larger ones are made
// smaller, with a log line): no output draws a bigger texture in one piece.
constexpr int kMaxRasterSide = 4096;
// An SVG that says it is larger than this on a side is refused outright.
constexpr float kMaxSvgUnits = 100000.0f;

// Rasterises an SVG at `scale` pixels per unit; `own` receives its size in units.
SurfacePtr rasteriseSvg(const std::string &path, float scale, Size &own) {
    auto data = FileUtils::getInstance().readFile(path);
    if (!data) return nullptr;
    // IMG_LoadSizedSVG_RW leaves the stream open: it is closed here.
    std::unique_ptr<SDL_RWops, RwCloser> rw(
        SDL_RWFromConstMem(data->data(), static_cast<int>(data->size())));
    if (!rw) return nullptr;
    std::optional<Size> size = svgSize(*data);
    SurfacePtr s;
    if (!size) {
        // Size unknown from the header: rasterise once at its own size.
        s.reset(IMG_LoadSizedSVG_RW(rw.get(), 0, 0));
        if (!s) {
            logOnce("texture-bad:" + path, "cannot rasterise " + path + ": " + IMG_GetError());
            return nullptr;
        }
        size = Size(static_cast<float>(s->w), static_cast<float>(s->h));
        if (scale != 1.0f || s->w > kMaxRasterSide || s->h > kMaxRasterSide) {
            s.reset();
            SDL_RWseek(rw.get(), 0, RW_SEEK_SET);
        }
    }
    if (!s) {
        if (size->width > kMaxSvgUnits || size->height > kMaxSvgUnits) {
            logOnce("texture-huge:" + path, "image refused: " + path + " says it is " +
                                                std::to_string(size->width) + " x " +
                                                std::to_string(size->height));
            return nullptr;
        }
        auto [pw, ph] = rasterSize(*size, scale);
        if (std::max(pw, ph) == kMaxRasterSide &&
            std::max(size->width, size->height) * scale > kMaxRasterSide + 0.5f)
            logOnce("texture-capped:" + path, "image " + path + " rasterised at " +
                                                  std::to_string(pw) + " x " + std::to_string(ph) +
                                                  " pixels, the largest size allowed");
        s.reset(IMG_LoadSizedSVG_RW(rw.get(), pw, ph));
    }
    if (!s) {
        logOnce("texture-bad:" + path, "cannot rasterise " + path + ": " + IMG_GetError());
        return nullptr;
    }
    own = *size;
    return s;
}

}  // namespace

std::pair<int, int> rasterSize(Size own, float scale) {
    const float fw = own.width * scale, fh = own.height * scale;
    if (!(fw < 1e9f && fh < 1e9f)) return {kMaxRasterSide, kMaxRasterSide};
    long w = std::max(1L, std::lround(fw)), h = std::max(1L, std::lround(fh));
    const long side = std::max(w, h);
    if (side > kMaxRasterSide) {
        const double k = static_cast<double>(kMaxRasterSide) / static_cast<double>(side);
        w = std::clamp(std::lround(static_cast<double>(w) * k), 1L, static_cast<long>(kMaxRasterSide));
        h = std::clamp(std::lround(static_cast<double>(h) * k), 1L, static_cast<long>(kMaxRasterSide));
    }
    return {static_cast<int>(w), static_cast<int>(h)};
}

TexturePtr TextureCache::loadSvg(const std::string &path) {
    const float scale = pixelScale();
    Size own;
    SurfacePtr s = rasteriseSvg(path, scale, own);
    if (!s) return nullptr;
    TexturePtr t = sdl::makeTexture(backend_, s.get(), own);
    if (t) svgScale_[t.get()] = SvgSource{path, scale};
    return t;
}

void TextureCache::rasteriseAgain() {
    if (!backend_) return;
    const float scale = pixelScale();
    for (auto &[key, tex] : textures_) {
        if (!tex) continue;
        auto it = svgScale_.find(tex.get());
        if (it == svgScale_.end() || std::fabs(it->second.scale - scale) < 1e-3f) continue;
        Size own;
        SurfacePtr s = rasteriseSvg(it->second.path, scale, own);
        if (s && sdl::replacePixels(backend_, tex.get(), s.get())) it->second.scale = scale;
    }
}

TexturePtr TextureCache::addTextureFromSurface(SDL_Surface *surface, float scale) {
    if (!backend_ || !surface) return nullptr;
    if (!(scale > 0)) scale = 1.0f;
    return sdl::makeTexture(
        backend_, surface,
        Size(static_cast<float>(surface->w) / scale, static_cast<float>(surface->h) / scale));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second || it->second.use_count() == 1) {
            if (it->second) svgScale_.erase(it->second.get());
            it = textures_.erase(it);
        } else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string &path) {
    auto it = textures_.find(path);
    if (it == textures_.end()) return;
    if (it->second) svgScale_.erase(it->second.get());
    textures_.erase(it);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    svgScale_.clear();
}

}  // namespace engine
