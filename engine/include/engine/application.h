// Application: SDL start-up, the output (a desktop window or a headless
// surface), the event loop and screenshots. The Director does the frame's
// work; the application feeds it input and draws what it holds.
//
// In a window, run() loops at the display's rate (60 Hz without vsync) with
// the real frame time until the Director ends. Headless, the caller drives
// frames with stepFrame(dt), so a test or script can run exactly N frames.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/types.h"

struct SDL_WindowEvent;

namespace engine {

struct AppOptions {
    bool headless = false;
    // The device frame: the window's size in points (headless: the surface's).
    int frameWidth = 450;
    int frameHeight = 800;
    bool fullscreen = false;
    bool software = false;  // software renderer in the window too
    std::string title;  // empty: the program's name (app_folders.h)
    // Search roots (':'-separated). Empty: $<NAME>_DATA (app::envVar), else defaultDataDirs.
    std::string dataDirs;
    std::string defaultDataDirs;
    // Roots searched before those (':'-separated): a folder of extra or
    // replacement resources.
    std::string extraDataDirs;
    // Window only: the file the window's size and place are kept in between
    // runs (empty: not kept). Without restoreSize the size above wins and
    // only the place is taken from it.
    std::string placeFile;
    bool restoreSize = true;
    // Window only: an image resource (an SVG) drawn as the window's icon
    // when the window's loop starts.
    std::string iconPath;
};

// Reads the options the application understands from a command line:
//   --frame WxH  --fullscreen  --software  --headless  --data DIR
// Anything else is returned in `rest` (argv[0] excluded) for the caller.
// A malformed value is logged and the default kept. False only when an
// option lacks its value.
bool parseAppOptions(int argc, const char *const *argv, AppOptions &opts,
                     std::vector<std::string> *rest = nullptr);

// Maps a frame point (window points, y down) to design units; nothing when it
// falls outside the shown area (the bands of show-all).
std::optional<Vec2> frameToDesignPoint(const Viewport &vp, Size shown, Vec2 framePoint);
// The viewport that fits `shown` design units into `frame`, centred, uniformly.
Viewport fitViewport(Size shown, Size frame);

class Application {
public:
    explicit Application(AppOptions opts);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The started application, or null.
    static Application *getInstance();

    // Starts SDL, opens the output, binds the texture cache and tells the
    // Director the frame size. False (logged) when the output cannot be made.
    bool start();
    bool isStarted() const { return backend_ != nullptr; }

    // Window: loops until the Director ends or the window closes. Headless:
    // steps frames of 1/60 s until the Director ends. Returns the exit status.
    int run();

    // One frame: pending SDL events, Director::mainLoop(dt), then (unless
    // `draw` is false, for runs that only need the game's state) render.
    void stepFrame(float dt, bool draw = true);
    // Draws the current tree without advancing anything.
    void renderFrame();
    // Reads window/keyboard/mouse events into the Director's input queue;
    // false once the window was closed.
    bool pollEvents();

    // Draws the current tree and writes it as PNG; false (logged) on failure.
    bool screenshot(const std::string &path);
    // Draws the current tree and returns it as RGBA (for tests and tools).
    Image capture();

    int exitStatus() const;
    RenderBackend *backend() const { return backend_.get(); }
    const AppOptions &options() const { return opts_; }
    // The mapping in use: the Director's until the window is resized, then
    // the logical screen fitted into the new frame.
    Viewport viewport() const;
    // Area of design units shown (the logical screen; the design area under show-all).
    Size shownSize() const;

    void setClearColor(Color4B c) { clear_ = c; }

    // Frame-size change (also called for SDL resize events).
    void onFrameResized(int width, int height);

    // Window only: between fullscreen (on the desktop's own mode) and the
    // window it was. F11 and Alt+Enter do this.
    void toggleFullscreen();
    bool isFullscreen() const;

    // A window without the focus, or minimised, is in the background as a
    // phone app is: its frames stop (timers, actions and frame time hold)
    // and all sound is held, until it is back. Events go on being read.
    bool isInBackground() const { return background_; }

private:
    void syncViewport();
    void drawTree();
    void handleMouse(TouchPhase phase, int x, int y);
    void onWindowEvent(const SDL_WindowEvent &e);
    void updateBackground();
    WindowOptions windowOptions() const;
    void setWindowIcon();
    // The window's own area while it is neither maximised nor fullscreen.
    void noteWindowedPlace();
    void savePlace();

    AppOptions opts_;
    std::unique_ptr<RenderBackend> backend_;
    Color4B clear_{0, 0, 0, 255};
    bool sdlStarted_ = false;
    bool quit_ = false;
    bool touching_ = false;
    // Where the finger was last (frame pixels): a lost focus cancels it there.
    std::pair<int, int> lastMouse_{0, 0};
    bool resized_ = false;
    // SVGs are rasterised again once a resize has settled (ticks in ms; 0: none due).
    uint64_t rasteriseDueAt_ = 0;
    Viewport resizedViewport_;
    Size startFrame_;
    bool focused_ = true;
    bool minimised_ = false;
    bool background_ = false;
    // Set when the game comes back: the next frame does not count the pause.
    bool resumed_ = false;
    std::optional<ScreenRect> windowed_;
};

}  // namespace engine
