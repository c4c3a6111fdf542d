#include "engine/svg_header.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

// Where attribute `name` of the tag [tag, end) sits, from the blank before
// it to past its closing quote, so that a cut drawing cut again does not
// grow.
std::optional<std::pair<size_t, size_t>> attributeSpan(const std::string &text, size_t tag,
                                                       size_t end, const std::string &name) {
    size_t pos = tag;
    while (true) {
        pos = text.find(name, pos + 1);
        if (pos == std::string::npos || pos >= end) return std::nullopt;
        const char before = text[pos - 1];
        size_t eq = pos + name.size();
        while (eq < end && std::isspace(static_cast<unsigned char>(text[eq]))) ++eq;
        if (!std::isspace(static_cast<unsigned char>(before)) || eq >= end || text[eq] != '=')
            continue;
        size_t q = eq + 1;
        while (q < end && std::isspace(static_cast<unsigned char>(text[q]))) ++q;
        if (q >= end || (text[q] != '"' && text[q] != '\'')) return std::nullopt;
        size_t q2 = text.find(text[q], q + 1);
        if (q2 == std::string::npos || q2 >= end) return std::nullopt;
        return std::make_pair(pos - 1, q2 + 1);
    }
}

}  // namespace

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
            vw > 0 && vh > 0 && std::isfinite(vw) && std::isfinite(vh))
            return Size(vw, vh);
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> svgPart(const std::vector<uint8_t> &data, Size whole,
                                            const Rect &part) {
    std::string text(data.begin(), data.end());
    size_t tag = text.find("<svg");
    if (tag == std::string::npos || tag + 4 >= text.size() ||
        !std::isspace(static_cast<unsigned char>(text[tag + 4])))
        return std::nullopt;
    size_t end = text.find('>', tag);
    if (end == std::string::npos) return std::nullopt;
    const std::string head = text.substr(tag, end - tag + 1);
    float vx = 0, vy = 0, vw = whole.width, vh = whole.height;
    if (auto vb = svgAttribute(head, "viewBox")) {
        if (std::sscanf(vb->c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &vx, &vy, &vw, &vh) != 4 ||
            !(vw > 0) || !(vh > 0) || !std::isfinite(vw) || !std::isfinite(vh))
            return std::nullopt;
        auto fit = svgAttribute(head, "preserveAspectRatio");
        const bool stretched = fit && fit->find("none") != std::string::npos;
        const float a = vw / vh, b = whole.width / whole.height;
        if (!stretched && std::fabs(a - b) > 1e-4f * b) return std::nullopt;
    }
    const float kx = vw / whole.width, ky = vh / whole.height;
    // Later spans first, so earlier offsets stay good.
    std::vector<std::pair<size_t, size_t>> spans;
    for (const char *name : {"width", "height", "viewBox"})
        if (auto sp = attributeSpan(text, tag, end, name)) spans.push_back(*sp);
    std::sort(spans.rbegin(), spans.rend());
    for (auto [from, to] : spans) text.erase(from, to - from);
    char attrs[256];
    std::snprintf(
        attrs, sizeof attrs, " width=\"%.9g\" height=\"%.9g\" viewBox=\"%.9g %.9g %.9g %.9g\"",
        static_cast<double>(part.size.width), static_cast<double>(part.size.height),
        static_cast<double>(vx + part.minX() * kx), static_cast<double>(vy + part.minY() * ky),
        static_cast<double>(part.size.width * kx), static_cast<double>(part.size.height * ky));
    text.insert(tag + 4, attrs);
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace engine
