// Sets up the engine services from the options and runs the program: the
// window's loop, or the headless driver over a script.
#pragma once

#include <functional>

#include "driver/Options.h"

namespace driver {

class Driver;

struct Program {
    // Builds the first screen (runs the game's start-up); called again by
    // `restart` after the engine and the modules were reset.
    std::function<void()> start;
    // Brings every module-wide value back to its initial value (restart).
    std::function<void()> resetModules;
    // Adds the game's own driver commands.
    std::function<void(Driver &)> registerCommands;
};

int runProgram(const Options &opts, const Program &program);

}  // namespace driver
