/*
 * Checks how touches, keys and typed text travel from the director's queue to listeners tied to
 * nodes. Input is only queued at first; running a frame delivers it in order, topmost node first.
 * Handlers append to a string as they run, so comparing that string checks both who was called and
 * in what order. Several tests change the scene or throw from inside a handler, because delivery
 * must survive both.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core_fixture.h"
#include "engine/touch.h"

using namespace engine;
using enginetest::CoreTest;

namespace {

// A square that takes touches landing on it and logs "name:event".
struct Pad {
    // Both members are owning handles, so a test that wants a removed node to be freed has to
    // reset its own copies first.
    NodePtr node;
    TouchListenerPtr listener;
};

}  // namespace

class TouchTest : public CoreTest {
protected:
    Pad pad(const std::string &name, Node *parent, int z = 0, bool swallow = true) {
        Pad p{Node::create(), TouchListener::create()};
        p.node->setName(name);
        p.node->setContentSize(Size(100, 100));
        parent->addChild(p.node, z);
        p.listener->setSwallowTouches(swallow);
        // The handler keeps a plain pointer. A NodePtr captured here would make the listener one
        // more owner of its node, and removal from the parent alone would not free it.
        Node *raw = p.node.get();
        p.listener->onTouchBegan = [this, raw, name](const Touch &t) {
            // The result of this handler decides the rest of the touch: a pad that returns false
            // gets no moved, ended or cancelled event for it.
            if (!raw->hitTest(t.getLocation())) return false;
            log += name + ":began ";
            return true;
        };
        p.listener->onTouchMoved = [this, name](const Touch &) { log += name + ":moved "; };
        p.listener->onTouchEnded = [this, name](const Touch &) { log += name + ":ended "; };
        p.listener->onTouchCancelled = [this, name](const Touch &) { log += name + ":cancelled "; };
        dir().getEventDispatcher().addListenerWithSceneGraphPriority(p.listener, raw);
        return p;
    }
    // All three events wait in the queue and are delivered within a single frame. The touch is
    // lifted at b, so the end point equals the last move.
    void drag(Vec2 a, Vec2 b) {
        dir().queueTouch(TouchPhase::Began, a);
        dir().queueTouch(TouchPhase::Moved, b);
        dir().queueTouch(TouchPhase::Ended, b);
        frames(1);
    }
    // Shared by all pads of a test, so the order of entries shows the order of calls between pads.
    // Cleared before each new phase.
    std::string log;
};

TEST_F(TouchTest, TopmostTakesTheTouchAndSwallowingStopsTheOffer) {
    Pad low = pad("low", scene.get(), 0);
    Pad high = pad("high", scene.get(), 1);
    drag({50, 50}, {60, 60});
    EXPECT_EQ(log, "high:began high:moved high:ended ");

    // Without swallowing the touch goes on down; each taker gets the rest.
    log.clear();
    high.listener->setSwallowTouches(false);
    drag({50, 50}, {60, 60});
    EXPECT_EQ(log, "high:began low:began high:moved low:moved high:ended low:ended ");

    // One that declines leaves the touch to the next.
    log.clear();
    high.listener->setSwallowTouches(true);
    // Only the start counts: x = 150 misses both 100-wide pads, and moving onto them later does
    // not offer the touch again.
    drag({150, 50}, {50, 50});  // starts outside both
    EXPECT_EQ(log, "");
    // high still swallows, but now starts at x = 200 and declines a touch at 50. Swallowing has an
    // effect only on a touch that was taken.
    high.node->setPosition(200, 0);
    drag({50, 50}, {60, 60});
    EXPECT_EQ(log, "low:began low:moved low:ended ");
}

TEST_F(TouchTest, HiddenNodesAndNodesUnderHiddenParentsTakeNothing) {
    Pad low = pad("low", scene.get(), 0);
    auto holder = Node::create();
    scene->addChild(holder, 5);
    Pad high = pad("high", holder.get(), 0);
    // high stays visible itself; only its parent is hidden, and that is enough to take it out of
    // the offer.
    holder->setVisible(false);
    tap({10, 10});
    EXPECT_EQ(log, "low:began low:ended ");

    log.clear();
    holder->setVisible(true);
    high.node->setVisible(false);
    tap({10, 10});
    EXPECT_EQ(log, "low:began low:ended ");

    // Draw order, not insertion order, decides: a later child under z -1.
    log.clear();
    high.node->setVisible(true);
    // holder was added after low and had z 5. At -1 it is drawn below low at 0, so its child high
    // now comes second and low swallows the touch.
    holder->setLocalZOrder(-1);
    tap({10, 10});
    EXPECT_EQ(log, "low:began low:ended ");

    // A node lifted by its global z is on top of the whole tree.
    log.clear();
    // Set on the parent alone, yet high gets the touch: the global z carries down to children and
    // outranks the local z of -1.
    holder->setGlobalZOrder(1);
    tap({10, 10});
    EXPECT_EQ(log, "high:began high:ended ");
}

TEST_F(TouchTest, OwnerRemovedMidTouchGetsNothingMore) {
    // Neither pad swallows, so both take the touch, and low shows that delivery goes on after high
    // has gone.
    Pad low = pad("low", scene.get(), 0, false);
    Pad high = pad("high", scene.get(), 1, false);
    NodeWeak highWeak = high.node;
    Node *raw = high.node.get();
    high.listener->onTouchMoved = [this, raw](const Touch &) {
        log += "high:moved ";
        raw->removeFromParent();  // inside its own handler
    };
    // With the test's own handles gone, the removal in the handler can really free the node. That
    // is why the handler uses raw and the check uses a weak pointer.
    high.node.reset();
    high.listener.reset();
    dir().queueTouch(TouchPhase::Began, {10, 10});
    dir().queueTouch(TouchPhase::Moved, {20, 20});
    dir().queueTouch(TouchPhase::Moved, {30, 30});
    dir().queueTouch(TouchPhase::Ended, {30, 30});
    frames(1);
    // high sees the first move and is removed during it. low still gets that same move, then the
    // second one and the end.
    EXPECT_EQ(log, "high:began low:began high:moved low:moved low:moved low:ended ");
    EXPECT_TRUE(highWeak.expired());
    EXPECT_EQ(dir().getEventDispatcher().touchListenerCount(), 1u);  // removed with the node
}

TEST_F(TouchTest, RemovalInsideBeganAndEndedIsSafe) {
    Pad a = pad("a", scene.get(), 0);
    Node *raw = a.node.get();
    a.listener->onTouchBegan = [this, raw](const Touch &) {
        log += "a:began ";
        raw->getParent()->removeAllChildren();
        // The touch is claimed by a node that has just left the scene, so no ended event may
        // follow for it.
        return true;
    };
    a.node.reset();
    tap({10, 10});
    EXPECT_EQ(log, "a:began ");

    log.clear();
    Pad b = pad("b", scene.get(), 0);
    // As a child, c is drawn over b and hears each event first. It does not swallow, so b takes
    // the touch too.
    Pad c = pad("c", b.node.get(), 0, false);  // a child that removes its parent when lifted
    Node *braw = b.node.get();
    c.listener->onTouchEnded = [this, braw](const Touch &) {
        log += "c:ended ";
        // Removing b takes c along while b is still waiting for its own ended event, which
        // therefore never appears in the log.
        braw->removeFromParent();
    };
    b.node.reset();
    c.node.reset();
    tap({10, 10});
    EXPECT_EQ(log, "c:began b:began c:ended ");
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TouchTest, TouchCarriesStartPreviousAndCurrentLocation) {
    Pad p = pad("p", scene.get());
    std::vector<Vec2> seen;
    p.listener->onTouchMoved = [&](const Touch &t) {
        seen.push_back(t.getStartLocation());
        seen.push_back(t.getPreviousLocation());
        seen.push_back(t.getLocation());
    };
    dir().queueTouch(TouchPhase::Began, {10, 10});
    dir().queueTouch(TouchPhase::Moved, {20, 15});
    dir().queueTouch(TouchPhase::Moved, {30, 40});
    dir().queueTouch(TouchPhase::Ended, {30, 40});
    frames(1);
    ASSERT_EQ(seen.size(), 6u);
    // Entries 3 to 5 belong to the second move: the start is still (10, 10), the previous location
    // is that of the first move, and the current one is (30, 40).
    EXPECT_EQ(seen[3], Vec2(10, 10));
    EXPECT_EQ(seen[4], Vec2(20, 15));
    EXPECT_EQ(seen[5], Vec2(30, 40));

    // A second finger-down while one is down ends the first as cancelled.
    log.clear();
    dir().queueTouch(TouchPhase::Began, {10, 10});
    dir().queueTouch(TouchPhase::Began, {10, 10});
    // One end is enough, since the first touch was closed when the second began.
    dir().queueTouch(TouchPhase::Ended, {10, 10});
    frames(1);
    EXPECT_EQ(log, "p:began p:cancelled p:began p:ended ");
}

TEST_F(TouchTest, NodesOutsideTheRunningSceneAreNoCandidates) {
    auto elsewhere = Scene::create();
    elsewhere->onEnter();  // running, but not the director's scene
    Pad p = pad("p", elsewhere.get());
    // The point lies on the pad and its scene has been entered, so the silence comes from the
    // scene not being the director's.
    tap({10, 10});
    EXPECT_EQ(log, "");
    // The director does not run this scene, so the test closes the onEnter() call itself.
    elsewhere->onExit();
    elsewhere->cleanup();
}

TEST_F(TouchTest, ExceptionInAHandlerIsCaughtAndStrictModeEndsWithThree) {
    Pad p = pad("p", scene.get());
    p.listener->onTouchEnded = [](const Touch &) { throw std::logic_error("bad handler"); };
    tap({10, 10});
    // Without strict mode the exception is counted and the director carries on.
    EXPECT_EQ(dir().getCallbackErrorCount(), 1u);
    EXPECT_FALSE(dir().isEnded());

    dir().setStrictErrors(true);
    int timerRan = 0;
    // This timer is due on every frame, so a count of 0 means that touches are delivered before
    // timers and the throw ended the frame in between.
    scene->schedule([&](float) { ++timerRan; }, 0, "t");
    tap({10, 10});
    EXPECT_TRUE(dir().isEnded());
    EXPECT_EQ(dir().getExitStatus(), 3);
    EXPECT_EQ(timerRan, 0);  // the frame stops there
    // Once ended, the director runs no timers in later frames either.
    frames(1);
    EXPECT_EQ(timerRan, 0);
}

TEST_F(TouchTest, KeyReleaseGoesToListenersInTheRunningScene) {
    std::string keys;
    auto onScene = KeyListener::create();
    // This handler returns nothing while others return a bool; the callback accepts both forms.
    onScene->onKeyReleased = [&](KeyCode k) { keys += k == KeyCode::Back ? "back " : "other "; };
    dir().getEventDispatcher().addListenerWithSceneGraphPriority(onScene, scene.get());
    auto off = Node::create();  // not in the tree: hears nothing
    auto offListener = KeyListener::create();
    offListener->onKeyReleased = [&](KeyCode) { keys += "off "; };
    dir().getEventDispatcher().addListenerWithSceneGraphPriority(offListener, off.get());
    dir().queueKeyReleased(KeyCode::Back);
    dir().queueKeyReleased(KeyCode::Menu);
    frames(1);
    EXPECT_EQ(keys, "back other ");
}

// A typing field over the screen: typed text and Backspace go to it first; a
// Backspace it does not take is the back key for the screen.
TEST_F(TouchTest, TypedTextAndBackspaceGoTopDownAndAnUntakenBackspaceIsTheBackKey) {
    std::string heard;
    auto field = Node::create();
    scene->addChild(field, 10);
    // The handler captures this by reference, so clearing it later makes the same field decline
    // Backspace.
    bool fieldHasText = true;
    auto onField = KeyListener::create();
    onField->onText = [&](const std::string &t) {
        heard += "field:" + t + " ";
        return true;
    };
    onField->onKeyReleased = [&](KeyCode k) {
        if (k != KeyCode::Backspace || !fieldHasText) return false;
        heard += "field:erase ";
        return true;
    };
    dir().getEventDispatcher().addListenerWithSceneGraphPriority(onField, field.get());
    auto onScene = KeyListener::create();
    onScene->onKeyReleased = [&](KeyCode k) {
        // It answers to Back only, so "scene:back" proves that the declined Backspace arrived as
        // Back.
        if (k != KeyCode::Back) return false;
        heard += "scene:back ";
        return true;
    };
    dir().getEventDispatcher().addListenerWithSceneGraphPriority(onScene, scene.get());

    dir().queueText("a");
    dir().queueText("");  // nothing typed: no event
    dir().queueKeyReleased(KeyCode::Backspace);
    frames(1);
    EXPECT_EQ(heard, "field:a field:erase ");
    heard.clear();
    fieldHasText = false;
    dir().queueKeyReleased(KeyCode::Backspace);
    frames(1);
    EXPECT_EQ(heard, "scene:back ");
}

// The back key with a dialog over a screen: it goes top-down and stops at the
// first handler that consumes it.
TEST_F(TouchTest, KeyReleaseGoesTopDownUntilAHandlerConsumesIt) {
    std::string keys;
    auto &events = dir().getEventDispatcher();
    auto screen = Node::create();
    auto dialog = Node::create();
    scene->addChild(screen, 0);
    scene->addChild(dialog, 10);
    auto onScreen = KeyListener::create();
    onScreen->onKeyReleased = [&](KeyCode) { keys += "screen "; };
    events.addListenerWithSceneGraphPriority(onScreen, screen.get());
    // Registered first on the dialog: heard after the newer one below.
    auto older = KeyListener::create();
    // Captured by reference, so each table row can switch whether older consumes the key.
    bool olderTakes = true;
    older->onKeyReleased = [&](KeyCode) {
        keys += "older ";
        return olderTakes;
    };
    events.addListenerWithSceneGraphPriority(older, dialog.get());
    auto newer = KeyListener::create();
    newer->onKeyReleased = [&](KeyCode k) {
        keys += "newer ";
        return k == KeyCode::Menu;  // passes the back key on
    };
    events.addListenerWithSceneGraphPriority(newer, dialog.get());

    struct Case {
        KeyCode key;
        bool olderTakes, dialogShown;
        const char *heard;
    };
    // In the first row newer passes Back on and older consumes it, so screen hears nothing. In the
    // third older declines as well, and the key reaches screen.
    const Case cases[] = {
        {KeyCode::Back, true, true, "newer older "},
        {KeyCode::Menu, true, true, "newer "},
        {KeyCode::Back, false, true, "newer older screen "},
        {KeyCode::Back, true, false, "screen "},  // a hidden dialog hears nothing
    };
    for (const Case &c : cases) {
        keys.clear();
        olderTakes = c.olderTakes;
        dialog->setVisible(c.dialogShown);
        dir().queueKeyReleased(c.key);
        frames(1);
        EXPECT_EQ(keys, c.heard) << static_cast<int>(c.key) << " " << c.olderTakes << " "
                                 << c.dialogShown;
    }

    // A handler that throws has taken the key: the screen does not act on it too.
    keys.clear();
    // The last row left the dialog hidden; without this the key would go straight to screen.
    dialog->setVisible(true);
    // A body that only throws would be deduced as void, so bool is spelled out to match a handler
    // that can consume keys.
    newer->onKeyReleased = [&](KeyCode) -> bool { throw std::runtime_error("broken dialog"); };
    dir().queueKeyReleased(KeyCode::Back);
    frames(1);
    EXPECT_EQ(keys, "");
    EXPECT_EQ(dir().getCallbackErrorCount(), 1u);
}
