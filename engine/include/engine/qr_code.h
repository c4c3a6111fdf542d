// QR symbols of a text (through libqrencode) and their pictures: dark
// modules on a light ground with a quiet zone of four modules, drawn with a
// whole number of output pixels per module and without smoothing, so the
// symbol stays sharp at any frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/renderer.h"

namespace engine {

struct QrSymbol {
    int size = 0;  // modules on a side, without the quiet zone
    std::vector<bool> dark;  // row by row from the top
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < size && y < size &&
               dark[static_cast<size_t>(y) * size + x];
    }
};

// Medium error correction (about 15 % of the symbol may be lost). Nothing
// (logged) for an empty text or one too long for any symbol.
std::optional<QrSymbol> encodeQr(const std::string &text);

// Modules of quiet zone on every side.
inline constexpr int kQrQuietZone = 4;

// The picture of a symbol: as close to `designSize` units on a side as a
// whole number of pixels per module allows at `pixelsPerUnit` (never
// smaller than one pixel a module). Null without an output.
TexturePtr qrTexture(const QrSymbol &symbol, float designSize, float pixelsPerUnit);

}  // namespace engine
