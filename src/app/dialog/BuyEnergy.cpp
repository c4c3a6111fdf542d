/*
 * Sells energy for coins over the current screen, and serves as the base flow for the key shop.
 * onCreate builds the box and wires its buttons; the counter waits for onEnter, because its place
 * is copied from the parent screen. A press goes through buyOffer, which either completes a
 * purchase and animates it or hands over to goShop. busy_ blocks presses during the icon flight
 * and closing_ during the pop-out.
 */
#include "dialog/BuyEnergy.h"

#include <exception>
#include <typeinfo>

#include <engine/action.h>
#include <engine/director.h>
#include <engine/log.h>
#include <engine/sprite.h>

#include "GameSystem/EnergySystem.h"
#include "GameSystem/Purchase.h"
#include "data/Constants.h"
#include "util/AudioUtil.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/core.h"

namespace {

constexpr const char *kShop = "ShopDialog";
// Timers are named so that each can be cancelled alone: closing stops the detour check without
// touching the flight timer.
constexpr const char *kDetourKey = "shopDetour";
constexpr const char *kBusyKey = "offerFlight";
constexpr float kDetourCheck = 0.1f;
// Above the offer cards while they fly.
constexpr int kIconZ = 10;

}  // namespace

void BuyEnergy::onCreate() {
    // The key shop claims its own.
    if (typeid(*this) == typeid(BuyEnergy)) claim(self_, {&box});
    // box is one static handle shared with the key shop, so it points to the box of whichever shop
    // was created last. claim keeps its address, not its value, so filling it afterwards is fine.
    box = boxNode();
    openOverScreen();
    Util::setNodeText(boxChild("title.Text").get(), Util::textOrEnglish(261));
    initGood();
    set_button(boxChild("closebtn"), bind([this](engine::ui::Widget *) { close(); }));
}

void BuyEnergy::onEnter() {
    DialogBase::onEnter();
    // A node can enter more than once, for example when its screen is shown again; the flag keeps
    // the counter from being set up twice.
    if (counted_) return;
    counted_ = true;
    initNum();
}

void BuyEnergy::initGood() {
    for (int b = 1; b <= 3; ++b) {
        auto buy = boxChild("good" + std::to_string(b) + ".buybtn");
        if (buy) buy->setTag(b);
        // b is captured by value, so each button keeps its own offer number after the loop ends.
        set_button(buy, bind([this, b](engine::ui::Widget *) { buyOffer(b); }));
    }
}

engine::NodePtr BuyEnergy::ownCounter() const { return viewChild("Layer.bg.energy"); }

void BuyEnergy::initNum() {
    auto meter = ownCounter();
    if (!meter) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    standIn(meter, {win.width - 203 * ScaleWidth, win.height - 74 * ScaleWidth}, ScaleWidth);
    EnergySystem::initDataToSender(meter);
}

// Copies place and scale through world coordinates, because the two counters have different
// parents. The owner's scale is measured by how far a unit step lands from its origin: if (1, 0)
// lands 0.5 away, a counter of scale 1 gets 0.5. This expects an unrotated owner, and a parent of
// the dialog's counter that is itself unscaled.
void BuyEnergy::standIn(const engine::NodePtr &counter, engine::Vec2 fallback,
                        float fallbackScale) {
    engine::Node *space = counter->getParent();
    auto theirs = ScreenCounters::panel(getParent(), counterKind());
    if (!space || !theirs || !theirs->getParent()) {
        counter->setPosition(fallback);
        counter->setScale(fallbackScale);
        return;
    }
    engine::Node *owner = theirs->getParent();
    const engine::Vec2 at = owner->convertToWorldSpace(theirs->getPosition());
    const engine::Vec2 o = owner->convertToWorldSpace({0, 0});
    const engine::Vec2 x = owner->convertToWorldSpace({1, 0});
    const engine::Vec2 y = owner->convertToWorldSpace({0, 1});
    // The anchor is copied too, since a position places the anchor point; with another anchor the
    // same position would show the counter shifted.
    counter->setAnchorPoint(theirs->getAnchorPoint());
    counter->setPosition(space->convertToNodeSpace(at));
    counter->setScaleX(theirs->getScaleX() * (x.x - o.x));
    counter->setScaleY(theirs->getScaleY() * (y.y - o.y));
}

