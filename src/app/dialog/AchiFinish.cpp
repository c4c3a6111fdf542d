/*
 * Shows finished achievements one after another on a banner that slides in from the top edge, and
 * pays the shown one when its button is pressed. The result dialogs reach it through two hooks:
 * the first updates the achievement states and builds a banner holding the newly finished ids, the
 * second starts the first slide. Each payment then leads to the next id, or to the slide out that
 * removes the banner.
 */
#include "dialog/AchiFinish.h"

#include <engine/action.h>
#include <engine/director.h>
#include <engine/sprite.h>
#include <engine/widgets.h>

#include "GameSystem/GameData.h"
#include "data/Constants.h"
#include "data/dbs_Achievement.h"
#include "packages/mvc/AppBase.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/UtilReward.h"
#include "util/core.h"

namespace {

constexpr float kDrop = 170;
constexpr float kSlideIn = 0.3f;
constexpr float kSlideOut = 0.2f;
constexpr float kContentWidth = 262;

engine::Size winSize() { return engine::Director::getInstance().getWinSize(); }

}  // namespace

void AchiFinish::onCreate() {
    auto box = boxNode();
    if (!box) return;
    // The box stays hidden until setAchi has filled it and placed it at the top edge.
    box->setVisible(false);
    box->setScale(ScaleDialog);
    set_touch_end(get_child(box, "btn"), bind([this](engine::ui::Widget *) { receiveGold(); }));
}

// Takes the first id that is not -1 and overwrites it with -1 before anything else, so an id is
// used up even if it is out of range or the box is missing. With ids 3 and 8, the first call shows
// 3, the second 8, and the third returns false.
bool AchiFinish::setAchi() {
    for (auto &id : ids_) {
        if (id == -1) continue;
        const int shownId = id;
        id = -1;
        if (shownId < 1 || shownId > dbs_Achievement::Count) continue;
        const auto &row = dbs_Achievement::rows()[static_cast<size_t>(shownId - 1)];
        auto box = boxNode();
        if (!box) return false;
        if (auto icon = std::dynamic_pointer_cast<engine::Sprite>(get_child(box, "icon")))
            icon->setTexture("Achievement/icon/" + row.icon());
        Util::setNodeText(get_child(box, "title").get(), Util::textOrEnglish(row.name));
        auto content = get_child(box, "content");
        Util::setNodeText(content.get(), Util::textOrEnglish(63));
        // The line stops short of the button, however long its language makes it.
        if (content) {
            const float width = content->getContentSize().width;
            // A text 393 wide is scaled by 262 / 393, about 0.67; a text that fits gets 1 again,
            // which undoes the scale of the achievement shown before.
            content->setScale(width > kContentWidth ? kContentWidth / width : 1.0f);
        }
        Util::setNodeText(get_child(box, "btn.num").get(), std::to_string(row.Gold));
        if (auto btn = get_child(box, "btn")) btn->setTag(shownId);
        shown_ = shownId;
        const engine::Size w = winSize();
        // Stops a slide that is still running, so that it cannot pull the box away from its new
        // start.
        box->stopAllActions();
        box->setVisible(true);
        box->setPosition(w.width / 2, w.height);
        box->runAction(engine::MoveTo::create(
            kSlideIn, {w.width / 2, w.height - kDrop * ScaleDialog}));
        return true;
    }
    return false;
}

void AchiFinish::receiveGold() {
    if (leaving_ || shown_ < 1 || shown_ > dbs_Achievement::Count) return;
    const int id = shown_;
    // Cleared before paying, so a repeated press finds nothing to pay unless setAchi has shown
    // another achievement.
    shown_ = 0;
    payOut(id);
    if (setAchi()) return;
    // Blocks presses during the slide out, at the end of which the banner removes itself.
    leaving_ = true;
    auto box = boxNode();
    if (!box) {
        removeFromParent();
        return;
    }
    const engine::Size w = winSize();
    box->stopAllActions();
    box->runAction(engine::Sequence::create(
        engine::MoveTo::create(kSlideOut, {w.width / 2, w.height}),
        engine::CallFunc::create(bind([this] { removeFromParent(); }))));
}

bool AchiFinish::payOut(int id) {
    auto label = Util::screenCoinLabel();
    // Read before the payment, because the count needs the old total as its start when the label
    // shows no number.
    const long long before = GameData::get(ID_CoinNum);
    if (dbs_Achievement::receive(id) == 0) return false;
    Util::BonusAnimalScene();
    // The coins are paid already: the screen's counter only counts up to them.
    if (label)
        UI::setNumChangeAction(label, Util::shownNumber(label.get()).value_or(before),
                               GameData::get(ID_CoinNum), std::nullopt, true);
    return true;
}

// The first hook only attaches the banner and hands it the ids; nothing is visible until the
// caller uses showFirst. It returns null when nothing was newly finished, when the holder is not a
// view with an app, or when the banner cannot be created.
void AchiFinish::installHooks() {
    Util::receiveHooks().checkNewReceive = [](engine::Node &holder) -> engine::NodePtr {
        auto news = dbs_Achievement::updateReceiveData().second;
        auto *view = dynamic_cast<ViewBase *>(&holder);
        if (news.empty() || !view || !view->getApp()) return nullptr;
        auto banner = std::dynamic_pointer_cast<AchiFinish>(view->getApp()->createView("AchiFinish"));
        if (!banner) return nullptr;
        holder.addChild(banner);
        banner->setAchiIds(std::move(news));
        return banner;
    };
    Util::receiveHooks().showFirst = [](engine::Node &banner) {
        if (auto *b = dynamic_cast<AchiFinish *>(&banner)) b->setAchi();
    };
}
