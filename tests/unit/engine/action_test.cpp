/*
 * Checks the engine's easing functions and its actions by running them on nodes, stepping a set
 * number of frames and reading the nodes back. The expected values take one frame as 1/60 s, so
 * frames(15) stands for 0.25 s and a 0.5 s action ends in frame 30. Nodes have to be in the scene
 * for their actions to advance, so the tests add them there before stepping. Besides final values,
 * the tests look at how many actions still run, which callbacks fired in which frame, and whether
 * removed nodes are really released.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

#include "core_fixture.h"
#include "engine/action.h"

using namespace engine;
using enginetest::CoreTest;

namespace {

// One sample of a curve: fn(t) should give expected. The std::function lets plain functions and
// lambdas that fix extra arguments share one table.
struct EaseCase {
    const char *name;
    std::function<float(float)> fn;
    float t;
    float expected;
};

// The rate cases can be checked by hand with rate 2: 0.5 squared is 0.25 for rateIn, the square
// root of 0.25 is 0.5 for rateOut, and rateInOut at 0.25 gives half of 0.5 squared, 0.125.
TEST(Ease, KnownPoints) {
    const float pi = std::numbers::pi_v<float>;
    const std::vector<EaseCase> cases = {
        {"sineIn", ease::sineIn, 0.5f, 1 - std::cos(pi / 4)},
        {"sineOut", ease::sineOut, 0.5f, std::sin(pi / 4)},
        {"sineInOut", ease::sineInOut, 0.5f, 0.5f},
        {"backIn", [](float t) { return ease::backIn(t); }, 0.5f, -0.0876975f},
        {"backOut", [](float t) { return ease::backOut(t); }, 0.5f, 1.0876975f},
        {"backInOut", [](float t) { return ease::backInOut(t); }, 0.5f, 0.5f},
        {"elasticIn", [](float t) { return ease::elasticIn(t); }, 0.5f, -0.015625f},
        {"elasticOut", [](float t) { return ease::elasticOut(t); }, 0.5f, 1.015625f},
        {"elasticInOut", [](float t) { return ease::elasticInOut(t); }, 0.25f, -0.0078125f},
        {"exponentialIn", ease::exponentialIn, 0.5f, 0.03125f},
        {"exponentialOut", ease::exponentialOut, 0.5f, 0.96875f},
        {"exponentialInOut", ease::exponentialInOut, 0.25f, 0.015625f},
        {"rateIn", [](float t) { return ease::rateIn(t, 2); }, 0.5f, 0.25f},
        {"rateOut", [](float t) { return ease::rateOut(t, 2); }, 0.25f, 0.5f},
        {"rateInOut", [](float t) { return ease::rateInOut(t, 2); }, 0.25f, 0.125f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.fn(c.t), c.expected, 1e-5f);
        // The start may be off by a rounding error, unlike the end below, because some curves come
        // close to 0 there without hitting it.
        EXPECT_NEAR(c.fn(0), 0, 1e-6f);
        EXPECT_EQ(c.fn(1), 1.0f);  // exactly: an eased action ends on its target
    }
}

// A node that shows frames, as sprites do.
class FrameNode : public Node, public FrameTarget {
public:
    void setDisplayFrame(TexturePtr f) override { frame = std::move(f); }
    TexturePtr getDisplayFrame() const override { return frame; }
    // Public so that a test can set the first picture directly and compare which texture is shown
    // by pointer.
    TexturePtr frame;
};

// A texture with no pixels behind it. The animation test compares pointers, so the size just has
// to be something valid.
class FakeTexture : public Texture {
public:
    int pixelWidth() const override { return 1; }
    int pixelHeight() const override { return 1; }
    Size size() const override { return {1, 1}; }
};

}  // namespace

class ActionTest : public CoreTest {
protected:
    // The base SetUp has to run first, since the scene used here comes from the fixture.
    void SetUp() override {
        CoreTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    // This reference keeps the node alive after it leaves the scene, which ActionsEndWithTheNode
    // relies on when it adds the node back.
    NodePtr node;
};

TEST_F(ActionTest, IntervalActionsReachTheirValuesOnTime) {
    struct Case {
        const char *name;
        ActionPtr action;
        // Picks out the one property the action changes, so that a single loop can check all kinds
        // of action.
        std::function<float(Node &)> read;
        // The values after 0.25 s and 0.5 s. For BezierTo, both control points have y = 80 and the
        // ends have y = 0, so halfway y is 2 * 3 * 0.125 * 80 = 60.
        float half, end;
    };
    // Start state: position (0, 0), scale 1, rotation 0, opacity 255.
    const std::vector<Case> cases = {
        {"MoveTo", MoveTo::create(0.5f, Vec2(30, 0)), [](Node &n) { return n.getPositionX(); }, 15,
         30},
        {"MoveBy", MoveBy::create(0.5f, Vec2(0, -60)), [](Node &n) { return n.getPositionY(); },
         -30, -60},
        {"JumpBy", JumpBy::create(0.5f, Vec2(0, 0), 40, 1),
         [](Node &n) { return n.getPositionY(); }, 40, 0},
        {"BezierTo", BezierTo::create(0.5f, {Vec2(0, 80), Vec2(0, 80), Vec2(0, 0)}),
         [](Node &n) { return n.getPositionY(); }, 60, 0},
        {"ScaleTo", ScaleTo::create(0.5f, 3), [](Node &n) { return n.getScaleY(); }, 2, 3},
        {"ScaleBy", ScaleBy::create(0.5f, 0.5f), [](Node &n) { return n.getScaleX(); }, 0.75f,
         0.5f},
        {"RotateTo", RotateTo::create(0.5f, 720), [](Node &n) { return n.getRotation(); }, 360,
         720},
        {"RotateBy", RotateBy::create(0.5f, -90), [](Node &n) { return n.getRotation(); }, -45,
         -90},
        {"FadeOut", FadeOut::create(0.5f), [](Node &n) { return float(n.getOpacity()); }, 128, 0},
        {"FadeTo", FadeTo::create(0.5f, 55), [](Node &n) { return float(n.getOpacity()); }, 155,
         55},
        {"TintTo", TintTo::create(0.5f, 255, 55, 0), [](Node &n) { return float(n.getColor().g); },
         155, 55},
        {"EaseBackOut", EaseBackOut::create(ScaleTo::create(0.5f, 2)),
         [](Node &n) { return n.getScaleX(); }, 2.0876975f, 2},
        {"EaseSineIn", EaseSineIn::create(MoveBy::create(0.5f, Vec2(100, 0))),
         [](Node &n) { return n.getPositionX(); }, 29.289322f, 100},
    };
    // A fresh node for each case gives every action the same start state, whatever the case before
    // it did.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        scene->addChild(n);
        n->runAction(c.action);
        frames(15);
        // FadeOut is at 127.5 here and must round up to 128; cutting off the fraction would miss
        // by a whole step. An ease may pass its target: EaseBackOut gives 1 + 1.0876975 * (2 - 1)
        // = 2.0876975.
        EXPECT_NEAR(c.read(*n), c.half, 1e-3f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        // These frames bring the time to exactly 0.5 s. The action must reach its end and leave
        // the running list in that same frame, not one later.
        frames(15);
        EXPECT_NEAR(c.read(*n), c.end, 1e-4f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, SequenceInstantsFireExactlyAtTheirBoundaries) {
    std::vector<unsigned long> at;
    // Records the frame number instead of a time, so a call that is one frame early or late shows
    // up exactly.
    auto mark = [&] { at.push_back(dir().getTotalFrames()); };
    node->runAction(Sequence::create(CallFunc::create(mark), DelayTime::create(0.2f),
                                     CallFunc::create(mark), MoveBy::create(0.1f, Vec2(6, 0)),
                                     CallFunc::create(mark)));
    // Runs well past the 0.3 s the sequence takes, so a call that fired twice would add a fourth
    // entry.
    frames(30);
    // Frame 1 holds time 0..1/60: a leading call fires there, the others in
    // the frame where the elapsed time reaches 0.2 and 0.3 s.
    EXPECT_EQ(at, (std::vector<unsigned long>{1, 12, 18}));
    EXPECT_NEAR(node->getPositionX(), 6, 1e-4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpawnRepeatAndRepeatForeverCompose) {
    int calls = 0;
    auto count = [&] { ++calls; };

    // A spawn lasts as long as its longest member: the fade is over at 0.25 s, while the move
    // holds the spawn open until 0.5 s.
    node->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(30, 0)), FadeOut::create(0.25f),
                                  CallFunc::create(count)));
    frames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3f);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    calls = 0;
    // Each round takes 0.1 s, or 6 frames, so the three calls are due in frames 6, 12 and 18 after
    // the start.
    auto rep = Repeat::create(
        Sequence::create(MoveBy::create(0.1f, Vec2(6, 0)), CallFunc::create(count)), 3);
    EXPECT_FLOAT_EQ(rep->getDuration(), 0.3f);
    node->runAction(rep);
    frames(6);
    EXPECT_EQ(calls, 1);
    frames(12);
    EXPECT_EQ(calls, 3);
    // The node was left at x = 30 by the spawn, and three rounds add 6 each: 30 + 18 = 48.
    EXPECT_NEAR(node->getPositionX(), 48, 1e-3f);
    // Steps past the end to show that no fourth round begins.
    frames(5);
    EXPECT_EQ(calls, 3);

    // A leading call fires at the start of every round, on the boundary.
    calls = 0;
    auto other = Node::create();
    scene->addChild(other);
    other->runAction(
        RepeatForever::create(Sequence::create(CallFunc::create(count), DelayTime::create(0.5f))));
    frames(1);
    EXPECT_EQ(calls, 1);
    // Completes 30 frames, 0.5 s. The first round ends and the second starts in this same frame,
    // so its leading call already counts.
    frames(29);
    EXPECT_EQ(calls, 2);
    frames(30);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);

    // A move and its reverse come back to the start; eases end exactly there.
    auto back = Node::create();
    scene->addChild(back);
    back->setPosition(5, 5);
    auto move = MoveBy::create(0.25f, Vec2(40, 20));
    // The two halves take 0.25 s each, so the 30 frames below end the ease exactly. The position
    // is compared without a tolerance, which works because the curve gives exactly 1 at its end.
    back->runAction(EaseElasticOut::create(Sequence::create(move, move->reverse())));
    frames(30);
    EXPECT_EQ(back->getPosition(), Vec2(5, 5));
}

// The back curve is at about 1.0877 halfway. Passed on in a straight line, that is (1.0877 - 0.5)
// / 0.5 = 1.175 of the second member, a scale near 3.18. If the sequence held progress at 1, the
// peak would stay at 3.
TEST_F(ActionTest, EaseOvershootCarriesThroughACompositionAndEndsOnTarget) {
    node->runAction(EaseBackOut::create(
        Sequence::create(ScaleTo::create(0.25f, 2), ScaleTo::create(0.25f, 3))));
    float peak = 0;
    // Stepping one frame at a time is needed to see the peak, which lies between the start and the
    // end.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        peak = std::max(peak, node->getScale());
    }
    EXPECT_GT(peak, 3.05f);
    EXPECT_FLOAT_EQ(node->getScale(), 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionOnNodeNotRunningWaitsAndTakesStartValuesOnEntry) {
    auto n = Node::create();
    // Started while the node has no parent. If the start position were taken here, the move would
    // begin from x = 0 and end at 30 instead of 130.
    n->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    n->setPosition(100, 0);
    // These frames must not use up any of the action's time: the full 30 frames are still needed
    // after the node enters the scene.
    frames(10);
    EXPECT_EQ(n->getPositionX(), 100);
    scene->addChild(n);
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 130, 1e-4f);
}

TEST_F(ActionTest, TagsStopAndSharedActionObjects) {
    auto a = RepeatForever::create(RotateBy::create(1, 360));
    a->setTag(7);
    node->runAction(a);
    node->runAction(MoveBy::create(1, Vec2(1, 0)));
    // The pointer is the one passed in: an object that is not yet running is used itself, without
    // a copy.
    EXPECT_EQ(node->getActionByTag(7), a.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // The same object run on two nodes: the second one gets its own copy.
    auto other = Node::create();
    scene->addChild(other);
    auto scale = ScaleTo::create(0.5f, 2);
    Action *first = node->runAction(scale);
    Action *second = other->runAction(scale);
    // A running action holds the state of one node, so sharing it would let the two nodes disturb
    // each other.
    EXPECT_NE(first, second);
    frames(30);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    EXPECT_FLOAT_EQ(other->getScale(), 2);

    // The one-second move is only half done at this point, so there is still an action left to
    // stop.
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsEndWithTheNode) {
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
    frames(6);
    EXPECT_EQ(calls, 1);
    // Leaving the scene drops the node's actions rather than pausing them, so adding the node back
    // does not bring them to life again.
    node->removeFromParent();
    EXPECT_EQ(dir().getActionManager().size(), 0u);
    scene->addChild(node);
    // Time for five more rounds, had the action survived.
    frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, RemovalFromInsideActionsIsSafe) {
    // Each case removes something from inside an action; the nodes are held
    // only by the tree, so a missing guard shows as a use after free.
    struct Case {
        const char *name;
        // Sets up the actions of one case. The flag after is set by a step that must not be
        // reached once the removal has happened.
        std::function<void(NodePtr parent, NodePtr child, bool *after)> arrange;
    };
    const std::vector<Case> cases = {
        {"node removes itself in CallFunc",
         [](NodePtr, NodePtr child, bool *after) {
             // Captures a raw pointer on purpose. A NodePtr held by the node's own action would
             // keep the node alive and hide the lifetime problem this test looks for.
             Node *raw = child.get();
             child->runAction(Sequence::create(CallFunc::create([raw] { raw->removeFromParent(); }),
                                               CallFunc::create([after] { *after = true; })));
         }},
        {"RemoveSelf ends the sequence",
         [](NodePtr, NodePtr child, bool *after) {
             child->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(),
                                               CallFunc::create([after] { *after = true; })));
         }},
        {"child removes its parent",
         [](NodePtr parent, NodePtr child, bool *after) {
             // Removing the parent can release the child too, while the child's own sequence is
             // still in the middle of a step.
             Node *raw = parent.get();
             child->runAction(Sequence::create(CallFunc::create([raw] { raw->removeFromParent(); }),
                                               ScaleTo::create(0.1f, 2),
                                               CallFunc::create([after] { *after = true; })));
         }},
        {"parent removes a child whose action comes later",
         [](NodePtr parent, NodePtr child, bool *after) {
             Node *raw = child.get();
             // Started before the child's action so that it runs first in the frame; the child's
             // call is then still waiting when its node goes.
             parent->runAction(CallFunc::create([raw] { raw->removeFromParent(); }));
             child->runAction(CallFunc::create([after] { *after = true; }));
         }},
        {"spawn member removes the node",
         [](NodePtr, NodePtr child, bool *after) {
             Node *raw = child.get();
             // The members share one frame, so the spawn has to stop between them once the first
             // has removed the node.
             child->runAction(Spawn::create(CallFunc::create([raw] { raw->removeFromParent(); }),
                                            MoveBy::create(0.1f, Vec2(1, 1)),
                                            CallFuncN::create([after](Node *) { *after = true; })));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NodeWeak parentWeak, childWeak;
        bool after = false;
        {
            // The inner block drops these two references before any frame runs, leaving the tree
            // as the owner.
            auto parent = Node::create();
            auto child = Node::create();
            parent->addChild(child);
            scene->addChild(parent);
            parentWeak = parent;
            childWeak = child;
            c.arrange(parent, child, &after);
        }
        // 0.2 s, longer than any of the cases takes, so a step that wrongly went on would have set
        // the flag.
        frames(12);
        EXPECT_FALSE(after);
        EXPECT_TRUE(childWeak.expired());
        // The parent is still in the scene in the cases that remove just the child; there it must
        // no longer list that child.
        if (!parentWeak.expired()) {
            EXPECT_EQ(parentWeak.lock()->getChildrenCount(), 0u);
        }
        scene->removeAllChildren();
        EXPECT_EQ(dir().getActionManager().size(), 0u);
    }
}

TEST_F(ActionTest, AnimateShowsFramesAndRestoresTheOriginal) {
    auto sprite = make<FrameNode>();
    TexturePtr original = std::make_shared<FakeTexture>();
    sprite->frame = original;
    scene->addChild(sprite);
    std::vector<TexturePtr> frames3 = {std::make_shared<FakeTexture>(),
                                       std::make_shared<FakeTexture>(),
                                       std::make_shared<FakeTexture>()};
    // Three pictures of 0.1 s each, shown twice, take 0.6 s, or 36 frames; the steps below add up
    // to 1 + 6 + 12 + 17 = 36. The last argument asks for the original picture at the end.
    sprite->runAction(Animate::create(frames3, 0.1f, 2, true));
    frames(1);
    EXPECT_EQ(sprite->frame, frames3[0]);
    frames(6);  // 0.1166 s
    EXPECT_EQ(sprite->frame, frames3[1]);
    frames(12);  // 0.3166 s: second loop
    EXPECT_EQ(sprite->frame, frames3[0]);
    frames(17);  // 0.6 s: the end
    EXPECT_EQ(sprite->frame, original);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // A plain node simply ignores it.
    node->runAction(Animate::create(frames3, 0.1f));
    frames(20);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The throw ends its whole sequence, so the later call is not made, but the other node's action
// and the director carry on.
TEST_F(ActionTest, ExceptionInAnActionIsCaughtAndDropsThatAction) {
    int later = 0;
    node->runAction(Sequence::create(CallFunc::create([] { throw std::runtime_error("boom"); }),
                                     CallFunc::create([&] { ++later; })));
    auto other = Node::create();
    scene->addChild(other);
    other->runAction(MoveBy::create(0.1f, Vec2(6, 0)));
    frames(6);
    EXPECT_EQ(dir().getCallbackErrorCount(), 1u);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(dir().isEnded());
    EXPECT_NEAR(other->getPositionX(), 6, 1e-4f);  // the frame went on
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StartTimeDependsOnWhereAnActionIsStarted) {
    std::string log;
    auto mark = [&](const char *what) {
        // The inner lambda runs long after mark has returned, so it copies the pointer what; a
        // reference to that parameter would dangle. The log itself lives in the test and can be
        // held by reference.
        return CallFunc::create([&log, what] {
            log += what + std::to_string(Director::getInstance().getTotalFrames()) + " ";
        });
    };
    // Chained after an action: counts from the end of that one, so the pair
    // takes exactly 0.1 + 0.1 s.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         node->runAction(Sequence::create(DelayTime::create(0.1f),
                                                                          mark("chained")));
                                     }),
                                     mark("first")));
    // Started by a timer at 0.05 s: ends at 0.1 s.
    node->scheduleOnce(
        [&](float) { node->runAction(Sequence::create(DelayTime::create(0.05f), mark("timer"))); },
        0.05f, "k");
    // Started by a touch in frame 13: the touch came before that frame's time.
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&](const Touch &) {
        node->runAction(Sequence::create(DelayTime::create(0.2f), mark("touch")));
        return true;
    };
    dir().getEventDispatcher().addListenerWithSceneGraphPriority(listener, node.get());
    frames(12);
    // Queued after frame 12, at 0.2 s, and handled in frame 13. Counting from 0.2 s, the delay
    // ends at 0.4 s, in frame 24; counting from the end of frame 13 would give 25.
    dir().queueTouch(TouchPhase::Began, {0, 0});
    frames(20);
    EXPECT_EQ(log, "first6 timer6 chained12 touch24 ");
}

TEST_F(ActionTest, OneMemberInTwoRunningCompositionsMovesBothNodes) {
    // One MoveBy object inside a sequence, a spawn and an ease, each run on
    // its own node while the others run: every node gets the whole move.
    auto step = MoveBy::create(0.5f, Vec2(100, 0));
    // The compositions give the shared move different start times and progress, so each one needs
    // its own state for it.
    std::vector<ActionPtr> users = {
        Sequence::create(DelayTime::create(0.1f), step),
        Sequence::create(step, DelayTime::create(0.1f)),
        Spawn::create(step, ScaleTo::create(0.2f, 2)),
        EaseSineInOut::create(step),
        Repeat::create(step, 1),
    };
    std::vector<NodePtr> nodes;
    for (auto &a : users) {
        auto n = Node::create();
        scene->addChild(n);
        n->runAction(a);
        nodes.push_back(n);
    }
    // The two sequences are the longest at 0.6 s, or 36 frames, so everything is over by now.
    frames(60);
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(nodes[i]->getPositionX(), 100, 1e-3f);
    }
    // Once they are over, the original objects can be run again.
    auto again = Node::create();
    scene->addChild(again);
    // Getting the same pointer back shows that an object is copied only while it is in use, not
    // for having been run before.
    EXPECT_EQ(again->runAction(users[0]), users[0].get());
    frames(60);
    EXPECT_NEAR(again->getPositionX(), 100, 1e-3f);
}

TEST_F(ActionTest, AbsoluteMovesReachTheirTargetWhenThePositionIsSetMeanwhile) {
    struct Case {
        const char *name;
        std::function<ActionPtr()> make;
    };
    const std::vector<Case> cases = {
        {"MoveTo", [] { return MoveTo::create(1, Vec2(300, 0)); }},
        {"BezierTo", [] { return BezierTo::create(1, {{100, 50}, {200, 50}, {300, 0}}); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        node->stopAllActions();
        node->setPosition(0, 0);
        node->runAction(c.make());
        // The nudges come at i = 5, 15, 25, 35, 45 and 55, in total (-120, 42). A move that merely
        // added its steps would end at (180, 42) instead of (300, 0).
        for (int i = 0; i < 60; ++i) {
            // Something else nudges the node every few frames.
            if (i % 10 == 5) node->setPosition(node->getPosition() + Vec2(-20, 7));
            frames(1);
        }
        EXPECT_FLOAT_EQ(node->getPositionX(), 300);
        EXPECT_FLOAT_EQ(node->getPositionY(), 0);
    }
    // MoveBy still adds up with other moves.
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    // Both moves change the position in the same frames. If each wrote its own start plus
    // progress, the later one would wipe out the other's part.
    node->runAction(MoveBy::create(1, Vec2(0, 50)));
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3f);
}
