// The settings dialog of the main menu: the same switches and help as the
// in-game one, on its own layout, without the play-screen controls, and
// the two ways a player's progress moves to another machine.
#pragma once

#include <string>

#include "dialog/SettingDialog.h"

class SettingGame : public SettingDialog {
public:
    SettingGame(AppBase *app, std::string name) : SettingDialog(app, std::move(name)) {}
    std::string resourceFilename() const override { return "Dialog/GameSetting"; }
    std::span<const BoundNode> boundNodes() const override { return kMenuNodes; }
    // The menu has no play-screen controls.
    void initbtn2() override {}

    void onCreate() override;

    // The shared nodes of SettingDialog, then the transfer buttons.
    static constexpr BoundNode kMenuNodes[] = {
        kNodes[0], kNodes[1], kNodes[2], kNodes[3], kNodes[4],
        kNodes[5], kNodes[6], kNodes[7], kNodes[8], kNodes[9],
        {"Layer.bg.bg.copybtn", NodeKind::Button},
        {"Layer.bg.bg.copybtn.Text", NodeKind::Text},
        {"Layer.bg.bg.restorebtn", NodeKind::Button},
        {"Layer.bg.bg.restorebtn.Text", NodeKind::Text},
    };
    static_assert(kSharedNodes == 10, "the menu's table lists the shared nodes one by one");

private:
    // Closes this dialog and opens a transfer dialog over the menu in its place.
    void openOver(const std::string &dialog);
};
