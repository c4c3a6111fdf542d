/*
 * Lays out a backdrop and box over the window and animates them in and out. A view calls open once
 * its nodes exist, and close to have itself removed when the hide action ends.
 */
#include "dialog/ModalFrame.h"

#include <engine/action.h>
#include <engine/director.h>

#include "data/Constants.h"
#include "packages/mvc/ViewBase.h"
#include "util/UI.h"

namespace ModalFrame {

void open(engine::Node &backdrop, engine::Node &box) {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    backdrop.setAnchorPoint({0, 0});
    backdrop.setPosition(0, 0);
    backdrop.setContentSize(win);
    box.setPosition(win.width / 2, win.height / 2);
    box.runAction(UI::createDialogShowAction(box, &backdrop, ScaleDialog));
}

void close(ViewBase &view, engine::Node *box, engine::Node *backdrop) {
    auto self = view.shared_from_this();
    // The action waits with a weak reference, so it does not keep the view alive.
    engine::NodeWeak weak = self;
    auto remove = engine::CallFunc::create([weak] {
        if (auto v = weak.lock()) v->removeFromParent();
    });
    // Without a box there is nothing to animate, so the view goes at once.
    if (box == nullptr) {
        view.removeFromParent();
        return;
    }
    // Stops a pop-in still running, which would otherwise compete with the hide action.
    box->stopAllActions();
    box->runAction(
        engine::Sequence::create(UI::createDialogHideAction(*box, backdrop, ScaleDialog), remove));
}

}  // namespace ModalFrame
