// What the two result dialogs (GameEnd, GameDailyEnd) share: the turning
// ray, the level panel at its starting value, the wait for the slot machine
// and the coin rain, the buttons fading in.
#pragma once

#include <functional>
#include <initializer_list>

#include "engine/node.h"
#include "packages/mvc/ViewBase.h"

namespace ResultDialog {

// Timer keys on the dialog.
inline constexpr const char *kDelayKey = "resultDelay";
inline constexpr const char *kWaitKey = "resultWait";

// A result dialog takes over the screen (tag 888) and stays hidden until
// the overlays are gone (waitForOverlays).
void startHidden(engine::Node &dialog);

// The ray goes behind its siblings and turns 30 degrees a second, forever.
void turnLight(const engine::NodePtr &light);

// The experience level and the experience within it, as they are before the
// award is added.
struct LevelStart {
    int level = 1;
    long long exp = 0;
};
// The level and experience now, to be remembered before an award is added.
LevelStart levelNow();
// Shows "Lv. N" and the bar at the start.
void showLevelPanel(const engine::NodePtr &lv, const LevelStart &start);

// After `delay` seconds, checks every 0.3 s that the dialog's parent (the
// play screen) holds no tag-999 node (the slot machine, a coin rain); the
// first check that passes stops the checks and calls `show`.
void waitForOverlays(engine::Node &dialog, double delay, std::function<void()> show);

// The play screen's coin label shows the coin total at once.
void showCoinTotal();

// Makes the buttons visible at opacity 0 and fades them in over 0.2 s.
void fadeInButtons(std::initializer_list<engine::NodePtr> buttons);

// The play screen's operations the result dialogs call: false (logged)
// when no play screen is up.
bool playScreenNextLevel();
bool playScreenReplay();

// The ways out of a result dialog, each through the interstitial and taken
// once (`leaving`): `first` (the play screen's step, if any), then the
// dialog closes; or the main menu replaces the screen.
void leaveAndClose(ViewBase &dialog, bool &leaving, std::function<void()> first);
void leaveToMenu(ViewBase &dialog, bool &leaving);

}  // namespace ResultDialog
