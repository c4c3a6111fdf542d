/*
 * Fills the quit box with its localized texts and wires its three touch targets. Yes ends the
 * application directly, while no and the dim layer behind the box share one way out, close().
 */
#include "dialog/ExitDialog.h"

#include <engine/director.h>
#include <engine/widgets.h>

#include "util/AudioUtil.h"
#include "util/Util.h"
#include "util/core.h"

void ExitDialog::onCreate() {
    claim(self_);
    openOverScreen();

    Util::setNodeText(boxChild("content").get(), Util::textOrEnglish(211));
    Util::setNodeText(boxChild("nobtn.Text").get(), Util::textOrEnglish(212));
    Util::setNodeText(boxChild("yesbtn.Text").get(), Util::textOrEnglish(213));

    // This handler uses nothing of the dialog, so it needs no bind, unlike the two below that call
    // close() on it.
    set_button(boxChild("yesbtn"),
               [](engine::ui::Widget *) { engine::Director::getInstance().end(0); });
    set_button(boxChild("nobtn"), bind([this](engine::ui::Widget *) { close(); }));
    // A tap on the dim layer beside the box is "no".
    set_button(panelNode(), bind([this](engine::ui::Widget *) { close(); }));
}
