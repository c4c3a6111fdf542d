// The quit confirmation the main menu's back key opens: yes ends the
// application with exit status 0, no (or a tap beside the box) closes it.
#pragma once

#include <memory>
#include <string>

#include "dialog/DialogBase.h"

class ExitDialog : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "Dialog/ExitDialog"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    void onCreate() override;

    static inline std::weak_ptr<ExitDialog> self_;

    static constexpr BoundNode kNodes[] = {
        {"Layer.layer", NodeKind::Panel},
        {"Layer.layer.bg"},
        {"Layer.layer.bg.content", NodeKind::Text},
        {"Layer.layer.bg.yesbtn", NodeKind::Button},
        {"Layer.layer.bg.yesbtn.Text", NodeKind::Text},
        {"Layer.layer.bg.nobtn", NodeKind::Button},
        {"Layer.layer.bg.nobtn.Text", NodeKind::Text},
    };

protected:
    PopOut popOutStyle() const override { return {true, true}; }
};
