// The in-game settings dialog of the play screen: the music, sound and
// colour-blind palette switches, help, and the play-screen controls wired by initbtn2 (home, the
// level list or the calendar, finish now, continue).
#pragma once

#include <memory>
#include <string>

#include "dialog/DialogBase.h"
#include "engine/node.h"

class SettingDialog : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "Dialog/Setting"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    // Wires home, levels, finish now and continue; only the play screen calls
    // it, right after adding the dialog.
    virtual void initbtn2();

    void onCreate() override;

    // The open settings dialog of either kind.
    static inline std::weak_ptr<SettingDialog> self_;

    // Puts a switch in the look of its state: with movement the knob slides
    // over 0.2 s, without it is placed at once.
    static void drawSwitch(const engine::NodePtr &button, bool on, bool withMovement);

    // Knob places of the two states, in the switch's space.
    static constexpr float kKnobOnX = 195;
    static constexpr float kKnobOffX = 40;
    static constexpr float kKnobY = 40;

    // The first kSharedNodes are in the menu's layout too; the rest are the
    // play-screen controls.
    static constexpr size_t kSharedNodes = 10;
    static constexpr BoundNode kNodes[] = {
        {"Layer.bg", NodeKind::Panel},
        {"Layer.bg.bg"},
        {"Layer.bg.bg.closebtn", NodeKind::Button},
        {"Layer.bg.bg.musicbtn", NodeKind::Button},
        {"Layer.bg.bg.musicbtn.icon", NodeKind::Image},
        {"Layer.bg.bg.sound", NodeKind::Button},
        {"Layer.bg.bg.sound.icon", NodeKind::Image},
        {"Layer.bg.bg.colourbtn", NodeKind::Button},
        {"Layer.bg.bg.colourbtn.icon", NodeKind::Image},
        {"Layer.bg.bg.helpbtn", NodeKind::Button},
        {"Layer.bg.bg.homebtn", NodeKind::Button},
        {"Layer.bg.bg.levelbtn", NodeKind::Button},
        {"Layer.bg.bg.exitbtn", NodeKind::Button},
        {"Layer.bg.bg.countionbtn", NodeKind::Button},
    };

protected:
    // Hides this dialog and opens the help over the screen that holds it.
    void openHelp();

    PopOut popOutStyle() const override { return {true, true}; }

    // Home or the level list has been asked for.
    bool leaving_ = false;
};
