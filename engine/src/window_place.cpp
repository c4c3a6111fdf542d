/*
 * Keeps a window's position, size and maximised flag in a small JSON file and adjusts a saved
 * place to the displays at hand. Reading checks only the form and ranges of the values, so a place
 * just read may still lie off the screen until fitWindowPlace has moved it. Writing goes to a
 * temporary file beside the target and then renames it, so a failed write leaves the earlier file
 * in place.
 */
#include "engine/window_place.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {

namespace {

// No window is smaller than this, nor larger than any display can be.
constexpr int kMinSide = 120;
// Bounds x and y too, so x + width of a place that was read is at most 131072 and cannot overflow
// an int.
constexpr int kMaxSide = 65536;
// A window counts as on a display when this much of it shows there both ways.
constexpr int kVisible = 100;

// Length shared by two spans, 0 when they lie apart: 0 to 800 against 700 to 1700 gives 100.
int overlap(int a0, int a1, int b0, int b1) {
    return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}

}  // namespace

std::optional<WindowPlace> readWindowPlace(const std::string &path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    // With exceptions off, broken JSON gives a discarded value; that is no object, so whole()
    // refuses each key.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    auto whole = [&](const char *key, int lo, int hi) -> std::optional<int> {
        if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return std::nullopt;
        const auto v = j[key].get<long long>();
        if (v < lo || v > hi) return std::nullopt;
        return static_cast<int>(v);
    };
    const auto x = whole("x", -kMaxSide, kMaxSide), y = whole("y", -kMaxSide, kMaxSide);
    const auto w = whole("width", 1, kMaxSide), h = whole("height", 1, kMaxSide);
    if (!x || !y || !w || !h) {
        logWarn("window place " + path + " is damaged; the window opens at its default place");
        return std::nullopt;
    }
    WindowPlace p;
    p.rect = {*x, *y, *w, *h};
    // Optional, unlike the four numbers: a missing or non-boolean flag reads as false and the
    // place still counts.
    p.maximised =
        j.contains("maximised") && j["maximised"].is_boolean() && j["maximised"].get<bool>();
    return p;
}

bool writeWindowPlace(const std::string &path, const WindowPlace &place) {
    if (path.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error is not looked at here: without the folder the stream below fails to open, and that
    // is reported.
    fs::create_directories(fs::path(path).parent_path(), ec);
    const nlohmann::json j = {{"x", place.rect.x},
                              {"y", place.rect.y},
                              {"width", place.rect.width},
                              {"height", place.rect.height},
                              {"maximised", place.maximised}};
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump() << "\n";
        // Flushed before the check, so that an error in writing out the buffer shows in the
        // stream's state.
        out.flush();
        if (!out) {
            logWarn("cannot write the window place " + tmp);
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        logWarn("cannot write the window place " + path + ": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

std::optional<WindowPlace> fitWindowPlace(const WindowPlace &saved,
                                          const std::vector<ScreenRect> &displays) {
    std::vector<ScreenRect> usable;
    for (const ScreenRect &d : displays)
        if (d.width > 0 && d.height > 0) usable.push_back(d);
    if (usable.empty()) return std::nullopt;
    const ScreenRect &r = saved.rect;
    // The display most of the window is on.
    const ScreenRect *home = nullptr;
    long long best = 0;
    for (const ScreenRect &d : usable) {
        const int ox = overlap(r.x, r.x + r.width, d.x, d.x + d.width);
        const int oy = overlap(r.y, r.y + r.height, d.y, d.y + d.height);
        const long long area = static_cast<long long>(ox) * oy;
        // A window narrower than kVisible must show its full width. At x = -750, a window 800 wide
        // shows only 50 on a display starting at 0, which is too little.
        if (ox >= std::min(kVisible, r.width) && oy >= std::min(kVisible, r.height) &&
            area > best) {
            best = area;
            home = &d;
        }
    }
    const ScreenRect &d = home ? *home : usable.front();
    WindowPlace out = saved;
    // The lower bound shrinks with the display, since std::clamp needs low <= high: a display 100
    // wide gives 100 to 100.
    out.rect.width = std::clamp(r.width, std::min(kMinSide, d.width), d.width);
    out.rect.height = std::clamp(r.height, std::min(kMinSide, d.height), d.height);
    if (home) {
        // The width already fits the display, so these bounds are in order. On a display from 0 to
        // 1920, a window 800 wide at 1500 moves to 1120.
        out.rect.x = std::clamp(r.x, d.x, d.x + d.width - out.rect.width);
        out.rect.y = std::clamp(r.y, d.y, d.y + d.height - out.rect.height);
    } else {
        out.rect.x = d.x + (d.width - out.rect.width) / 2;
        out.rect.y = d.y + (d.height - out.rect.height) / 2;
    }
    return out;
}

}  // namespace engine
