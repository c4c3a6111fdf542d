#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/list_view.h"
#include "widget_fixture.h"

using namespace engine;
using namespace engine::ui;
using widgettest::WidgetTest;

// A vertical list 200 x 300 at the origin holding ten 200 x 100 buttons
// named "item0".."item9": content 1000 long, so the offset goes up to 700.
class ListViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        list = ListView::create();
        list->setName("list");
        list->setContentSize(Size(200, 300));
        scene->addChild(list);
        for (int i = 0; i < 10; ++i) {
            auto b = Button::create();
            b->setName("item" + std::to_string(i));
            b->setContentSize(Size(200, 100));
            record(*b);
            list->pushBackCustomItem(b);
        }
    }
    // World y of an item's centre.
    float centreY(size_t i) const {
        const NodePtr item = list->getItem(i);
        return item->convertToWorldSpace({100, item->getContentSize().height / 2}).y;
    }
    std::shared_ptr<ListView> list;
};

TEST_F(ListViewTest, ItemsStackFromTheTopWithMargin) {
    EXPECT_FLOAT_EQ(centreY(0), 250);
    EXPECT_FLOAT_EQ(centreY(2), 50);
    list->setItemsMargin(10);
    EXPECT_FLOAT_EQ(centreY(1), 140);
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 1090 - 300);

    // An item that grows pushes the following ones down once refreshed.
    list->setItemsMargin(0);
    list->getItem(0)->setContentSize(Size(200, 300));
    list->refreshView();
    EXPECT_FLOAT_EQ(centreY(0), 150);
    EXPECT_FLOAT_EQ(centreY(1), -50);
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 900);
}

// Dragging from a button scrolls the list and cancels the button, so
// scrolling never presses what the finger started on.
TEST_F(ListViewTest, DragScrollsAndCancelsTheButtonUnderTheFinger) {
    swipe({100, 150}, {100, 300}, /*lift=*/false);
    EXPECT_EQ(log, "item1:began item1:canceled ");
    EXPECT_TRUE(list->isDragging());
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 150);  // the content follows the finger
    EXPECT_FLOAT_EQ(centreY(1), 300);
    up({100, 300});
    EXPECT_EQ(log, "item1:began item1:canceled ");
    // The flick glides on, slows down and stops within the limits.
    frames(10);
    EXPECT_GT(list->getScrollOffset(), 150);
    frames(600);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_GE(list->getScrollOffset(), 0);
    EXPECT_LE(list->getScrollOffset(), 700);
}

TEST_F(ListViewTest, SmallWobbleStillPressesTheButton) {
    int clicked = -1;
    list->setItemClickCallback(
        [&](ListView *, Node *, size_t i, Vec2) { clicked = static_cast<int>(i); });
    down({100, 150});
    move({104, 158});
    up({104, 158});
    EXPECT_EQ(log, "item1:began item1:moved item1:ended ");
    EXPECT_EQ(clicked, 1);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);

    // A drag reports no click.
    clicked = -1;
    swipe({100, 150}, {100, 250});
    EXPECT_EQ(clicked, -1);
}

// Lists let the finger pull past an end, then spring back.
TEST_F(ListViewTest, PullPastTheEndBouncesBack) {
    list->setTouchEnabled(true);
    swipe({100, 150}, {100, 50}, /*lift=*/false);
    EXPECT_LT(list->getScrollOffset(), 0);
    EXPECT_GT(list->getScrollOffset(), -100);  // stretched, not followed one to one
    up({100, 50});
    frames(120);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);

    list->setBounceEnabled(false);
    swipe({100, 150}, {100, 50}, /*lift=*/false);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
    up({100, 50});
}

TEST_F(ListViewTest, ItemScrolledOutOfViewTakesNoTouch) {
    list->jumpToItem(3);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 300);
    // item2 now lies just above the list (y 300..400): not touchable there.
    EXPECT_FLOAT_EQ(centreY(2), 350);
    tap({100, 350});
    EXPECT_EQ(log, "");
    tap({100, 250});
    EXPECT_EQ(log, "item3:began item3:ended ");
}

