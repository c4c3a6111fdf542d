#include <gtest/gtest.h>

#include "engine/clipping_node.h"
#include "engine/list_view.h"
#include "widget_fixture.h"

using namespace engine;
using namespace engine::ui;
using widgettest::WidgetTest;

class WidgetTouchTest : public WidgetTest {};

// Where the finger goes down, where it wanders and where it lifts decide
// between ended and canceled; only a touch that began on the widget counts.
TEST_F(WidgetTouchTest, EndedOnlyWhenLiftedOverTheWidget) {
    struct Case {
        const char *what;
        Vec2 downAt;
        std::vector<Vec2> moves;
        Vec2 upAt;
        const char *expected;
    };
    const Case cases[] = {
        {"lifted over it", {100, 100}, {}, {120, 110}, "b:began b:ended "},
        {"lifted elsewhere", {100, 100}, {{300, 300}}, {300, 300}, "b:began b:moved b:canceled "},
        {"left and came back",
         {100, 100},
         {{300, 300}, {110, 100}},
         {110, 100},
         "b:began b:moved b:moved b:ended "},
        {"began outside, lifted over it", {300, 300}, {{100, 100}}, {100, 100}, ""},
    };
    auto b = square("b", scene.get(), {100, 100});
    for (const Case &c : cases) {
        log.clear();
        down(c.downAt);
        for (Vec2 m : c.moves) move(m);
        up(c.upAt);
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_FALSE(b->isHighlighted()) << c.what;
    }
}

TEST_F(WidgetTouchTest, HighlightFollowsTheFingerWhileDown) {
    auto b = square("b", scene.get(), {100, 100});
    down({100, 100});
    EXPECT_TRUE(b->isHighlighted());
    move({300, 300});
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_TRUE(b->isTouchTracking());
    move({100, 100});
    EXPECT_TRUE(b->isHighlighted());
    up({100, 100});
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_FALSE(b->isTouchTracking());
}

// A widget that cannot be reached lets the touch through to the one below.
TEST_F(WidgetTouchTest, HiddenOrDisabledWidgetsTakeNoTouch) {
    struct Case {
        const char *what;
        void (*disable)(Node &holder, Button &top);
    };
    const Case cases[] = {
        {"hidden parent", [](Node &holder, Button &) { holder.setVisible(false); }},
        {"hidden itself", [](Node &, Button &top) { top.setVisible(false); }},
        {"touch disabled", [](Node &, Button &top) { top.setTouchEnabled(false); }},
    };
    for (const Case &c : cases) {
        scene->removeAllChildren();
        log.clear();
        auto low = square("low", scene.get(), {100, 100}, 0);
        auto holder = Node::create();
        scene->addChild(holder, 1);
        auto top = square("top", holder.get(), {100, 100});
        c.disable(*holder, *top);
        tap({100, 100});
        EXPECT_EQ(log, "low:began low:ended ") << c.what;
    }
}

TEST_F(WidgetTouchTest, TopmostWidgetWinsAndSwallows) {
    auto low = square("low", scene.get(), {100, 100}, 0);
    auto high = square("high", scene.get(), {120, 120}, 1);
    tap({110, 110});
    EXPECT_EQ(log, "high:began high:ended ");

    // Where only the lower one lies, it takes the touch.
    log.clear();
    tap({60, 60});
    EXPECT_EQ(log, "low:began low:ended ");

    // A widget that does not swallow lets the one below take the touch too.
    log.clear();
    high->setSwallowTouches(false);
    tap({110, 110});
    EXPECT_EQ(log, "high:began low:began high:ended low:ended ");
}

TEST_F(WidgetTouchTest, TouchablePanelSwallowsWhatLandsOnIt) {
    auto button = square("button", scene.get(), {100, 100}, 0);
    auto backdrop = Panel::create(Size(720, 1280));
    backdrop->setName("backdrop");
    scene->addChild(backdrop, 1);

    // A panel that is not touchable is not in the way.
    tap({100, 100});
    EXPECT_EQ(log, "button:began button:ended ");

    log.clear();
    backdrop->setTouchEnabled(true);
    record(*backdrop);
    tap({100, 100});
    EXPECT_EQ(log, "backdrop:began backdrop:ended ");
}

// Part of the button lies outside its clipping ancestor: only the part that
// shows takes touches. Checked for a clipping panel and a clipping node.
TEST_F(WidgetTouchTest, ClippedOutPartTakesNoTouch) {
    for (int kind = 0; kind < 2; ++kind) {
        scene->removeAllChildren();
        NodePtr clip;
        if (kind == 0) {
            auto p = Panel::create(Size(100, 100));
            p->setClippingEnabled(true);
            clip = p;
        } else {
            clip = ClippingNode::create(Size(100, 100));
        }
        clip->setPosition(200, 200);
        scene->addChild(clip);
        // Button from (250, 250) to (350, 350); the clip ends at (300, 300).
        auto b = square("b", clip.get(), {100, 100});
        log.clear();
        tap({325, 325});
        EXPECT_EQ(log, "") << "clip kind " << kind;
        tap({275, 275});
        EXPECT_EQ(log, "b:began b:ended ") << "clip kind " << kind;
    }
}

// Closing a dialog from its own button is the usual case: the handler takes
// the button (and the list it sits in) out of the tree mid-dispatch.
TEST_F(WidgetTouchTest, HandlerMayRemoveTheWidgetAndItsContainer) {
    auto list = ListView::create();
    list->setContentSize(Size(200, 300));
    scene->addChild(list);
    auto b = Button::create();
    b->setContentSize(Size(200, 100));
    list->pushBackCustomItem(b);
    int ended = 0;
    b->addTouchEventListener([&](Widget *w, TouchEventType t) {
        if (t != TouchEventType::Ended) return;
        ++ended;
        w->removeFromParent();
        scene->removeAllChildren();
    });
    b.reset();
    list.reset();
    tap({100, 250});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The next touch finds nothing and nothing dangles.
    tap({100, 250});
    EXPECT_EQ(ended, 1);
}

TEST_F(WidgetTouchTest, ReplacingTheHandlerAndReAddingTheWidget) {
    auto b = square("b", scene.get(), {100, 100});
    std::string second;
    b->addTouchEventListener([&](Widget *, TouchEventType t) {
        if (t == TouchEventType::Ended) second += "ended ";
    });
    tap({100, 100});
    EXPECT_EQ(log, "");
    EXPECT_EQ(second, "ended ");

    // Removal with cleanup drops listeners; adding it back restores touch.
    b->removeFromParent();
    scene->addChild(b);
    tap({100, 100});
    EXPECT_EQ(second, "ended ended ");
}
