/*
 * Drives the director frame by frame and checks how it fits the screen, swaps scenes, treats input
 * during a swap and starts over. Scenes write their lifecycle calls into a shared log, so a test
 * can compare the exact order of exit, cleanup, enter and finish. A replacement is only a request
 * until the next frame's scene step, which is why the tests run frames after asking. The director
 * is shared by all tests and is reset around each one. Frames last 1/60 s, so durations turn into
 * frame counts: 0.3 s is 18 frames.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core_fixture.h"
#include "engine/director.h"
#include "engine/transition.h"
#include "engine/widgets.h"

using namespace engine;
using enginetest::CoreTest;
using enginetest::DrawLogNode;
using enginetest::RecordingRenderer;

namespace {

// A scene that logs its lifecycle as "name:event".
class LogScene : public Scene {
public:
    // The log is borrowed and must outlive the scene.
    LogScene(std::string n, std::vector<std::string> *log) : log_(log) { setName(std::move(n)); }
    // In each hook the base call comes first, so an entry in the log means that the engine's own
    // part of that step has returned.
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(getName() + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(getName() + ":finish");
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back(getName() + ":exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log_->push_back(getName() + ":cleanup");
    }

private:
    std::vector<std::string> *log_;
};

}  // namespace

// The fixed policies derive the scale from one side and stretch the other logical side to fill the
// frame; ShowAll keeps the design size and centres it between bars.
TEST(DirectorScreen, FitPolicies) {
    struct Case {
        const char *name;
        Size frame;
        ResolutionPolicy policy;
        Size logical;
        float scale, offsetX, offsetY;
    };
    // For 900x1950 with fixed height the scale is 1950 / 1280 = 1.5234375 and the logical width
    // 900 / 1.5234375 = 590.77. For 1200x1500 with ShowAll the smaller ratio wins, 1500 / 1280 =
    // 1.171875; the picture is 843.75 pixels wide, leaving (1200 - 843.75) / 2 = 178.125 on either
    // side.
    const std::vector<Case> cases = {
        {"9x16 fixed width", {900, 1600}, ResolutionPolicy::FixedWidth, {720, 1280}, 1.25f, 0, 0},
        {"9x19.5 fixed height",
         {900, 1950},
         ResolutionPolicy::FixedHeight,
         {590.7692f, 1280},
         1.5234375f,
         0,
         0},
        {"3x4 fixed width",
         {1200, 1600},
         ResolutionPolicy::FixedWidth,
         {720, 960},
         1.6666666f,
         0,
         0},
        {"4x5 show all",
         {1200, 1500},
         ResolutionPolicy::ShowAll,
         {720, 1280},
         1.171875f,
         178.125f,
         0},
        {"wide show all",
         {1600, 900},
         ResolutionPolicy::ShowAll,
         {720, 1280},
         0.703125f,
         546.875f,
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the defaults, and the instance is fetched only after the reset.
        Director::reset();
        Director &d = Director::getInstance();
        d.setFrameSize(c.frame);
        d.setDesignResolutionSize(720, 1280, c.policy);
        EXPECT_NEAR(d.getWinSize().width, c.logical.width, 1e-2f);
        EXPECT_NEAR(d.getWinSize().height, c.logical.height, 1e-2f);
        EXPECT_NEAR(d.getViewport().scale, c.scale, 1e-5f);
        EXPECT_NEAR(d.getViewport().offsetX, c.offsetX, 1e-3f);
        EXPECT_NEAR(d.getViewport().offsetY, c.offsetY, 1e-3f);
        // The design origin is the frame's bottom-left (pixel y points down)
        // and the two mappings are inverse.
        Vec2 px = d.designToFrame({0, 0});
        EXPECT_NEAR(px.x, c.offsetX, 1e-3f);
        EXPECT_NEAR(px.y, c.frame.height - c.offsetY, 1e-3f);
        Vec2 back = d.frameToDesign(d.designToFrame({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3f);
        EXPECT_NEAR(back.y, 456, 1e-3f);
        // New scenes cover the logical screen.
        EXPECT_EQ(Scene::create()->getContentSize(), d.getWinSize());
    }
    Director::reset();
}

// A zero or negative side would make the scale meaningless, so such calls change nothing and the
// default of 720x1280 stays.
TEST(DirectorScreen, BadSizesAreIgnored) {
    Director::reset();
    Director &d = Director::getInstance();
    d.setFrameSize({0, 100});
    d.setDesignResolutionSize(-1, 5, ResolutionPolicy::ShowAll);
    EXPECT_EQ(d.getWinSize(), Size(720, 1280));
    Director::reset();
}

class SceneChangeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
    // Fetched anew on each call, so no reference is held across a reset.
    Director &dir() { return Director::getInstance(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) dir().mainLoop(enginetest::kFrame);
    }
    // Outlives the reset in TearDown, during which scenes that are still running may write to it.
    std::vector<std::string> log;
};

TEST_F(SceneChangeTest, PlainReplacementAndRun) {
    auto a = make<LogScene>("a", &log);
    dir().runWithScene(a);
    // The first scene enters at once, without a frame; only a replacement waits.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:finish"}));
    EXPECT_EQ(dir().getRunningScene(), a);

    log.clear();
    auto b = make<LogScene>("b", &log);
    dir().replaceScene(b);
    EXPECT_EQ(dir().getRunningScene(), a);  // at the frame's scene step
    frames(1);
    // The old scene is exited and cleaned up before the new one enters, so the two never run
    // together in a plain change.
    EXPECT_EQ(log, (std::vector<std::string>{"a:exit", "a:cleanup", "b:enter", "b:finish"}));
    EXPECT_EQ(dir().getRunningScene(), b);
}

TEST_F(SceneChangeTest, TransitionLifecycleOrderAndInputIgnored) {
    auto a = make<LogScene>("a", &log);
    dir().runWithScene(a);
    int touches = 0;
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&](const Touch &) {
        ++touches;
        return true;
    };
    log.clear();
    auto b = make<LogScene>("b", &log);
    // The listener belongs to the incoming scene, which has already entered during the slide; its
    // touches must be dropped all the same.
    dir().getEventDispatcher().addListenerWithSceneGraphPriority(listener, b.get());
    int aTicks = 0;
    // An interval of 0 ticks once per frame, so aTicks counts the frames in which the old scene
    // still ran.
    a->schedule([&](float) { ++aTicks; }, 0, "tick");

    dir().replaceScene(TransitionSlideInL::create(0.3f, b));
    frames(1);
    // The new scene has entered but not finished, and the old one has not exited: both are
    // running.
    EXPECT_EQ(log, (std::vector<std::string>{"b:enter"}));
    EXPECT_TRUE(dir().isInTransition());
    EXPECT_TRUE(a->isRunning());

    dir().queueTouch(TouchPhase::Began, {10, 10});
    // The frame that starts the transition does not count towards its 0.3 s. After 17 more it is
    // still going, and the 18th ends it, which gives the old scene 1 + 17 + 1 = 19 ticks.
    frames(17);
    EXPECT_TRUE(dir().isInTransition());
    frames(1);              // 0.3 s after the frame it started in
    EXPECT_EQ(touches, 0);  // dropped during the transition
    EXPECT_EQ(aTicks, 19);  // the old scene runs on until the end
    EXPECT_EQ(log, (std::vector<std::string>{"b:enter", "a:exit", "a:cleanup", "b:finish"}));
    EXPECT_EQ(dir().getRunningScene(), b);
    EXPECT_FALSE(dir().isInTransition());

    dir().queueTouch(TouchPhase::Began, {10, 10});
    frames(1);
    EXPECT_EQ(touches, 1);
    frames(5);
    // Cleanup took the old scene's timer away, so the count stands still.
    EXPECT_EQ(aTicks, 19);
}

TEST_F(SceneChangeTest, ReplacingDuringATransitionFinishesItFirst) {
    auto a = make<LogScene>("a", &log);
    dir().runWithScene(a);
    log.clear();
    auto b = make<LogScene>("b", &log);
    auto c = make<LogScene>("c", &log);
    dir().replaceScene(TransitionProgressInOut::create(0.5f, b));
    frames(2);
    // The first transition is far from over, so it is cut short: b receives its finish and a its
    // exit and cleanup before c enters. No scene is left half entered.
    dir().replaceScene(TransitionProgressInOut::create(0.5f, c));
    frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"b:enter", "a:exit", "a:cleanup", "b:finish", "c:enter"}));
    frames(30);
    EXPECT_EQ(dir().getRunningScene(), c);
    EXPECT_FALSE(b->isRunning());
}

TEST_F(SceneChangeTest, TransitionsDrawBothScenes) {
    auto a = Scene::create();
    a->addChild(make<DrawLogNode>("old"));
    dir().runWithScene(a);
    auto b = Scene::create();
    auto mark = make<DrawLogNode>("new");
    b->addChild(mark);
    dir().replaceScene(TransitionSlideInL::create(0.5f, b));
    frames(1);
    RecordingRenderer r;
    dir().render(r);
    EXPECT_EQ(r.log, (std::vector<std::string>{"old", "new"}));
    // The logical screen is 720 wide and the slide starts one width to the left, so after the
    // first frame the offset is still close to -720.
    EXPECT_LT(mark->lastWorld.tx, -600);      // just starting to slide in from the left
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));  // drawing moves nothing
    // The full 0.5 s, so that the next change starts from a settled scene.
    frames(30);

    auto c = Scene::create();
    c->addChild(make<DrawLogNode>("third"));
    dir().replaceScene(TransitionProgressInOut::create(1.0f, c));
    // One frame to start and 30 to pass 0.5 of the 1.0 s.
    frames(31);  // half way
    r.log.clear();
    dir().render(r);
    // At half time the clip is half the screen in each direction, 360x640 of 720x1280. The old
    // scene is drawn first without a clip, the new one on top inside it, and the clip is taken off
    // again.
    EXPECT_EQ(r.log, (std::vector<std::string>{"new", "clip 360x640", "third", "unclip"}));
}

TEST_F(SceneChangeTest, PurgeAndResetStartOver) {
    auto a = make<LogScene>("a", &log);
    dir().runWithScene(a);
    auto n = Node::create();
    a->addChild(n);
    // An endless action, a timer and a touch listener put something into each of the three
    // managers, so the zero counts after the purge mean something.
    n->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    n->schedule([](float) {}, 1, "t");
    dir().getEventDispatcher().addListenerWithSceneGraphPriority(TouchListener::create(), n.get());
    dir().replaceScene(Scene::create());  // pending: dropped by the purge
    log.clear();
    dir().purge();
    EXPECT_EQ(log, (std::vector<std::string>{"a:exit", "a:cleanup"}));
    EXPECT_EQ(dir().getRunningScene(), nullptr);
    EXPECT_EQ(dir().getActionManager().size(), 0u);
    EXPECT_EQ(dir().getScheduler().size(), 0u);
    EXPECT_EQ(dir().getEventDispatcher().touchListenerCount(), 0u);
    // The replacement asked for before the purge must not turn up in a later frame.
    frames(1);
    EXPECT_EQ(dir().getRunningScene(), nullptr);

    dir().end(0);
    EXPECT_TRUE(dir().isEnded());
    EXPECT_EQ(dir().getExitStatus(), 0);
    unsigned long before = dir().getTotalFrames();
    frames(1);
    EXPECT_EQ(dir().getTotalFrames(), before);  // an ended director runs no frames
    // A reset also clears the ended state and the frame count, which purge and end do not undo.
    Director::reset();
    EXPECT_FALSE(dir().isEnded());
    EXPECT_EQ(dir().getTotalFrames(), 0u);
}

TEST_F(SceneChangeTest, ExceptionInASceneHookIsCaught) {
    struct Throwing : Scene {
        void onEnter() override {
            Scene::onEnter();
            // Thrown after the base call, so the scene has really entered when the hook fails.
            throw std::runtime_error("enter failed");
        }
    };
    dir().runWithScene(Scene::create());
    auto bad = make<Throwing>();
    dir().replaceScene(bad);
    frames(1);
    EXPECT_EQ(dir().getCallbackErrorCount(), 1u);
    // The error is counted, but the change stands: the failing scene is the running one and the
    // frame loop goes on.
    EXPECT_EQ(dir().getRunningScene(), bad);
    frames(1);  // not retried
    EXPECT_EQ(dir().getCallbackErrorCount(), 1u);
}

// A change asked for between frames (a host callback) against a tap on the
// old screen in the same frame: the first one asked for wins and the old
// screen hears nothing more.
TEST_F(SceneChangeTest, FirstSceneChangeAskedForWinsAndTheOldSceneGetsNoInput) {
    auto a = make<LogScene>("a", &log);
    dir().runWithScene(a);
    auto fromHost = make<LogScene>("host", &log);
    auto fromTap = make<LogScene>("tap", &log);
    int taps = 0;
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&](const Touch &) {
        ++taps;
        // Would compete with the host's request if the touch ever got through to the old scene.
        dir().replaceScene(fromTap);
        return true;
    };
    dir().getEventDispatcher().addListenerWithSceneGraphPriority(listener, a.get());
    log.clear();
    dir().replaceScene(fromHost);
    dir().queueTouch(TouchPhase::Began, {10, 10});
    frames(1);
    // The tap was queued after the change was requested and before the frame, and is dropped
    // rather than delivered to either handler.
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(dir().getRunningScene(), fromHost);

    // Two asked for in one frame: the second is refused.
    auto second = make<LogScene>("second", &log);
    dir().replaceScene(a);
    dir().replaceScene(second);
    // Two frames, so a second request that was merely put off instead of refused would show up as
    // well.
    frames(2);
    EXPECT_EQ(dir().getRunningScene(), a);
    EXPECT_FALSE(second->isRunning());
}

// Asking for the scene that already runs, plainly or through a transition,
// leaves it running: not exited, not cleaned up, its timers going on.
TEST_F(SceneChangeTest, ReplacingTheRunningSceneByItselfIsANoOp) {
    auto a = make<LogScene>("a", &log);
    dir().runWithScene(a);
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, 0, "tick");
    log.clear();
    // The transitions wrap the running scene as their own target, so the check has to look through
    // the wrapper.
    const std::vector<ScenePtr> asks = {a, TransitionSlideInL::create(0.3f, a),
                                        TransitionProgressInOut::create(0.3f, a)};
    for (const ScenePtr &ask : asks) {
        const int before = ticks;
        dir().replaceScene(ask);
        frames(30);
        EXPECT_EQ(dir().getRunningScene(), a);
        EXPECT_FALSE(dir().isInTransition());
        // Exactly one tick per frame: a pause, or a timer lost to a cleanup, would make the count
        // fall short.
        EXPECT_EQ(ticks, before + 30);
    }
    EXPECT_TRUE(log.empty());
    // The scene still takes a real change afterwards.
    dir().replaceScene(make<LogScene>("b", &log));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:exit", "a:cleanup", "b:enter", "b:finish"}));
}

// A finger down on a button when the scene starts to slide away: the button
// hears a cancel at once and shows no pressed look during the slide; the
// lift later reaches nobody.
TEST_F(SceneChangeTest, TouchDownWhenASceneChangeStartsIsCancelled) {
    auto a = make<LogScene>("a", &log);
    dir().runWithScene(a);
    auto button = ui::Widget::create();
    button->setContentSize(Size(100, 100));
    button->setPosition(50, 50);
    button->setTouchEnabled(true);
    std::vector<ui::TouchEventType> events;
    button->addTouchEventListener([&](ui::Widget *, ui::TouchEventType t) { events.push_back(t); });
    a->addChild(button);
    dir().queueTouch(TouchPhase::Began, {50, 50});
    frames(1);
    // Makes sure the press arrived; otherwise the later check for no highlight would prove
    // nothing.
    ASSERT_TRUE(button->isHighlighted());
    dir().replaceScene(TransitionSlideInL::create(0.3f, make<LogScene>("b", &log)));
    frames(1);
    EXPECT_TRUE(dir().isInTransition());
    EXPECT_FALSE(button->isHighlighted());
    // The dispatcher has to forget the touch too, or the lift would still be matched to the
    // button.
    EXPECT_FALSE(dir().getEventDispatcher().isTouchDown());
    dir().queueTouch(TouchPhase::Ended, {50, 50});
    // Covers the 18 frames of the slide and some after it, so a lift held back until the end would
    // also be caught.
    frames(30);
    // Exactly one cancel and no Ended, so the button cannot take the interrupted press for a
    // click.
    EXPECT_EQ(events, (std::vector<ui::TouchEventType>{ui::TouchEventType::Began,
                                                        ui::TouchEventType::Canceled}));
}
