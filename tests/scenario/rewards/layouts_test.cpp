// Every node a view binds by name, as its table declares, is in its layout,
// of the kind the code takes it for: every registered view, at the three
// frames we fit.
#include "dialog/DialogBase.h"
#include "engine/clipping_node.h"
#include "engine/layout_reader.h"
#include "engine/list_view.h"
#include "engine/node_tree.h"
#include "engine/page_view.h"
#include "rewards_fixture.h"

namespace rewards {
namespace {

// True for T and classes derived from it, false for a null node.
template <class T>
bool is(const engine::NodePtr &n) {
    return std::dynamic_pointer_cast<T>(n) != nullptr;
}

// Any accepts even a null node, so the caller has to check that the node exists first. A kind
// without a case here falls through to false and fails the test instead of passing unnoticed.
bool isKind(const engine::NodePtr &n, NodeKind k) {
    switch (k) {
        case NodeKind::Any:
            return true;
        case NodeKind::Button:
            return is<engine::ui::Button>(n);
        case NodeKind::Text:
            return is<engine::ui::Text>(n);
        case NodeKind::Bar:
            return is<engine::ui::LoadingBar>(n);
        case NodeKind::Image:
            return is<engine::ui::ImageView>(n);
        case NodeKind::Panel:
            return is<engine::ui::Panel>(n);
        case NodeKind::Clip:
            return is<engine::ClippingNode>(n);
        case NodeKind::PageView:
            return is<engine::ui::PageView>(n);
        case NodeKind::List:
            return is<engine::ui::ListView>(n);
        case NodeKind::Widget:
            return is<engine::ui::Widget>(n);
    }
    return false;
}

TEST_F(RewardsTest, EveryViewsBoundNodesAreInItsLayout) {
    for (const char *frame : {"720x1280", "1080x2340", "960x1280"}) {
        SCOPED_TRACE(frame);
        // Starts the game anew for each frame size, so the app and its views are created under
        // that size.
        startGame({"--frame", frame});
        AppBase *app = screen()->getApp();
        for (const char *root : {"app.views", "app.dialog"}) {
            // The names come from the registry, so a newly registered view is checked without a
            // change here.
            for (const auto &name : AppBase::registry(root).names()) {
                SCOPED_TRACE(name);
                ViewPtr view = app->createView(name);
                ASSERT_TRUE(view);
                const auto table = view->boundNodes();
                // A dialog binds its panel and box from its table, first.
                if (std::string(root) == "app.dialog") {
                    // This comes before the skip of empty tables, so a dialog that declares no
                    // nodes fails here instead of being passed over.
                    EXPECT_TRUE(std::dynamic_pointer_cast<DialogBase>(view));
                    EXPECT_GE(table.size(), 2u);
                }
                if (table.empty()) continue;
                // Against the file as it is read, before the view moves anything.
                auto layout = engine::LayoutReader::load(view->resourceFilename());
                ASSERT_TRUE(layout) << view->resourceFilename();
                // The holder takes the place of the view as parent, so a path can begin with the
                // layout's own root, as Layer does in "Layer.Panel.box".
                auto holder = engine::Node::create();
                holder->addChild(layout);
                for (const auto &b : table) {
                    auto n = engine::findByPath(holder.get(), b.path);
                    EXPECT_TRUE(n) << view->resourceFilename() << ": " << b.path;
                    // A missing node is reported once, by its path, and not a second time as a
                    // wrong kind.
                    if (n) {
                        EXPECT_TRUE(isKind(n, b.kind))
                            << view->resourceFilename() << ": " << b.path;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace rewards

namespace rewards {
namespace {

TEST_F(RewardsTest, DriverOpensTheRewardDialogsAndRefusesBadResults) {
    // Each line breaks one rule: four stars where three is the most, an award of 0, slot prizes
    // just outside 10 to 150, a daily grade of 4, and a result with too few numbers. Status 2 is
    // the refusal.
    for (const char *bad : {"gameend 4 1 1 1\n", "gameend 1 1 1 0\n", "slot 9\n", "slot 151\n",
                            "dailyend 10 4 May\n", "gameend 1 1\n"}) {
        int status = -1;
        session->run(bad, &status);
        EXPECT_EQ(status, 2) << bad;
    }
    // A refused command must not leave a dialog half opened.
    EXPECT_FALSE(screen()->getChildByName("GameEnd"));
    run("gameend 1 120 410 6 0.1\nslot 42\nwait 0.5\n");
    EXPECT_TRUE(screen()->getChildByName("GameEnd"));
    EXPECT_TRUE(screen()->getChildByName("SlotDialog"));
    // The award of 6 is paid as the result opens, while the slot's 42 is not, because nobody has
    // spun it.
    EXPECT_EQ(GameData::get(ID_CoinNum), 500 + 6);
}

}  // namespace
}  // namespace rewards
