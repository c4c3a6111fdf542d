/*
 * Adds two transfer buttons to the switches and help that SettingDialog::onCreate sets up; each
 * opens its dialog on the parent screen through openOver, which then closes this one.
 */
#include "dialog/SettingGame.h"

#include <exception>

#include <engine/log.h>

#include "util/SaveTransfer.h"
#include "util/Util.h"

void SettingGame::onCreate() {
    SettingDialog::onCreate();
    Util::setNodeText(boxChild("copybtn.Text").get(),
                      Util::textOrEnglish(SaveTransfer::kTextCopyMine));
    Util::setNodeText(boxChild("restorebtn.Text").get(),
                      Util::textOrEnglish(SaveTransfer::kTextRestore));
    set_button(boxChild("copybtn"),
               bind([this](engine::ui::Widget *) { openOver("TransferDialog"); }));
    set_button(boxChild("restorebtn"),
               bind([this](engine::ui::Widget *) { openOver("RestoreDialog"); }));
}

void SettingGame::openOver(const std::string &dialog) {
    auto screen = getParent() ? std::dynamic_pointer_cast<ViewBase>(getParent()->shared_from_this())
                              : nullptr;
    if (!screen) return;
    try {
        // The new dialog is added first and this one closes only if that worked, so after a
        // failure the player still has the settings open.
        if (screen->addView(dialog)) close();
    } catch (const std::exception &e) {
        engine::logWarn("SettingGame: cannot open " + dialog + ": " + e.what());
    }
}
