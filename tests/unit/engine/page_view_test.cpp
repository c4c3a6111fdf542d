#include <gtest/gtest.h>

#include "engine/page_view.h"
#include "widget_fixture.h"

using namespace engine;
using namespace engine::ui;
using widgettest::WidgetTest;

// A 500 x 400 page view at (100, 100) with seven pages.
class PageViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        pages = PageView::create();
        pages->setName("pages");
        pages->setContentSize(Size(500, 400));
        pages->setPosition(100, 100);
        scene->addChild(pages);
        for (int i = 0; i < 7; ++i) {
            auto p = Panel::create(Size(500, 400));
            p->setName("page" + std::to_string(i + 1));
            pages->addPage(p);
        }
        pages->setPageChangedCallback([this](PageView *, long i) { changes.push_back(i); });
    }
    float pageX(size_t i) const { return pages->getPage(i)->convertToWorldSpace({0, 0}).x; }
    std::shared_ptr<PageView> pages;
    std::vector<long> changes;
};

TEST_F(PageViewTest, SwipeTurnsOnePageOnlyPastTheThreshold) {
    struct Case {
        const char *what;
        long startPage;
        float dx;  // finger travel, negative = to the left
        long expected;
    };
    const Case cases[] = {
        {"long swipe left", 0, -200, 1},       {"short swipe left springs back", 0, -60, 0},
        {"long swipe right", 3, 200, 2},       {"right on the first page", 0, 300, 0},
        {"left on the last page", 6, -300, 6}, {"very long swipe moves one page", 2, -450, 3},
    };
    for (const Case &c : cases) {
        pages->setCurrentPageIndex(c.startPage);
        changes.clear();
        // Slow steps (5 units a frame) so the finger speed is no flick.
        swipe({350 - c.dx / 2, 300}, {350 + c.dx / 2, 300}, true, 5);
        frames(60);
        EXPECT_EQ(pages->getCurrentPageIndex(), c.expected) << c.what;
        EXPECT_FLOAT_EQ(pages->getScrollOffset(), 500.0f * c.expected) << c.what;
        EXPECT_FLOAT_EQ(pageX(c.expected), 100) << c.what;
        if (c.expected != c.startPage)
            EXPECT_EQ(changes, std::vector<long>{c.expected}) << c.what;
        else
            EXPECT_TRUE(changes.empty()) << c.what;
    }
}

TEST_F(PageViewTest, QuickFlickTurnsThePage) {
    swipe({400, 300}, {340, 300}, true, 30);  // 60 units at 1800 units/s
    frames(60);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
}

TEST_F(PageViewTest, ScrollToPageReportsAtOnceAndArrivesAfterTheTurnTime) {
    pages->scrollToPage(2);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_EQ(changes, std::vector<long>{2});
    frames(6);
    EXPECT_GT(pages->getScrollOffset(), 0);
    EXPECT_LT(pages->getScrollOffset(), 1000);
    frames(20);
    EXPECT_FLOAT_EQ(pages->getScrollOffset(), 1000);

    // Out-of-range pages are clamped; setting at once moves without scrolling.
    pages->setCurrentPageIndex(40);
    EXPECT_EQ(pages->getCurrentPageIndex(), 6);
    EXPECT_FLOAT_EQ(pageX(6), 100);
    pages->scrollToPage(-3);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

// The dialog's page dots are updated from the page view's own touch events:
// the index must already be the new one when the release is reported.
TEST_F(PageViewTest, ReleaseIsReportedAfterThePageIsChosen) {
    long seenAtRelease = -1;
    pages->addTouchEventListener([&](Widget *w, TouchEventType t) {
        if (t == TouchEventType::Ended || t == TouchEventType::Canceled)
            seenAtRelease = static_cast<PageView *>(w)->getCurrentPageIndex();
    });
    swipe({450, 300}, {250, 300}, true, 10);
    EXPECT_EQ(seenAtRelease, 1);
}

TEST_F(PageViewTest, PagesOutsideTheViewAreClipped) {
    auto b = Button::create();
    b->setContentSize(Size(100, 100));
    b->setPosition(250, 200);
    int ended = 0;
    b->addTouchEventListener(
        [&](Widget *, TouchEventType t) { ended += t == TouchEventType::Ended; });
    pages->getPage(1)->addChild(b);
    // Page 2 lies right of the view: its button is at world x 850.
    tap({850, 300});
    EXPECT_EQ(ended, 0);
    pages->setCurrentPageIndex(1);
    tap({350, 300});
    EXPECT_EQ(ended, 1);
}

TEST_F(PageViewTest, RemovingPagesKeepsTheIndexValid) {
    pages->setCurrentPageIndex(6);
    pages->removePageAtIndex(6);
    EXPECT_EQ(pages->getCurrentPageIndex(), 5);
    EXPECT_FLOAT_EQ(pageX(5), 100);
    pages->removeAllPages();
    EXPECT_EQ(pages->getCurrentPageIndex(), -1);
    pages->scrollToPage(2);  // no pages: nothing happens
    EXPECT_EQ(pages->getCurrentPageIndex(), -1);
}

// A vertical list filling the first page: horizontal swipes turn the page
// whatever the list's cells are, vertical ones scroll the list, and a
// diagonal one moves only the view whose axis it mostly follows.
TEST_F(PageViewTest, ListInsideAPageScrollsOnlyAlongItsOwnAxis) {
    struct Case {
        const char *what;
        bool buttonCells;
        Vec2 travel;
        long page;       // the page shown after the swipe
        bool listMoved;  // the list scrolled
    };
    const Case cases[] = {
        {"horizontal over plain cells", false, {-200, 0}, 1, false},
        {"horizontal over buttons", true, {-200, 0}, 1, false},
        {"vertical over plain cells", false, {0, 150}, 0, true},
        {"vertical over buttons", true, {0, 150}, 0, true},
        {"diagonal, mostly across", false, {-200, 90}, 1, false},
        {"diagonal, mostly down the list", true, {60, 150}, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        pages->setCurrentPageIndex(0);
        auto page = pages->getPage(0);
        page->removeAllChildren();
        auto list = ListView::create();
        list->setAnchorPoint({0, 0});
        list->setContentSize(Size(500, 400));
        page->addChild(list);
        for (int i = 0; i < 10; ++i) {
            std::shared_ptr<Widget> cell = c.buttonCells ? Button::create() : Widget::create();
            cell->setContentSize(Size(500, 100));
            cell->setName("cell" + std::to_string(i));
            if (c.buttonCells) record(*cell);
            list->pushBackCustomItem(cell);
        }
        log.clear();
        const Vec2 start(350, 300);
        swipe(start, start + c.travel, false);
        // While the finger is down only one of the two has moved.
        const bool pageMoving = pages->getScrollOffset() != 0;
        const bool listMoving = list->getScrollOffset() != 0;
        EXPECT_NE(pageMoving, listMoving);
        up(start + c.travel);
        frames(60);
        EXPECT_EQ(pages->getCurrentPageIndex(), c.page);
        EXPECT_EQ(list->getScrollOffset() != 0, c.listMoved);
        if (c.buttonCells) {
            EXPECT_EQ(log, "cell2:began cell2:canceled ");
        }
    }
}
