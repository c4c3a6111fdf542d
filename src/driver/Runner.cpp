#include "driver/Runner.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "driver/DataDirs.h"
#include "driver/Driver.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/texture_cache.h"

namespace driver {

namespace {

// A fresh store file in a private temporary folder, removed at exit.
struct TempStore {
    std::filesystem::path dir;
    TempStore() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "wordwheel-XXXXXX").string();
        // mkdtemp replaces the X characters inside tmpl itself. If it fails, dir stays empty, and
        // both the destructor and Session check for that.
        if (char *d = mkdtemp(tmpl.data())) dir = d;
    }
    ~TempStore() {
        std::error_code ec;
        // The error_code form reports failure through ec, since an exception leaving a destructor
        // would end the process.
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

void openStore(const std::string &path) {
    // The store in use lets go of its file (and its lock) first.
    engine::SettingsStore::setInstance(nullptr);
    if (path.empty())
        engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>());
    else
        engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>(path));
}

engine::AppOptions appOptions(const Options &opts) {
    engine::AppOptions ao;
    ao.headless = opts.headless;
    ao.fullscreen = opts.fullscreen;
    if (opts.frameW > 0) {
        ao.frameWidth = opts.frameW;
        ao.frameHeight = opts.frameH;
    } else if (opts.headless) {
        ao.frameWidth = 720;
        ao.frameHeight = 1280;
    }
    // The game's own resources stay behind an extra folder.
    ao.extraDataDirs = opts.dataDir;
    ao.defaultDataDirs = defaultDataDirs();
    if (!opts.headless) {
        // The window's size and place live beside the player's data, apart
        // from the save itself; an asked-for frame size wins over the kept one.
        const std::string data = engine::SettingsStore::defaultPath();
        if (!data.empty())
            ao.placeFile = (std::filesystem::path(data).parent_path() / "window.json").string();
        ao.restoreSize = opts.frameW == 0;
        ao.iconPath = "desktop/wordwheel.png";
    }
    return ao;
}

}  // namespace

// Everything one run owns. Members are destroyed in reverse order, so the driver, whose callbacks
// use app and clock, goes before them, and the temporary folder outlives all three.
struct Session::Impl {
    Options opts;
    Program program;
    std::unique_ptr<TempStore> temp;
    std::string storePath;
    std::shared_ptr<engine::VirtualClock> clock;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Driver> drv;

    // Turns any exception from the program's start-up into a logged error and false, so start()
    // and restart() can each choose how to fail.
    bool startGuarded() {
        try {
            program.start();
            return true;
        } catch (const std::exception &e) {
            engine::logError(std::string("start-up failed: ") + e.what() + "\n" +
                             engine::callTrace());
        } catch (...) {
            engine::logError("start-up failed: unknown error\n" + engine::callTrace());
        }
        return false;
    }

    // Simulates ending and reopening the app inside one process. Scenes go first, then textures,
    // sound and module values, and only then are the store reopened and the program started. The
    // application, the virtual clock and the store's path are kept, so time does not jump back.
    void restart() {
        engine::Director::getInstance().purge();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::AudioEngine::instance().stopMusic();
        engine::AudioEngine::instance().stopAllEffects();
        if (program.resetModules) program.resetModules();
        // The store is reopened from its file, as a new process would.
        openStore(storePath);
        // The script cannot go on without a first screen, so this ends it with status 2.
        if (!startGuarded()) throw ScriptError("restart: start-up failed");
        app->renderFrame();
    }
};

Session::Session(const Options &opts, Program program) : impl_(std::make_unique<Impl>()) {
    Impl &s = *impl_;
    s.opts = opts;
    s.program = std::move(program);
    // Set before SDL or any worker thread starts, so nothing reads them at once.
    if (opts.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);  // NOLINT(concurrency-mt-unsafe)
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // NOLINT(concurrency-mt-unsafe)
    }
    if (opts.lang == "en") engine::Device::overrideLanguage(engine::DeviceLanguage::English);
    if (opts.lang == "zh") engine::Device::overrideLanguage(engine::DeviceLanguage::Chinese);
    if (opts.host == "fake") engine::Device::overridePlatform(engine::PlatformKind::Android);

    // The store: an explicit file, a fresh temporary one headless, or the
    // player's own data folder in a window.
    s.storePath = opts.storePath;
    if (s.storePath.empty() && opts.headless) {
        s.temp = std::make_unique<TempStore>();
        if (!s.temp->dir.empty()) s.storePath = (s.temp->dir / "settings.db").string();
    }
    if (s.storePath.empty() && !opts.headless) s.storePath = engine::SettingsStore::defaultPath();
    openStore(s.storePath);

    // The clock: virtual and frame-locked headless, real in a window.
    if (opts.headless) {
        double start = opts.clock ? *opts.clock : static_cast<double>(std::time(nullptr));
        s.clock = std::make_shared<engine::VirtualClock>(start);
        engine::Clock::setInstance(s.clock);
    } else if (opts.clock) {
        engine::logWarn("--clock is only used headless");
    }
    engine::Director::getInstance().setStrictErrors(opts.strict);
    s.app = std::make_unique<engine::Application>(appOptions(opts));
}

