// The play screen shared by level mode (GameLevel) and daily mode
// (GameDaily): the answer grid, the plate of letter tiles, the judging, the
// score bar and the two button bars.
//
// The operations its dialogs call (the result dialogs, the jar, the slot
// machine, the in-game settings) are virtual, so that a dialog depends only
// on this header and each mode replaces what differs.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/types.h"
#include "packages/mvc/ViewBase.h"

class MainScene : public ViewBase {
public:
    MainScene(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "MainScene/MainScene"; }

    // The live play screen (either mode) and the coin label dialogs refresh.
    static inline std::weak_ptr<MainScene> self_;
    static inline engine::NodeWeak CoinNum;

    // Lays out the next puzzle on this screen; false (with its own notice)
    // when there is none.
    virtual bool nextLevel();
    // Starts the current puzzle again on this screen; spends no energy.
    virtual void playCurLevelGame();
    // True while the puzzle may be ended early from the settings dialog.
    virtual bool isPassLevel();
    // Ends the puzzle; the result dialog follows after `delay` seconds.
    virtual void gameFinish(double delay);
    // One coin flies from `worldPoint` to the coin counter, which then counts
    // up to the player's coin total.
    virtual void addCoinAction(engine::Vec2 worldPoint);
};
