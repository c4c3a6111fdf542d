#include "dialog/TransferDialog.h"

#include <engine/director.h>
#include <engine/list_view.h>
#include <engine/qr_code.h>
#include <engine/sprite.h>
#include <engine/text_input.h>
#include <engine/texture_cache.h>
#include <engine/widgets.h>

#include "data/Constants.h"
#include "packages/mvc/AppBase.h"
#include "util/SaveTransfer.h"
#include "util/ToastSystem.h"
#include "util/Util.h"

void TransferDialog::onCreate() {
    claim(self_);
    setTag(kTagModalDialog);
    openOverScreen();

    code_ = SaveTransfer::encode(SaveTransfer::collect());
    Util::setNodeText(boxChild("ribbon.title").get(), Util::textOrEnglish(SaveTransfer::kTextCopyMine));
    Util::setNodeText(boxChild("explain").get(), Util::textOrEnglish(SaveTransfer::kTextExplain));
    Util::setNodeText(boxChild("codelist.code").get(), code_);
    if (auto list = boxChild<engine::ui::ListView>("codelist")) list->refreshView();
    Util::setNodeText(boxChild("copybtn.Text").get(), Util::textOrEnglish(SaveTransfer::kTextCopy));

    // Drawn for the pixels the box is shown at, so every module is whole pixels.
    bool drawn = false;
    if (auto qr = boxChild<engine::Sprite>("qr")) {
        const float pixels = engine::TextureCache::getInstance().pixelScale() * ScaleDialog;
        if (auto symbol = engine::encodeQr(code_)) {
            // Its size in units is the box's; the box is shown at ScaleDialog.
            if (auto tex = engine::qrTexture(*symbol, kQrSide, pixels)) {
                qr->setTexture(tex);
                drawn = true;
            }
        }
    }
    // A very long history is more than one picture holds: the text still does.
    if (auto note = boxChild("qrnote")) {
        note->setVisible(!drawn);
        Util::setNodeText(note.get(), Util::textOrEnglish(SaveTransfer::kTextNoPicture));
    }

    set_button(boxChild("closebtn"), bind([this](engine::ui::Widget *) { close(); }));
    set_button(boxChild("copybtn"), bind([this](engine::ui::Widget *) {
        if (code_.empty()) return;
        engine::TextInput::copy(code_, bind([this](bool ok) {
            if (ok) {
                ToastSystem::toast(shared_from_this(), Util::textOrEnglish(SaveTransfer::kTextCopied),
                                   1.5f);
                return;
            }
            // A browser that refuses the page its clipboard: the code in a
            // field of its own, to copy by hand.
            if (auto list = boxChild("codelist"))
                engine::TextInput::instance().openField(shared_from_this(), *list, code_, true, {});
        }));
    }));
}

void TransferDialog::onDialogCleanup() { engine::TextInput::instance().closeField(this); }
