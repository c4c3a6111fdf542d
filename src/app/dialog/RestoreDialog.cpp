/*
 * Takes a progress code from the keyboard, the clipboard or the page's field, and restores it on
 * request. All three inputs pass through setTyped, which drops any earlier result. check decodes
 * the text and, if it is sound, keeps the entries in ready_ and shows the preview. replace acts
 * only on ready_, so what is restored is what was last checked.
 */
#include "dialog/RestoreDialog.h"

#include <engine/log.h>
#include <engine/text_input.h>
#include <engine/widgets.h>

#include "data/Constants.h"
#include "packages/mvc/AppBase.h"
#include "util/Util.h"

namespace {

void setText(const engine::NodePtr &node, const std::string &text) {
    Util::setNodeText(node.get(), text);
}

// Where the text's last character starts: Backspace takes a character of
// several bytes (or what is left of one) at once, as a field does.
size_t lastCharacterStart(const std::string &text) {
    // The text must not be empty, or i - 1 would wrap around; the caller tests this. For "aé"
    // (bytes 61 C3 A9) the loop steps back over A9 to i = 2, finds the lead byte C3 at 1 and
    // returns 1, which leaves "a".
    size_t i = text.size();
    auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    while (i > 0 && (byte(i - 1) & 0xC0) == 0x80) --i;
    if (i == text.size()) return i - 1;              // a plain byte
    if (i > 0 && byte(i - 1) >= 0xC0) return i - 1;  // its lead byte
    return i;                                        // continuation bytes alone
}

}  // namespace

void RestoreDialog::onCreate() {
    claim(self_);
    // LevelUp looks for an open dialog by this tag when it needs to hide one.
    setTag(kTagModalDialog);
    openOverScreen();

    using namespace SaveTransfer;
    setText(boxChild("ribbon.title"), Util::textOrEnglish(kTextRestore));
    setText(boxChild("prompt"), Util::textOrEnglish(kTextPrompt));
    setText(boxChild("pastebtn.Text"), Util::textOrEnglish(kTextPaste));
    setText(boxChild("checkbtn.Text"), Util::textOrEnglish(kTextCheck));
    setText(boxChild("preview.nowhead"), Util::textOrEnglish(kTextNow));
    setText(boxChild("preview.codehead"), Util::textOrEnglish(kTextFromCode));
    setText(boxChild("preview.levellabel"), Util::textOrEnglish(kTextLevel));
    setText(boxChild("preview.coinslabel"), Util::textOrEnglish(kTextCoins));
    setText(boxChild("preview.starslabel"), Util::textOrEnglish(kTextStars));
    setText(boxChild("preview.ask"), Util::textOrEnglish(kTextAsk));
    setText(boxChild("preview.cancelbtn.Text"), Util::textOrEnglish(kTextCancel));
    setText(boxChild("preview.replacebtn.Text"), Util::textOrEnglish(kTextReplace));
    // Also hides the preview, so the dialog opens with just the empty field.
    setTyped("");
    showMessage("");

    set_button(boxChild("closebtn"), bind([this](engine::ui::Widget *) { close(); }));
    set_button(boxChild("field"), bind([this](engine::ui::Widget *) {
        takeKeyboard();
        openPageField();
    }));
    set_button(boxChild("pastebtn"), bind([this](engine::ui::Widget *) {
        engine::TextInput::requestPaste(bind([this](std::optional<std::string> text) {
            if (!text) {
                // Not ours to read here: the player pastes into the page's field.
                openPageField();
                return;
            }
            // The order matters: setTyped empties ready_ and check fills it again. The other way
            // round, the checked code would be lost at once.
            setTyped(std::move(*text));
            check();
            // The page's field, when open, shows what was pasted.
            if (engine::TextInput::instance().fieldOpen(this)) openPageField();
        }));
    }));
    set_button(boxChild("checkbtn"), bind([this](engine::ui::Widget *) { check(); }));
    set_button(boxChild("preview.cancelbtn"), bind([this](engine::ui::Widget *) { close(); }));
    set_button(boxChild("preview.replacebtn"), bind([this](engine::ui::Widget *) { replace(); }));
    takeKeyboard();
}

