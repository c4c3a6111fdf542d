// The shared animations: counting labels tick by tick, dialog pop-in and
// pop-out timing, centring, scrolling text, arched and removing flights,
// and the particle puff.
#include "util/UI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/label.h"
#include "engine/widgets.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Plays the shared animations of UI on nodes in a running scene and samples text, scale, position
// and opacity at chosen times. Time moves only when a test calls frames() or run(), so a test can
// stop one frame before a deadline and look again just after it. Some helpers start the animation
// themselves, others hand back an action that the test must run on the node. Nodes stay readable
// after an animation removes them because the tests hold shared pointers.
class UiTest : public uitest::SceneTest {
protected:
    std::shared_ptr<Label> addLabel(const std::string &text) {
        auto label = Label::create(text, "NumberRes/ARLRDBD.TTF", 30);
        // The label has to be in the running scene for its timer and actions to advance.
        scene->addChild(label);
        return label;
    }
};

std::vector<std::string> numbers(long long from, long long to) {
    std::vector<std::string> out;
    // Both ends are included and the direction follows from the arguments: numbers(419, 400)
    // counts down through 20 values.
    for (long long v = from; from <= to ? v <= to : v >= to; v += from <= to ? 1 : -1)
        out.push_back(std::to_string(v));
    return out;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ------------------------------------------------------------ counting label

struct CountCase {
    long long start, end;
    std::string prefix;
    std::vector<std::string> shown;  // the text after each tick
};

// The expected texts show the step shrinking as the gap closes. From 0 to 250 it is 96 twice, then
// 16 three times, then 1 for the last ten, 15 ticks in all, so the final text is due at 0.45 s.
TEST_F(UiTest, CountingShowsEveryTickAndPopsAtTheEnd) {
    const CountCase cases[] = {
        {0, 250, "", concat({"96", "192", "208", "224", "240"}, numbers(241, 250))},
        {500, 400, "", concat({"484", "468", "452", "436", "420"}, numbers(419, 400))},
        {7, 3, "", {"6", "5", "4", "3"}},
        {-30, 90, "x", {"x66", "x82", "x83", "x84", "x85", "x86", "x87", "x88", "x89", "x90"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end));
        auto label = addLabel("old");
        UI::setNumChangeAction(label, c.start, c.end, c.prefix, true);
        std::vector<std::string> shown;
        int framesRun = 0, lastChange = 0;
        float scaleAtEnd = 0;
        // The loop normally ends when the label's timer is gone. The cap of 600 frames, ten
        // seconds, keeps a count that never finishes from hanging the test.
        while (framesRun < 600 && label->isScheduled(UI::kCountTimerKey)) {
            frames(1);
            ++framesRun;
            // A tick is recognised by its change of text, so the label starts with "old", which no
            // count produces.
            if (label->getString() != (shown.empty() ? "old" : shown.back())) {
                shown.push_back(label->getString());
                lastChange = framesRun;
                // Overwritten at each change, this ends up as the scale in the very frame that
                // showed the last number, where the pop must already be at 1.3.
                scaleAtEnd = label->getScale();
            }
        }
        EXPECT_EQ(shown, c.shown);
        // One tick every 0.03 s: the last of n ticks comes at n x 0.03 s.
        EXPECT_NEAR(lastChange * uitest::kFrame, 0.03f * static_cast<float>(c.shown.size()),
                    uitest::kFrame);
        EXPECT_FLOAT_EQ(scaleAtEnd, 1.3f);
        run(0.15f);
        EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
        EXPECT_EQ(label->getString(), c.shown.back());
        label->removeFromParent();
    }
}

TEST_F(UiTest, CountingWithoutPopKeepsTheScale) {
    auto label = addLabel("");
    // No prefix at all must give the bare number, just as the empty prefix does above.
    UI::setNumChangeAction(label, 10, 12, std::nullopt, false);
    run(0.5f);
    EXPECT_EQ(label->getString(), "12");
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
}

TEST_F(UiTest, EqualValuesLeaveTheLabelUntouched) {
    auto label = addLabel("keep");
    UI::setNumChangeAction(label, 40, 40, std::nullopt, true);
    // Equal values must not even start the timer; otherwise the label would be rewritten with
    // "40".
    EXPECT_FALSE(label->isScheduled(UI::kCountTimerKey));
    run(0.5f);
    EXPECT_EQ(label->getString(), "keep");
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
}

TEST_F(UiTest, ACountStartedDuringAnotherEndsOnTheLatestValue) {
    auto label = addLabel("");
    UI::setNumChangeAction(label, 0, 1000, std::nullopt, true);
    run(0.1f);
    // The first count is still far from 1000 here. If its timer went on beside the new one, the
    // label would not settle on 120.
    UI::setNumChangeAction(label, 100, 120, std::nullopt, true);
    run(2.0f);
    EXPECT_EQ(label->getString(), "120");
    EXPECT_FALSE(label->isScheduled(UI::kCountTimerKey));
}

TEST_F(UiTest, ACountingLabelRemovedMidwayStopsSafely) {
    auto label = addLabel("");
    UI::setNumChangeAction(label, 0, 1000, std::nullopt, true);
    run(0.1f);
    label->removeFromParent();
    // The text is copied before the test lets go of the label, because the label may not be
    // touched afterwards.
    const std::string shown = label->getString();
    label.reset();
    run(1.0f);  // no tick may touch the freed label (the sanitizer would see it)
    EXPECT_FALSE(shown.empty());
}

// ------------------------------------------------------------- dialog pop

class DialogTest : public UiTest {
protected:
    void SetUp() override {
        // The base comes first because build() adds the dialog to its scene.
        UiTest::SetUp();
        build();
    }
    // A dialog as the screens make them: a dimming backdrop holding the box.
    void build() {
        // A test may call build() several times; the previous dialog is taken out so that only one
        // is in the scene.
        if (dialog) dialog->removeFromParent();
        dialog = Node::create();
        backdrop = ui::Panel::create(Size(720, 1280));
        backdrop->setBackGroundColor(Color3B{0, 0, 0});
        box = Node::create();
        box->setContentSize(400, 300);
        // The box is a child of the backdrop, so a backdrop that passed its opacity on would make
        // the box transparent as well. The tests read the box's displayed opacity for that reason.
        backdrop->addChild(box);
        dialog->addChild(backdrop);
        scene->addChild(dialog);
    }
    // The usual close: pop-out, then the dialog removes itself.
    void close(float base = 1) {
        // The callback holds a plain pointer. The dialog owns the backdrop, which owns the box,
        // which owns this action, so a shared pointer would close a circle of ownership. The
        // fixture's own reference keeps the dialog alive meanwhile.
        box->runAction(
            Sequence::create(UI::createDialogHideAction(*box, backdrop.get(), base),
                             CallFunc::create([d = dialog.get()] { d->removeFromParent(); })));
    }
    NodePtr dialog, box;
    std::shared_ptr<ui::Panel> backdrop;
};

TEST_F(DialogTest, PopInDimsTheBackdropAndBouncesTheBoxToItsScale) {
    box->runAction(UI::createDialogShowAction(*box, backdrop.get(), 0.9f));
    // No frame has run yet: the starting opacity and scale must be in place at once, or the dialog
    // would show for a moment at its full size.
    EXPECT_EQ(backdrop->getOpacity(), 100);
    EXPECT_FLOAT_EQ(box->getScale(), 0.7f);
    frames(1);
    EXPECT_EQ(box->getDisplayedOpacity(), 255);  // the dimming is not passed on
    run(0.2f);
    EXPECT_EQ(backdrop->getOpacity(), 180);
    run(0.1f);
    EXPECT_GT(box->getScale(), 0.9f);  // the elastic curve overshoots first
    run(0.5f);
    EXPECT_FLOAT_EQ(box->getScale(), 0.9f);
    EXPECT_EQ(box->getDisplayedOpacity(), 255);
}

TEST_F(DialogTest, CloseRemovesTheDialogAfterAFifthOfASecond) {
    // Closed when the pop-in is done, and while it still runs.
    for (float openFor : {1.0f, 0.3f, 0.0f}) {
        SCOPED_TRACE(openFor);
        build();
        box->runAction(UI::createDialogShowAction(*box, backdrop.get()));
        run(openFor);
        close();
        // A fifth of a second is 12 frames. The dialog must still be there after 11 and be gone
        // after 13.
        frames(11);
        ASSERT_EQ(dialog->getParent(), scene.get());
        // With the pop-in still running, this also shows that the closing animation has won over
        // it.
        EXPECT_LT(box->getScale(), 0.7f);
        frames(2);
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_FLOAT_EQ(box->getScale(), 0.5f);
        EXPECT_EQ(backdrop->getOpacity(), 0);
        EXPECT_EQ(box->getDisplayedOpacity(), 255);
    }
}

TEST_F(DialogTest, PopOutShrinksToHalfTheScaleBase) {
    box->runAction(UI::createDialogShowAction(*box, backdrop.get(), 2.0f));
    run(1.0f);
    box->runAction(UI::createDialogHideAction(*box, backdrop.get(), 2.0f));
    run(0.25f);
    // Half of the base 2.0 is 1.0; the default base of 1 ends at 0.5 in the test above.
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
}

// ---------------------------------------------------------------- centring

struct CenterCase {
    Vec2 anchor;
    float scale;
    Vec2 expected;
};

TEST_F(UiTest, MoveCenterCentresTheBoundingBoxWhateverTheAnchorAndScale) {
    // The node measures 200 x 100 and the screen's middle is (360, 640). Anchored at its lower
    // left corner it goes to 360 - 100 and 640 - 50. Anchored at the upper right at scale 2 it
    // measures 400 x 200 and goes to 360 + 200 and 640 + 100.
    const CenterCase cases[] = {
        {{0.5f, 0.5f}, 1, {360, 640}},
        {{0, 0}, 1, {260, 590}},
        {{1, 1}, 2, {560, 740}},
        {{0, 0.5f}, 0.5f, {310, 640}},
    };
    for (const auto &c : cases) {
        auto node = Node::create();
        node->setContentSize(200, 100);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scale);
        scene->addChild(node);
        UI::moveCenter(*node);
        EXPECT_FLOAT_EQ(node->getPositionX(), c.expected.x) << c.anchor.x << "," << c.anchor.y;
        EXPECT_FLOAT_EQ(node->getPositionY(), c.expected.y) << c.anchor.x << "," << c.anchor.y;
        // And the box's world rectangle really sits in the middle.
        Rect bb = node->getBoundingBox();
        EXPECT_FLOAT_EQ(bb.minX() + bb.size.width / 2, 360);
        EXPECT_FLOAT_EQ(bb.minY() + bb.size.height / 2, 640);
    }
}

