// cvdsim: how the game's pictures and outcome colours look under the three
// common colour-vision deficiencies.
//
//   cvdsim image IN.png OUT.png VISION       the picture as seen with VISION
//   cvdsim sheet IN.png OUT.png              normal, protanopia, deuteranopia
//                                            and tritanopia side by side (a wide
//                                            picture: one under the other), half size
//   cvdsim contrast NAME=#RRGGBB ...         the smallest CIEDE2000 difference and
//                                            luminance contrast between any two of
//                                            the colours, under each vision (Markdown)
//   cvdsim check                             the formulas against published values
//
// VISION is normal, protanopia, deuteranopia or tritanopia.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cvdsim.h"

using namespace cvdsim;

namespace {

constexpr Vision kAll[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                           Vision::Tritanopia};

SDL_Surface *load(const char *path) {
    SDL_Surface *raw = IMG_Load(path);
    if (!raw) {
        std::fprintf(stderr, "cvdsim: cannot read %s: %s\n", path, IMG_GetError());
        return nullptr;
    }
    SDL_Surface *s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return s;
}

unsigned char *px(SDL_Surface *s, int x, int y) {
    return static_cast<unsigned char *>(s->pixels) + y * s->pitch + x * 4;
}

// Writes `src` as seen with v into `dst` at (ox, oy), scaled down by `shrink`
// (1 or 2: a 2x2 box average).
void paint(SDL_Surface *src, SDL_Surface *dst, int ox, int oy, int shrink, Vision v) {
    for (int y = 0; y + shrink <= src->h; y += shrink)
        for (int x = 0; x + shrink <= src->w; x += shrink) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < shrink; ++dy)
                for (int dx = 0; dx < shrink; ++dx)
                    for (int c = 0; c < 4; ++c) sum[c] += px(src, x + dx, y + dy)[c];
            const int n = shrink * shrink;
            auto out = simulate8(static_cast<unsigned char>(sum[0] / n),
                                 static_cast<unsigned char>(sum[1] / n),
                                 static_cast<unsigned char>(sum[2] / n), v);
            unsigned char *d = px(dst, ox + x / shrink, oy + y / shrink);
            d[0] = out[0];
            d[1] = out[1];
            d[2] = out[2];
            d[3] = static_cast<unsigned char>(sum[3] / n);
        }
}

int image(const char *in, const char *out, const std::string &vision, bool sheet) {
    Vision v = Vision::Normal;
    if (!sheet && !visionNamed(vision, v)) {
        std::fprintf(stderr, "cvdsim: unknown vision %s\n", vision.c_str());
        return 2;
    }
    SDL_Surface *src = load(in);
    if (!src) return 1;
    // A sheet puts a tall picture's four views side by side, a wide one's
    // one under the other.
    const bool across = src->h >= src->w;
    const int hw = src->w / 2, hh = src->h / 2;
    const int w = sheet ? (across ? hw * 4 : hw) : src->w;
    const int h = sheet ? (across ? hh : hh * 4) : src->h;
    SDL_Surface *dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (sheet)
        for (int i = 0; i < 4; ++i)
            paint(src, dst, across ? i * hw : 0, across ? 0 : i * hh, 2, kAll[i]);
    else
        paint(src, dst, 0, 0, 1, v);
    const int rc = IMG_SavePNG(dst, out) == 0 ? 0 : 1;
    if (rc) std::fprintf(stderr, "cvdsim: cannot write %s: %s\n", out, IMG_GetError());
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
    return rc;
}

double luminance(Rgb c) {
    return 0.2126 * srgbToLinear(c.r) + 0.7152 * srgbToLinear(c.g) + 0.0722 * srgbToLinear(c.b);
}

int contrast(int argc, char **argv) {
    std::vector<std::string> names;
    std::vector<Rgb> colours;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const size_t eq = a.find('=');
        Rgb c{};
        if (eq == std::string::npos || !parseHex(a.substr(eq + 1), c)) {
            std::fprintf(stderr, "cvdsim: want NAME=#RRGGBB, not %s\n", a.c_str());
            return 2;
        }
        names.push_back(a.substr(0, eq));
        colours.push_back(c);
    }
    if (colours.size() < 2) {
        std::fprintf(stderr, "cvdsim: contrast wants two colours or more\n");
        return 2;
    }
    std::printf(
        "| vision | smallest CIEDE2000 | between | smallest luminance contrast | between |\n");
    std::printf("|---|---|---|---|---|\n");
    for (Vision v : kAll) {
        double bestE = 1e9, bestC = 1e9;
        std::string pairE, pairC;
        for (size_t i = 0; i < colours.size(); ++i)
            for (size_t j = i + 1; j < colours.size(); ++j) {
                const Rgb a = simulate(colours[i], v), b = simulate(colours[j], v);
                const double e = ciede2000(toLab(a), toLab(b));
                const double la = luminance(a), lb = luminance(b);
                const double c = (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
                const std::string pair = names[i] + " / " + names[j];
                if (e < bestE) bestE = e, pairE = pair;
                if (c < bestC) bestC = c, pairC = pair;
            }
        std::printf("| %s | %.1f | %s | %.2f:1 | %s |\n", visionName(v), bestE, pairE.c_str(),
                    bestC, pairC.c_str());
    }
    return 0;
}

int check() {
    int failed = 0;
    auto expect = [&](bool ok, const char *what) {
        if (!ok) {
            std::fprintf(stderr, "cvdsim check failed: %s\n", what);
            ++failed;
        }
    };
    // Pairs 1, 7 and 17 of Sharma, Wu and Dalal's test data.
    struct Pair {
        Lab x, y;
        double de;
    };
    const Pair pairs[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                          {{50, 0, 0}, {50, -1, 2}, 2.3669},
                          {{50, 2.5, 0}, {73, 25, -18}, 27.1492}};
    for (const auto &p : pairs)
        expect(std::fabs(ciede2000(p.x, p.y) - p.de) < 1e-4, "CIEDE2000 pair");
    // Every simulation keeps white white and a grey grey (the rows sum to 1).
    for (Vision v : kAll) {
        for (double g : {1.0, 0.5, 0.0}) {
            const Rgb s = simulate({g, g, g}, v);
            expect(
                std::fabs(s.r - g) < 2e-3 && std::fabs(s.g - g) < 2e-3 && std::fabs(s.b - g) < 2e-3,
                "grey stays grey");
        }
    }
    // Red and green, far apart to normal eyes, come close without L or M cones.
    const Rgb red{0.8, 0.2, 0.2}, green{0.3, 0.6, 0.2};
    const double normal = ciede2000(toLab(red), toLab(green));
    expect(ciede2000(toLab(simulate(red, Vision::Deuteranopia)),
                     toLab(simulate(green, Vision::Deuteranopia))) < normal / 2,
           "deuteranopia brings red and green together");
    expect(ciede2000(toLab(simulate(red, Vision::Protanopia)),
                     toLab(simulate(green, Vision::Protanopia))) < normal / 2,
           "protanopia brings red and green together");
    std::printf("%d passed, %d failed\n", failed ? 0 : 1, failed ? 1 : 0);
    return failed ? 1 : 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: cvdsim image IN.png OUT.png VISION | sheet IN.png OUT.png |\n"
                 "       contrast NAME=#RRGGBB ... | check\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    if (cmd == "check" && argc == 2) return check();
    if (cmd == "contrast") return contrast(argc, argv);
    if (cmd == "image" && argc == 5) return image(argv[2], argv[3], argv[4], false);
    if (cmd == "sheet" && argc == 4) return image(argv[2], argv[3], "", true);
    return usage();
}
