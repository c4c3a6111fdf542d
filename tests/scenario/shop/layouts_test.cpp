// Every node the purchase dialogs bind by name is in their layouts, and every
// counter they look up on a screen is at its path in that screen's layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layout_reader.h"
#include "engine/list_view.h"
#include "engine/node_tree.h"
#include "engine/widgets.h"
#include "util/ScreenCounters.h"

#include "GameProgram.h"
#include "driver/Runner.h"

namespace {

// A layout's root under a view node, as a view holds it.
engine::NodePtr viewOf(const std::string &layout) {
    // A layout that fails to load gives null, which the tests assert on before searching. The
    // extra node above the root lets a path begin with the root's own name, as in
    // "Layer.bg.energy.num".
    auto root = engine::LayoutReader::load(layout);
    if (!root) return nullptr;
    auto view = engine::Node::create();
    view->addChild(root);
    return view;
}

class ShopLayouts : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        opts_ = driver::parseOptions({"--headless"}, errors);
        session_ = std::make_unique<driver::Session>(opts_, makeGameProgram(opts_));
        ASSERT_TRUE(session_->start());
    }
    driver::Options opts_;
    // Declared after opts_, so it is destroyed before the options it was built from.
    std::unique_ptr<driver::Session> session_;
};

TEST_F(ShopLayouts, HoldEveryBoundNode) {
    struct Bound {
        const char *layout;
        std::vector<std::string> paths;
    };
    std::vector<std::string> energy{"Layer.bg.shop_box.closebtn", "Layer.bg.shop_box.title.Text",
                                    "Layer.bg.energy.num", "Layer.bg.energy.time"};
    std::vector<std::string> keys{"Layer.bg.shop_box.closebtn", "Layer.bg.shop_box.title.Text",
                                  "Layer.bg.keynum.num"};
    // Both small shops lay out three offers alike; b = 2 adds
    // "Layer.bg.shop_box.good2.buybtn.price" to each list.
    for (int b = 1; b <= 3; ++b) {
        const std::string offer = "Layer.bg.shop_box.good" + std::to_string(b) + ".buybtn";
        energy.push_back(offer + ".price");
        keys.push_back(offer + ".price");
    }
    const Bound bound[] = {
        {"ShopDialog/shop",
         {"Layer.Panel.bg.closebtn", "Layer.Panel.bg.shoplist", "Layer.Panel.bg.title.Text",
          "Layer.good.coinnum", "Layer.good.save", "Layer.good.savetag",
          "Layer.good.buybtn.price"}},
        {"ShopDialog/BuyEnergy", energy},
        {"ShopDialog/BuyKey", keys},
    };
    // A layout that does not load ends the test, since there is no tree to search. A missing node
    // only fails its own expectation, so one run names every absent path.
    for (const auto &b : bound) {
        auto view = viewOf(b.layout);
        ASSERT_TRUE(view) << b.layout;
        for (const auto &p : b.paths)
            EXPECT_TRUE(engine::findByPath(view.get(), p)) << b.layout << ": " << p;
    }
    // Finding the name is not enough here: the cast gives null for a node of another type, so a
    // plain node called shoplist fails too.
    auto shop = viewOf("ShopDialog/shop");
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::ui::ListView>(
        engine::findByPath(shop.get(), "Layer.Panel.bg.shoplist")));
}

TEST_F(ShopLayouts, ScreenCountersAreWhereTheScreensShowThem) {
    // Walking the table itself means an entry added to it is checked with no change here.
    for (const auto *w = ScreenCounters::begin(); w != ScreenCounters::end(); ++w) {
        auto view = viewOf(w->layout);
        ASSERT_TRUE(view) << w->layout;
        // One check covers two failures: a path that leads nowhere and a node there that is not a
        // Text both end as null.
        EXPECT_TRUE(
            std::dynamic_pointer_cast<engine::ui::Text>(engine::findByPath(view.get(), w->path)))
            << w->layout << ": " << w->path;
    }
}

}  // namespace
