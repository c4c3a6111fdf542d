#include "dialog/LevelUp.h"

#include <algorithm>

#include "GameSystem/GameData.h"
#include "data/Constants.h"
#include "data/bs_level.h"
#include "engine/action.h"
#include "packages/mvc/AppBase.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/UtilReward.h"
#include "util/core.h"

LevelUp::LevelUp(AppBase *app, std::string name) : ViewBase(app, std::move(name)) {}

void LevelUp::onCreate() {
    self_ = std::static_pointer_cast<LevelUp>(shared_from_this());
    auto panel = get_child(this, "Layer.Panel");
    auto bg = get_child(panel, "bg");
    box = bg;
    if (panel) UI::moveCenter(*panel);
    if (bg) bg->runAction(UI::createDialogShowAction(*bg, panel.get(), ScaleDialog));
    if (auto ray = get_child(bg, "shanguang")) {
        ray->setLocalZOrder(-1);
        ray->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 30)));
    }
    set_button(get_child(bg, "btn"), bind([this](engine::ui::Widget *) { close(); }));
    Util::setNodeText(get_child(bg, "title.Text").get(), Util::textOrEnglish(252));
    Util::setNodeText(get_child(bg, "btn.Text").get(), Util::textOrEnglish(253));
}

void LevelUp::init(int before, int after) {
    auto bg = box.lock();
    auto lvnum = get_child(bg, "lvnum");
    Util::setNodeText(lvnum.get(), std::to_string(before));
    const long long gold = Util::levelUpGold(before, after);
    Util::setNodeText(get_child(bg, "goldnum").get(),
                      std::string("/").append(std::to_string(gold)));
    // The dialog's own reward, on top of the gold the stored level paid when
    // the experience raised it.
    GameData::addCoin(gold, true);
    if (lvnum) {
        engine::Node *label = lvnum.get();
        lvnum->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f), engine::CallFunc::create(label->bind([label, after] {
                Util::setNodeText(label, std::to_string(after));
                label->setScale(2);
            })),
            engine::ScaleTo::create(0.3f, 1)));
    }
    if (auto screen = AppBase::currentScreen()) {
        if (auto result = screen->getChildByTag(kTagModalDialog)) {
            result->setVisible(false);
            hiddenDialog_ = result;
        }
    }
}

void LevelUp::close() {
    if (closing_) return;
    closing_ = true;
    if (auto label = Util::screenCoinLabel()) {
        const long long shown = Util::shownNumber(label.get()).value_or(GameData::get(ID_CoinNum));
        UI::setNumChangeAction(label, shown, GameData::get(ID_CoinNum), std::nullopt, true);
    }
    auto bg = box.lock();
    auto finish = bind([this] {
        if (auto result = hiddenDialog_.lock()) result->setVisible(true);
        removeFromParent();
    });
    if (!bg) {
        finish();
        return;
    }
    auto panel = get_child(this, "Layer.Panel");
    bg->runAction(engine::Sequence::create(UI::createDialogHideAction(*bg, panel.get()),
                                           engine::CallFunc::create(finish)));
}

void LevelUp::onCleanup() {
    self_.reset();
    box.reset();
    hiddenDialog_.reset();
}
