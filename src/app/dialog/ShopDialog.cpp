/*
 * Builds the coin shop's list by cloning one hidden layout row per pack, and handles the purchase.
 * Packs are numbered from 1 in the dialog, while the tables and the store count from 0. A press
 * goes through buyCoin, which asks the store and, off the phone, goes straight on to buyCoinFinish
 * to credit the coins and move the screen's counter.
 */
#include "dialog/ShopDialog.h"

#include <array>

#include <engine/list_view.h>
#include <engine/log.h>
#include <engine/node_tree.h>
#include <engine/sprite.h>
#include <engine/widgets.h>

#include "GameSystem/Purchase.h"
#include "data/Constants.h"
#include "packages/mvc/AppBase.h"
#include "util/AppUtil.h"
#include "util/ScreenCounters.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/UtilReward.h"
#include "util/core.h"

namespace {

// The length of this table sets how many packs are listed and which numbers isPack accepts; the
// badges, shopCoin and the pile images must cover the same packs.
constexpr std::array<const char *, 6> kPrices{"0.99", "2.99", "4.99", "9.99", "19.99", "49.99"};
constexpr std::array<const char *, 6> kBadges{"",         "",         "10% more",
                                              "20% more", "30% more", "50% more"};
// How long a pack's button ignores presses after one.
constexpr float kPressHold = 0.5f;

bool isPack(int pack) { return pack >= 1 && pack <= static_cast<int>(kPrices.size()); }

}  // namespace

std::string ShopDialog::priceText(int pack) {
    return isPack(pack) ? std::string("$") + kPrices[static_cast<size_t>(pack - 1)] : "";
}

std::string ShopDialog::badgeText(int pack) {
    return isPack(pack) ? kBadges[static_cast<size_t>(pack - 1)] : "";
}

void ShopDialog::onCreate() {
    claim(self_, {&box});
    box = boxNode();
    setTag(kTagModalDialog);
    openOverScreen();
    Util::setNodeText(boxChild("title.Text").get(), Util::textOrEnglish(260));
    set_button(boxChild("closebtn"), bind([this](engine::ui::Widget *) { close(); }));

    auto row = viewChild("Layer.good");
    auto list = boxChild("shoplist");
    if (!row || !list) {
        engine::logWarn("ShopDialog: the layout has no pack row or list");
        return;
    }
    // The row is only a template: it is hidden here, and addPack makes each copy visible again.
    row->setVisible(false);
    for (int pack = 1; pack <= static_cast<int>(kPrices.size()); ++pack) addPack(list, *row, pack);
}

// `pack` must be 1 to 6, since shopCoin is indexed here without a check; pack 3 reads entry 2.
void ShopDialog::addPack(const engine::NodePtr &list, const engine::Node &row, int pack) {
    auto item = engine::cloneNode(row);
    item->setVisible(true);
    item->setName("good" + std::to_string(pack));
    auto pile = engine::Sprite::create("ShopDialog/gold_" + std::to_string(pack) + ".png");
    pile->setPosition(92, 60);
    item->addChild(pile);
    Util::setNodeText(get_child(item, "coinnum").get(),
                      std::to_string(shopCoin[static_cast<size_t>(pack - 1)]));
    const std::string badge = badgeText(pack);
    Util::setNodeText(get_child(item, "save").get(), badge);
    // An empty badge hides its tag too, as for packs 1 and 2.
    if (auto tag = get_child(item, "savetag")) tag->setVisible(!badge.empty());
    if (pack >= 2) {
        auto ads = engine::Sprite::create("ShopDialog/ads.png");
        ads->setPosition(335, 60);
        item->addChild(ads);
    }
    if (pack == 3 || pack == 6) {
        auto mark =
            engine::Sprite::create(pack == 3 ? "ShopDialog/hot.png" : "ShopDialog/best.png");
        mark->setPosition(295, 65);
        item->addChild(mark, 1);
    }
    auto buy = get_child(item, "buybtn");
    if (buy) buy->setTag(pack);
    Util::setNodeText(get_child(buy, "price").get(), priceText(pack));
    set_button(buy, bind([this, pack](engine::ui::Widget *) { buyCoin(pack); }));
    if (auto l = std::dynamic_pointer_cast<engine::ui::ListView>(list)) l->pushBackCustomItem(item);
}

void ShopDialog::buyCoin(int pack) {
    // closing_ keeps the buttons dead while the dialog pops out, and held_ swallows the second
    // press of a double tap.
    if (held_ || closing_) return;
    // Set before the store is called and cleared by the timer after half a second, whatever the
    // store does.
    held_ = true;
    scheduleOnce(bind([this](float) { held_ = false; }), kPressHold, "packHold");
    AppUtil::buyCoinPay(pack - 1);
    if (!AppUtil::isPhone()) buyCoinFinish(pack);
}

void ShopDialog::buyCoinFinish(int pack) {
    const auto change = Purchase::creditPack(pack, "ShopDialog");
    // Nothing was credited, so the counter stays as it is.
    if (!change) return;
    UI::setNumChangeAction(ScreenCounters::label(getParent(), ScreenCounters::Kind::Coin),
                           change->coinsBefore, change->coinsAfter, std::nullopt, true);
}

void ShopDialog::onClosing() {
    // From here on buyCoin ignores presses.
    closing_ = true;
    setName("");
}
