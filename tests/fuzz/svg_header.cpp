// The SVG root-tag reader and cutter: any bytes are read without a fault; a
// size read is positive and finite; a drawing cut to a piece says it is the
// size of that piece, and cutting it again to its whole self keeps that size.
// The first four bytes choose the piece, the rest is the file.
#include <cmath>
#include <string>
#include <vector>

#include "fuzz_check.h"

#include "engine/svg_header.h"

namespace {

using fuzzcheck::check;

bool near(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(b)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 4) return 0;
    const std::vector<uint8_t> svg(data + 4, data + size);
    const auto whole = engine::svgSize(svg);
    if (!whole) return 0;
    check(whole->width > 0 && whole->height > 0 && std::isfinite(whole->width) &&
              std::isfinite(whole->height),
          "a size read is positive and finite");
    if (whole->width > 1e5f || whole->height > 1e5f) return 0;  // refused by the cache
    const float x = whole->width * static_cast<float>(data[0]) / 256.0f;
    const float y = whole->height * static_cast<float>(data[1]) / 256.0f;
    const float w = std::max(0.25f, (whole->width - x) * static_cast<float>(data[2] + 1) / 256.0f);
    const float h = std::max(0.25f, (whole->height - y) * static_cast<float>(data[3] + 1) / 256.0f);
    const engine::Rect piece(x, y, w, h);
    const auto cut = engine::svgPart(svg, *whole, piece);
    // Only the first 4 KB are read for a size: a longer file's tag may lie past it.
    if (!cut || cut->size() > 4096) return 0;
    const auto got = engine::svgSize(*cut);
    check(got.has_value(), "a cut drawing has a size");
    check(near(got->width, w) && near(got->height, h), "a cut drawing is the size of its piece");
    const auto again = engine::svgPart(*cut, *got, engine::Rect(0, 0, got->width, got->height));
    check(again.has_value(), "a cut drawing can be cut again");
    check(again->size() <= cut->size() + 32,
          "a drawing cut again grows by no more than its numbers");
    const auto same = engine::svgSize(*again);
    check(same && near(same->width, got->width) && near(same->height, got->height),
          "cutting a drawing to itself keeps its size");
    return 0;
}
