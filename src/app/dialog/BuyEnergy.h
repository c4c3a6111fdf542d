// The energy shop: three energy offers paid in coins. While it is open its own
// energy meter stands in for the screen's; with too few coins the player goes
// through the coin shop and comes back when it closes.
#pragma once

#include <memory>
#include <string>

#include "dialog/DialogBase.h"
#include "engine/node.h"
#include "util/ScreenCounters.h"

class BuyEnergy : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "ShopDialog/BuyEnergy"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    void onCreate() override;
    // The dialog's own counter is set up once it stands on its screen.
    void onEnter() override;

    // The handler of offer b (1 to 3): buys it, or opens the coin shop when
    // the coins fall short. A press while the last purchase's icons still
    // fly (a double tap) buys nothing.
    virtual void buyOffer(int offer);

    static inline std::weak_ptr<BuyEnergy> self_;
    static inline engine::NodeWeak box;

    static constexpr BoundNode kNodes[] = {
        {"Layer.bg", NodeKind::Panel},
        {"Layer.bg.shop_box"},
        {"Layer.bg.shop_box.closebtn", NodeKind::Button},
        {"Layer.bg.shop_box.title.Text", NodeKind::Text},
        {"Layer.bg.shop_box.good1.buybtn", NodeKind::Button},
        {"Layer.bg.shop_box.good2.buybtn", NodeKind::Button},
        {"Layer.bg.shop_box.good3.buybtn", NodeKind::Button},
        {"Layer.bg.energy", NodeKind::Image},
        {"Layer.bg.energy.num", NodeKind::Text},
        {"Layer.bg.energy.time", NodeKind::Text},
    };

protected:
    // Shows the screen's own counters again.
    void onClosing() override;
    // Wires the three offers' buttons to buyOffer.
    virtual void initGood();
    // Sets up the dialog's own counter over the screen's.
    virtual void initNum();
    // Which of the screen's counters this dialog stands in for.
    virtual ScreenCounters::Kind counterKind() const { return ScreenCounters::Kind::Energy; }
    // The dialog's own counter.
    virtual engine::NodePtr ownCounter() const;

    // The coin shop opens over the screen; until it is gone this dialog
    // hides and the screen's own counter shows (checked every 0.1 s).
    void goShop();
    // `count` icons fly from offer b's card to the dialog's own counter.
    void flyIcons(const std::string &image, int offer, int count, engine::Vec2 control2,
                  float duration);
    // Puts the dialog's counter where the screen's stands (or at `fallback`
    // on a screen without one), at the same scale.
    void standIn(const engine::NodePtr &counter, engine::Vec2 fallback, float fallbackScale);
    void showScreenCounter(bool shown) const;

    bool closing_ = false;
    bool busy_ = false;
    bool counted_ = false;
};
