// pngcompare A B: A and B are two PNG files, or two folders whose PNGs of
// the same name are compared. For each pair that differs it prints the name,
// the number of differing pixels and the largest difference of a channel;
// a picture found on one side only is named too. With --boxes, the
// rectangle around the differing pixels of each pair is printed as well.
// Exit status 0 when all are
// the same pixels, 1 when any differ, 2 on a usage or read error.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Diff {
    bool readable = true;
    bool sameSize = true;
    long pixels = 0;
    int maxChannel = 0;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // around the differing pixels
};

bool gBoxes = false;

SDL_Surface *loadRgba(const std::string &path) {
    SDL_Surface *raw = IMG_Load(path.c_str());
    if (!raw) return nullptr;
    SDL_Surface *s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return s;
}

Diff compare(const std::string &a, const std::string &b) {
    Diff d;
    SDL_Surface *sa = loadRgba(a), *sb = loadRgba(b);
    if (!sa || !sb) {
        d.readable = false;
    } else if (sa->w != sb->w || sa->h != sb->h) {
        d.sameSize = false;
    } else {
        for (int y = 0; y < sa->h; ++y) {
            const auto *ra = static_cast<const Uint8 *>(sa->pixels) + y * sa->pitch;
            const auto *rb = static_cast<const Uint8 *>(sb->pixels) + y * sb->pitch;
            for (int x = 0; x < sa->w * 4; x += 4) {
                int worst = 0;
                for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(ra[x + c] - rb[x + c]));
                if (worst) {
                    const int px = x / 4;
                    if (d.pixels == 0) {
                        d.x0 = d.x1 = px;
                        d.y0 = d.y1 = y;
                    }
                    d.x0 = std::min(d.x0, px);
                    d.x1 = std::max(d.x1, px);
                    d.y1 = y;
                    ++d.pixels;
                    d.maxChannel = std::max(d.maxChannel, worst);
                }
            }
        }
    }
    SDL_FreeSurface(sa);
    SDL_FreeSurface(sb);
    return d;
}

// Prints a pair that differs; true when it is the same pixels.
bool report(const std::string &name, const Diff &d) {
    if (!d.readable) {
        std::printf("%s: cannot read (%s)\n", name.c_str(), IMG_GetError());
        return false;
    }
    if (!d.sameSize) {
        std::printf("%s: sizes differ\n", name.c_str());
        return false;
    }
    if (d.pixels) {
        std::printf("%s: %ld pixels differ, by up to %d", name.c_str(), d.pixels, d.maxChannel);
        if (gBoxes) std::printf(", within x %d-%d, y %d-%d", d.x0, d.x1, d.y0, d.y1);
        std::printf("\n");
    }
    return d.pixels == 0;
}

std::set<std::string> pngsIn(const fs::path &dir) {
    std::set<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        if (e.path().extension() == ".png") names.insert(e.path().filename().string());
    return names;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 4 && std::string(argv[1]) == "--boxes") {
        gBoxes = true;
        ++argv;
        --argc;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: pngcompare [--boxes] A.png B.png | pngcompare [--boxes] DIR_A DIR_B\n");
        return 2;
    }
    const fs::path a = argv[1], b = argv[2];
    std::error_code ec;
    if (!fs::is_directory(a, ec) || !fs::is_directory(b, ec)) {
        if (!fs::exists(a, ec) || !fs::exists(b, ec)) {
            std::fprintf(stderr, "pngcompare: %s or %s not found\n", argv[1], argv[2]);
            return 2;
        }
        return report(a.filename().string(), compare(a.string(), b.string())) ? 0 : 1;
    }
    const std::set<std::string> na = pngsIn(a), nb = pngsIn(b);
    bool same = true;
    long pairs = 0;
    for (const std::string &n : na) {
        if (!nb.count(n)) {
            std::printf("%s: only in %s\n", n.c_str(), argv[1]);
            same = false;
            continue;
        }
        ++pairs;
        same = report(n, compare((a / n).string(), (b / n).string())) && same;
    }
    for (const std::string &n : nb)
        if (!na.count(n)) {
            std::printf("%s: only in %s\n", n.c_str(), argv[2]);
            same = false;
        }
    std::printf("%ld pictures compared: %s\n", pairs, same ? "all the same pixels" : "some differ");
    return same ? 0 : 1;
}
