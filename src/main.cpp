// Entry point: the window, or the headless script driver.
#include <cstdio>
#include <string>
#include <vector>

#include "driver/DemoScene.h"
#include "driver/Options.h"
#include "driver/Runner.h"
#include "engine/director.h"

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
    program.start = [] {
        engine::Director::getInstance().runWithScene(driver::makeDemoScene());
    };
    return driver::runProgram(opts, program);
}
