// Driver commands that open the reward dialogs on the current screen with a
// given result, for looks that play reaches only rarely or never (a finish
// with fewer than two stars, a chosen slot prize).
#pragma once

namespace driver {

class Driver;

void registerRewardCommands(Driver &drv);

}  // namespace driver
