// Speech bubbles: their layout, fade and removal times, and the long ones
// that stay; the plain toast: one per parent, its look and its fade.
#include "util/ToastSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/label.h"
#include "engine/scale9_sprite.h"
#include "engine/widgets.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Checks the two kinds of message ToastSystem builds by stepping the scene a counted number of
// frames and reading opacity, place and parent. A speech bubble is returned to the test, which
// adds it to the scene itself; a toast attaches itself to the parent it is given and has to be
// looked up by name. The counts rest on sixty frames a second and stop just before and just after
// a deadline. Shared pointers held by the tests keep removed nodes readable.
class ToastTest : public uitest::SceneTest {};

std::vector<std::shared_ptr<Label>> labelsOf(const NodePtr &bubble) {
    std::vector<std::shared_ptr<Label>> out;
    for (const auto &c : bubble->getChildren())
        if (auto l = std::dynamic_pointer_cast<Label>(c)) out.push_back(l);
    return out;
}

// ------------------------------------------------------------ speech bubble

TEST_F(ToastTest, BubbleFadesAndGoesThreeTenthsOfASecondBeforeItsEnd) {
    // For the 2 s bubble the fade starts at 1.4 s, which is frame 84, and the removal falls at 1.7
    // s, which is frame 102.
    const struct {
        float duration;
        int fadeFrame;    // first frame of the fade (duration - 0.6 s)
        int removeFrame;  // frame it is removed in (duration - 0.3 s)
    } cases[] = {{2.0f, 84, 102}, {3.0f, 144, 162}, {10.0f, 564, 582}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.duration);
        auto bubble = ToastSystem::creatChatDialog({"Already found"}, c.duration);
        scene->addChild(bubble);
        auto label = labelsOf(bubble).at(0);
        frames(c.fadeFrame - 1);
        EXPECT_EQ(label->getOpacity(), 255);
        frames(1);
        frames(9);  // half the fade
        // Nine of the fade's eighteen frames have run. One frame is worth about 14 steps of
        // opacity, so the tolerance allows for little more than one frame.
        EXPECT_NEAR(label->getOpacity(), 128, 20);
        for (const auto &child : bubble->getChildren())
            EXPECT_EQ(child->getOpacity(), label->getOpacity()) << child->typeName();
        // So far fadeFrame + 9 frames have run, so this stops at removeFrame - 1, the last frame
        // in which the bubble must still have its parent.
        frames(c.removeFrame - c.fadeFrame - 10);
        EXPECT_EQ(bubble->getParent(), scene.get());
        frames(2);
        EXPECT_EQ(bubble->getParent(), nullptr);
        EXPECT_EQ(label->getOpacity(), 0);
    }
}

TEST_F(ToastTest, BubbleLongerThanTenSecondsStaysUntilItsOwnerRemovesIt) {
    auto bubble = ToastSystem::creatChatDialog({"Keep going"}, 20, Vec2(350, -40));
    scene->addChild(bubble);
    // Thirty seconds is well past the 20 asked for, so a bubble that merely ran late would be
    // caught as well.
    uitest::SceneTest::run(30);
    EXPECT_EQ(bubble->getParent(), scene.get());
    for (const auto &child : bubble->getChildren()) EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(bubble->getPosition(), Vec2(350, -40));
}

TEST_F(ToastTest, BubbleHangsItsLinesBelowItsOriginAndFitsTheWidest) {
    // The sizes compared below come from measured text, so without the font the test is skipped
    // instead of failing.
    if (!haveFont()) GTEST_SKIP() << "fonts-comfortaa is needed under " << uitest::kFontRoot;
    auto bubble = ToastSystem::creatChatDialog({"Good", "A rather longer line"}, 2);
    ASSERT_EQ(bubble->getChildrenCount(), 3u);
    auto image = std::dynamic_pointer_cast<Scale9Sprite>(bubble->getChildren()[0]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getImagePath(), "main/tisi_box.png");
    EXPECT_EQ(image->getCapInsets(), Rect(10, 10, 139, 43));
    // Anchored at its top centre and placed at the origin, the image grows downwards and equally
    // to both sides.
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_EQ(image->getPosition(), Vec2());

    auto labels = labelsOf(bubble);
    ASSERT_EQ(labels.size(), 2u);
    for (size_t i = 0; i < labels.size(); ++i) {
        const auto &l = labels[i];
        EXPECT_EQ(l->getFontSize(), 30);
        EXPECT_EQ(l->getTextColor(), (Color4B{115, 24, 0, 255}));
        EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.0f));
        EXPECT_FLOAT_EQ(l->getPositionX(), 0);
        EXPECT_FLOAT_EQ(l->getPositionY(),
                        -10 - l->getContentSize().height * static_cast<float>(i + 1));
    }
    const Size wide = labels[1]->getContentSize();
    ASSERT_GT(wide.width, labels[0]->getContentSize().width);
    EXPECT_FLOAT_EQ(image->getContentSize().width, 20 + wide.width);
    // Two lines of 35 would give 90. A total under 60 is raised to 60, the least height of the
    // box.
    EXPECT_FLOAT_EQ(image->getContentSize().height, std::max(60.0f, 2 * wide.height + 20));

    // No texts: the smallest bubble.
    auto empty = ToastSystem::creatChatDialog({}, 2);
    EXPECT_EQ(empty->getChildren()[0]->getContentSize(), Size(20, 60));
}

