/*
 * Builds the set of callbacks a runner calls: either the demo scene alone, or the full game with
 * its start-up, module reset and driver commands, with nothing started until start is called.
 */
#include "GameProgram.h"

#include <memory>

#include "Startup.h"
#include "driver/DemoScene.h"
#include "driver/GameCommands.h"
#include "config.h"
#include "engine/app_folders.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "host/host.h"
#include "util/rand_rer.h"

driver::Program makeGameProgram(const driver::Options &opts) {
    // Also for programs that run the game in process (tests, the monkey).
    engine::app::setName(config::APP_NAME);
    driver::Program program;
    if (opts.demo) {
        program.start = [] {
            engine::FileUtils::getInstance().setSearchPaths({"src/", "res/"});
            Startup::registerFonts();
            engine::Director::getInstance().runWithScene(driver::makeDemoScene());
        };
        return program;
    }
    // Host and seed are copied into the closure because start may run after opts is gone. Both are
    // put in place before Startup::run, so start-up already works with them.
    program.start = [host = opts.host, seed = opts.seed] {
        // The fake host stands in for the phone's host application.
        if (host == "fake") host::install(std::make_shared<host::FakeHost>());
        if (seed) rand_rer::setFixedSeed(*seed);
        Startup::run();
    };
    program.resetModules = [] {
        Startup::resetAll();
        host::reset();
    };
    program.registerCommands = driver::registerGameCommands;
    return program;
}
