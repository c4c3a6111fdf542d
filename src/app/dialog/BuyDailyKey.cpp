#include "dialog/BuyDailyKey.h"

#include <engine/director.h>

#include "GameSystem/GameData.h"
#include "GameSystem/Purchase.h"
#include "data/Constants.h"
#include "util/AudioUtil.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/core.h"

BuyDailyKey::BuyDailyKey(AppBase *app, std::string name) : BuyEnergy(app, std::move(name)) {}

void BuyDailyKey::onCreate() {
    self_ = std::static_pointer_cast<BuyDailyKey>(shared_from_this());
    BuyEnergy::onCreate();
    Util::setNodeText(get_child(box.lock(), "title.Text").get(), Util::textOrEnglish(262));
}

void BuyDailyKey::initGood() {
    BuyEnergy::initGood();
    auto shopBox = box.lock();
    for (int b = 1; b <= static_cast<int>(Purchase::KeyOffers.size()); ++b) {
        Util::setNodeText(get_child(shopBox, "good" + std::to_string(b) + ".buybtn.price").get(),
                          std::to_string(Purchase::KeyOffers[static_cast<size_t>(b - 1)].price));
    }
}

engine::NodePtr BuyDailyKey::ownCounter() const { return get_child(backdrop_.lock(), "keynum"); }

void BuyDailyKey::initNum() {
    auto counter = ownCounter();
    if (!counter) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    standIn(counter, {46 * ScaleWidth, win.height - 130 * ScaleDialog}, ScaleWidth);
    Util::setNodeText(get_child(counter, "num").get(), std::to_string(GameData::get(ID_Key)));
}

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

void BuyDailyKey::onCleanup() {
    if (self_.lock().get() == this) self_.reset();
    BuyEnergy::onCleanup();
}
