// What a page around the game (the browser build's test) may ask of it:
// the running scene's node tree as the driver's dump gives it, with the
// viewport that maps its design units to frame points, and the settings
// store's values. Read-only.
#pragma once

extern "C" {
// One JSON line {"viewport": {"scale","offsetX","offsetY","frameW","frameH"},
// "tree": <dump>, "store": {key: value}} ({"tree": null} before the first
// scene); valid until the next call.
const char *ww_probe();
}
