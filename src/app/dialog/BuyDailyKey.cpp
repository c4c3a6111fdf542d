/*
 * Sells keys through the energy shop's flow. onCreate claims this class's handle and lets the base
 * build the dialog, which calls initGood here for the prices; initNum follows once the dialog
 * enters its screen. A press reaches buyOffer, which keeps the base's order: guard, price check,
 * purchase, counters, icons.
 */
#include "dialog/BuyDailyKey.h"

#include <engine/director.h>

#include "GameSystem/GameData.h"
#include "GameSystem/Purchase.h"
#include "data/Constants.h"
#include "util/AudioUtil.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/core.h"

void BuyDailyKey::onCreate() {
    // The base's onCreate claims only for an exact BuyEnergy, so the claim is made here. The title
    // is written after the base's call because that call writes the energy shop's title to the
    // same node.
    claim(self_, {&box});
    BuyEnergy::onCreate();
    Util::setNodeText(boxChild("title.Text").get(), Util::textOrEnglish(262));
}

void BuyDailyKey::initGood() {
    BuyEnergy::initGood();
    // Offers count from 1 and the array from 0: button 3 shows KeyOffers[2].
    for (int b = 1; b <= static_cast<int>(Purchase::KeyOffers.size()); ++b) {
        Util::setNodeText(boxChild("good" + std::to_string(b) + ".buybtn.price").get(),
                          std::to_string(Purchase::KeyOffers[static_cast<size_t>(b - 1)].price));
    }
}

engine::NodePtr BuyDailyKey::ownCounter() const { return viewChild("Layer.bg.keynum"); }

void BuyDailyKey::initNum() {
    auto counter = ownCounter();
    if (!counter) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    // The position given here, near the top left corner, is used only when the screen has no key
    // counter to copy.
    standIn(counter, {46 * ScaleWidth, win.height - 130 * ScaleDialog}, ScaleWidth);
    Util::setNodeText(get_child(counter, "num").get(), std::to_string(GameData::get(ID_Key)));
}

// The offer number is also the icon count: offer 3 sends three icons and blocks further presses
// for 0.4 + 0.1 * 2 = 0.6 s.
void BuyDailyKey::buyOffer(int offer) {
    if (busy_ || closing_) return;
    const auto o = Purchase::keyOffer(offer);
    if (!o) return;
    if (!Purchase::canPay(o->price)) {
        goShop();
        return;
    }
    const auto change = Purchase::buyKeys(offer);
    if (!change) return;
    AudioUtil::playEffect(Sound_butterfly);
    const engine::Node *screen = getParent();
    UI::setNumChangeAction(ScreenCounters::label(screen, ScreenCounters::Kind::Coin),
                           change->coinsBefore, change->coinsAfter, std::nullopt, true);
    UI::setNumChangeAction(ScreenCounters::label(screen, ScreenCounters::Kind::Key), change->before,
                           change->after, std::nullopt, true);
    UI::setNumChangeAction(get_child(ownCounter(), "num"), change->before, change->after,
                           std::nullopt, true);
    // One icon per button position, not one per key.
    flyIcons("LevelScene/key_button.png", offer, offer, {180, 560}, 0.4f);
}
