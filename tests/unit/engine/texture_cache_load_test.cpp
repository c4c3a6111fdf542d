// Loading images into textures: the raster size limits, colours and opacity
// after the conversion to the renderer's format.
#include <gtest/gtest.h>

#include <string>

#include "engine/layer_color.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "images_fixture.h"

namespace {

using engine::Size;
using engine::TextureCache;

TEST(RasterSize, RoundsAndCapsKeepingTheShape) {
    struct Case {
        Size own;
        float scale;
        int w, h;
    } cases[] = {
        {{40, 20}, 2.5f, 100, 50},        // plain scale
        {{0.2f, 0.2f}, 1, 1, 1},          // never below one pixel
        {{20000, 20000}, 1.5f, 4096, 4096},  // a square giant: 30000 x 30000 capped
        {{8000, 2000}, 1, 4096, 1024},    // the long side capped, the shape kept
        {{1000, 3000}, 2, 1365, 4096},
        {{4096, 100}, 1, 4096, 100},      // exactly at the cap is kept
        {{100, 100}, 1e12f, 4096, 4096},  // an absurd scale does not overflow
    };
    for (const auto &c : cases) {
        auto [w, h] = engine::rasterSize(c.own, c.scale);
        EXPECT_EQ(w, c.w) << c.own.width << "x" << c.own.height << " at " << c.scale;
        EXPECT_EQ(h, c.h) << c.own.width << "x" << c.own.height << " at " << c.scale;
    }
}

class ImageLoadTest : public imgtest::ImagesTest {};

TEST_F(ImageLoadTest, GiantSvgIsCappedAndAbsurdOneRefused) {
    rt::writeText(dir / "res/giant.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="10000">)"
                  R"(<rect width="20000" height="10000" fill="#00ff00"/></svg>)");
    rt::writeText(dir / "res/absurd.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e9" height="10">)"
                  R"(<rect width="10" height="10" fill="red"/></svg>)");
    rt::writeText(dir / "res/inches.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="100in" height="100in">)"
                  R"(<rect width="10" height="10" fill="red"/></svg>)");
    auto &tc = TextureCache::getInstance();
    tc.setPixelScale(1.5f);
    ::testing::internal::CaptureStderr();
    auto giant = tc.addImage("giant.png");
    auto absurd = tc.addImage("absurd.svg");
    auto inches = tc.addImage("inches.svg");
    std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(giant, nullptr);
    EXPECT_EQ(giant->pixelWidth(), 4096);
    EXPECT_EQ(giant->pixelHeight(), 2048);
    EXPECT_EQ(giant->size(), Size(20000, 10000));  // still laid out at its own size
    EXPECT_NE(err.find("giant.svg rasterised at 4096 x 2048"), std::string::npos) << err;
    EXPECT_EQ(absurd, nullptr);
    EXPECT_NE(err.find("image refused: absurd.svg"), std::string::npos) << err;
    // 100 inches are 9600 units: capped like any other, not rasterised whole.
    ASSERT_NE(inches, nullptr);
    EXPECT_EQ(inches->pixelWidth(), 4096);
    EXPECT_EQ(inches->size(), Size(9600, 9600));
}

// Whatever format an image arrives in, it draws its own colours, and only
// fully opaque images skip blending.
TEST_F(ImageLoadTest, ColoursAndTransparencySurviveTheFormatChange) {
    const engine::Color4B ground{200, 40, 40, 255};
    rt::writePng(dir / "res/half.png", 8, 8, [](int, int) {
        return engine::Color4B{0, 0, 255, 128};
    });
    rt::writeSolidPng(dir / "res/solid.png", 8, 8, {10, 200, 30, 255});
    rt::writeText(dir / "res/dot.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                  R"(<circle cx="4" cy="4" r="2" fill="#1020f0"/></svg>)");
    struct Case {
        const char *name;
        int x, y;  // pixel to read, y up
        engine::Color4B want;
    } cases[] = {
        {"half.png", 4, 4, {100, 20, 148, 255}},  // blended half and half
        {"solid.png", 4, 4, {10, 200, 30, 255}},  // copied as it is
        {"dot.png", 4, 4, {16, 32, 240, 255}},    // the SVG's colour, channels in place
        {"dot.png", 0, 0, ground},                // its transparent corner shows the ground
    };
    for (const auto &c : cases) {
        auto root = engine::Node::create();
        root->addChild(engine::LayerColor::create(ground, {8, 8}));
        auto s = engine::Sprite::create(c.name);
        ASSERT_NE(s->getTexture(), nullptr) << c.name;
        s->setAnchorPoint({0, 0});
        root->addChild(s);
        auto img = draw(root);
        EXPECT_TRUE(rt::near(at(img, c.x, c.y), c.want, 3))
            << c.name << " at " << c.x << "," << c.y << ": " << rt::str(at(img, c.x, c.y));
    }
}

}  // namespace
