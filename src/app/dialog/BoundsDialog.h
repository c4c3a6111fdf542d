// The bonus-word jar: how full it is, the level's bonus words found and
// missing, and emptying a full jar for coins.
#pragma once

#include <string>
#include <vector>

#include "packages/mvc/ViewBase.h"

class BoundsDialog : public ViewBase {
public:
    BoundsDialog(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "BoundsDialog/BoundsDialog"; }

    // Called by the play screen right after it adds the dialog.
    virtual void initData(int boundsWordNum, const std::vector<std::string> &boundsWords,
                          int levelBoundsCount);
};
