// The level-up dialog: the experience level reached, and the gold of every
// level gained, paid when it opens (on top of the gold the stored level paid
// as it rose). It hides the open result dialog while it is up and shows it
// again when it closes.
#pragma once

#include <memory>
#include <string>

#include "dialog/DialogBase.h"
#include "engine/node.h"

class LevelUp : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "Dialog/LevelUp"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    void onCreate() override;

    // Shows the level before, pays the gold of before + 1 .. after, and
    // turns the number to the level after.
    void init(int before, int after);
    using ViewBase::init;

    static inline std::weak_ptr<LevelUp> self_;
    static inline engine::NodeWeak box;

    static constexpr BoundNode kNodes[] = {
        {"Layer.Panel", NodeKind::Panel},
        {"Layer.Panel.bg"},
        {"Layer.Panel.bg.shanguang"},
        {"Layer.Panel.bg.btn", NodeKind::Button},
        {"Layer.Panel.bg.btn.Text", NodeKind::Text},
        {"Layer.Panel.bg.title.Text", NodeKind::Text},
        {"Layer.Panel.bg.lvnum", NodeKind::Text},
        {"Layer.Panel.bg.goldnum", NodeKind::Text},
    };

protected:
    // Closing counts the screen's coin label up; the hidden result dialog
    // shows again as the level-up goes.
    void onClosing() override;
    void onClosed() override;
    void onDialogCleanup() override { hiddenDialog_.reset(); }

private:
    engine::NodeWeak hiddenDialog_;
};
