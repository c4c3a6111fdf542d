// The in-game settings dialog of the play screen: the music and sound
// switches, help, and the play-screen controls wired by initbtn2 (home, the
// level list or the calendar, finish now, continue).
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "packages/mvc/ViewBase.h"

class SettingDialog : public ViewBase {
public:
    SettingDialog(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "Dialog/Setting"; }

    // Wires home, levels, finish now and continue; only the play screen calls
    // it, right after adding the dialog.
    virtual void initbtn2();

    void onCreate() override;
    void onCleanup() override;
    // Pops the box out, then removes the dialog; a second call while it
    // closes does nothing.
    void close() override;

    // The open settings dialog of either kind.
    static inline std::weak_ptr<SettingDialog> self_;

    // Puts a switch in the look of its state: with movement the knob slides
    // over 0.2 s, without it is placed at once.
    static void drawSwitch(const engine::NodePtr &button, bool on, bool withMovement);

    // Knob places of the two states, in the switch's space.
    static constexpr float kKnobOnX = 195;
    static constexpr float kKnobOffX = 40;
    static constexpr float kKnobY = 40;

protected:
    // Hides this dialog and opens the help over the screen that holds it.
    void openHelp();

    engine::NodeWeak panel_;
    engine::NodeWeak box_;
    bool closing_ = false;
    // Home or the level list has been asked for.
    bool leaving_ = false;
};