TEST_F(ToastTest, BubbleLineWiderThanFiveHundredWraps) {
    if (!haveFont()) GTEST_SKIP() << "fonts-comfortaa is needed under " << uitest::kFontRoot;
    const std::string text =
        "You need to open level sixteen before the daily puzzles open for you, keep playing";
    // An unwrapped label in the bubble's font and size gives the text's full width and the height
    // of one line.
    auto plain = Label::create(text, "NumberRes/ARLRDBD.TTF", 30);
    const Size natural = plain->getContentSize();
    ASSERT_GT(natural.width, 1000);  // three widths of 500 at least
    // This is the fewest lines that could hold the text: a width of 1230 needs 3. Breaking between
    // words can only add to it, so the checks below use it as a lower bound.
    const int widths = static_cast<int>(std::ceil(natural.width / 500));

    auto bubble = ToastSystem::creatChatDialog({text}, 3);
    auto label = labelsOf(bubble).at(0);
    EXPECT_EQ(label->getDimensions().width, 500);
    EXPECT_GE(label->getLineCount(), widths);
    // The area is whole lines high and holds every wrapped line.
    const float lines = label->getContentSize().height / natural.height;
    // Height divided by the height of one line gives a line count, which must come out whole apart
    // from rounding.
    EXPECT_NEAR(lines, std::round(lines), 1e-3);
    EXPECT_GE(std::round(lines), label->getLineCount());
    EXPECT_GE(std::round(lines), widths);
    EXPECT_FLOAT_EQ(label->getPositionY(), -10 - label->getContentSize().height);
    EXPECT_FLOAT_EQ(bubble->getChildren()[0]->getContentSize().width, 520);
}

// -------------------------------------------------------------- plain toast

std::vector<NodePtr> toastsOf(const NodePtr &parent) {
    std::vector<NodePtr> out;
    for (const auto &c : parent->getChildren())
        if (c->getName() == ToastSystem::kToastName) out.push_back(c);
    return out;
}

TEST_F(ToastTest, ASecondToastReplacesTheFirst) {
    auto parent = Node::create();
    parent->setContentSize(400, 300);
    scene->addChild(parent);
    ToastSystem::toast(parent, "first", 3);
    frames(10);
    // Holding the first toast keeps it alive after it is replaced, so its parent and its actions
    // can still be checked.
    NodePtr first = toastsOf(parent).at(0);
    ToastSystem::toast(parent, "不能再往前", 3);
    auto now = toastsOf(parent);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], first);
    EXPECT_EQ(first->getParent(), nullptr);
    // A replaced toast must not keep a fade or a removal running after it has left the tree.
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    auto label = std::dynamic_pointer_cast<Label>(now[0]->getChildren().at(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "不能再往前");
    // 200 frames are about 3.3 s, just past the second toast's 3 s.
    frames(200);
    EXPECT_TRUE(toastsOf(parent).empty());
}

TEST_F(ToastTest, ToastIsADarkPanelAboveTheRestThatFadesAndGoes) {
    auto parent = Node::create();
    parent->setContentSize(400, 300);
    parent->setScale(0.5f);  // the default spot uses the bounding-box size
    auto other = Node::create();
    parent->addChild(other, 1000);
    scene->addChild(parent);

    ToastSystem::toast(parent, "hello", 1.0f);
    auto panel = std::dynamic_pointer_cast<ui::Panel>(toastsOf(parent).at(0));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getLocalZOrder(), 999);
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Half of the bounding box: 400 x 300 at scale 0.5 measures 200 x 150, which gives (100, 75).
    EXPECT_EQ(panel->getPosition(), Vec2(100, 75));
    EXPECT_EQ(panel->getBackGroundColor(), (Color3B{0, 0, 0}));
    EXPECT_TRUE(panel->isBackGroundColorEnabled());
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);
    auto label = std::dynamic_pointer_cast<Label>(panel->getChildren().at(0));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getFontSize(), 30);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    const Size ls = label->getContentSize();
    // The panel leaves 15 points on the left and right of the text and 5 above and below it.
    EXPECT_EQ(panel->getContentSize(), Size(ls.width + 30, ls.height + 10));
    EXPECT_EQ(label->getPosition(), Vec2((ls.width + 30) / 2, (ls.height + 10) / 2));

    // 70 % of the time towards 250, the rest to nothing; the label fades all along.
    const struct {
        // One second is 60 frames. Frame 42 ends the first 70 %, so the panel is at 250 there,
        // halfway to it at frame 21, and at half of 250 at frame 51. The label loses 255 evenly
        // over all 60: at frame 21 it has 255 x 39 / 60, about 166.
        int frame;
        int panel, label;
    } steps[] = {{21, 253, 166}, {42, 250, 77}, {51, 125, 38}};
    int done = 0;
    for (const auto &s : steps) {
        // The table counts frames from the start of the toast, so only the difference from the
        // last step is run.
        frames(s.frame - done);
        done = s.frame;
        EXPECT_NEAR(panel->getOpacity(), s.panel, 3) << "frame " << s.frame;
        EXPECT_NEAR(label->getOpacity(), s.label, 3) << "frame " << s.frame;
    }
    // This stops at frame 59, one short of the full second.
    frames(60 - done - 1);
    EXPECT_EQ(panel->getParent(), parent.get());
    frames(2);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(label->getOpacity(), 0);

    // A given position wins over the centre.
    ToastSystem::toast(parent, "there", 2, Vec2(10, 20));
    EXPECT_EQ(toastsOf(parent).at(0)->getPosition(), Vec2(10, 20));
    // With no parent there is nothing to attach to; the call only has to return.
    ToastSystem::toast(nullptr, "nobody", 2);
}

}  // namespace
