// The key shop: three key offers paid in coins, over the daily calendar. It is
// the energy shop with other offers and a key counter of its own.
#pragma once

#include <memory>
#include <string>

#include "dialog/BuyEnergy.h"

class BuyDailyKey : public BuyEnergy {
public:
    using BuyEnergy::BuyEnergy;
    std::string resourceFilename() const override { return "ShopDialog/BuyKey"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    void onCreate() override;
    void buyOffer(int offer) override;

    static inline std::weak_ptr<BuyDailyKey> self_;

    static constexpr BoundNode kNodes[] = {
        {"Layer.bg", NodeKind::Panel},
        {"Layer.bg.shop_box"},
        {"Layer.bg.shop_box.closebtn", NodeKind::Button},
        {"Layer.bg.shop_box.title.Text", NodeKind::Text},
        {"Layer.bg.shop_box.good1.buybtn", NodeKind::Button},
        {"Layer.bg.shop_box.good2.buybtn", NodeKind::Button},
        {"Layer.bg.shop_box.good3.buybtn", NodeKind::Button},
        {"Layer.bg.shop_box.good1.buybtn.price", NodeKind::Text},
        {"Layer.bg.shop_box.good2.buybtn.price", NodeKind::Text},
        {"Layer.bg.shop_box.good3.buybtn.price", NodeKind::Text},
        {"Layer.bg.keynum", NodeKind::Image},
        {"Layer.bg.keynum.num", NodeKind::Text},
    };

protected:
    void initGood() override;
    void initNum() override;
    ScreenCounters::Kind counterKind() const override { return ScreenCounters::Kind::Key; }
    engine::NodePtr ownCounter() const override;
};