TEST_F(UiTest, MovePaneCenterUsesThePanelsOwnSpace) {
    auto panel = Node::create();
    panel->setContentSize(300, 200);
    panel->setPosition(50, 70);
    auto node = Node::create();
    panel->addChild(node);
    UI::movePaneCenter(*node, *panel);
    // Half of the panel's 300 x 200. The panel's own position of (50, 70) must not be added, since
    // a child's position is relative to its parent.
    EXPECT_FLOAT_EQ(node->getPositionX(), 150);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100);
}

// ---------------------------------------------------------- scrolling text

TEST_F(UiTest, LongTextScrollsAtThirtyPointsASecondAndBack) {
    auto panel = Node::create();
    panel->setContentSize(100, 40);
    auto text = Node::create();
    text->setName("text");
    text->setContentSize(160, 30);  // 60 too wide: 2 s each way
    text->setPosition(5, 20);
    panel->addChild(text);
    scene->addChild(panel);
    UI::setMoveText(panel);

    // One round takes 6 s: a 1 s wait at 5, 2 s of travel to 5 - 60 = -55, a 1 s wait there and 2
    // s back. The samples at 8 s and 12 s fall in and at the end of the second round.
    const struct {
        float at;
        float x;
    } path[] = {{0.5f, 5},   {1.0f, 5}, {2.0f, -25}, {3.0f, -55}, {4.0f, -55},
                {5.0f, -25}, {6.0f, 5}, {7.0f, 5},   {8.0f, -25}, {12.0f, 5}};
    float now = 0;
    for (const auto &p : path) {
        run(p.at - now);
        now = p.at;
        // The text moves half a point a frame, so the tolerance allows for about one frame.
        EXPECT_NEAR(text->getPositionX(), p.x, 0.6f) << "at " << p.at << " s";
    }
}

