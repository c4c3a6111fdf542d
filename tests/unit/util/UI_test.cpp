// Shared animations: counting labels, centring, dialog pop-in and pop-out,
// speech bubbles and the plain toast.
#include <gtest/gtest.h>

#include "engine/label.h"
#include "state_fixture.h"
#include "util/ToastSystem.h"
#include "util/UI.h"

namespace {

using statetest::StateTest;

// Labels under test must be children of the running scene, since it is the frame loop that
// advances their timers and actions.
class UITest : public StateTest {
protected:
    // Frames until the label's text changes (at most a second); its new text.
    std::string nextTick(engine::Label &l) {
        // The old text is the reference, so a call returns on the first frame that shows a new
        // one. If nothing changes within 60 frames the old text comes back, and the caller's
        // comparison fails instead of hanging.
        const std::string before = l.getString();
        for (int i = 0; i < 60 && l.getString() == before; ++i) frames(1);
        return l.getString();
    }
};

// Steps shrink as the count nears its target. From 0 to 250 it takes 2 steps of 96 (192), 3 of 16
// (240) and 10 of 1, which makes 15 ticks. From 500 to 400 it takes 5 steps of 16 (420) and 20 of
// 1, which makes 25.
TEST_F(UITest, CountingLabelSequences) {
    struct Case {
        long long from, to;
        std::vector<std::string> first;
        size_t ticks;
    } cases[] = {
        {0, 250, {"96", "192", "208", "224", "240", "241", "242"}, 15},
        {500, 400, {"484", "468", "452", "436", "420", "419"}, 25},
        {10, 12, {"11", "12"}, 2},
    };
    for (const auto &c : cases) {
        auto label = engine::Label::create("start", "", 20);
        scene->addChild(label);
        UI::setNumChangeAction(label, c.from, c.to, std::nullopt, true);
        std::vector<std::string> seen;
        // The timer's key disappears with the last number, which ends the loop. The cap of 100
        // stops a count that never finishes.
        while (label->isScheduled(UI::kCountTimerKey) && seen.size() < 100) {
            seen.push_back(nextTick(*label));
        }
        // This has to be an ASSERT: the next line forms an iterator c.first.size() places in,
        // which would run past the end of a shorter list.
        ASSERT_GE(seen.size(), c.first.size()) << c.from;
        EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + c.first.size()), c.first);
        EXPECT_EQ(seen.size(), c.ticks) << c.from << "->" << c.to;
        EXPECT_EQ(seen.back(), std::to_string(c.to));
        EXPECT_FLOAT_EQ(label->getScale(), 1.3f);  // the pop at the end
        frames(8);
        EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
        label->removeFromParent();
    }
}

TEST_F(UITest, CountingWithPrefixOrEqualValues) {
    auto label = engine::Label::create("start", "", 20);
    scene->addChild(label);
    // Equal ends start no timer and leave the text alone, so the label keeps "start" and does not
    // become "7".
    UI::setNumChangeAction(label, 7, 7, std::nullopt, true);
    EXPECT_FALSE(label->isScheduled(UI::kCountTimerKey));
    frames(10);
    EXPECT_EQ(label->getString(), "start");
    UI::setNumChangeAction(label, 0, 1, std::string("x"), false);
    EXPECT_EQ(nextTick(*label), "x1");
    // With false as the last argument the scale is still 1 when the final number appears, where
    // the counts above stand at 1.3.
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
}

