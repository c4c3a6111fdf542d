// The game's start-up: the fixed loading order, the fit of the design area
// to the device frame, the host connection and the language, then MyApp.
#pragma once

#include <string>

namespace Startup {

// The platform kind the engine reports ("android" on the phone).
extern std::string Platform;

// Runs start-up; throws what went wrong (the caller logs it and stops).
void run();
// The game's fonts: the rounded number font and the CJK fallbacks.
void registerFonts();
// Every module-wide value of the game back to its initial value.
void resetAll();

}  // namespace Startup
