/*
 * Turns sRGB colours into what a viewer with a colour deficiency sees, and measures how far apart
 * two colours look. Simulation goes from sRGB to linear light, through a 3x3 matrix and back, once
 * in doubles and once for 8-bit pixels. For a difference, both colours go through toLab and then
 * ciede2000. The functions keep no state apart from constant matrices and a lookup table filled on
 * first use, so they can be called in any order.
 */
#include "cvdsim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cvdsim {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0, for linear RGB.
const Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                          {0.114503, 0.786281, 0.099216},
                          {-0.003882, -0.048116, 1.051998}}};
// Each row makes one output channel and sums to 1 within a millionth, which keeps greys grey.
// Negative entries can push a channel out of range: pure red gives blue -0.01182, which
// linearToSrgb clamps to 0.
const Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                            {0.280085, 0.672501, 0.047413},
                            {-0.011820, 0.042940, 0.968881}}};
const Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                          {-0.078411, 0.930809, 0.147602},
                          {0.004733, 0.691367, 0.303900}}};

// Null means normal vision, and both simulate functions then return their input unchanged, with no
// rounding from a trip through linear light.
const Matrix *matrixOf(Vision v) {
    switch (v) {
        case Vision::Protanopia:
            return &kProtanopia;
        case Vision::Deuteranopia:
            return &kDeuteranopia;
        case Vision::Tritanopia:
            return &kTritanopia;
        default:
            return nullptr;
    }
}

double deg(double rad) { return rad * 180.0 / std::numbers::pi; }
double rad(double deg) { return deg * std::numbers::pi / 180.0; }

}  // namespace

const char *visionName(Vision v) {
    switch (v) {
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
        default:
            return "normal";
    }
}

// Compares against visionName, so the two cannot drift apart, but a new Vision must be added to
// this list. The match is exact and case-sensitive, and out is left alone on failure.
bool visionNamed(const std::string &name, Vision &out) {
    for (Vision v : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia})
        if (name == visionName(v)) {
            out = v;
            return true;
        }
    return false;
}

double srgbToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double linearToSrgb(double c) {
    // Matrix results may lie outside 0 to 1; simulate8 relies on this clamp when it narrows to a
    // byte.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

Rgb simulate(Rgb c, Vision v) {
    const Matrix *m = matrixOf(v);
    if (!m) return c;
    const double lin[3] = {srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b)};
    double out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = linearToSrgb((*m)[i][0] * lin[0] + (*m)[i][1] * lin[1] + (*m)[i][2] * lin[2]);
    return {out[0], out[1], out[2]};
}

std::array<unsigned char, 3> simulate8(unsigned char r, unsigned char g, unsigned char b,
                                       Vision v) {
    const Matrix *m = matrixOf(v);
    if (!m) return {r, g, b};
    // Built once, on the first call that needs it, so that an image does not cost three pow calls
    // per pixel for decoding. The entries equal srgbToLinear(i / 255.0), which keeps this path in
    // step with simulate.
    static const auto lin = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = srgbToLinear(i / 255.0);
        return t;
    }();
    const double in[3] = {lin[r], lin[g], lin[b]};
    std::array<unsigned char, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const double s = linearToSrgb((*m)[i][0] * in[0] + (*m)[i][1] * in[1] + (*m)[i][2] * in[2]);
        out[i] = static_cast<unsigned char>(std::lround(s * 255));
    }
    return out;
}

// Dividing by the white point makes x, y and z all 1 for white, hence L = 116 - 16 = 100 and a = b
// = 0.
Lab toLab(Rgb c) {
    const double r = srgbToLinear(c.r), g = srgbToLinear(c.g), b = srgbToLinear(c.b);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) {
        // The straight piece avoids the cube root's endless slope at zero. Both pieces give 6/29
        // at the join, and black gives 16/116, hence L = 0.
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference formula:
// implementation notes", with kL = kC = kH = 1.
double ciede2000(const Lab &p, const Lab &q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cBar7 = std::pow((c1 + c2) / 2, 7);
    // g is near 0.5 for dull colours and falls towards 0 for vivid ones, so a is stretched mostly
    // near grey. The 25^7 term keeps the division defined when both chromas are 0.
    const double g = 0.5 * (1 - std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        // Takes the short way round the circle: from 350 to 10 the raw -340 becomes 20. If either
        // colour is grey it has no hue, and dh stays 0.
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    const double lBar = (p.L + q.L) / 2, cBarP = (c1p + c2p) / 2;
    // A grey's hue is 0, so the plain sum is already the other colour's hue and must not be
    // halved.
    double hBar = h1 + h2;
    if (c1p * c2p != 0) {
        // Hues more than 180 apart are averaged across 0: 350 and 10 give (360 - 360) / 2 = 0,
        // where a plain mean would give 180, the opposite side.
        if (std::fabs(h1 - h2) <= 180)
            hBar = (h1 + h2) / 2;
        else
            hBar = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    // Peaks at 30 for a mean hue of 275 and fades on both sides, which confines the rt term to the
    // blues.
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double cBarP7 = std::pow(cBarP, 7);
    const double rc = 2 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sc = 1 + 0.045 * cBarP, sh = 1 + 0.015 * cBarP * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    // The signs of dC and dH matter in the last product, so it can raise or lower the result. For
    // (50, 0, 0) and (50, -1, 2), a is stretched to about -1.5, dC is 2.5, sc is 1.05625 and the
    // other terms vanish: 2.5 / 1.05625 = 2.3669.
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

// Takes exactly "#" and six digits in either case, and writes out only on success. "#FF8000" gives
// the bytes 255, 128 and 0, hence 1, 0.502 and 0.
bool parseHex(const std::string &hex, Rgb &out) {
    if (hex.size() != 7 || hex[0] != '#') return false;
    unsigned v = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char c = hex[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    out = {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
    return true;
}

}  // namespace cvdsim
