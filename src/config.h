// Build-time configuration, fixed before any module loads.
#pragma once

namespace config {

// The program's name: its folders of saves and caches, its window's title and
// its environment variables (WORDWHEEL_LOG, WORDWHEEL_DATA) follow from it.
inline constexpr const char *APP_NAME = "wordwheel";

// Verbose diagnostics; above 1 the application object prints its
// configuration when it is created.
inline constexpr int DEBUG = 2;
// No frame statistics overlay.
inline constexpr bool CC_SHOW_FPS = false;
// Every module-wide value is declared by its module (in C++ the compiler
// holds us to it; kept for the printed configuration).
inline constexpr bool CC_DISABLE_GLOBAL = true;
// The design resolution every layout is made for.
inline constexpr int DESIGN_WIDTH = 720;
inline constexpr int DESIGN_HEIGHT = 1280;
// Replaced at start by the rule that picks the fit from the frame's shape.
inline constexpr const char *DEFAULT_FIT = "FIXED_WIDTH";

}  // namespace config
