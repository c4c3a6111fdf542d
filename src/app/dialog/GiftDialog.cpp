/*
 * Runs the gift box from the advert's end to the prize's delivery. The host hook records that a
 * gift is owed and adds the dialog; a pick in openGift draws and stores the prize, and the rest is
 * display: openPicked, showPrize, then receive. picked_ and received_ let each of the two taps
 * count once. The dialogs that were hidden for it come back in onClosed.
 */
#include "dialog/GiftDialog.h"

#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "data/Constants.h"
#include "engine/action.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "packages/mvc/AppBase.h"
#include "util/AppUtil.h"
#include "util/AudioUtil.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/UtilReward.h"
#include "util/core.h"
#include "views/MenuScene.h"

namespace {

// Coins, and any outcome not listed, get the gold picture.
const char *prizeImage(int outcome) {
    switch (outcome) {
        case GiftPrize::Keys: return "LevelScene/key_button.png";
        case GiftPrize::Energy: return "ShopDialog/energy1.png";
        default: return "Dialog/gift_gold.png";
    }
}

// Keys and coins have their amount put into the text; the energy line is fixed and takes none.
std::string prizeLine(const GiftPrize::Prize &p) {
    switch (p.outcome) {
        case GiftPrize::Keys: return Util::textFormat(29, {p.amount});
        case GiftPrize::Energy: return Util::textOrEnglish(28);
        default: return Util::textFormat(27, {p.amount});
    }
}

}  // namespace

void GiftDialog::installHostHook() {
    AppUtil::hooks().showGiftDialog = [](engine::Node &root,
                                         const std::vector<engine::NodeWeak> &hidden) {
        auto *view = dynamic_cast<ViewBase *>(&root);
        // A root that is not a ViewBase cannot hold the dialog. The hidden dialogs are shown again
        // at once, as no onClosed will do it, and nothing is recorded as owed.
        if (!view) {
            engine::logWarn("ShowGiftDialog: the screen is not a view; no gift box");
            for (const auto &h : hidden)
                if (auto n = h.lock()) n->setVisible(true);
            return;
        }
        // Recorded before the dialog is added, so the gift is still owed if the dialog does not
        // open or is left without a pick; offerOwed then brings it back.
        GiftPrize::owe();
        auto gift = std::dynamic_pointer_cast<GiftDialog>(view->addView("GiftDialog"));
        if (gift) gift->hideWhileUp(hidden);
    };
}

// Does not call owe() again, since the debt already stands. The check of self_ prevents a second
// gift box while one is up.
void GiftDialog::offerOwed(ViewBase &screen) {
    if (GiftPrize::owed() == 0 || self_.lock()) return;
    engine::logInfo("GiftDialog: a gift box is still owed; opened again");
    screen.addView("GiftDialog");
}

void GiftDialog::onCreate() {
    claim(self_);
    centrePanel();
    popIn();
    // The amount and the receive button stay hidden until openPicked shows them, so nothing can be
    // received before a pick.
    for (const char *name : {"coinnum", "btn_spin"})
        if (auto n = boxChild(name)) n->setVisible(false);
    if (auto shine = boxChild("shine")) shine->setVisible(false);
    dropBoxes();
    setLanguage();
    set_button(boxChild("btn_spin"), bind([this](engine::ui::Widget *) { receive(); }));
}

void GiftDialog::setLanguage() {
    Util::setNodeText(boxChild("Text").get(), Util::textOrEnglish(26));
    Util::setNodeText(boxChild("btn_spin.Text").get(), Util::textOrEnglish(22));
}

// Builds the three boxes as buttons tagged 1 to 3; the tag is how openGift finds the picked one
// and removes the others. Anchored at the foot, they stretch and squash from the ground up.
void GiftDialog::dropBoxes() {
    auto box = boxNode();
    if (!box) return;
    using namespace engine;
    for (int i = 1; i <= 3; ++i) {
        auto gift = ui::Button::create("Dialog/gift_close.png");
        const Vec2 place = kBoxPlaces[i - 1];
        gift->setPosition(place);
        gift->setAnchorPoint({0.5f, 0});
        gift->setScaleY(1.3f);
        gift->setVisible(false);
        gift->setName("gift" + std::to_string(i));
        box->addChild(gift, 0, i);
        // No click sound on touch-down: the pick plays it.
        set_touch_end(gift, bind([this, i](ui::Widget *) { openGift(i); }));
        // The boxes fall one after another. Box 2 waits 0.2 seconds, shows at (500, 450), falls to
        // (500, 150) in 0.2 and bounces through three steps of 0.08, so it rests after 0.64
        // seconds.
        gift->runAction(Sequence::create(
            DelayTime::create(0.1f * static_cast<float>(i)), Show::create(),
            MoveTo::create(0.2f, {place.x, place.y - kDrop}), ScaleTo::create(0.08f, 1, 1),
            ScaleTo::create(0.08f, 1.2f, 0.9f), ScaleTo::create(0.08f, 1, 1)));
    }
}

