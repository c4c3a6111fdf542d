// Puts every module-wide value of the game back to its initial value, as at
// process start (for tests and the driver's restart). The store, the clock,
// the host and the screens' hooks are left alone.
#pragma once

void resetAllModules();
