// The game as a program for the runner: its start-up, its reset and its
// driver commands.
#pragma once

#include "driver/Runner.h"

driver::Program makeGameProgram(const driver::Options &opts);
