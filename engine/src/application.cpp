/*
 * Opens the window or headless surface, turns SDL events into engine input and drives the frame
 * loop. start() creates the backend that drawing relies on, and run() calls it if that has not
 * been done. A step polls events first, then advances the Director, then draws, so input takes
 * effect in the frame it arrives in. Mouse positions pass through the viewport, from frame units
 * with y down to design units with y up. Losing focus or being minimised puts the application in
 * the background, where game time and sound are held.
 */
#include "engine/application.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/app_folders.h"
#include "backend/image_lib.h"
#include "backend/sdl_backend.h"
#include "engine/audio.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/settings_store.h"
#include "engine/text_input.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

// Set at the end of a successful start(); the destructor clears it only if it still points to the
// object being destroyed.
Application *gInstance = nullptr;

// The fourth conversion catches trailing text: "720x1280" gives three items and passes,
// "720x1280p" gives four and is refused. On failure w and h keep their old values.
bool parseFrame(const std::string &v, int &w, int &h) {
    int a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(v.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3) return false;
    if ((x != 'x' && x != 'X') || a <= 0 || b <= 0 || a > 16384 || b > 16384) return false;
    w = a;
    h = b;
    return true;
}

}  // namespace

// Returns false only when an option lacks its value; a malformed size just logs a warning and
// leaves the size as it was. Parsing goes on after either. Unknown arguments go to rest, or are
// dropped when rest is null.
bool parseAppOptions(int argc, const char *const *argv, AppOptions &opts,
                     std::vector<std::string> *rest) {
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i] ? argv[i] : "";
        // Takes the next argument whatever it looks like and moves i past it, so the main loop
        // does not read it as an option.
        auto value = [&](std::string &out) {
            if (i + 1 >= argc || !argv[i + 1]) {
                logError("option " + a + " needs a value");
                ok = false;
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--frame") {
            if (value(v) && !parseFrame(v, opts.frameWidth, opts.frameHeight))
                logWarn("--frame wants WIDTHxHEIGHT (e.g. 720x1280), got: " + v);
        } else if (a.rfind("--frame=", 0) == 0) {
            if (!parseFrame(a.substr(8), opts.frameWidth, opts.frameHeight))
                logWarn("--frame wants WIDTHxHEIGHT (e.g. 720x1280), got: " + a.substr(8));
        } else if (a == "--fullscreen") {
            opts.fullscreen = true;
        } else if (a == "--software") {
            opts.software = true;
        } else if (a == "--headless") {
            opts.headless = true;
        } else if (a == "--data") {
            if (value(v)) opts.dataDirs = v;
        } else if (a.rfind("--data=", 0) == 0) {
            opts.dataDirs = a.substr(7);
        } else if (rest) {
            rest->push_back(a);
        }
    }
    return ok;
}

// Largest scale at which the shown area fits whole, centred in the frame. For 720x1280 shown in a
// 1080x1280 frame the ratios are 1.5 and 1, so scale is 1, offsetX is (1080 - 720) / 2 = 180 and
// offsetY is 0. With an empty size only the frame is filled in.
Viewport fitViewport(Size shown, Size frame) {
    Viewport vp;
    vp.frame = frame;
    if (shown.width <= 0 || shown.height <= 0 || frame.width <= 0 || frame.height <= 0) return vp;
    vp.scale = std::min(frame.width / shown.width, frame.height / shown.height);
    vp.offsetX = (frame.width - shown.width * vp.scale) / 2;
    vp.offsetY = (frame.height - shown.height * vp.scale) / 2;
    return vp;
}

// The inverse of fitViewport(), with y turned over. In a 1080x1280 frame with scale 1 and offsetX
// 180, the point (180, 0) at the top left of the picture becomes (0, 1280). Points on the edge
// count as inside; those in the bands give nullopt.
std::optional<Vec2> frameToDesignPoint(const Viewport &vp, Size shown, Vec2 p) {
    // Written as a negation so that a NaN scale is refused as well.
    if (!(vp.scale > 0)) return std::nullopt;
    Vec2 d((p.x - vp.offsetX) / vp.scale, (vp.frame.height - p.y - vp.offsetY) / vp.scale);
    if (d.x < 0 || d.y < 0 || d.x > shown.width || d.y > shown.height) return std::nullopt;
    return d;
}

Application::Application(AppOptions opts) : opts_(std::move(opts)) {}

