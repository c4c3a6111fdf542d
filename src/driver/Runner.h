// Sets up the engine services from the options and runs the program: the
// window's loop, or the headless driver over a script. A Session is the
// headless half on its own, for scenario tests that drive the game in
// process through the same commands.
#pragma once

#include <functional>
#include <memory>
#include <string>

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

// The engine services, the application and the driver of one run.
class Session {
public:
    Session(const Options &opts, Program program);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Starts the output and runs the program's start-up under the error
    // trap (the error and its call trace are logged). False on failure.
    bool start();
    // Headless only: the script driver of this run.
    Driver &driver();
    // Runs script lines; returns what they printed. `status` gets the exit
    // status the script would end the process with.
    std::string run(const std::string &script, int *status = nullptr);
    // The window's loop (window runs only); returns the exit status.
    int loop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

int runProgram(const Options &opts, const Program &program);

}  // namespace driver
