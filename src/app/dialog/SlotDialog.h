// The slot machine: three reels that stop, right to left, on the digits of a
// coin prize drawn by the caller.
#pragma once

#include <string>

#include "packages/mvc/ViewBase.h"

class SlotDialog : public ViewBase {
public:
    SlotDialog(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "Dialog/SlotDialog"; }

    // Called by the play screen right after it adds the dialog, with a prize
    // of 10 to 150 coins.
    virtual void show(int prize);
};