TEST_F(ListViewTest, JumpsAndAnimatedScrollsStayWithinTheLimits) {
    list->jumpToItem(9);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 700);
    list->setScrollOffset(-50);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
    list->scrollToItem(5, 0.5f);
    frames(15);
    EXPECT_GT(list->getScrollOffset(), 0);
    EXPECT_LT(list->getScrollOffset(), 500);
    frames(30);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 500);
    EXPECT_FALSE(list->isScrolling());

    // Removing items shrinks the content and pulls the offset back in.
    for (int i = 0; i < 5; ++i) list->removeLastItem();
    EXPECT_EQ(list->getItems().size(), 5u);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 200);
    EXPECT_EQ(list->getIndex(list->getItem(4).get()), 4);
    EXPECT_EQ(list->getItem(5), nullptr);
}

// --------------------------------------------------------- reusable cells

// 30 rows of 140 in a 420-high list; each row records which index it shows.
class ListSourceTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        heights.assign(30, 140);
        list = ListView::create();
        list->setContentSize(Size(700, 420));
        scene->addChild(list);
        list->setSource({[this] { return heights.size(); },
                         [this](size_t i) { return Size(700, heights[i]); },
                         [this](size_t i, const NodePtr &reused) {
                             ++made;
                             if (reused) ++reusedCount;
                             NodePtr cell = reused ? reused : Node::create();
                             if (!reused) distinct.insert(cell.get());
                             cell->setAnchorPoint({0, 1});
                             cell->setContentSize(Size(700, heights[i]));
                             cell->setUserInt(static_cast<int>(i));
                             cell->setName("row" + std::to_string(i));
                             return cell;
                         }});
    }
    std::vector<float> heights;
    std::shared_ptr<ListView> list;
    int made = 0, reusedCount = 0;
    std::set<Node *> distinct;
};

TEST_F(ListSourceTest, OnlyShownRowsAreMadeAndCellsAreReused) {
    EXPECT_EQ(list->getShownIndices(), (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(list->getChildrenCount(), 3u);
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 30 * 140 - 420);

    // Scroll through the whole list: no more than four cells ever exist.
    for (float o = 0; o <= 3780; o += 70) list->setScrollOffset(o);
    EXPECT_LE(distinct.size(), 4u);
    EXPECT_GT(reusedCount, 20);
    EXPECT_EQ(list->getShownIndices(), (std::vector<size_t>{27, 28, 29}));
    NodePtr last = list->cellAtIndex(29);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getUserInt(), 29);
    // Row 29 ends at the list's bottom edge.
    EXPECT_FLOAT_EQ(last->convertToWorldSpace({0, 0}).y, 0);
    EXPECT_EQ(list->cellAtIndex(0), nullptr);
}

// An accordion row opens by growing; the list is reloaded and the rows
// below move down while the offset stays.
TEST_F(ListSourceTest, ReloadAfterARowGrowsRefreshesTheShownCells) {
    list->setScrollOffset(140);  // rows 1..3 show
    NodePtr row1 = list->cellAtIndex(1);
    heights[1] = 685;
    made = 0;
    list->reloadData();
    EXPECT_EQ(list->cellAtIndex(1), row1);  // the same cell refreshed in place
    EXPECT_GT(made, 0);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 140);
    EXPECT_FLOAT_EQ(row1->getContentSize().height, 685);
    EXPECT_EQ(list->getShownIndices(), (std::vector<size_t>{1}));
    EXPECT_FLOAT_EQ(list->getItemOffset(2), 140 + 685);

    // Shrinking the content below the offset pulls it back within the limits.
    heights.assign(2, 140);
    list->reloadData();
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
    EXPECT_EQ(list->getShownIndices(), (std::vector<size_t>{0, 1}));
}

// A finger that starts on a cell and drags it far out of view still ends its
// drag: the cell it began on is kept until the finger lifts.
TEST_F(ListSourceTest, DragFromACellThatScrollsAwayEndsCleanly) {
    list->setSource({[] { return size_t{30}; }, [](size_t) { return Size(700, 140); },
                     [this](size_t i, const NodePtr &reused) {
                         auto b = std::dynamic_pointer_cast<Button>(reused);
                         if (!b) {
                             b = Button::create();
                             b->setAnchorPoint({0, 1});
                             b->setContentSize(Size(700, 140));
                             b->setName("cell");
                             record(*b);
                         }
                         b->setUserInt(static_cast<int>(i));
                         return b;
                     }});
    swipe({350, 400}, {350, 1000}, /*lift=*/false, 20);  // far past the view
    EXPECT_TRUE(list->isDragging());
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 600);
    EXPECT_EQ(log, "cell:began cell:canceled ");
    up({350, 1000});
    EXPECT_FALSE(list->isDragging());
    frames(600);
    EXPECT_FALSE(list->isScrolling());
    // The kept cell went to the pool; only shown rows are children.
    for (const NodePtr &c : list->getChildren()) EXPECT_GE(list->getIndex(c.get()), 0);
}

