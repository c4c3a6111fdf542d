// Driver commands of the play screen: tracing a word over the tiles and
// starting a level as the level list does.
#pragma once

namespace driver {

class Driver;

void registerPlayCommands(Driver &drv);

}  // namespace driver
