// The in-game settings dialog of the play screen: the music and sound
// switches, help, and the play-screen controls wired by initbtn2.
#pragma once

#include <string>

#include "packages/mvc/ViewBase.h"

class SettingDialog : public ViewBase {
public:
    SettingDialog(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "Dialog/Setting"; }

    // Wires home, levels, finish now and continue; only the play screen calls
    // it, right after adding the dialog.
    virtual void initbtn2();
};
