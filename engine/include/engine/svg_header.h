// The root <svg> tag of an SVG file, read and edited as text without parsing
// the drawing: the size the rasteriser gives the file, and the same drawing
// cut down to a piece of it. Pure functions of the bytes given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/types.h"

namespace engine {

// Value of attribute `name` inside the first <svg ...> tag of `text`.
std::optional<std::string> svgAttribute(const std::string &text, const std::string &name);

// A length in user units ("720", "720px", "10mm"), at the rasteriser's 96 dots
// per inch; a percentage or an unknown unit gives nothing.
std::optional<float> svgLength(const std::string &v);

// The SVG's own size, as the rasteriser sees it: width/height, else the
// viewBox; read from the first 4 KB.
std::optional<Size> svgSize(const std::vector<uint8_t> &data);

// The same drawing cut down to `part` (units, top-left origin) of an SVG whose
// own size is `whole`: the root's size becomes the part's and its viewBox the
// matching piece of the old one. Nothing when the viewBox does not map evenly
// onto the size (it would be fitted with bands) or cannot be read.
std::optional<std::vector<uint8_t>> svgPart(const std::vector<uint8_t> &data, Size whole,
                                            const Rect &part);

}  // namespace engine
