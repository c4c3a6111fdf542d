// The coin shop: six coin packs sold through the host's store. On the phone a
// press hands the pack to the store and the coins come when the host calls
// back; elsewhere the pack is credited at once.
#pragma once

#include <memory>
#include <string>

#include "dialog/DialogBase.h"
#include "engine/node.h"

class ShopDialog : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "ShopDialog/shop"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    void onCreate() override;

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

    static constexpr BoundNode kNodes[] = {
        {"Layer.Panel", NodeKind::Panel},
        {"Layer.Panel.bg"},
        {"Layer.Panel.bg.closebtn", NodeKind::Button},
        {"Layer.Panel.bg.title.Text", NodeKind::Text},
        {"Layer.Panel.bg.shoplist", NodeKind::List},
        {"Layer.good", NodeKind::Image},
        {"Layer.good.coinnum", NodeKind::Text},
        {"Layer.good.save", NodeKind::Text},
        {"Layer.good.savetag", NodeKind::Image},
        {"Layer.good.buybtn", NodeKind::Button},
        {"Layer.good.buybtn.price", NodeKind::Text},
    };

protected:
    // The name goes first, so that a look-up of an open shop no longer finds
    // it while it pops out (a dialog waiting for it comes back at once).
    void onClosing() override;
    PopOut popOutStyle() const override { return {true, true}; }

private:
    void addPack(const engine::NodePtr &list, const engine::Node &row, int pack);

    bool closing_ = false;
    // A second press right after the first (a double tap) buys nothing.
    bool held_ = false;
};
