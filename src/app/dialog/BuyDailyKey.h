// The key shop: three key offers paid in coins, over the daily calendar. It is
// the energy shop with other offers and a key counter of its own.
#pragma once

#include <memory>
#include <string>

#include "dialog/BuyEnergy.h"

class BuyDailyKey : public BuyEnergy {
public:
    BuyDailyKey(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "ShopDialog/BuyKey"; }

    void onCreate() override;
    void onCleanup() override;
    void buyOffer(int offer) override;

    static inline std::weak_ptr<BuyDailyKey> self_;

protected:
    void initGood() override;
    void initNum() override;
    ScreenCounters::Kind counterKind() const override { return ScreenCounters::Kind::Key; }
    engine::NodePtr ownCounter() const override;
};