TEST_F(UITest, CentringOnTheWindowAndInAPanel) {
    auto box = engine::Node::create();
    box->setContentSize(200, 100);
    box->setScale(0.5f);
    box->setAnchorPoint({0, 0});
    UI::moveCenter(*box);
    // The scaled size counts: 200x100 at 0.5 covers 100x50, so a corner anchor sits 50 left of and
    // 25 below the window's centre at (360, 640).
    EXPECT_FLOAT_EQ(box->getPositionX(), 360 - 50);
    EXPECT_FLOAT_EQ(box->getPositionY(), 640 - 25);
    box->setAnchorPoint({0.5f, 0.5f});
    UI::moveCenter(*box);
    EXPECT_FLOAT_EQ(box->getPositionX(), 360);
    auto panel = engine::Node::create();
    panel->setContentSize(300, 80);
    // The result is in the panel's own coordinates, half of 300x80, and box need not be its child.
    UI::movePaneCenter(*box, *panel);
    EXPECT_FLOAT_EQ(box->getPositionX(), 150);
    EXPECT_FLOAT_EQ(box->getPositionY(), 40);
}

TEST_F(UITest, DialogClosedDuringItsPopInGoesAfterTwoTenths) {
    auto backdrop = engine::Node::create();
    auto box = engine::Node::create();
    backdrop->addChild(box);
    scene->addChild(backdrop);
    box->runAction(UI::createDialogShowAction(*box, backdrop.get(), 0.8f));
    // The starting scale and opacity are in place before any frame has run.
    EXPECT_FLOAT_EQ(box->getScale(), 0.7f);
    EXPECT_EQ(backdrop->getOpacity(), 100);
    // Without cascading, the backdrop's fade leaves the opacity of the box inside it alone.
    EXPECT_FALSE(backdrop->isCascadeOpacityEnabled());
    frames(15);
    EXPECT_NEAR(backdrop->getOpacity(), 180, 1);

    // The pop-in must stop first, or both actions would drive the same scale.
    box->stopAllActions();
    box->runAction(engine::Sequence::create(
        UI::createDialogHideAction(*box, backdrop.get()),
        engine::CallFunc::create([backdrop] { backdrop->removeFromParent(); })));
    // 0.2 s is 12 frames, so the backdrop is checked one frame before that and one after.
    frames(11);
    EXPECT_EQ(backdrop->getParent(), scene.get());
    frames(2);
    EXPECT_EQ(backdrop->getParent(), nullptr);
    EXPECT_NEAR(box->getScale(), 0.5f, 1e-4);
    EXPECT_EQ(backdrop->getOpacity(), 0);
}

TEST_F(UITest, SpeechBubbleLifetime) {
    auto stays = ToastSystem::creatChatDialog({"one", "two"}, 20, engine::Vec2{350, -40});
    scene->addChild(stays);
    EXPECT_FLOAT_EQ(stays->getPositionX(), 350);
    EXPECT_EQ(stays->getChildrenCount(), 3u);  // the bubble and two labels

    auto brief = ToastSystem::creatChatDialog({"again"}, 2);
    scene->addChild(brief);
    // 84 + 3 frames is 1.45 s, and the 20 frames further down bring it to about 1.78 s.
    frames(60 * 14 / 10 + 3);  // past 1.4 s: fading
    EXPECT_EQ(brief->getParent(), scene.get());
    EXPECT_LT(brief->getChildren()[1]->getOpacity(), 255);
    frames(60 * 3 / 10 + 2);  // past 1.7 s: removed
    EXPECT_EQ(brief->getParent(), nullptr);
    // Some 31.8 s in all have passed by the end of this wait, and the first bubble is still
    // attached.
    frames(60 * 30);
    EXPECT_EQ(stays->getParent(), scene.get());
}

TEST_F(UITest, SecondToastReplacesTheFirst) {
    auto parent = engine::Node::create();
    parent->setContentSize(600, 800);
    scene->addChild(parent);
    ToastSystem::toast(parent, "first", 3);
    ToastSystem::toast(parent, "second", 3);
    // No frame has run since the two calls, so the replacement happens inside the second call
    // itself.
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    auto panel = parent->getChildByName(ToastSystem::kToastName);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getLocalZOrder(), 999);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 300);
    EXPECT_FLOAT_EQ(panel->getPositionY(), 400);
    // Five frames beyond the 3 s leave room for rounding; the toast then removes itself from its
    // parent.
    frames(60 * 3 + 5);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

}  // namespace
