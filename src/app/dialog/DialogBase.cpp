/*
 * Carries a dialog from layout binding to removal. bindLayout keeps weak handles to the panel and
 * the box, which the lookups, the pop-in and the pop-out then use. close runs the onClosing hook,
 * plays the pop-out and ends in removeNow; onCleanup finally drops the handles. Subclasses join in
 * through the hooks and do not override close or onCleanup.
 */
#include "dialog/DialogBase.h"

#include <algorithm>
#include <cassert>

#include "data/Constants.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/texture_cache.h"
#include "util/UI.h"

namespace {

bool declared(std::span<const BoundNode> table, std::string_view path) {
    return std::any_of(table.begin(), table.end(),
                       [path](const BoundNode &b) { return b.path == path; });
}

}  // namespace

// Order in the table matters: entry 0 is taken as the panel and entry 1 as the box. When both are
// missing, the log names only the panel.
void DialogBase::bindLayout() {
    const auto table = boundNodes();
    assert(table.size() >= 2 && "a dialog's table starts with its panel and its box");
    if (table.size() < 2) return;
    auto panel = get_child(this, table[0].path);
    auto box = get_child(this, table[1].path);
    panel_ = panel;
    box_ = box;
    if (!panel || !box)
        engine::logWarn(getViewName() + ": the layout lacks " +
                        std::string(panel ? table[1].path : table[0].path));
}

// Joins "Layer.bg.shop_box" and "closebtn" into "Layer.bg.shop_box.closebtn", the form the table
// uses. With asserts off, an undeclared path is logged but still returned.
std::string DialogBase::fullPath(std::string_view below, std::string_view path) const {
    std::string full(below);
    full.append(".").append(path);
    // A name the code binds is declared in the table, which the layout test checks.
    assert(declared(boundNodes(), full) && "bind only nodes of the dialog's table");
    if (!declared(boundNodes(), full))
        engine::logWarn(getViewName() + ": \"" + full + "\" is not in its table of nodes");
    return full;
}

engine::NodePtr DialogBase::boxChild(std::string_view path) const {
    const auto table = boundNodes();
    if (table.size() < 2) return nullptr;
    // Called only for its check against the table; the lookup itself starts at the box and uses
    // the short path.
    fullPath(table[1].path, path);
    return get_child(box_.lock(), path);
}

engine::NodePtr DialogBase::viewChild(std::string_view path) const {
    assert(declared(boundNodes(), path) && "bind only nodes of the dialog's table");
    if (!declared(boundNodes(), path))
        engine::logWarn(getViewName() + ": \"" + std::string(path) +
                        "\" is not in its table of nodes");
    return get_child(const_cast<DialogBase *>(this), path);
}

void DialogBase::openOverScreen() {
    auto backdrop = panel_.lock();
    auto b = box_.lock();
    if (!backdrop || !b) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    // With its anchor at the lower left corner and position 0, 0, a panel of window size covers
    // the window exactly.
    backdrop->setAnchorPoint({0, 0});
    backdrop->setPosition(0, 0);
    backdrop->setContentSize(win);
    b->setPosition(win.width / 2, win.height / 2);
    popIn();
}

void DialogBase::centrePanel() {
    if (auto p = panel_.lock()) UI::moveCenter(*p);
}

void DialogBase::popIn() {
    auto b = box_.lock();
    if (!b) return;
    auto backdrop = panel_.lock();
    b->runAction(UI::createDialogShowAction(*b, backdrop.get(), ScaleDialog));
}

void DialogBase::close() {
    if (closing_) return;
    // Set before the hook runs, so a close() made from inside onClosing returns at once.
    closing_ = true;
    onClosing();
    auto b = box_.lock();
    if (!b) {
        removeNow();
        return;
    }
    const PopOut style = popOutStyle();
    // Has to come before the pop-out starts, as it would stop that as well. It keeps a running
    // pop-in from changing the box at the same time.
    if (style.stopBoxActions) b->stopAllActions();
    auto backdrop = panel_.lock();
    // Removal is the last step of the sequence, so the dialog stays on its screen until the box
    // has popped out.
    b->runAction(engine::Sequence::create(
        UI::createDialogHideAction(*b, backdrop.get(), style.fromDialogScale ? ScaleDialog : 1),
        engine::CallFunc::create(bind([this] { removeNow(); }))));
}

void DialogBase::removeNow() {
    // The hook runs while the dialog is still attached, so it can still reach its parent.
    onClosed();
    removeFromParent();
}

void DialogBase::onCleanup() {
    // Passes this dialog so that the release can compare it with the live one and leave a newer
    // dialog's handles alone.
    if (releaseClassWide_) releaseClassWide_(this);
    // What only this dialog drew goes with it (its node is gone next frame).
    engine::TextureCache::getInstance().removeUnusedSoon();
    panel_.reset();
    box_.reset();
    // Runs last, so boxNode() and panelNode() already return null inside this hook.
    onDialogCleanup();
}
