// Entry point: the game in a window, or headless under the script driver.
#include <cstdio>
#include <string>
#include <vector>

#include "GameProgram.h"
#include "config.h"
#include "driver/Options.h"
#include "driver/Runner.h"
#include "engine/app_folders.h"

int main(int argc, char **argv) {
    engine::app::setName(config::APP_NAME);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> errors;
    driver::Options opts = driver::parseOptions(args, errors);
    if (auto status = driver::optionsExitStatus(opts, errors, stdout, stderr)) return *status;
    return driver::runProgram(opts, makeGameProgram(opts));
}
