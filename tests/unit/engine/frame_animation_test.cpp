// Frame animations from numbered images: which images are read, a play-once
// animation that gives the sprite back its image, and animated nodes that
// loop for ever or remove themselves.
#include "engine/frame_animation.h"

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "fx_fixture.h"

namespace {

using engine::FrameAnimation;
using engine::Sprite;
using fxtest::FxTest;

class FrameAnimationTest : public FxTest {
protected:
    void SetUp() override {
        FxTest::SetUp();
        const engine::Color4B colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
        for (int i = 0; i < 3; ++i)
            fxtest::writeSolidPng(res("anim/bf_" + std::to_string(i + 1) + ".png"), 4, 4,
                                  colours[i]);
        fxtest::writeSolidPng(res("anim/base.png"), 4, 4, {9, 9, 9, 255});
    }
    static engine::TexturePtr tex(const std::string &name) {
        return engine::TextureCache::getInstance().addImage(name);
    }
};

TEST_F(FrameAnimationTest, ReadsNumberedImagesAndSkipsMissingOnes) {
    EXPECT_EQ(FrameAnimation::framePaths("main/butterfly/hudie_", 3),
              (std::vector<std::string>{"main/butterfly/hudie_1.png", "main/butterfly/hudie_2.png",
                                        "main/butterfly/hudie_3.png"}));
    EXPECT_EQ(FrameAnimation::framePaths("x", 0).size(), 0u);
    EXPECT_EQ(FrameAnimation::framePaths("x", -4).size(), 0u);
    EXPECT_EQ(FrameAnimation::framePaths("x", 1 << 30).size(),
              static_cast<size_t>(FrameAnimation::kMaxFrames));

    auto anim = FrameAnimation::fromPrefix("anim/bf_", 4, 0.2f);  // number 4 is missing
    ASSERT_EQ(anim.size(), 3u);
    EXPECT_EQ(anim.frames()[0], tex("anim/bf_1.png"));
    EXPECT_EQ(anim.frames()[2], tex("anim/bf_3.png"));
    EXPECT_FLOAT_EQ(anim.duration(), 0.6f);
    EXPECT_FLOAT_EQ(anim.createAnimate(2)->getDuration(), 1.2f);
}

TEST_F(FrameAnimationTest, OnceActionShowsTheFramesThenTheEarlierImage) {
    auto sprite = Sprite::create("anim/base.png");
    scene->addChild(sprite);
    sprite->runAction(FrameAnimation::makeOnceAction("anim/bf_", 3, 0.1f));
    frames(1);
    EXPECT_EQ(sprite->getTexture(), tex("anim/bf_1.png"));
    frames(6);  // 0.117 s
    EXPECT_EQ(sprite->getTexture(), tex("anim/bf_2.png"));
    frames(6);
    EXPECT_EQ(sprite->getTexture(), tex("anim/bf_3.png"));
    frames(6);  // 0.317 s: done
    EXPECT_EQ(sprite->getTexture(), tex("anim/base.png"));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameAnimationTest, AnimatedNodesLoopForEverOrRemoveThemselves) {
    auto forever = FrameAnimation::makeAnimatedNode("anim/bf_", 3, 0.1f, true);
    auto sprite = std::dynamic_pointer_cast<Sprite>(forever);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getImagePath(), "anim/bf_1.png");  // a new sprite shows frame 1
    scene->addChild(forever);

    std::weak_ptr<engine::Node> once;
    {
        auto given = Sprite::create("anim/base.png");
        scene->addChild(given);
        auto back = FrameAnimation::makeAnimatedNode("anim/bf_", 3, 0.1f, false, given);
        EXPECT_EQ(back, given);  // the node given is the node returned
        once = given;
    }
    frames(13);  // 0.217 s: both on their third image
    EXPECT_EQ(sprite->getTexture(), tex("anim/bf_3.png"));
    EXPECT_FALSE(once.expired());
    frames(7);  // 0.333 s: the once node is gone, the endless one starts over
    EXPECT_TRUE(once.expired());
    EXPECT_EQ(sprite->getTexture(), tex("anim/bf_1.png"));
    frames(60);
    EXPECT_EQ(forever->getParent(), scene.get());
    EXPECT_EQ(forever->getNumberOfRunningActions(), 1u);

    // No frames at all: the endless node waits quietly instead of spinning.
    auto none = FrameAnimation::makeAnimatedNode("anim/none_", 3, 0.1f, true);
    scene->addChild(none);
    frames(5);
    EXPECT_EQ(none->getParent(), scene.get());
}

}  // namespace
