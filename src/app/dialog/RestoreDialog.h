// "Restore progress": a code pasted or typed in, read, and its figures
// (level, coins, stars) set beside the player's own; nothing is replaced
// until the player says so. A code that cannot be restored is named and
// changes nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "dialog/DialogBase.h"
#include "util/SaveTransfer.h"

class RestoreDialog : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "Dialog/RestoreDialog"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    void onCreate() override;

    // The text in the field, as typed or pasted.
    const std::string &typed() const { return typed_; }
    void setTyped(std::string text);
    // Reads the field: a sound code shows the preview, anything else its message.
    void check();
    // Replaces the player's progress with the code's and goes to the main menu.
    void replace();

    static inline std::weak_ptr<RestoreDialog> self_;

    // More than any code a game can write.
    static constexpr size_t kMaxTyped = 20000;
    // The field shows the end of a long code.
    static constexpr size_t kShownTail = 140;

    static constexpr BoundNode kNodes[] = {
        {"Layer.bg", NodeKind::Panel},
        {"Layer.bg.bg"},
        {"Layer.bg.bg.ribbon.title", NodeKind::Text},
        {"Layer.bg.bg.closebtn", NodeKind::Button},
        {"Layer.bg.bg.prompt", NodeKind::Text},
        {"Layer.bg.bg.field", NodeKind::Panel},
        {"Layer.bg.bg.field.code", NodeKind::Text},
        {"Layer.bg.bg.pastebtn", NodeKind::Button},
        {"Layer.bg.bg.pastebtn.Text", NodeKind::Text},
        {"Layer.bg.bg.checkbtn", NodeKind::Button},
        {"Layer.bg.bg.checkbtn.Text", NodeKind::Text},
        {"Layer.bg.bg.message", NodeKind::Text},
        {"Layer.bg.bg.preview"},
        {"Layer.bg.bg.preview.nowhead", NodeKind::Text},
        {"Layer.bg.bg.preview.codehead", NodeKind::Text},
        {"Layer.bg.bg.preview.levellabel", NodeKind::Text},
        {"Layer.bg.bg.preview.levelnow", NodeKind::Text},
        {"Layer.bg.bg.preview.levelcode", NodeKind::Text},
        {"Layer.bg.bg.preview.coinslabel", NodeKind::Text},
        {"Layer.bg.bg.preview.coinsnow", NodeKind::Text},
        {"Layer.bg.bg.preview.coinscode", NodeKind::Text},
        {"Layer.bg.bg.preview.starslabel", NodeKind::Text},
        {"Layer.bg.bg.preview.starsnow", NodeKind::Text},
        {"Layer.bg.bg.preview.starscode", NodeKind::Text},
        {"Layer.bg.bg.preview.ask", NodeKind::Text},
        {"Layer.bg.bg.preview.cancelbtn", NodeKind::Button},
        {"Layer.bg.bg.preview.cancelbtn.Text", NodeKind::Text},
        {"Layer.bg.bg.preview.replacebtn", NodeKind::Button},
        {"Layer.bg.bg.preview.replacebtn.Text", NodeKind::Text},
    };

protected:
    PopOut popOutStyle() const override { return {true, true}; }
    void onDialogCleanup() override;

private:
    void takeKeyboard();
    // The system's own field, where the game cannot raise a keyboard.
    void openPageField();
    void showMessage(const std::string &text);
    void showPreview(bool shown);

    std::string typed_;
    // The state of the code last checked and found sound.
    std::optional<SaveTransfer::Entries> ready_;
};