Application::~Application() {
    if (gInstance == this) gInstance = nullptr;
    TextureCache &tc = TextureCache::getInstance();
    if (backend_) {
        // The scale source reads this application: it goes with it.
        tc.setPixelScale(tc.pixelScale());
        // Another application may have bound its own backend since, and that one must stay.
        if (tc.backend() == backend_.get()) tc.bindBackend(nullptr);
    }
    backend_.reset();
    if (sdlStarted_) {
        // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit().
        FontRegistry::getInstance().releaseFonts();
        if (TTF_WasInit()) TTF_Quit();
        if (image::loaded()) image::api()->Quit();
        // SDL counts subsystem starts, so this undoes only the one made in start().
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

Application *Application::getInstance() { return gInstance; }

// Does nothing if already started. On failure, whatever SDL has been started stays up until the
// destructor shuts it down.
bool Application::start() {
    if (backend_) return true;
    std::string dirs = opts_.dataDirs;
    // The first non-empty source wins: the option, then the environment variable, then the
    // default. Extra folders are put in front of the winner, so extra "/a" and data "/b" give
    // "/a:/b".
    if (dirs.empty()) {
        const char *env = std::getenv(app::envVar("DATA").c_str());
        if (env && *env) dirs = env;
    }
    if (dirs.empty()) dirs = opts_.defaultDataDirs;
    if (!opts_.extraDataDirs.empty()) dirs = opts_.extraDataDirs + ":" + dirs;
    if (!dirs.empty()) FileUtils::getInstance().setSearchRoots(dirs);

    if (opts_.headless) {
        // No display is needed or wanted, whatever the environment says.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!opts_.headless) {
            logError(std::string("cannot start SDL: ") + SDL_GetError());
            return false;
        }
        // The headless surface needs no video driver; input comes from the caller.
        logWarn(std::string("SDL video unavailable, running without events: ") + SDL_GetError());
    } else {
        sdlStarted_ = true;
    }
    // The image library is opened when an image first needs it.

    if (opts_.headless) {
        backend_ = RenderBackend::createHeadless(opts_.frameWidth, opts_.frameHeight);
    } else {
        backend_ = RenderBackend::createWindow(windowOptions());
    }
    if (!backend_) return false;
    // Noted at once, so savePlace() has a rectangle even if the window is never moved or resized.
    if (!backend_->isHeadless()) noteWindowedPlace();

    TextureCache &tc = TextureCache::getInstance();
    tc.bindBackend(backend_.get());
    // A function and not a number, so the value follows the viewport after a resize: scale 1.5
    // with pixel ratio 2 gives 3.
    tc.setPixelScaleSource([this] { return viewport().scale * backend_->pixelRatio(); });
    // onFrameResized() compares later sizes with this one to tell whether the Director's viewport
    // still applies.
    startFrame_ = backend_->frameSize();
    Director::getInstance().setFrameSize(startFrame_);
    gInstance = this;
    syncViewport();
    return true;
}

WindowOptions Application::windowOptions() const {
    WindowOptions wo;
    wo.width = opts_.frameWidth;
    wo.height = opts_.frameHeight;
    wo.fullscreen = opts_.fullscreen;
    wo.software = opts_.software;
    wo.title = opts_.title;
    auto saved = readWindowPlace(opts_.placeFile);
    if (!saved) return wo;
    // Only the position is taken from the saved place; the size comes from the options.
    if (!opts_.restoreSize) {
        saved->rect.width = wo.width;
        saved->rect.height = wo.height;
        saved->maximised = false;
    }
    std::vector<ScreenRect> displays;
    // SDL returns a negative count on failure, in which case the loop does not run and the list
    // stays empty.
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    // If the saved place cannot be fitted, wo.place stays unset and the window opens with the
    // plain size options.
    if (auto fit = fitWindowPlace(*saved, displays)) {
        wo.place = fit->rect;
        wo.maximised = fit->maximised;
    }
    return wo;
}

void Application::setWindowIcon() {
    SDL_Window *w = sdl::windowOf(backend_.get());
    if (!w || opts_.iconPath.empty()) return;
    // One size is enough: the windowing system scales it for the task bar.
    constexpr int kSide = 128;
    Image img = TextureCache::getInstance().svgPixels(opts_.iconPath, kSide, kSide);
    if (img.rgba.empty()) return;
    // The surface borrows the pixels of img without copying them, so it must be freed before img
    // goes out of scope. A row is width * 4 bytes, one byte per channel.
    SDL_Surface *s = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32,
                                                        img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(w, s);
    SDL_FreeSurface(s);
}

// Records the rectangle only while the window is in its normal state. After maximising or going
// fullscreen, windowed_ therefore still holds the size and position to come back to.
void Application::noteWindowedPlace() {
    SDL_Window *w = sdl::windowOf(backend_.get());
    if (!w) return;
    const Uint32 flags = SDL_GetWindowFlags(w);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                 SDL_WINDOW_MINIMIZED))
        return;
    ScreenRect r;
    SDL_GetWindowPosition(w, &r.x, &r.y);
    SDL_GetWindowSize(w, &r.width, &r.height);
    if (r.width > 0 && r.height > 0) windowed_ = r;
}

