// The settings dialog of the main menu: the same switches and help as the
// in-game one, on its own layout, without the play-screen controls.
#pragma once

#include <string>

#include "dialog/SettingDialog.h"

class SettingGame : public SettingDialog {
public:
    SettingGame(AppBase *app, std::string name) : SettingDialog(app, std::move(name)) {}
    std::string resourceFilename() const override { return "Dialog/GameSetting"; }
    std::span<const BoundNode> boundNodes() const override {
        return std::span<const BoundNode>(kNodes).first(kSharedNodes);
    }
    // The menu has no play-screen controls.
    void initbtn2() override {}
};
