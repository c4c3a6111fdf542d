#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "core_fixture.h"
#include "engine/action.h"
#include "engine/scheduler.h"
#include "engine/touch.h"

using namespace engine;
using enginetest::CoreTest;

namespace {

class UpdateNode : public Node {
public:
    explicit UpdateNode(std::string *log) : log_(log) {}
    void update(float) override { *log_ += "u"; }

private:
    std::string *log_;
};

}  // namespace

class TimerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    unsigned long frame() const { return dir().getTotalFrames(); }
    NodePtr node;
};

TEST_F(TimerTest, IntervalDelayAndRepeatCount) {
    std::vector<unsigned long> every, delayed, once;
    node->schedule([&](float) { every.push_back(frame()); }, 0.1f, "every");
    // First firing after the delay, then every interval; 2 repeats = 3 firings.
    node->schedule([&](float) { delayed.push_back(frame()); }, 0.25f, 2, 0.05f, "delayed");
    node->scheduleOnce([&](float) { once.push_back(frame()); }, 0.5f, "once");
    frames(60);
    EXPECT_EQ(every, (std::vector<unsigned long>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
    EXPECT_EQ(delayed, (std::vector<unsigned long>{3, 18, 33}));
    EXPECT_EQ(once, (std::vector<unsigned long>{30}));
    EXPECT_FALSE(node->isScheduled("once"));
    EXPECT_FALSE(node->isScheduled("delayed"));
    EXPECT_TRUE(node->isScheduled("every"));
}

TEST_F(TimerTest, FireInSchedulingOrderAndReschedulingKeepsTheSlot) {
    std::string log;
    auto second = Node::create();
    scene->addChild(second);
    node->schedule([&](float) { log += "a"; }, 0, "a");
    second->schedule([&](float) { log += "b"; }, 0, "b");
    auto upd = make<UpdateNode>(&log);
    scene->addChild(upd);
    upd->scheduleUpdate();
    node->schedule([&](float) { log += "c"; }, 0, "c");
    frames(1);
    EXPECT_EQ(log, "abuc");

    log.clear();
    node->schedule([&](float) { log += "A"; }, 0, "a");  // same key: same place
    frames(1);
    EXPECT_EQ(log, "Abuc");

    // Another node may use the same key without touching this one's timer.
    log.clear();
    second->schedule([&](float) { log += "B"; }, 0, "a");
    frames(1);
    EXPECT_EQ(log, "AbucB");
}

TEST_F(TimerTest, UnschedulingAndReschedulingInsideTheCallback) {
    int ticks = 0, replaced = 0;
    node->schedule(
        [&](float) {
            ++ticks;
            node->unschedule("self");
        },
        0.1f, "self");
    node->schedule(
        [&](float) {
            // The callback replaces its own timer; it lives until it returns.
            node->schedule([&](float) { ++replaced; }, 0.1f, "swap");
        },
        0.1f, "swap");
    frames(30);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(replaced, 4);  // the new timer counts from the next frame: 12, 18, 24, 30
}

TEST_F(TimerTest, TimersEndWithTheNodeAndWaitForEntry) {
    int fired = 0;
    NodeWeak weak;
    {
        auto n = Node::create();
        weak = n;
        n->schedule(
            [&fired, raw = n.get()](float) {
                ++fired;
                raw->removeFromParent();  // held by the scheduler until this returns
            },
            0.1f, "k");
        frames(12);
        EXPECT_EQ(fired, 0);  // not running yet: the clock waits
        scene->addChild(n);
    }
    frames(6);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(weak.expired());
    frames(12);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(dir().getScheduler().size(), 0u);

    // A timer on a parent that a child's timer removes.
    int late = 0;
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    child->schedule([raw = parent.get()](float) { raw->removeFromParent(); }, 0, "kill");
    parent->schedule([&](float) { ++late; }, 0, "late");
    parent.reset();
    child.reset();
    frames(3);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(dir().getScheduler().size(), 0u);
}

TEST_F(TimerTest, LongFramesCatchUpWithACap) {
    int fired = 0;
    float arg = 0;
    node->schedule(
        [&](float dt) {
            ++fired;
            arg = dt;
        },
        0.01f, "fast");
    frames(6);  // 0.1 s
    EXPECT_EQ(fired, 10);
    EXPECT_FLOAT_EQ(arg, 0.01f);
    // A stall: the frame is cut to the longest frame, and timers catch up on
    // all of it, in step with the actions.
    fired = 0;
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    dir().mainLoop(2.0f);
    const int due = static_cast<int>(std::lround(Director::kMaxFrameTime / 0.01f));
    EXPECT_EQ(fired, due);
    EXPECT_NEAR(node->getPositionX(), 100 * Director::kMaxFrameTime, 1e-3f);
    fired = 0;
    dir().mainLoop(0.01f);
    EXPECT_EQ(fired, 1);  // the rest of the stall was dropped
}

TEST_F(TimerTest, ExceptionInATimerIsCaughtAndTheTimerGoesOn) {
    int after = 0, calls = 0;
    node->schedule(
        [&](float) {
            ++calls;
            throw std::runtime_error("timer failed");
        },
        0, "bad");
    node->schedule([&](float) { ++after; }, 0, "good");
    frames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(after, 3);
    EXPECT_EQ(dir().getCallbackErrorCount(), 3u);
    EXPECT_FALSE(dir().isEnded());
}

TEST_F(TimerTest, AppWideTimerWithoutANode) {
    int fired = 0;
    dir().getScheduler().schedule([&](float) { ++fired; }, nullptr, 0.5f, 0, 0, "app");
    frames(60);
    EXPECT_EQ(fired, 1);
}

namespace {

// Asks for timers and actions in its constructor, before it is shared.
class EagerNode : public Node {
public:
    explicit EagerNode(std::string *log) : log_(log) {
        scheduleUpdate();
        schedule([log](float) { *log += "t"; }, 0, "tick");
        schedule([log](float) { *log += "x"; }, 0, "gone");
        unschedule("gone");
        runAction(MoveBy::create(0.1f, Vec2(6, 0)));
    }
    void update(float) override { *log_ += "u"; }

private:
    std::string *log_;
};

}  // namespace

TEST_F(TimerTest, RequestsFromAConstructorTakeEffectOnEntry) {
    std::string log;
    auto n = make<EagerNode>(&log);
    frames(2);
    EXPECT_EQ(log, "");
    scene->addChild(n);
    frames(6);
    EXPECT_EQ(log,
              "ututututut"
              "ut");
    EXPECT_NEAR(n->getPositionX(), 6, 1e-4f);
    {
        EagerNode unshared(&log);  // never shared: its requests go with it
    }
    frames(1);
    EXPECT_EQ(log.size(), 14u);
}

// ------------------------------------------------- nodes out of the tree

#include "leak_checker.h"
#ifdef WW_LEAK_CHECKER
#include <thread>
#endif

// A node out of the tree holds its own timers and actions: the director does
// not keep it alive. Dropped, it goes at once with its callbacks; put back,
// they go on where they were.
TEST_F(TimerTest, NodesOutOfTheTreeHoldTheirOwnTimersAndActions) {
    for (bool wasAdded : {false, true}) {
        SCOPED_TRACE(wasAdded ? "removed without cleanup" : "never added");
        auto n = Node::create();
        if (wasAdded) scene->addChild(n);
        auto token = std::make_shared<int>(0);
        int fired = 0;
        n->schedule([token, &fired](float) { ++fired; }, 0.1f, "t");
        n->runAction(Sequence::create(DelayTime::create(5), CallFunc::create([token] {}), nullptr));
        auto listener = TouchListener::create();
        listener->onTouchBegan = [token](const Touch &) { return false; };
        dir().getEventDispatcher().addListenerWithSceneGraphPriority(listener, n.get());
        listener.reset();
        if (wasAdded) n->removeFromParent(false);
        std::weak_ptr<int> held = token;
        token.reset();
        frames(30);
        EXPECT_EQ(fired, 0);  // waits out of the tree
        EXPECT_TRUE(n->isScheduled("t"));
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        EXPECT_EQ(dir().getScheduler().size(), 0u);
        EXPECT_EQ(dir().getEventDispatcher().touchListenerCount(), 0u);
        EXPECT_FALSE(held.expired());
        std::weak_ptr<Node> gone = n;
        n.reset();
        EXPECT_TRUE(gone.expired());
        EXPECT_TRUE(held.expired());  // its callbacks went with it
    }
    // Added again, the timers go on in their places and the listener hears.
    auto n = Node::create();
    std::string order;
    int touches = 0;
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&](const Touch &) {
        ++touches;
        return false;
    };
    dir().getEventDispatcher().addListenerWithSceneGraphPriority(listener, n.get());
    node->schedule([&](float) { order += "a"; }, 0, "first");
    n->schedule([&](float) { order += "b"; }, 0, "second");
    scene->addChild(n);
    frames(1);
    n->removeFromParent(false);
    frames(1);
    scene->addChild(n);
    node->schedule([&](float) { order += "c"; }, 0, "third");
    frames(1);
    EXPECT_EQ(order, "ab" "a" "abc");
    tap({1, 1});
    EXPECT_EQ(touches, 1);
}

// A node never added whose own timer, action and listener are bound to it
// is no cycle: dropped, it goes at once with its callbacks.
TEST_F(TimerTest, ANodeWhoseOwnCallbacksAreBoundToItGoesWhenDropped) {
    auto n = Node::create();
    Node *raw = n.get();
    int fired = 0;
    n->schedule(n->bind([raw, &fired](float) { fired += raw->getTag(); }), 0.1f, "self");
    n->runAction(Sequence::create(DelayTime::create(5),
                                  CallFunc::create(n->bind([raw] { raw->setVisible(false); }))));
    auto listener = TouchListener::create();
    listener->onTouchBegan = n->bind([raw](const Touch &) { return raw->isVisible(); });
    dir().getEventDispatcher().addListenerWithSceneGraphPriority(listener, n.get());
    listener.reset();
    frames(30);
    std::weak_ptr<Node> gone = n;
    n.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(fired, 0);
}

#ifdef WW_LEAK_CHECKER
// A node whose own callbacks hold it, dropped out of the tree, is a leak the
// leak checker now sees (before, the director held it and nothing told).
// The leak report printed in the middle of the run is this test's.
TEST_F(TimerTest, ANodeHeldOnlyByItsOwnCallbacksIsALeakTheCheckerSees) {
    constexpr uintptr_t kMask = 0x5a5a5a5a5a5a5a5aULL;
    uintptr_t hidden = 0;
    // Made on a thread of its own, so no stack slot of ours still points at it.
    std::thread([&] {
        auto n = Node::create();
        n->schedule([n](float) {}, 1, "self");
        n->runAction(Sequence::create(DelayTime::create(5), CallFunc::create([n] {}), nullptr));
        auto listener = TouchListener::create();
        listener->onTouchBegan = [n](const Touch &) { return false; };
        dir().getEventDispatcher().addListenerWithSceneGraphPriority(listener, n.get());
        hidden = reinterpret_cast<uintptr_t>(n.get()) ^ kMask;
    }).join();
    EXPECT_NE(__lsan_do_recoverable_leak_check(), 0);
    // Broken by hand, so the run itself ends clean.
    auto *raw = reinterpret_cast<Node *>(hidden ^ kMask);
    NodePtr keep = raw->shared_from_this();
    keep->cleanup();
    std::weak_ptr<Node> gone = keep;
    keep.reset();
    EXPECT_TRUE(gone.expired());
}
#endif