TEST_F(UiTest, TextThatFitsOrIsMissingStaysPut) {
    auto panel = Node::create();
    panel->setContentSize(100, 40);
    scene->addChild(panel);
    UI::setMoveText(panel);  // no "text" child: nothing happens
    auto text = Node::create();
    text->setName("text");
    // Exactly as wide as the panel, which still counts as fitting.
    text->setContentSize(100, 30);
    panel->addChild(text);
    UI::setMoveText(panel);
    EXPECT_EQ(text->getNumberOfRunningActions(), 0u);
    UI::setMoveText(nullptr);
}

// ----------------------------------------------------------------- flights

// The point of a cubic Bezier from p0 through c1, c2 to p3 at t.
Vec2 bezierAt(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, float t) {
    // The four weights add up to 1, and x and y are worked out separately. At t = 0.5 they are
    // 1/8, 3/8, 3/8 and 1/8, so the first flight below should pass through (181.25, 250.625).
    const float u = 1 - t;
    auto f = [&](float a, float b, float c, float d) {
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
    };
    return {f(p0.x, c1.x, c2.x, p3.x), f(p0.y, c1.y, c2.y, p3.y)};
}

TEST_F(UiTest, ArchedFlightRisesWithHalfTheHorizontalDistance) {
    // Control points a quarter and half of the way along x, raised by the
    // arch height plus |cos 60 deg x dx / 4| and |cos 60 deg x dx / 2|.
    const struct {
        // In the first case dx is 200. A quarter of it is 50, which gives x 150 and a rise of 30 +
        // 25, so y 255. Half of it is 100, which gives x 200 and a rise of 30 + 50, so y 280. Both
        // rises are measured from the start's y, whatever the end's y is.
        Vec2 start, end;
        float height;
        Vec2 c1, c2;
    } cases[] = {
        {{100, 200}, {300, 200}, 30, {150, 255}, {200, 280}},
        {{300, 200}, {100, 260}, 30, {250, 255}, {200, 280}},  // leftwards still rises
        {{40, 10}, {40, 90}, 0, {40, 10}, {40, 10}},           // straight up: no arch
    };
    for (const auto &c : cases) {
        auto node = Node::create();
        node->setPosition(c.start);
        scene->addChild(node);
        node->runAction(UI::createBezierAction(c.start.x, c.start.y, c.height, c.end, 1.0f));
        float now = 0;
        for (float t : {0.25f, 0.5f, 0.75f}) {
            run(t - now);
            now = t;
            Vec2 want = bezierAt(c.start, c.c1, c.c2, c.end, t);
            EXPECT_NEAR(node->getPositionX(), want.x, 0.05f) << "t " << t;
            EXPECT_NEAR(node->getPositionY(), want.y, 0.05f) << "t " << t;
        }
        run(1.0f - now);
        EXPECT_NEAR(node->getPositionX(), c.end.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), c.end.y, 1e-3);
    }
}