// Writes the last normal rectangle together with the current maximised state, so a window closed
// while maximised can later be restored to its smaller size. Nothing is written without a place
// file or a noted rectangle.
void Application::savePlace() {
    SDL_Window *w = sdl::windowOf(backend_.get());
    if (!w || opts_.placeFile.empty() || !windowed_) return;
    WindowPlace p;
    p.rect = *windowed_;
    p.maximised = (SDL_GetWindowFlags(w) & SDL_WINDOW_MAXIMIZED) != 0;
    writeWindowPlace(opts_.placeFile, p);
}

bool Application::isFullscreen() const {
    SDL_Window *w = sdl::windowOf(backend_.get());
    return w && (SDL_GetWindowFlags(w) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP));
}

void Application::toggleFullscreen() {
    SDL_Window *w = sdl::windowOf(backend_.get());
    if (!w) return;
    const bool on = !isFullscreen();
    // Must come before the switch: once the window is fullscreen, noteWindowedPlace() refuses to
    // record it.
    if (on) noteWindowedPlace();
    if (SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logWarn(std::string("cannot change to or from fullscreen: ") + SDL_GetError());
}

// Acts only when the combined state changes, so losing focus and then being minimised pauses the
// sound once. Coming back needs both focus and a window that is not minimised.
void Application::updateBackground() {
    const bool back = !focused_ || minimised_;
    if (back == background_) return;
    background_ = back;
    if (back) {
        // A finger cannot stay down on an app that went away.
        if (touching_) handleMouse(TouchPhase::Cancelled, lastMouse_.first, lastMouse_.second);
        AudioEngine::instance().pauseAll();
        logInfo("in the background: frames and sound held");
    } else {
        AudioEngine::instance().resumeAll();
        // Tells the loop in run() to restart its clock, so the time away is not counted as one
        // long frame.
        resumed_ = true;
        logInfo("back from the background");
    }
}

void Application::onWindowEvent(const SDL_WindowEvent &e) {
    // The window may have been resized, uncovered or remade: what it shows
    // is not known to be the last frame, so the next one is drawn whole.
    if (backend_ && e.event != SDL_WINDOWEVENT_MOVED && e.event != SDL_WINDOWEVENT_FOCUS_LOST &&
        e.event != SDL_WINDOWEVENT_FOCUS_GAINED)
        backend_->forgetLastFrame();
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // This event comes for size changes made by the user and by the program alike; data1
            // and data2 are the new width and height.
            onFrameResized(e.data1, e.data2);
            noteWindowedPlace();
            break;
        case SDL_WINDOWEVENT_MOVED:
            noteWindowedPlace();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // Held frames are still shown when the window is uncovered.
            if (background_ && backend_ && !backend_->isHeadless()) renderFrame();
            break;
        default:
            break;
    }
    // Run after the switch for any window event, as several cases change the two flags it
    // combines.
    updateBackground();
}

// The Director's viewport fits the frame the application started with. Once the window has another
// size, the one computed in onFrameResized() takes its place.
Viewport Application::viewport() const {
    if (resized_) return resizedViewport_;
    return Director::getInstance().getViewport();
}

Size Application::shownSize() const { return Director::getInstance().getWinSize(); }

void Application::syncViewport() {
    if (!backend_) return;
    Viewport vp = viewport();
    backend_->setViewport(vp.scale, vp.offsetX, vp.offsetY);
}

