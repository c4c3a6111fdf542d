#include "Startup.h"

#include <memory>

#include "GameSystem/ResetAll.h"
#include "MyApp.h"
#include "config.h"
#include "data/Constants.h"
#include "engine/device.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/platform.h"
#include "host/host.h"
#include "util/AppUtil.h"
#include "util/AudioUtil.h"
#include "util/StoreNotice.h"
#include "util/UtilLanguage.h"
#include "util/rand_rer.h"

namespace Startup {

std::string Platform;

namespace {
std::unique_ptr<MyApp> app;

}  // namespace

// Layouts and code name the rounded number font by its old file name; it is
// drawn with our own rounded font. Chinese characters fall back to the CJK
// face of the current language first.
void registerFonts() {
    auto &fonts = engine::FontRegistry::getInstance();
    const engine::FontFace latin{"fonts/Comfortaa-Bold.ttf", 0};
    fonts.addAlias("NumberRes/ARLRDBD.TTF", latin);
    fonts.addAlias("", latin);
    const engine::FontFace sc{"fonts/NotoSansSC-subset.otf", 0};
    const engine::FontFace tc{"fonts/NotoSansTC-subset.otf", 0};
    if (Util::CurrentLanguageType == Util::Language_TW)
        fonts.setFallbacks({tc, sc, latin});
    else
        fonts.setFallbacks({sc, tc, latin});
}

void run() {
    // 1. Resources: screens and dialogs under "src/", everything else "res/".
    auto &files = engine::FileUtils::getInstance();
    files.setSearchPaths({"src/", "res/"});
    // Layouts may hold particle effects and skeletal animations.
    engine::registerParticleLayoutType();

    // 2. The design area and its fit, chosen once from the frame's shape.
    auto &director = engine::Director::getInstance();
    FitChoice fit = chooseFit(director.getFrameSize());
    director.setDesignResolutionSize(config::DESIGN_WIDTH, config::DESIGN_HEIGHT, fit.policy);

    // 3.-9. run under the caller's error trap.
    // 4. Shared services: only the audio service holds state at load (it
    // reads the saved music and sound switches).
    AudioUtil::create();
    // 5. Tables are compiled in; the constants take the logical screen.
    Constants::load(director.getWinSize());
    // 6. The state modules start from their defaults; saved state is read by
    // the main menu's first entry.
    // 7. The platform; the host bridge is installed by the program runner.
    Platform = engine::Device::platformName(engine::Device::platform());
    // 8. The host callbacks.
    AppUtil::setScriptFuncToHost();
    // 9. The language: the engine's, then the host's, which wins.
    Util::getCurLanguage();
    Util::getCurLanguageFromHost();
    // The browser's page around the game says its few lines in the same one.
    engine::platform::setLanguage(Util::CurrentLanguageType == Util::Language_TW   ? "zh-Hant"
                                  : Util::CurrentLanguageType == Util::Language_CH ? "zh-Hans"
                                                                                   : "en");
    registerFonts();
    // 10. What the store has to tell the player (a failed save, a repair).
    StoreNotice::install();
    app = std::make_unique<MyApp>();
    MyApp::registerViews();
    app->run();
}

void resetAll() {
    app.reset();
    resetAllModules();
    rand_rer::reset();
    Platform.clear();
}

}  // namespace Startup
