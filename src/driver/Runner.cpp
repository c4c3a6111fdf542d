#include "driver/Runner.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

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
        if (char *d = mkdtemp(tmpl.data())) dir = d;
    }
    ~TempStore() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

void openStore(const std::string &path) {
    engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>(path));
}

}  // namespace

int runProgram(const Options &opts, const Program &program) {
    if (opts.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (opts.lang == "en") engine::Device::overrideLanguage(engine::DeviceLanguage::English);
    if (opts.lang == "zh") engine::Device::overrideLanguage(engine::DeviceLanguage::Chinese);
    if (opts.host == "fake") engine::Device::overridePlatform(engine::PlatformKind::Android);

    // The store: an explicit file, a fresh temporary one headless, or the
    // player's own data folder in a window.
    std::unique_ptr<TempStore> temp;
    std::string storePath = opts.storePath;
    if (storePath.empty() && opts.headless) {
        temp = std::make_unique<TempStore>();
        if (!temp->dir.empty()) storePath = (temp->dir / "settings.db").string();
    }
    if (storePath.empty() && !opts.headless) storePath = engine::SettingsStore::defaultPath();
    if (storePath.empty()) engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>());
    else openStore(storePath);

    // The clock: virtual and frame-locked headless, real in a window.
    std::shared_ptr<engine::VirtualClock> vclock;
    if (opts.headless) {
        double start = opts.clock ? *opts.clock : static_cast<double>(std::time(nullptr));
        vclock = std::make_shared<engine::VirtualClock>(start);
        engine::Clock::setInstance(vclock);
    } else if (opts.clock) {
        engine::logWarn("--clock is only used headless");
    }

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
    ao.dataDirs = opts.dataDir;
#ifdef WW_DATA_DIRS
    ao.defaultDataDirs = WW_DATA_DIRS;
#endif
    engine::Director::getInstance().setStrictErrors(opts.strict);

    engine::Application app(ao);
    if (!app.start()) {
        engine::logError("the display could not be started");
        return 1;
    }
    engine::AudioEngine::instance().init(!opts.headless);
    // The start-up error trap: the error and its call trace go to the log
    // and start-up stops; no screen is shown.
    auto startGuarded = [&program]() {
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
    };
    if (!startGuarded()) {
        engine::Director::getInstance().purge();
        engine::AudioEngine::instance().shutdown();
        return 1;
    }

    if (!opts.headless) {
        int status = app.run();
        engine::AudioEngine::instance().shutdown();
        return status;
    }

    Runtime rt;
    rt.clock = vclock.get();
    rt.stepFrame = [&app](float dt) { app.stepFrame(dt); };
    rt.screenshot = [&app](const std::string &path) { return app.screenshot(path); };
    rt.restart = [&]() {
        engine::Director::getInstance().purge();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::AudioEngine::instance().stopMusic();
        engine::AudioEngine::instance().stopAllEffects();
        if (program.resetModules) program.resetModules();
        // The store is reopened from its file, as a new process would.
        if (!storePath.empty()) openStore(storePath);
        if (!startGuarded()) throw ScriptError("restart: start-up failed");
        app.renderFrame();
    };
    Driver drv(rt);
    if (program.registerCommands) program.registerCommands(drv);

    int status = 0;
    if (opts.script.empty()) {
        engine::logError("--headless needs --script FILE (or - for standard input)");
        status = 2;
    } else if (opts.script == "-") {
        status = drv.run(std::cin, std::cout, std::cerr, true);
    } else {
        std::ifstream in(opts.script);
        if (!in) {
            engine::logError("cannot read script \"" + opts.script + "\"");
            status = 2;
        } else {
            status = drv.run(in, std::cout, std::cerr, false);
        }
    }
    engine::Director::getInstance().purge();
    engine::AudioEngine::instance().shutdown();
    return status;
}

}  // namespace driver
