/*
 * Shared steps of the result dialogs, from hidden start to leaving. startHidden keeps the dialog
 * out of sight, and waitForOverlays later calls back once the play screen is free of overlays.
 * levelNow takes the level and experience that showLevelPanel draws. The remaining functions reach
 * the play screen through a weak reference or leave the dialog through AppUtil::handOffOnce, with
 * the caller's `leaving` flag as their shared guard.
 */
#include "dialog/ResultDialog.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "GameSystem/GameData.h"
#include "data/bs_level.h"
#include "engine/action.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "packages/mvc/AppBase.h"
#include "util/AppUtil.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/UtilReward.h"
#include "util/core.h"
#include "views/MainScene.h"

namespace ResultDialog {

// The modal tag differs from the overlay tag that waitForOverlays looks for, so the dialog never
// waits for itself.
void startHidden(engine::Node &dialog) {
    dialog.setTag(kTagModalDialog);
    dialog.setVisible(false);
}

void turnLight(const engine::NodePtr &light) {
    if (!light) return;
    light->setLocalZOrder(-1);
    light->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 30)));
}

LevelStart levelNow() {
    LevelStart s;
    // The level is held between 1 and MaxExpLevel because showLevelPanel uses it to pick a row of
    // the level table; a stored 0 becomes 1.
    s.level = static_cast<int>(std::clamp<long long>(GameData::get(ID_LV), 1, MaxExpLevel));
    s.exp = GameData::get(ID_ExpLv);
    return s;
}

void showLevelPanel(const engine::NodePtr &lv, const LevelStart &s) {
    Util::setNodeText(get_child(lv, "lvnum").get(), "Lv. " + std::to_string(s.level));
    const long long need = bs_level::row(s.level).Exp;
    // The bar takes a percentage: 30 of 120 experience gives 25. The text below shows the same two
    // numbers as 30/120.
    if (auto bar = get_child<engine::ui::LoadingBar>(lv, "LoadingBar"))
        bar->setPercent(
            static_cast<float>(static_cast<double>(s.exp) * 100.0 / static_cast<double>(need)));
    Util::setNodeText(get_child(lv, "Text").get(),
                      std::to_string(s.exp) + "/" + std::to_string(need));
}

void waitForOverlays(engine::Node &dialog, double delay, std::function<void()> show) {
    engine::Node *raw = &dialog;  // both timers belong to the dialog
    // The callback sits behind a shared pointer because the delay timer passes it on to the
    // repeating one, and both must see it cleared after use.
    auto pending = std::make_shared<std::function<void()>>(std::move(show));
    raw->scheduleOnce(
        raw->bind([raw, pending](float) {
            raw->schedule(
                raw->bind([raw, pending](float) {
                    engine::Node *screen = raw->getParent();
                    // Without a parent there is nothing to wait for, so the check passes.
                    if (screen && screen->getChildByTag(kTagOverlay)) return;
                    // The timer stops before the callback runs, and the callback is moved out
                    // first, so it cannot be called a second time.
                    raw->unschedule(kWaitKey);
                    if (*pending) {
                        auto fn = std::move(*pending);
                        *pending = nullptr;
                        fn();
                    }
                }),
                0.3f, kWaitKey);
        }),
        static_cast<float>(std::max(0.0, delay)), kDelayKey);
}

void showCoinTotal() {
    if (auto label = Util::screenCoinLabel())
        Util::setNodeText(label.get(), std::to_string(GameData::get(ID_CoinNum)));
}

void fadeInButtons(std::initializer_list<engine::NodePtr> buttons) {
    for (const auto &b : buttons) {
        if (!b) continue;
        b->setVisible(true);
        b->setOpacity(0);
        b->runAction(engine::FadeIn::create(0.2f));
    }
}

bool playScreenNextLevel() {
    auto screen = MainScene::self_.lock();
    if (!screen) {
        engine::logWarn("result dialog: no play screen to go on with");
        return false;
    }
    // The answer is the play screen's own, so false can come from there as well as from a missing
    // screen.
    return screen->nextLevel();
}

bool playScreenReplay() {
    auto screen = MainScene::self_.lock();
    if (!screen) {
        engine::logWarn("result dialog: no play screen to replay on");
        return false;
    }
    screen->playCurLevelGame();
    return true;
}

void leaveAndClose(ViewBase &dialog, bool &leaving, std::function<void()> first) {
    // A weak pointer, as the hand-off may run after the dialog is gone: `first` still runs then,
    // and only the close is dropped. The dialog must be owned by a shared pointer for
    // shared_from_this to work.
    std::weak_ptr<ViewBase> weak = std::static_pointer_cast<ViewBase>(dialog.shared_from_this());
    AppUtil::handOffOnce(leaving, dialog, [weak, first = std::move(first)] {
        if (first) first();
        if (auto d = weak.lock()) d->close();
    });
}

void leaveToMenu(ViewBase &dialog, bool &leaving) {
    // The app is fetched now, so the step itself does not need the dialog.
    AppBase *app = dialog.getApp();
    AppUtil::handOffOnce(leaving, dialog, [app] { app->replaceScene("MenuScene"); });
}

}  // namespace ResultDialog
