// Entry point: the game in a window, or headless under the script driver.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Startup.h"
#include "driver/GameCommands.h"
#include "driver/Options.h"
#include "driver/Runner.h"
#include "host/host.h"
#include "util/rand_rer.h"

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> errors;
    driver::Options opts = driver::parseOptions(args, errors);
    for (const auto &e : errors) std::fprintf(stderr, "wordwheel: %s\n", e.c_str());
    if (opts.help) {
        std::fputs(driver::usageText(), stdout);
        return 0;
    }
    driver::Program program;
    program.start = [&opts] {
        // The fake host stands in for the phone's host application.
        if (opts.host == "fake") host::install(std::make_shared<host::FakeHost>());
        if (opts.seed) rand_rer::setFixedSeed(*opts.seed);
        Startup::run();
    };
    program.resetModules = [] {
        Startup::resetAll();
        host::reset();
    };
    program.registerCommands = driver::registerGameCommands;
    return driver::runProgram(opts, program);
}
