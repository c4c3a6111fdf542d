// Result dialog of a solved daily puzzle: the day's crowns, the coins and
// experience earned, the experience bar; next puzzle, main menu.
#pragma once

#include <string>

#include "packages/mvc/ViewBase.h"

class GameDailyEnd : public ViewBase {
public:
    GameDailyEnd(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "Dialog/GameDailyEnd"; }

    // Called by the play screen right after it adds the dialog; `won` is
    // always set (only solved puzzles end here).
    virtual void initData(long long score, double delay, bool won);
};