// A handler that throws is reported by the frame loop; the list under the
// button still hears the end of the touch and stays usable.
TEST_F(ListViewTest, ThrowingHandlerDoesNotStrandTheList) {
    int clicked = -1;
    list->setItemClickCallback(
        [&](ListView *, Node *, size_t i, Vec2) { clicked = static_cast<int>(i); });
    auto b = std::static_pointer_cast<Button>(list->getItem(0));
    b->addTouchEventListener([](Widget *, TouchEventType t) {
        if (t == TouchEventType::Ended) throw std::runtime_error("handler failed");
    });
    tap({100, 250});
    EXPECT_EQ(dir().getCallbackErrorCount(), 1u);
    EXPECT_EQ(clicked, 0);
    swipe({100, 150}, {100, 250});
    EXPECT_FALSE(list->isDragging());
    EXPECT_GT(list->getScrollOffset(), 50);
}

// Chapter-style cells: touchable panels that do not swallow, so the list
// sees each touch both through the cell and through its own listener. Every
// event must still count once.
TEST_F(ListSourceTest, CellsThatDoNotSwallowAreCountedOnce) {
    std::vector<size_t> clicks;
    std::string listLog;
    list->setItemClickCallback([&](ListView *, Node *, size_t i, Vec2) { clicks.push_back(i); });
    list->addTouchEventListener([&](Widget *, TouchEventType t) {
        static const char *names[] = {"began", "moved", "ended", "canceled"};
        listLog += std::string(names[static_cast<int>(t)]) + " ";
    });
    list->setSource({[] { return size_t{30}; }, [](size_t) { return Size(700, 140); },
                     [this](size_t, const NodePtr &reused) {
                         auto p = std::dynamic_pointer_cast<Panel>(reused);
                         if (!p) {
                             p = Panel::create(Size(700, 140));
                             p->setAnchorPoint({0, 1});
                             p->setName("cell");
                             p->setTouchEnabled(true);
                             p->setSwallowTouches(false);
                             record(*p);
                         }
                         return p;
                     }});
    tap({350, 210});  // row 1
    EXPECT_EQ(clicks, std::vector<size_t>{1});
    EXPECT_EQ(log, "cell:began cell:ended ");
    EXPECT_EQ(listLog, "began ended ");

    clicks.clear();
    log.clear();
    listLog.clear();
    swipe({350, 210}, {350, 310});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(log, "cell:began cell:canceled ");
    EXPECT_EQ(listLog, "began moved moved moved moved moved ended ");
    EXPECT_GT(list->getScrollOffset(), 99);
}

TEST_F(ListViewTest, HorizontalListsScrollSideways) {
    list->setDirection(ScrollDirection::Horizontal);
    list->setGravity(ListGravity::Bottom);
    for (const NodePtr &item : list->getItems()) item->setContentSize(Size(100, 100));
    list->refreshView();
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 1000 - 200);
    EXPECT_EQ(list->getItem(1)->convertToWorldSpace({0, 0}), Vec2(100, 0));
    swipe({150, 50}, {50, 50}, /*lift=*/false);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 100);
    EXPECT_EQ(list->getItem(1)->convertToWorldSpace({0, 0}), Vec2(0, 0));
    up({50, 50});
}

// A maker that reloads the list (an accordion row asking for its new height)
// gets the reload after the pass, not in the middle of it.
TEST_F(ListSourceTest, ReloadFromInsideTheMakerIsDeferred) {
    list->setSource({[this] { return heights.size(); },
                     [this](size_t i) { return Size(700, heights[i]); },
                     [this](size_t i, const NodePtr &reused) {
                         NodePtr cell = reused ? reused : Node::create();
                         cell->setAnchorPoint({0, 1});
                         cell->setContentSize(Size(700, heights[i]));
                         if (i == 0 && heights.size() > 3) {
                             heights.resize(3);  // the list shrinks under the pass
                             list->reloadData();
                         }
                         return cell;
                     }});
    EXPECT_EQ(list->getShownIndices(), (std::vector<size_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(list->getContentLength(), 3 * 140);
    list->setScrollOffset(2000);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
}
