// The coin shop: six coin packs sold through the host's store. On the phone a
// press hands the pack to the store and the coins come when the host calls
// back; elsewhere the pack is credited at once.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "packages/mvc/ViewBase.h"

class ShopDialog : public ViewBase {
public:
    ShopDialog(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "ShopDialog/shop"; }

    void onCreate() override;
    void onCleanup() override;
    // Drops the name first, so that a look-up of an open shop no longer finds
    // it while it pops out; then pops out and goes.
    void close() override;

    // A pack's button: the store gets pack - 1; off the phone the pack is
    // credited at once.
    void buyCoin(int pack);
    // Credits pack 1 to 6 and counts the screen's coin label up to the new
    // total; another number credits nothing (logged).
    void buyCoinFinish(int pack);

    // "$" and the price of pack 1 to 6; the badge of a pack ("" for 1 and 2).
    static std::string priceText(int pack);
    static std::string badgeText(int pack);

    static inline std::weak_ptr<ShopDialog> self_;
    static inline engine::NodeWeak box;

private:
    void addPack(const engine::NodePtr &list, const engine::Node &row, int pack);

    engine::NodeWeak panel_;
    bool closing_ = false;
    // A second press right after the first (a double tap) buys nothing.
    bool held_ = false;
};