// The pick counts only once the tagged box is found; an unknown tag leaves the dialog waiting for
// another try.
void GiftDialog::openGift(int tag) {
    auto box = boxNode();
    if (picked_ || !box) return;
    auto picked = box->getChildByTag(tag);
    if (!picked) return;
    picked_ = true;
    for (int i = 1; i <= 3; ++i)
        if (i != tag) box->removeChildByTag(i);
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(picked)) w->setTouchEnabled(false);
    AudioUtil::playEffect(Sound_Click);
    // Stored before any animation: leaving now keeps the prize.
    prize_ = GiftPrize::drawAndApply();
    if (auto button = boxChild("btn_spin")) button->setTag(prize_.outcome);
    openPicked(picked);
}

// The box moves to the centre, squashes and stretches for 0.68 seconds in all, then swaps to its
// open picture with the lid as a separate sprite. The lid rises for 0.3 seconds before box and lid
// vanish.
void GiftDialog::openPicked(const engine::NodePtr &gift) {
    using namespace engine;
    Node *raw = gift.get();
    // The box can be picked while it is still dropping; the rest of that sequence would pull
    // against the moves below.
    gift->stopAllActions();
    gift->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.5f, kOpenPlace), ScaleTo::create(0.5f, 1.2f)),
        ScaleTo::create(0.08f, 1.4f, 1), ScaleTo::create(0.1f, 0.8f, 1.5f),
        CallFunc::create(bind([this, raw] {
            AudioUtil::playEffect(Sound_giftOpen);
            // Undoes the 0.8 by 1.5 stretch before the open picture is shown.
            raw->setScale(1.2f);
            if (auto *button = dynamic_cast<ui::Button *>(raw))
                button->loadTextureNormal("Dialog/gift_open.png");
            auto lid = Sprite::create("Dialog/gift_open1.png");
            lid->setPosition({103, 130});
            raw->addChild(lid);
            lid->runAction(Sequence::create(
                MoveTo::create(0.3f, {103, 180}), CallFunc::create(bind([this, raw] {
                    raw->setVisible(false);
                    for (auto &c : raw->getChildren()) c->setVisible(false);
                    for (const char *name : {"coinnum", "btn_spin"})
                        if (auto n = boxChild(name)) n->setVisible(true);
                }))));
            // Fires 0.1 seconds before the lid finishes, so the prize grows out of the open box,
            // and coinnum already holds its amount when it becomes visible.
            scheduleOnce(bind([this](float) { showPrize(); }), 0.2f, "giftPrize");
        }))));
}

// Purely display: the prize was stored at the pick. The picture lies at order 1, above the box at
// 0, and grows from 0.2 to 1.2; the shine turns 30 degrees a second until the dialog goes.
void GiftDialog::showPrize() {
    auto box = boxNode();
    if (!box) return;
    auto image = engine::Sprite::create(prizeImage(prize_.outcome));
    image->setPosition(kPrizePlace);
    image->setScale(0.2f);
    box->addChild(image, 1);
    image->runAction(engine::ScaleTo::create(0.2f, 1.2f));
    if (auto shine = boxChild("shine")) {
        shine->setVisible(true);
        shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 30)));
    }
    Util::setNodeText(boxChild("coinnum").get(), "+" + std::to_string(prize_.amount));
    Util::setNodeText(boxChild("Text").get(), prizeLine(prize_));
}

// Gives nothing out, as the prize is already saved; it plays the delivery that suits the current
// screen and then closes.
void GiftDialog::receive() {
    auto box = boxNode();
    if (received_ || !picked_ || !box) return;
    received_ = true;
    // In world coordinates, so that the menu's animation can start where the prize is seen,
    // whatever the box's own position and scale.
    const engine::Vec2 from = box->convertToWorldSpace(kPrizePlace);
    auto screen = AppBase::currentScreen();
    const bool onMenu = screen && screen->getViewName() == "MenuScene";
    if (onMenu) {
        switch (prize_.outcome) {
            case GiftPrize::Coins:
                AudioUtil::playEffect(Sound_coin);
                MenuScene::addCoinAction(from);
                break;
            case GiftPrize::Energy:
                AudioUtil::playEffect(Sound_butterfly);
                MenuScene::addEnergyAction(from);
                break;
            default: AudioUtil::playEffect(Sound_butterfly); break;
        }
    } else if (prize_.outcome == GiftPrize::Coins) {
        Util::BonusAnimalScene();
        if (auto label = Util::screenCoinLabel()) {
            // The stored total already includes the prize, so the label counts from the number it
            // still shows up to that total. If it shows no readable number, it starts at the total
            // itself.
            const long long total = GameData::get(ID_CoinNum);
            UI::setNumChangeAction(label, Util::shownNumber(label.get()).value_or(total), total,
                                   std::nullopt, true);
        }
    } else {
        AudioUtil::playEffect(Sound_butterfly);
    }
    // Leaves half a second for the effect to be seen; received_ blocks further taps meanwhile.
    scheduleOnce(bind([this](float) { close(); }), 0.5f, "giftClose");
}

void GiftDialog::onClosed() {
    // The references are weak, so a dialog that was destroyed while hidden is skipped.
    for (const auto &h : hidden_)
        if (auto n = h.lock()) n->setVisible(true);
}
