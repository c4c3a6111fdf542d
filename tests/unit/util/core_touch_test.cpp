// Button wiring: began on touch-down, ended only when lifted over the widget.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/widgets.h"
#include "state_fixture.h"
#include "util/core.h"

namespace {

using statetest::StateTest;

// Handlers append their names to got, so a test can compare the order of events as well as their
// presence.
class TouchWiring : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        button = engine::ui::Widget::create();
        button->setContentSize(100, 100);
        button->setAnchorPoint({0.5f, 0.5f});
        // With its anchor in the middle, the button covers 150 to 250 on both axes.
        button->setPosition(200, 200);
        scene->addChild(button);
    }
    static void touch(engine::TouchPhase p, float x, float y) {
        // The touch is only queued here; the frame that follows delivers it, so each phase arrives
        // before the next is sent.
        engine::Director::getInstance().queueTouch(p, {x, y});
        frames(1);
    }
    std::shared_ptr<engine::ui::Widget> button;
    std::vector<std::string> got;
    // The returned handler holds this, so it must not be called once the fixture is gone.
    TouchHandler note(const char *what) {
        return [this, what](engine::ui::Widget *w) {
            EXPECT_EQ(w, button.get());
            got.emplace_back(what);
        };
    }
};

TEST_F(TouchWiring, LiftedOverTheButtonEndsElsewhereCancels) {
    set_touch(button, note("began"), note("moved"), note("ended"), note("cancelled"));
    EXPECT_TRUE(button->isTouchEnabled());
    touch(engine::TouchPhase::Began, 200, 200);
    // 210 is still inside the button, so the lift there counts as ended; 600 in the second gesture
    // is outside.
    touch(engine::TouchPhase::Moved, 210, 200);
    touch(engine::TouchPhase::Ended, 210, 200);
    EXPECT_EQ(got, (std::vector<std::string>{"began", "moved", "ended"}));

    got.clear();
    touch(engine::TouchPhase::Began, 200, 200);
    touch(engine::TouchPhase::Moved, 600, 600);
    touch(engine::TouchPhase::Ended, 600, 600);
    // Just the first and last events are pinned, which leaves open how many moves are reported on
    // the way out.
    EXPECT_EQ(got.front(), "began");
    EXPECT_EQ(got.back(), "cancelled");
    EXPECT_EQ(std::count(got.begin(), got.end(), "ended"), 0);
}

TEST_F(TouchWiring, EndOnlyHandlerAndReplacementAndAbsentWidgets) {
    set_touch(button, note("first"));
    // Handlers do not add up: had the first one stayed, got would hold "first" as well.
    set_touch_end(button, note("ended"));  // replaces the first handler
    touch(engine::TouchPhase::Began, 200, 200);
    touch(engine::TouchPhase::Ended, 200, 200);
    EXPECT_EQ(got, std::vector<std::string>{"ended"});

    // Both calls must accept a null node and return without using it.
    set_touch(engine::NodePtr(), note("never"));
    set_touch_end(engine::NodePtr(), note("never"));
    auto plain = engine::Node::create();
    set_touch(plain, note("never"));  // not a widget: logged, nothing installed
}

}  // namespace
