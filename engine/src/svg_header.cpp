/*
 * Reads the opening tag of an SVG as plain text, without building an XML tree, and rewrites it to
 * show one part of the picture. The attribute lookup, the size query and the cropping all go
 * through the same strict tag reader and give nothing when it refuses the tag. The size query
 * looks at the head of the data only, while cropping copies the whole text, cuts attributes out by
 * the offsets the reader recorded and inserts new ones. The drawing's content is not parsed or
 * changed.
 */
#include "engine/svg_header.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace engine {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The cast matters: isalnum is undefined for negative values, which bytes of UTF-8 text can be
// where char is signed.
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
           c == '.';
}

// One attribute of the root tag: where it stands, from the blank before its
// name to past its closing quote, and what it says.
struct Attribute {
    size_t from = 0, to = 0;
    std::string name, value;
};

// The root tag: where "<svg" starts and its attributes in order. Nothing when
// there is no such tag or it is not a run of name="value" pairs, blank
// between, closed by ">" or "/>": a tag read some other way could be cut
// wrongly, so it is not read at all.
struct RootTag {
    size_t start = 0;
    std::vector<Attribute> attributes;

    // Names match case-sensitively and the first of any duplicates wins. The pointer is good only
    // while the tag lives.
    const Attribute *find(const std::string &name) const {
        for (const auto &a : attributes)
            if (a.name == name) return &a;
        return nullptr;
    }
};

std::optional<RootTag> readRootTag(const std::string &text) {
    RootTag tag;
    tag.start = text.find("<svg");
    if (tag.start == std::string::npos) return std::nullopt;
    size_t at = tag.start + 4;
    while (true) {
        const size_t blank = at;
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at >= text.size()) return std::nullopt;
        if (text[at] == '>' || text.compare(at, 2, "/>") == 0) return tag;
        if (at == blank) return std::nullopt;  // a name needs a blank before it
        Attribute attr;
        attr.from = blank;
        const size_t name = at;
        while (at < text.size() && isNameChar(text[at])) ++at;
        if (at == name) return std::nullopt;
        attr.name = text.substr(name, at - name);
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at >= text.size() || text[at] != '=') return std::nullopt;
        ++at;
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
        // Only the same kind of quote closes the value, so the other kind, or a ">", may stand
        // inside it.
        const size_t close = text.find(text[at], at + 1);
        if (close == std::string::npos) return std::nullopt;
        attr.value = text.substr(at + 1, close - at - 1);
        at = close + 1;
        // The next attribute's `from` is this same offset, so ranges never overlap: in <svg
        // width="10" height="5"> width covers 4 to 15 and height starts at 15.
        attr.to = at;
        tag.attributes.push_back(std::move(attr));
    }
}

// Numbers must be parted by at least one space or comma. Writing the tests as !(x > 0) turns away
// NaN along with zero and negative sizes.
std::optional<std::array<float, 4>> viewBoxOf(const std::string &v) {
    std::array<float, 4> b{};
    if (std::sscanf(v.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &b[0], &b[1], &b[2], &b[3]) != 4 ||
        !(b[2] > 0) || !(b[3] > 0) || !std::isfinite(b[2]) || !std::isfinite(b[3]))
        return std::nullopt;
    return b;
}

}  // namespace

std::optional<std::string> svgAttribute(const std::string &text, const std::string &name) {
    const auto tag = readRootTag(text);
    if (!tag) return std::nullopt;
    const Attribute *a = tag->find(name);
    return a ? std::optional<std::string>(a->value) : std::nullopt;
}

// Converts to pixels at 96 per inch: "10mm" gives about 37.8. The unit must match exactly, so
// "50%", "2em" and "12 px" give nothing.
std::optional<float> svgLength(const std::string &v) {
    const char *b = v.c_str();
    char *e = nullptr;
    float f = std::strtof(b, &e);
    if (e == b || !(f > 0) || !std::isfinite(f)) return std::nullopt;
    std::string unit(e);
    static const std::pair<const char *, float> units[] = {
        {"", 1.0f},    {"px", 1.0f},          {"pt", 96.0f / 72.0f}, {"pc", 16.0f},
        {"in", 96.0f}, {"mm", 96.0f / 25.4f}, {"cm", 96.0f / 2.54f}};
    for (const auto &[name, factor] : units)
        if (unit == name) return f * factor;
    return std::nullopt;
}

std::optional<Size> svgSize(const std::vector<uint8_t> &data) {
    // A root tag that does not close within these 4096 bytes counts as unreadable.
    const std::string head(data.begin(),
                           data.begin() + static_cast<long>(std::min<size_t>(data.size(), 4096)));
    const auto tag = readRootTag(head);
    if (!tag) return std::nullopt;
    const Attribute *w = tag->find("width"), *h = tag->find("height");
    if (w && h) {
        auto fw = svgLength(w->value), fh = svgLength(h->value);
        if (fw && fh) return Size(*fw, *fh);
    }
    // Reached also when width or height is present but not a usable length, such as "100%".
    if (const Attribute *vb = tag->find("viewBox"))
        if (auto b = viewBoxOf(vb->value)) return Size((*b)[2], (*b)[3]);
    return std::nullopt;
}

// `part` is in the units of `whole`, whose sides must not be zero. With whole 48x48, viewBox "0 0
// 24 24" and a 24x24 part at (12, 12), kx and ky are 0.5 and the new viewBox is "6 6 12 12".
std::optional<std::vector<uint8_t>> svgPart(const std::vector<uint8_t> &data, Size whole,
                                            const Rect &part) {
    std::string text(data.begin(), data.end());
    const auto tag = readRootTag(text);
    if (!tag) return std::nullopt;
    float vx = 0, vy = 0, vw = whole.width, vh = whole.height;
    if (const Attribute *vb = tag->find("viewBox")) {
        const auto b = viewBoxOf(vb->value);
        if (!b) return std::nullopt;
        std::tie(vx, vy, vw, vh) = std::tie((*b)[0], (*b)[1], (*b)[2], (*b)[3]);
        const Attribute *fit = tag->find("preserveAspectRatio");
        const bool stretched = fit && fit->value.find("none") != std::string::npos;
        const float a = vw / vh, r = whole.width / whole.height;
        // When the proportions differ and stretching is not asked for, a viewer scales evenly and
        // pads or crops, so separate factors for x and y would pick the wrong area.
        if (!stretched && std::fabs(a - r) > 1e-4f * r) return std::nullopt;
    }
    const float kx = vw / whole.width, ky = vh / whole.height;
    // Later attributes first, so earlier offsets stay good.
    for (auto it = tag->attributes.rbegin(); it != tag->attributes.rend(); ++it)
        if (it->name == "width" || it->name == "height" || it->name == "viewBox")
            text.erase(it->from, it->to - it->from);
    char attrs[256];
    // Nine significant digits are enough to carry a float through text unchanged.
    std::snprintf(
        attrs, sizeof attrs, " width=\"%.9g\" height=\"%.9g\" viewBox=\"%.9g %.9g %.9g %.9g\"",
        static_cast<double>(part.size.width), static_cast<double>(part.size.height),
        static_cast<double>(vx + part.minX() * kx), static_cast<double>(vy + part.minY() * ky),
        static_cast<double>(part.size.width * kx), static_cast<double>(part.size.height * ky));
    // Every cut lay after the tag's name, so this offset still holds; the leading blank in `attrs`
    // parts it from "<svg".
    text.insert(tag->start + 4, attrs);
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace engine
