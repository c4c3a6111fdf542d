/*
 * Turns text into a QR symbol and the symbol into a texture. encodeQr has libqrencode build the
 * code and copies its modules into a plain grid of dark flags; qrTexture paints that grid, with a
 * quiet zone around it, at a whole number of pixels per module. Encoding needs no renderer, while
 * the texture needs the backend held by TextureCache.
 */
#include "engine/qr_code.h"

#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "backend/sdl_backend.h"
#include "engine/log.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

// Lets unique_ptr release the code through the library's own function.
struct QrFree {
    void operator()(QRcode *c) const { QRcode_free(c); }
};

constexpr uint32_t kDark = 0xFF3A2414;   // the game's dark brown, ARGB
constexpr uint32_t kLight = 0xFFFFFBF2;  // cream

}  // namespace

std::optional<QrSymbol> encodeQr(const std::string &text) {
    if (text.empty()) {
        logWarn("qr: no text to encode");
        return std::nullopt;
    }
    // Version 0: the smallest symbol that holds the text; modes are chosen
    // per run of characters (upper-case letters and digits go in the compact
    // alphanumeric mode).
    std::unique_ptr<QRcode, QrFree> code(
        QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    if (!code) {
        logWarn("qr: cannot encode a text of " + std::to_string(text.size()) + " bytes");
        return std::nullopt;
    }
    QrSymbol s;
    s.size = code->width;
    s.dark.resize(static_cast<size_t>(s.size) * s.size);
    // Only the lowest bit of each byte tells dark from light; the others carry the library's own
    // marks about the module.
    for (size_t i = 0; i < s.dark.size(); ++i) s.dark[i] = (code->data[i] & 1) != 0;
    return s;
}

TexturePtr qrTexture(const QrSymbol &symbol, float designSize, float pixelsPerUnit) {
    auto *backend = TextureCache::getInstance().backend();
    if (!backend || symbol.size <= 0) return nullptr;
    // Written as a negation so that NaN also falls back to 1.
    if (!(pixelsPerUnit > 0)) pixelsPerUnit = 1.0f;
    const int modules = symbol.size + 2 * kQrQuietZone;
    const int perModule =
        std::max(1, static_cast<int>(std::floor(designSize * pixelsPerUnit / modules)));
    // Rounding down keeps modules equally wide, so the texture can be smaller than asked. With 29
    // modules, designSize 100 and 2 pixels per unit, 200 / 29 gives 6 pixels each: 174 pixels, or
    // 87 units. The minimum of 1 can instead make it larger than designSize.
    const int px = modules * perModule;
    const Size units(static_cast<float>(px) / pixelsPerUnit, static_cast<float>(px) / pixelsPerUnit);
    auto tex = sdl::makeTexture(
        backend, px, px, units,
        [&](void *pixels, int pitch) {
            for (int y = 0; y < px; ++y) {
                // pitch counts bytes and may exceed px * 4, so the row is found by bytes before
                // the cast.
                auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(pixels) +
                                                         static_cast<ptrdiff_t>(y) * pitch);
                // Goes negative in the top margin and reaches symbol.size or more in the bottom
                // one, so at() is also asked about places outside the symbol.
                const int my = y / perModule - kQrQuietZone;
                for (int x = 0; x < px; ++x)
                    row[x] = symbol.at(x / perModule - kQrQuietZone, my) ? kDark : kLight;
            }
            return true;
        },
        true);
    // Scaled by a dialog's pop-in or the fit, modules keep hard edges.
    if (auto *t = dynamic_cast<sdl::SdlTexture *>(tex.get()))
        if (SDL_Texture *st = t->get()) SDL_SetTextureScaleMode(st, SDL_ScaleModeNearest);
    return tex;
}

}  // namespace engine
