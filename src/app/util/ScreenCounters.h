// The counters a screen shows of the player's purse, for the dialogs over it:
// the main menu's coins and energy, the play screen's coins, the calendar's
// keys. Looked up by the screen's view name and the layout path of each
// label, so a dialog needs no screen class to count them up or to stand in
// for a counter while it is open.
#pragma once

#include <engine/node.h>

namespace ScreenCounters {

enum class Kind { Coin, Energy, Key };

// The text label of that count on the screen view; null where it has none.
engine::NodePtr label(const engine::Node *screen, Kind kind);
// The panel that holds the label (the counter a player touches).
engine::NodePtr panel(const engine::Node *screen, Kind kind);
// The layout paths, for the test that checks them against the layouts.
struct Where {
    const char *screen;
    const char *layout;
    Kind kind;
    const char *path;
};
const Where *begin();
const Where *end();

}  // namespace ScreenCounters
