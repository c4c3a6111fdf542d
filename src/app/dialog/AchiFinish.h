// The banner that slides down over a result dialog to announce each
// achievement the finished game completed, one at a time, with a button that
// receives its coins at once. What is not received there stays waiting in
// the menu's list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "dialog/DialogBase.h"

class AchiFinish : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "Achievement/AchiFinish"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    void onCreate() override;

    void setAchiIds(std::vector<int> ids) { ids_ = std::move(ids); }
    const std::vector<int> &ids() const { return ids_; }
    // Shows the next achievement not yet shown; false when none is left.
    bool setAchi();
    // Pays the shown achievement (coins and state saved together), then
    // shows the next one or slides away.
    void receiveGold();
    // The id shown now, 0 when none.
    int shown() const { return shown_; }

    // Pays a waiting achievement (coins and state saved together), rains
    // coins and counts the screen's coin label up; false when it was not
    // waiting.
    static bool payOut(int id);
    // Gives the result dialogs their banner (Util::checkNewReceive).
    static void installHooks();

    // No dim panel: the result under the banner stays in view and takes
    // its touches; the layout's root stands in its place.
    static constexpr BoundNode kNodes[] = {
        {"Layer"},
        {"Layer.bg", NodeKind::Image},
        {"Layer.bg.icon"},
        {"Layer.bg.title", NodeKind::Text},
        {"Layer.bg.content", NodeKind::Text},
        {"Layer.bg.btn", NodeKind::Button},
        {"Layer.bg.btn.num", NodeKind::Text},
    };

private:
    std::vector<int> ids_;
    int shown_ = 0;
    bool leaving_ = false;
};