void BuyEnergy::showScreenCounter(bool shown) const {
    if (auto panel = ScreenCounters::panel(getParent(), counterKind())) panel->setVisible(shown);
}

void BuyEnergy::buyOffer(int offer) {
    if (busy_ || closing_) return;
    const auto o = Purchase::energyOffer(offer);
    if (!o) return;
    if (!Purchase::canPay(o->price)) {
        goShop();
        return;
    }
    // The purchase is made before anything moves, and the counters only replay its before and
    // after values. An empty result leaves the screen as it was.
    const auto change = Purchase::buyEnergy(offer);
    if (!change) return;
    AudioUtil::playEffect(Sound_butterfly);
    const engine::Node *screen = getParent();
    UI::setNumChangeAction(ScreenCounters::label(screen, ScreenCounters::Kind::Coin),
                           change->coinsBefore, change->coinsAfter, std::nullopt, true);
    UI::setNumChangeAction(ScreenCounters::label(screen, ScreenCounters::Kind::Energy),
                           change->before, change->after, std::nullopt, true);
    UI::setNumChangeAction(get_child(ownCounter(), "num"), change->before, change->after,
                           std::nullopt, true);
    flyIcons("MenuScene/strength_button.png", offer, o->amount, {280, 560}, 1.0f);
}

void BuyEnergy::flyIcons(const std::string &image, int offer, int count, engine::Vec2 control2,
                         float duration) {
    auto shopBox = boxNode();
    auto counter = ownCounter();
    if (!shopBox || !counter || count <= 0) return;
    // Into the icon at the counter's left end.
    const engine::Size s = counter->getContentSize();
    // The icons are children of the box, so the counter's point is converted from its own space to
    // the world and then into the box's.
    const engine::Vec2 end =
        shopBox->convertToNodeSpace(counter->convertToWorldSpace({32, s.height / 2}));
    for (int k = 1; k <= count; ++k) {
        auto icon = engine::Sprite::create(image);
        icon->setName("flight");
        icon->setPosition(200.0f * static_cast<float>(offer) - 40, 290);
        shopBox->addChild(icon, kIconZ);
        icon->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f * static_cast<float>(k - 1)),
            UI::getBezierAction3(duration, {{200, 320}, control2, end}, icon)));
    }
    // One purchase at a time: the next press counts once the icons have landed.
    busy_ = true;
    scheduleOnce(bind([this](float) { busy_ = false; }),
                 duration + 0.1f * static_cast<float>(count - 1), kBusyKey);
}

void BuyEnergy::goShop() {
    auto *screen = dynamic_cast<ViewBase *>(getParent());
    if (screen == nullptr) return;
    try {
        screen->addView(kShop);
    } catch (const std::exception &e) {
        engine::logWarn(std::string("BuyEnergy: no coin shop: ") + e.what());
        return;
    }
    // Looks for the coin shop by name on the screen. While it is there this dialog stays hidden
    // and the screen's counter shows; once it is gone the dialog returns, the timer ends and the
    // screen's counter hides again.
    auto check = bind([this, screen](float) {
        if (screen->getChildByName(kShop)) {
            setVisible(false);
            showScreenCounter(true);
            return;
        }
        setVisible(true);
        unschedule(kDetourKey);
        showScreenCounter(false);
    });
    // The first check runs at once, so the dialog does not stay visible behind the coin shop until
    // the first tick.
    check(0);
    schedule(check, kDetourCheck, kDetourKey);
}

// Runs before the pop-out. The base's closing_ is private, so this class sets its own for buyOffer
// to read. The detour check must stop here, or it could hide the screen's counter again after it
// is restored.
void BuyEnergy::onClosing() {
    closing_ = true;
    unschedule(kDetourKey);
    for (auto kind : {ScreenCounters::Kind::Energy, ScreenCounters::Kind::Key}) {
        if (auto panel = ScreenCounters::panel(getParent(), kind)) panel->setVisible(true);
    }
}