void Application::onFrameResized(int width, int height) {
    if (!backend_ || backend_->isHeadless() || width <= 0 || height <= 0) return;
    // The backend has to take in the new size before frameSize() is read; the event's own width
    // and height serve only as a check here.
    backend_->refreshOutputSize();
    Size frame = backend_->frameSize();
    // The logical screen was fixed at start; a new frame only rescales it.
    resized_ = !(frame == startFrame_);
    // When the window returns to its starting size this is skipped, and viewport() goes back to
    // the Director's own.
    if (resized_) resizedViewport_ = fitViewport(shownSize(), frame);
    syncViewport();
    // A drag sends many sizes: redraw the images for the scale it ends at.
    rasteriseDueAt_ = SDL_GetTicks64() + 250;
}

// Turns the mouse into a single touch: Began opens it, Moved continues it, and Ended or Cancelled
// closes it. With offsetX 180 and scale 1, a drag to x = 100 is passed on as -80, outside the
// shown area.
void Application::handleMouse(TouchPhase phase, int x, int y) {
    Director &d = Director::getInstance();
    const Viewport vp = viewport();
    const Vec2 p(static_cast<float>(x), static_cast<float>(y));
    // Kept so that updateBackground() has a position to cancel the touch at.
    lastMouse_ = {x, y};
    if (phase == TouchPhase::Began) {
        // A press in the bands around the shown area is no touch.
        auto at = frameToDesignPoint(vp, shownSize(), p);
        // touching_ stays false, so the moves and the lift that follow such a press are ignored as
        // well.
        if (!at) return;
        touching_ = true;
        d.queueTouch(TouchPhase::Began, *at);
        return;
    }
    if (!touching_) return;
    // Moves and the lift follow the finger wherever it goes.
    Vec2 at((p.x - vp.offsetX) / vp.scale, (vp.frame.height - p.y - vp.offsetY) / vp.scale);
    if (phase != TouchPhase::Moved) touching_ = false;
    d.queueTouch(phase, at);
}

// Empties the whole SDL queue and returns false once quitting was asked for. A headless run
// without SDL has no queue to read.
bool Application::pollEvents() {
    if (!sdlStarted_) return !quit_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                Director::getInstance().end(0);
                break;
            case SDL_WINDOWEVENT:
                onWindowEvent(e.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A second press without a lift between them must not open a new touch over the
                // one in progress.
                if (e.button.button == SDL_BUTTON_LEFT && !touching_)
                    handleMouse(TouchPhase::Began, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                // The button state is tested too, so plain pointer movement does not drag the
                // touch along.
                if (touching_ && (e.motion.state & SDL_BUTTON_LMASK))
                    handleMouse(TouchPhase::Moved, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    handleMouse(TouchPhase::Ended, e.button.x, e.button.y);
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode k = e.key.keysym.sym;
                const bool altEnter =
                    (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
                // Key repeats are skipped, or holding F11 would flip the window back and forth.
                if (!e.key.repeat && (k == SDLK_F11 || altEnter)) toggleFullscreen();
                // Held down, Backspace keeps erasing in a field taking text.
                if (k == SDLK_BACKSPACE && TextInput::instance().active())
                    Director::getInstance().queueKeyReleased(KeyCode::Backspace);
                // The text is handed to a callback, and nothing is queued when there is none to
                // paste.
                if (k == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && TextInput::instance().active())
                    TextInput::requestPaste([](std::optional<std::string> text) {
                        if (text) Director::getInstance().queueText(*text);
                    });
                break;
            }
            case SDL_KEYUP: {
                SDL_Keycode k = e.key.keysym.sym;
                // Alt+Enter has already switched fullscreen on the press, so its release must not
                // reach the game as Enter.
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
                    Director::getInstance().queueKeyReleased(KeyCode::Back);
                else if (k == SDLK_BACKSPACE) {
                    // A field taking text erased on the key's press already.
                    if (!TextInput::instance().active())
                        Director::getInstance().queueKeyReleased(KeyCode::Backspace);
                } else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && !alt)
                    Director::getInstance().queueKeyReleased(KeyCode::Enter);
                else if (k == SDLK_SPACE)
                    Director::getInstance().queueKeyReleased(KeyCode::Space);
                break;
            }
            case SDL_TEXTINPUT:
                Director::getInstance().queueText(e.text.text);
                break;
            default:
                break;
        }
    }
    return !quit_;
}