void RestoreDialog::takeKeyboard() {
    engine::TextInput::Field field;
    // New text goes on the end; there is no cursor position to keep.
    field.onText = bind([this](const std::string &text) { setTyped(typed_ + text); });
    field.onErase = bind([this]() {
        if (!typed_.empty()) setTyped(typed_.substr(0, lastCharacterStart(typed_)));
    });
    field.onEnter = bind([this]() { check(); });
    engine::TextInput::instance().begin(shared_from_this(), std::move(field));
}

void RestoreDialog::openPageField() {
    auto area = boxChild("field");
    if (!area) return;
    engine::TextInput::instance().openField(
        shared_from_this(), *area, typed_, false, bind([this](const std::string &text) {
            // The field hands over its whole text, so this replaces what was typed instead of
            // adding to it.
            setTyped(text);
            // A whole code pasted in shows its preview at once; a code still
            // being typed is checked when the player asks.
            if (SaveTransfer::decode(typed_).problem == SaveTransfer::Problem::None) check();
        }));
}

void RestoreDialog::setTyped(std::string text) {
    // The limit counts bytes, not characters, so the cut may fall inside a character of several
    // bytes.
    if (text.size() > kMaxTyped) {
        engine::logWarn("RestoreDialog: a text of " + std::to_string(text.size()) +
                        " bytes is cut to " + std::to_string(kMaxTyped));
        text.resize(kMaxTyped);
    }
    typed_ = std::move(text);
    // A changed code must be checked again before anything is replaced.
    ready_.reset();
    showPreview(false);
    showMessage("");
    // A text of 200 bytes shows as "..." and its last 140; one of 140 or fewer shows whole.
    std::string shown = typed_.size() > kShownTail
                            ? "..." + typed_.substr(typed_.size() - kShownTail)
                            : typed_;
    // Only the code's own characters are drawn; what else was typed is
    // still read (and refused) as it stands.
    for (char &c : shown)
        if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    // The underscore marks the end of the input on screen and is not part of typed_.
    setText(boxChild("field.code"), shown + "_");
}

void RestoreDialog::check() {
    auto decoded = SaveTransfer::decode(typed_);
    // Emptied before the result is known, so a refused code leaves nothing for replace to use.
    ready_.reset();
    if (decoded.problem != SaveTransfer::Problem::None) {
        engine::logInfo("RestoreDialog: code refused: " + SaveTransfer::problemText(decoded.problem));
        showPreview(false);
        showMessage(SaveTransfer::problemText(decoded.problem));
        return;
    }
    // The preview figures are worked out from these stored entries, the same ones replace will
    // restore.
    ready_ = std::move(decoded.entries);
    const auto now = SaveTransfer::currentFigures();
    const auto code = SaveTransfer::figuresOf(*ready_);
    setText(boxChild("preview.levelnow"), std::to_string(now.level));
    setText(boxChild("preview.levelcode"), std::to_string(code.level));
    setText(boxChild("preview.coinsnow"), std::to_string(now.coins));
    setText(boxChild("preview.coinscode"), std::to_string(code.coins));
    setText(boxChild("preview.starsnow"), std::to_string(now.stars));
    setText(boxChild("preview.starscode"), std::to_string(code.stars));
    showMessage("");
    showPreview(true);
}

void RestoreDialog::replace() {
    // Without a checked code nothing happens. That also covers a second press, since the first one
    // empties ready_.
    if (!ready_) return;
    const SaveTransfer::Entries entries = std::move(*ready_);
    // Moving the entries out leaves the optional still holding a value, so it has to be reset for
    // the test above to work.
    ready_.reset();
    SaveTransfer::restore(entries);
    engine::TextInput::instance().end(this);
    engine::TextInput::instance().closeField(this);
    // The menu is built again from the restored state.
    AppBase *app = app_;
    close();
    if (app) app->replaceScene("MenuScene");
}

void RestoreDialog::showMessage(const std::string &text) { setText(boxChild("message"), text); }

void RestoreDialog::showPreview(bool shown) {
    if (auto p = boxChild("preview")) p->setVisible(shown);
}

void RestoreDialog::onDialogCleanup() {
    // Gives up the keyboard and the page's field however the dialog ends; after replace, these
    // calls come a second time.
    engine::TextInput::instance().end(this);
    engine::TextInput::instance().closeField(this);
}
