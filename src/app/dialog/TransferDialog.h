// "Copy my progress": the player's whole saved state as a code, shown as
// text and as a QR picture, with a button that puts it on the clipboard.
#pragma once

#include <memory>
#include <string>

#include "dialog/DialogBase.h"

class TransferDialog : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "Dialog/TransferDialog"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    void onCreate() override;

    // The code shown (made once, as the dialog opens).
    const std::string &code() const { return code_; }

    static inline std::weak_ptr<TransferDialog> self_;

    // Design units on a side the QR picture takes at most.
    static constexpr float kQrSide = 420;

    static constexpr BoundNode kNodes[] = {
        {"Layer.bg", NodeKind::Panel},
        {"Layer.bg.bg"},
        {"Layer.bg.bg.ribbon.title", NodeKind::Text},
        {"Layer.bg.bg.closebtn", NodeKind::Button},
        {"Layer.bg.bg.explain", NodeKind::Text},
        {"Layer.bg.bg.qr"},
        {"Layer.bg.bg.qrnote", NodeKind::Text},
        {"Layer.bg.bg.codelist", NodeKind::List},
        {"Layer.bg.bg.codelist.code", NodeKind::Text},
        {"Layer.bg.bg.copybtn", NodeKind::Button},
        {"Layer.bg.bg.copybtn.Text", NodeKind::Text},
    };

protected:
    PopOut popOutStyle() const override { return {true, true}; }
    void onDialogCleanup() override;

private:
    std::string code_;
};