// Needs a backend and leaves the frame open: the caller must finish with endFrame(), and can read
// the pixels before that. The viewport is set again first, as it may have changed since the last
// frame.
void Application::drawTree() {
    syncViewport();
    backend_->beginFrame(clear_);
    // Nothing is drawn outside the shown area: the bands of show-all stay empty.
    const Size shown = shownSize();
    backend_->pushClip(Rect(0, 0, shown.width, shown.height));
    Director::getInstance().render(*backend_);
    backend_->popClip();
}

void Application::renderFrame() {
    if (!backend_) return;
    drawTree();
    backend_->endFrame();
}

// Runs one turn of the game with the given time step. Callers can pass draw as false to advance
// the game without showing it; capture() and screenshot() draw for themselves.
void Application::stepFrame(float dt, bool draw) {
    pollEvents();
    // Each resize moves the deadline on by 250 ms, and 0 means none is due. Sizes arriving at 1000
    // and 1100 ms lead to one redraw of the images, at 1350 ms or the first step after it.
    if (rasteriseDueAt_ != 0 && SDL_GetTicks64() >= rasteriseDueAt_) {
        rasteriseDueAt_ = 0;
        TextureCache::getInstance().rasteriseAgain();
    }
    // In the background the game's clocks stand still, as on the phone.
    if (!background_) Director::getInstance().mainLoop(dt);
    if (draw) renderFrame();
    // Between frames, so a locked settings file never holds a frame up.
    SettingsStore::instance().retryQueued();
}

// Returns 1 if the application cannot start, else the Director's exit status. A headless run
// advances by a fixed 1/60 s per step, so the game's time does not depend on how fast the machine
// is.
int Application::run() {
    if (!backend_ && !start()) return 1;
    Director &d = Director::getInstance();
    if (backend_->isHeadless()) {
        while (!d.isEnded() && !quit_) stepFrame(1.0f / 60.0f);
        return exitStatus();
    }
    // Once the game has set its resource folders up.
    setWindowIcon();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // Everything the loop keeps between turns lives in the closure: in the
    // browser this function's frame is gone while the loop runs.
    auto turn = [this, freq, last = SDL_GetPerformanceCounter()]() mutable {
        if (Director::getInstance().isEnded() || quit_) return platform::Step::Done;
        // Events must still be polled here, since regaining focus is what ends the background
        // state. The Director and drawing are left out.
        if (background_) {
            pollEvents();
            return platform::Step::Idle;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        if (resumed_) {
            // The time away is no frame time.
            resumed_ = false;
            // Setting last one sixtieth of a second back makes the first frame after the return a
            // normal one of about 0.0167 s.
            last = now - static_cast<Uint64>(freq / 60.0);
        }
        // A long stall (window dragged, debugger) must not fast-forward the game.
        float dt = static_cast<float>(static_cast<double>(now - last) / freq);
        dt = std::clamp(dt, 0.0f, Director::kMaxFrameTime);
        // Set to the real time and not to the clamped step, so time cut off by the clamp is
        // dropped and not made up in later frames.
        last = now;
        stepFrame(dt);
        return platform::Step::Frame;
    };
    platform::runFrameLoop(turn, [this] { savePlace(); });
    return exitStatus();
}

// Draws the current state without advancing it, so taking a picture does not move the game's
// clocks. Before start() the result is an empty image.
Image Application::capture() {
    if (!backend_) return {};
    if (backend_->isHeadless()) {
        // Drawn afresh, so frames stepped without drawing still show.
        renderFrame();
        return backend_->readPixels();
    }
    // A window's shown buffer cannot be read back: draw the frame again.
    drawTree();
    Image img = backend_->readPixels();
    backend_->endFrame();
    return img;
}

// Follows the same two paths as capture(), but writes a PNG file. Returns false before start() or
// when saving fails.
bool Application::screenshot(const std::string &path) {
    if (!backend_) {
        logError("screenshot before the application started");
        return false;
    }
    if (backend_->isHeadless()) {
        renderFrame();
        return backend_->savePng(path);
    }
    drawTree();
    // Saved before endFrame(), because the contents of the back buffer cannot be relied on once it
    // has been presented.
    bool ok = backend_->savePng(path);
    backend_->endFrame();
    return ok;
}

int Application::exitStatus() const { return Director::getInstance().getExitStatus(); }

}  // namespace engine
