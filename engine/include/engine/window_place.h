// Where the desktop window stood and how big it was, kept between runs in a
// small file of its own (never in the player's save: losing it costs nothing).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Screen points, y down, as the windowing system counts them.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect &) const = default;
};

struct WindowPlace {
    ScreenRect rect;         // the window's own area when neither maximised nor fullscreen
    bool maximised = false;  // it was left maximised (rect is where it goes back to)
    bool operator==(const WindowPlace &) const = default;
};

// The place saved in `path`; nothing when there is none, and nothing (logged)
// when the file is damaged or holds sizes no window can have.
std::optional<WindowPlace> readWindowPlace(const std::string &path);
// Writes the place beside `path` and renames it into place, so a run killed
// meanwhile leaves the old file; false (logged) when it cannot.
bool writeWindowPlace(const std::string &path, const WindowPlace &place);

// The saved place made to fit the displays there are now (their usable areas,
// the first is the primary one): kept where a good part of it is on one of
// them, shrunk to fit that display and moved wholly onto it; otherwise its
// size (shrunk to fit) centred on the primary display. Nothing without a
// display.
std::optional<WindowPlace> fitWindowPlace(const WindowPlace &saved,
                                          const std::vector<ScreenRect> &displays);

}  // namespace engine
