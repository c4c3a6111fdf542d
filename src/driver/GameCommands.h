// The driver commands that need the game: state, content and the fake host.
#pragma once

namespace driver {

class Driver;

void registerGameCommands(Driver &drv);

}  // namespace driver
