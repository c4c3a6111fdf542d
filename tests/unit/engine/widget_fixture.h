// Shared set-up for the widget tests: a fresh director with a running scene,
// frames of 1/60 s, one-finger gestures delivered through the director, and
// a recorder of widget touch events.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/widgets.h"
#include "headless_fixture.h"

namespace widgettest {

class WidgetTest : public wwtest::DirectorTest {
protected:
    static void down(engine::Vec2 p) {
        dir().queueTouch(engine::TouchPhase::Began, p);
        frames(1);
    }
    static void move(engine::Vec2 p) {
        dir().queueTouch(engine::TouchPhase::Moved, p);
        frames(1);
    }
    static void up(engine::Vec2 p) {
        dir().queueTouch(engine::TouchPhase::Ended, p);
        frames(1);
    }
    static void tap(engine::Vec2 p) {
        down(p);
        up(p);
    }
    // Down at a, moves towards b in steps of at most `step` units (a frame
    // each, as a finger does), and optionally up at b.
    static void swipe(engine::Vec2 a, engine::Vec2 b, bool lift = true, float step = 20) {
        down(a);
        const float d = a.distance(b);
        const int n = std::max(1, static_cast<int>(std::ceil(d / step)));
        for (int i = 1; i <= n; ++i) move(a + (b - a) * (static_cast<float>(i) / n));
        if (lift) up(b);
    }

    // Records "name:event " for every touch event of the widget.
    void record(engine::ui::Widget &w) {
        std::string name = w.getName();
        w.addTouchEventListener([this, name](engine::ui::Widget *, engine::ui::TouchEventType t) {
            static const char *names[] = {"began", "moved", "ended", "canceled"};
            log += name + ":" + names[static_cast<int>(t)] + " ";
        });
    }

    // A touchable square widget of the given kind, size 100 x 100 by default,
    // centred at `centre` in `parent`.
    template <class W = engine::ui::Button>
    std::shared_ptr<W> square(const std::string &name, engine::Node *parent, engine::Vec2 centre,
                              int z = 0, engine::Size size = {100, 100}) {
        auto w = engine::make<W>();
        w->setName(name);
        w->setAnchorPoint({0.5f, 0.5f});
        w->setContentSize(size);
        w->setPosition(centre);
        w->setTouchEnabled(true);
        parent->addChild(w, z);
        record(*w);
        return w;
    }

    std::string log;
};

}  // namespace widgettest