TEST_F(UiTest, FlightsLandAndRemoveTheirNode) {
    // Two control points and then the landing point; the flight starts from wherever the node
    // stands, here the origin.
    const BezierConfig b{{100, 400}, {300, 400}, {400, 100}};
    auto flyer = Node::create();
    scene->addChild(flyer);
    UI::getBezierAction(1.0f, b, flyer);
    run(0.5f);
    // Sine ease-out: past the middle of the curve by half time.
    EXPECT_GT(flyer->getPositionX(), 200);
    // With the 30 frames already run this makes 59, one short of landing.
    frames(29);
    EXPECT_EQ(flyer->getParent(), scene.get());
    frames(2);
    EXPECT_EQ(flyer->getParent(), nullptr);
    EXPECT_NEAR(flyer->getPositionX(), 400, 1e-3);
    EXPECT_NEAR(flyer->getPositionY(), 100, 1e-3);

    // Built but not run: nothing moves until the caller runs it after a delay.
    auto late = Node::create();
    scene->addChild(late);
    auto flight = UI::getBezierAction3(0.5f, b, late);
    run(0.2f);
    EXPECT_EQ(late->getPosition(), Vec2());
    // The delay and the flight end 0.6 s from here, so the node is still there after 0.5 s and
    // gone after 0.65 s.
    late->runAction(Sequence::create(DelayTime::create(0.1f), flight));
    run(0.5f);
    EXPECT_EQ(late->getParent(), scene.get());
    run(0.15f);
    EXPECT_EQ(late->getParent(), nullptr);
    EXPECT_NEAR(late->getPositionX(), 400, 1e-3);
    UI::getBezierAction(1.0f, b, nullptr);  // no node: nothing to fly
}

// ---------------------------------------------------------- particle puff

TEST_F(UiTest, ParticlePuffIsRemovedAFifthOfASecondLater) {
    auto parent = Node::create();
    scene->addChild(parent);
    UI::addParticleHide(parent, Vec2(120, 80));
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    NodePtr puff = parent->getChildren()[0];
    EXPECT_EQ(puff->typeName(), "Particle");
    EXPECT_EQ(puff->getPosition(), Vec2(120, 80));
    // The puff is due to go at frame 12, so the count is read after 11 frames and again after 13.
    frames(11);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    frames(2);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // A missing parent is accepted; the call only has to return.
    UI::addParticleHide(nullptr, Vec2());
}

}  // namespace
