/*
 * Runs the level-up box from opening to closing. onCreate prepares the box and its button; init
 * then shows the old level, pays the gold and hides the screen's open modal dialog. On closing,
 * the coin label counts up to the balance already paid, and the hidden dialog is made visible
 * again.
 */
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

void LevelUp::onCreate() {
    claim(self_, {&box});
    box = boxNode();
    centrePanel();
    popIn();
    if (auto ray = boxChild("shanguang")) {
        ray->setLocalZOrder(-1);
        // 30 degrees a second, repeated: a full turn takes 12 seconds.
        ray->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 30)));
    }
    set_button(boxChild("btn"), bind([this](engine::ui::Widget *) { close(); }));
    Util::setNodeText(boxChild("title.Text").get(), Util::textOrEnglish(252));
    Util::setNodeText(boxChild("btn.Text").get(), Util::textOrEnglish(253));
}

void LevelUp::init(int before, int after) {
    auto lvnum = boxChild("lvnum");
    Util::setNodeText(lvnum.get(), std::to_string(before));
    const long long gold = Util::levelUpGold(before, after);
    Util::setNodeText(boxChild("goldnum").get(), std::string("/").append(std::to_string(gold)));
    // The dialog's own reward, on top of the gold the stored level paid when
    // the experience raised it.
    GameData::addCoin(gold, true);
    // From 4 to 6, the label shows 4 for half a second, then 6 at double size, which shrinks to
    // normal in 0.3 seconds.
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
            // Kept by a weak reference, so onClosed does nothing if that dialog has gone
            // meanwhile.
            hiddenDialog_ = result;
        }
    }
}

void LevelUp::onClosing() {
    if (auto label = Util::screenCoinLabel()) {
        // init has already paid, so the count starts from the number still on the label. If none
        // can be read there, it starts at the balance itself and nothing appears to change.
        const long long shown = Util::shownNumber(label.get()).value_or(GameData::get(ID_CoinNum));
        UI::setNumChangeAction(label, shown, GameData::get(ID_CoinNum), std::nullopt, true);
    }
}

void LevelUp::onClosed() {
    if (auto result = hiddenDialog_.lock()) result->setVisible(true);
}