// Scenes are purged while the application and module values still exist. The store is replaced
// here in the body, before impl_ is destroyed and TempStore deletes the folder that held its file.
Session::~Session() {
    engine::Director::getInstance().purge();
    engine::AudioEngine::instance().shutdown();
    if (impl_->program.resetModules) impl_->program.resetModules();
    impl_->app.reset();
    engine::Director::reset();
    engine::Clock::setInstance(std::make_shared<engine::RealClock>());
    engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>());
    engine::Device::clearLanguageOverride();
    engine::Device::clearPlatformOverride();
}

bool Session::start() {
    Impl &s = *impl_;
    if (!s.app->start()) {
        engine::logError("the display could not be started");
        return false;
    }
    engine::AudioEngine::instance().init(!s.opts.headless);
    // The start-up error trap: no screen is shown after a failure.
    if (!s.startGuarded()) {
        engine::Director::getInstance().purge();
        return false;
    }
    if (s.opts.headless) {
        Runtime rt;
        rt.clock = s.clock.get();
        // Frames are not drawn unless a screenshot asks (the tree is the same),
        // or --draw asks for every frame to be drawn as in a window.
        rt.stepFrame = [&s](float dt) { s.app->stepFrame(dt, s.opts.draw); };
        rt.screenshot = [&s](const std::string &path) { return s.app->screenshot(path); };
        rt.restart = [&s]() { s.restart(); };
        s.drv = std::make_unique<Driver>(rt);
        if (s.program.registerCommands) s.program.registerCommands(*s.drv);
    }
    return true;
}

Driver &Session::driver() {
    if (!impl_->drv) throw std::logic_error("the driver exists only in a started headless run");
    return *impl_->drv;
}

// Needs a successful headless start(), otherwise driver() throws. Error text goes to the process's
// stderr and is not part of the returned string.
std::string Session::run(const std::string &script, int *status) {
    std::istringstream in(script);
    std::ostringstream out;
    int rc = driver().run(in, out, std::cerr, false);
    if (status) *status = rc;
    return out.str();
}

int Session::loop() { return impl_->app->run(); }

int runProgram(const Options &opts, const Program &program) {
    if (opts.headless && opts.script.empty()) {
        engine::logError("--headless needs --script FILE (or - for standard input)");
        return 2;
    }
    std::error_code ec;
    if (!opts.dataDir.empty() && !std::filesystem::is_directory(opts.dataDir, ec)) {
        std::fprintf(stderr, "wordwheel: --data: there is no folder %s\n", opts.dataDir.c_str());
        return 2;
    }
    Session session(opts, program);
    switch (engine::SettingsStore::instance().problem()) {
        case engine::SettingsStore::Problem::BadPath:
            std::fprintf(stderr, "wordwheel: the settings file %s cannot be used here\n",
                         engine::SettingsStore::instance().path().c_str());
            return 2;
        case engine::SettingsStore::Problem::InUse:
            std::fprintf(stderr,
                         "wordwheel: another copy of the game is using %s; close it first\n",
                         engine::SettingsStore::instance().path().c_str());
            return 1;
        case engine::SettingsStore::Problem::None:
            break;
    }
    if (!session.start()) return 1;
    if (!opts.headless) return session.loop();

    if (opts.script == "-") return session.driver().run(std::cin, std::cout, std::cerr, true);
    std::ifstream in(opts.script);
    if (!in) {
        engine::logError("cannot read script \"" + opts.script + "\"");
        return 2;
    }
    return session.driver().run(in, std::cout, std::cerr, false);
}

}  // namespace driver
