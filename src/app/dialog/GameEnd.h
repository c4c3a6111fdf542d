// Result dialog of a level-mode puzzle: stars, score, best score, the coins
// and experience earned, the experience bar; next, replay, main menu.
#pragma once

#include <string>

#include "packages/mvc/ViewBase.h"

class GameEnd : public ViewBase {
public:
    GameEnd(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "Dialog/GameEnd"; }

    // Called by the play screen right after it adds the dialog.
    virtual void initData(long long score, int stars, long long bestScore, long long coin,
                          double delay);
};
