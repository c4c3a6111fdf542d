// The reward presentation part of Util: the experience bar that fills level
// by level, the level-up dialog it opens, and the coin rain that every coin
// reward plays over the current screen.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <engine/node.h>

namespace Util {

// Timer key of the bar fill on its level panel.
inline constexpr const char *kLvLoadTimerKey = "lvloadAction";

// Fills the level panel ("lvnum", "LoadingBar", "Text") from startExp to
// goalExp (experience within startLv) every 0.06 s, crossing levels as the
// shown value reaches each requirement. When the goal is reached the shown
// value becomes the stored experience within the level, the level-up dialog
// opens if a level was crossed, and `done` runs. The fill belongs to the
// panel: removing the panel ends it.
void lvloadAction(const engine::NodePtr &panel, long long startExp, long long goalExp, int startLv,
                  std::function<void()> done = nullptr);

// Opens "LevelUp" on the current screen for the levels before and after.
void showLevelUp(int before, int after);

// The gold of arriving at every level from before + 1 to after (levels
// clamped to the table); 0 when after is not above before.
long long levelUpGold(int before, int after);

// The coin rain: a dimmed overlay (tag 999) that takes every touch, with two
// coin falls; it removes itself when both have finished.
void BonusAnimalScene();

// The coin label of the current screen (the play screen's or the main
// menu's), if it has one.
engine::NodePtr screenCoinLabel();
// The number a text node shows; absent when it shows none.
std::optional<long long> shownNumber(const engine::Node *node);

// Achievement banners for the result dialogs. Until the achievement dialogs
// install them, checkNewReceive finds nothing to announce.
struct ReceiveHooks {
    // Adds a banner to `dialog` when an achievement has just become complete
    // and returns it; null otherwise.
    std::function<engine::NodePtr(engine::Node &dialog)> checkNewReceive;
    // Starts showing the banner's first achievement.
    std::function<void(engine::Node &banner)> showFirst;
};
ReceiveHooks &receiveHooks();
engine::NodePtr checkNewReceive(engine::Node &dialog);
void showFirstReceive(const engine::NodePtr &banner);

// Hands the coin rain to the host bridge (a finished coin purchase rains).
void installRewardHooks();

}  // namespace Util
