// What nodes put on the screen, read back from the headless output.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/application.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/layer_color.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "render_fixture.h"

namespace {

using engine::Color4B;
using engine::Vec2;

class DrawTest : public rt::RenderTest {
protected:
    // Expects design point (x, y) to show colour c.
    void expectAt(const engine::Image &img, int x, int y, Color4B c, int tol = 8) {
        EXPECT_TRUE(rt::near(at(img, x, y), c, tol))
            << "at (" << x << "," << y << ") got " << rt::str(at(img, x, y)) << " want "
            << rt::str(c);
    }
};

// A window prefers the software renderer to a GL that draws on the CPU.
TEST(CpuGl, MesaSoftwareRasterisersAreKnownAndRealGpusAreNot) {
    struct Case {
        const char *name;
        bool cpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.7, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49)", false},
        {"", false},  // not a GL renderer
    };
    for (const Case &c : cases) EXPECT_EQ(engine::isCpuGlRenderer(c.name), c.cpu) << c.name;
}

TEST_F(DrawTest, SpriteCoversItsRectangleAroundTheAnchor) {
    rt::writeSolidPng(dir / "res/red.png", 10, 10, rt::kRed);
    auto s = engine::Sprite::create("red.png");
    s->setPosition(30, 40);  // anchor 0.5: covers x 25..35, y 35..45
    auto img = draw(s);
    expectAt(img, 25, 35, rt::kRed);
    expectAt(img, 34, 44, rt::kRed);
    expectAt(img, 24, 40, rt::kBlack);
    expectAt(img, 35, 40, rt::kBlack);
    expectAt(img, 30, 34, rt::kBlack);
    expectAt(img, 30, 45, rt::kBlack);
}

TEST_F(DrawTest, SpriteTransformsFlipsAndTints) {
    // Left half red, right half blue; the top row green.
    rt::writePng(dir / "res/halves.png", 20, 10, [](int x, int y) {
        return y == 0 ? rt::kGreen : (x < 10 ? rt::kRed : rt::kBlue);
    });
    auto s = engine::Sprite::create("halves.png");
    s->setPosition(50, 50);
    {
        auto img = draw(s);
        expectAt(img, 45, 50, rt::kRed);
        expectAt(img, 55, 50, rt::kBlue);
        expectAt(img, 45, 54, rt::kGreen);  // top row of the image is at the top
    }
    s->setFlippedX(true);
    {
        auto img = draw(s);
        expectAt(img, 45, 50, rt::kBlue);
        expectAt(img, 55, 50, rt::kRed);
    }
    s->setFlippedX(false);
    for (int way = 0; way < 2; ++way) {
        // Flipped, or mirrored by a negative scale: the green top row goes down.
        if (way == 0) s->setFlippedY(true);
        if (way == 1) s->setScaleY(-1);
        auto img = draw(s);
        SCOPED_TRACE(way);
        expectAt(img, 45, 45, rt::kGreen);
        expectAt(img, 45, 54, rt::kRed);
        s->setFlippedY(false);
        s->setScaleY(1);
    }
    // Clockwise quarter turns carry the red (left) half round: top, right, bottom.
    struct Turn {
        float deg;
        Vec2 red, blue;
    };
    const Turn turns[] = {{90, {50, 55}, {50, 45}},
                          {180, {55, 50}, {45, 50}},
                          {270, {50, 45}, {50, 55}},
                          {-90, {50, 45}, {50, 55}}};
    for (const Turn &t : turns) {
        s->setRotation(t.deg);
        auto img = draw(s);
        SCOPED_TRACE(t.deg);
        expectAt(img, static_cast<int>(t.red.x), static_cast<int>(t.red.y), rt::kRed);
        expectAt(img, static_cast<int>(t.blue.x), static_cast<int>(t.blue.y), rt::kBlue);
    }
    {
        s->setRotation(90);
        auto img = draw(s);
        expectAt(img, 43, 50, rt::kBlack);  // 10 wide now, not 20
    }
    s->setRotation(0);
    s->setScale(2);
    s->setColor({255, 0, 0});  // tint: blue * red = black
    s->setOpacity(128);
    {
        auto img = draw(s);
        expectAt(img, 35, 50, {128, 0, 0, 255}, 3);  // red at half opacity over black
        expectAt(img, 65, 50, rt::kBlack);
        expectAt(img, 31, 50, {128, 0, 0, 255}, 3);  // twice as wide: 30..70
    }
}

TEST_F(DrawTest, AnyAngleTurnsClockwiseAndMirrorsFollowTheScaleSign) {
    // A 40 x 4 bar, red on the left, blue on the right, turned 30 degrees.
    rt::writePng(dir / "res/bar.png", 40, 4,
                 [](int x, int) { return x < 20 ? rt::kRed : rt::kBlue; });
    auto s = engine::Sprite::create("bar.png");
    s->setPosition(50, 50);
    s->setRotation(30);
    auto img = draw(s);
    expectAt(img, 63, 42, rt::kBlue);  // the right end goes down
    expectAt(img, 37, 57, rt::kRed);
    expectAt(img, 63, 57, rt::kBlack);
    s->setScaleX(-1);  // mirrored: the ends swap sides
    auto mirrored = draw(s);
    expectAt(mirrored, 37, 57, rt::kBlue);
    expectAt(mirrored, 63, 42, rt::kRed);
    s->setScaleX(1);
    s->setScaleY(-1);  // mirrored the other way: ends stay, the bar is symmetric
    auto flipped = draw(s);
    expectAt(flipped, 63, 42, rt::kBlue);
}

TEST_F(DrawTest, BrokenTransformsDrawNothing) {
    rt::writeSolidPng(dir / "res/red.png", 10, 10, rt::kRed);
    auto s = engine::Sprite::create("red.png");
    const float bad[] = {std::nanf(""), std::numeric_limits<float>::infinity(), 1e12f};
    for (float v : bad) {
        s->setPosition(50, 50);
        s->setScaleX(v);
        auto img = draw(s);
        expectAt(img, 50, 50, rt::kBlack);
    }
}

// A sprite drawn at another size than its pixels is scaled while its size
// moves, and rasterised from its SVG at the size it is drawn at once that
// size has held for a few frames, so its pixels are the SVG's at that size.
TEST_F(DrawTest, SteadyScaledSvgSpriteIsRasterisedAtItsDrawnSize) {
    rt::writeText(dir / "res/dot.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
                  R"(<rect width="20" height="10" fill="#203040"/>)"
                  R"(<circle cx="7" cy="5" r="4" fill="#f0c020"/></svg>)");
    rt::writePng(dir / "res/flat.png", 20, 10, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 12), static_cast<uint8_t>(y * 20), 99, 255};
    });
    auto &tc = engine::TextureCache::getInstance();
    auto frame = [&](const engine::NodePtr &n) {
        engine::Director::getInstance().mainLoop(1.0f / 60);
        return draw(n);
    };
    auto dot = engine::Sprite::create("dot.png");
    dot->setAnchorPoint({0, 0});
    dot->setPosition(10, 10);
    // Growing every frame: always scaled, nothing rasterised for it.
    for (int i = 0; i < 12; ++i) {
        dot->setScale(2.0f + 0.25f * static_cast<float>(i));
        frame(dot);
    }
    EXPECT_EQ(tc.cachedCount(), 1u);
    // Held at 2.7 (54 x 27 pixels): rasterised at that size.
    dot->setScale(2.7f);
    engine::Image img;
    for (int i = 0; i < 10; ++i) img = frame(dot);
    ASSERT_TRUE(tc.hasTexture("dot.png@54x27"));
    const engine::Image want = tc.svgPixels("dot.png", 54, 27);
    ASSERT_EQ(want.width, 54);
    int differ = 0;
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 54; ++x)
            differ += !rt::near(wwtest::pixelAt(img, 10 + x, 10 + 26 - y), want.at(x, y), 0);
    EXPECT_EQ(differ, 0);
    // Held at another size, it is rasterised again and the old size goes.
    dot->setScale(1.5f);
    for (int i = 0; i < 10; ++i) frame(dot);
    EXPECT_TRUE(tc.hasTexture("dot.png@30x15"));
    EXPECT_FALSE(tc.hasTexture("dot.png@54x27"));
    // A picture with no SVG behind it is scaled as before.
    auto flat = engine::Sprite::create("flat.png");
    flat->setScale(2.5f);
    flat->setPosition(50, 50);
    const engine::Image first = frame(flat);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(frame(flat).rgba == first.rgba);
}

TEST_F(DrawTest, SpriteShowsATextureRect) {
    rt::writePng(dir / "res/strip.png", 30, 10,
                 [](int x, int) { return x < 10 ? rt::kRed : (x < 20 ? rt::kGreen : rt::kBlue); });
    auto s = engine::Sprite::create("strip.png", engine::Rect(10, 0, 10, 10));
    EXPECT_EQ(s->getContentSize(), engine::Size(10, 10));
    s->setPosition(50, 50);
    auto img = draw(s);
    expectAt(img, 46, 50, rt::kGreen);
    expectAt(img, 54, 50, rt::kGreen);
}

TEST_F(DrawTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 30 x 30: a 10-unit red frame around a blue centre.
    rt::writePng(dir / "res/frame.png", 30, 30, [](int x, int y) {
        bool edge = x < 10 || x >= 20 || y < 10 || y >= 20;
        return edge ? rt::kRed : rt::kBlue;
    });
    auto n = engine::Scale9Sprite::create("frame.png", engine::Rect(10, 10, 10, 10));
    n->setPreferredSize({80, 60});
    n->setAnchorPoint({0, 0});
    n->setPosition(10, 20);  // covers 10..90 x 20..80
    auto img = draw(n);
    expectAt(img, 15, 25, rt::kRed);   // corner
    expectAt(img, 19, 50, rt::kRed);   // left edge keeps 10 units
    expectAt(img, 21, 50, rt::kBlue);  // centre stretched
    expectAt(img, 79, 69, rt::kBlue);
    expectAt(img, 81, 50, rt::kRed);  // right edge
    expectAt(img, 50, 71, rt::kRed);  // top edge
    expectAt(img, 50, 81, rt::kBlack);
    // Smaller than both caps: the caps shrink, nothing spills out.
    n->setPreferredSize({10, 10});
    auto small = draw(n);
    expectAt(small, 15, 25, rt::kRed);
    expectAt(small, 21, 25, rt::kBlack);
}

TEST_F(DrawTest, ClippingNodeClipsChildrenAndNestsByIntersection) {
    auto outer = engine::ClippingNode::create({40, 40});
    outer->setPosition(10, 10);  // clips to 10..50
    auto inner = engine::ClippingNode::create({40, 40});
    inner->setPosition(20, 20);  // in world 30..70, so together 30..50
    auto fill = engine::LayerColor::create(rt::kRed, {100, 100});
    fill->setPosition(-30, -30);
    inner->addChild(fill);
    outer->addChild(inner);
    auto img = draw(outer);
    expectAt(img, 30, 30, rt::kRed);
    expectAt(img, 49, 49, rt::kRed);
    expectAt(img, 29, 40, rt::kBlack);
    expectAt(img, 50, 40, rt::kBlack);
    expectAt(img, 40, 51, rt::kBlack);
    // Switched off, the child fills the whole output again.
    outer->setClippingEnabled(false);
    inner->setClippingEnabled(false);
    auto all = draw(outer);
    expectAt(all, 1, 1, rt::kRed);
    // The clip ends with the node: a sibling drawn after it is whole.
    outer->setClippingEnabled(true);
    auto root = engine::Node::create();
    auto after = engine::LayerColor::create(rt::kBlue, {10, 10});
    after->setPosition(80, 80);
    root->addChild(outer);
    root->addChild(after);
    auto both = draw(root);
    expectAt(both, 85, 85, rt::kBlue);
    EXPECT_TRUE(outer->isInsideClip({20, 20}));
    EXPECT_FALSE(outer->isInsideClip({60, 20}));
}

TEST_F(DrawTest, LayerColorSolidGradientAndRoundedCorners) {
    auto g = engine::LayerColor::createGradient(rt::kRed, rt::kBlue, {100, 100});
    auto img = draw(g);
    Color4B bottom = at(img, 50, 1), top = at(img, 50, 98);
    EXPECT_GT(bottom.r, 240);
    EXPECT_LT(bottom.b, 15);
    EXPECT_GT(top.b, 240);
    EXPECT_LT(top.r, 15);
    Color4B mid = at(img, 50, 50);
    EXPECT_NEAR(mid.r, 128, 6);
    EXPECT_NEAR(mid.b, 128, 6);

    auto r = engine::LayerColor::create(rt::kGreen, {60, 60});
    r->setPosition(20, 20);
    r->setCornerRadius(15);
    auto rounded = draw(r);
    expectAt(rounded, 50, 50, rt::kGreen);
    expectAt(rounded, 21, 50, rt::kGreen);  // straight edge reaches the side
    expectAt(rounded, 21, 21, rt::kBlack);  // corner cut away
    expectAt(rounded, 78, 78, rt::kBlack);
    r->setOpacity(0);
    expectAt(draw(r), 50, 50, rt::kBlack);
}

TEST_F(DrawTest, AdditiveBlendAddsLight) {
    rt::writeSolidPng(dir / "res/dim.png", 10, 10, {100, 0, 0, 255});
    auto root = engine::Node::create();
    auto a = engine::Sprite::create("dim.png");
    auto b = engine::Sprite::create("dim.png");
    a->setPosition(50, 50);
    b->setPosition(50, 50);
    b->setBlendMode(engine::BlendMode::Additive);
    root->addChild(a);
    root->addChild(b);
    auto img = draw(root);
    expectAt(img, 50, 50, {200, 0, 0, 255}, 3);
    EXPECT_EQ(backend->blendMode(), engine::BlendMode::Normal);  // restored after the sprite
}

TEST(Viewport, ShowAllBandsAndTouchMapping) {
    // 1000 x 1280 frame, design 720 x 1280 shown whole: 140-point bands.
    engine::Viewport vp = engine::fitViewport({720, 1280}, {1000, 1280});
    EXPECT_FLOAT_EQ(vp.scale, 1);
    EXPECT_FLOAT_EQ(vp.offsetX, 140);
    EXPECT_FLOAT_EQ(vp.offsetY, 0);
    struct Case {
        Vec2 frame;
        bool inside;
        Vec2 design;
    };
    const Case cases[] = {
        {{100, 640}, false, {}},         // left band
        {{900, 640}, false, {}},         // right band
        {{140, 1280}, true, {0, 0}},     // bottom-left corner of the design area
        {{500, 0}, true, {360, 1280}},   // top edge
        {{500, 320}, true, {360, 960}},  // frame y points down
    };
    for (const Case &c : cases) {
        auto p = engine::frameToDesignPoint(vp, {720, 1280}, c.frame);
        ASSERT_EQ(p.has_value(), c.inside) << c.frame.x << "," << c.frame.y;
        if (p) {
            EXPECT_FLOAT_EQ(p->x, c.design.x);
            EXPECT_FLOAT_EQ(p->y, c.design.y);
        }
    }
    // A frame twice the logical screen: scale 2, no bands.
    engine::Viewport big = engine::fitViewport({720, 960}, {1440, 1920});
    EXPECT_FLOAT_EQ(big.scale, 2);
    EXPECT_FLOAT_EQ(big.offsetX, 0);
    auto p = engine::frameToDesignPoint(big, {720, 960}, {720, 1920});
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->x, 360);
    EXPECT_FLOAT_EQ(p->y, 0);
}

TEST_F(DrawTest, ViewportScalesAndLeavesBandsEmpty) {
    // A 200 x 100 output showing a 100 x 100 design area in the middle at scale 1,
    // then a 100 x 200 output showing 50 x 100 units at scale 2.
    setUpOutput(200, 100);
    engine::Viewport vp = engine::fitViewport({100, 100}, backend->frameSize());
    backend->setViewport(vp.scale, vp.offsetX, vp.offsetY);
    auto full = engine::LayerColor::create(rt::kRed, {100, 100});
    auto img = draw(full);
    EXPECT_TRUE(rt::near(img.at(49, 50), rt::kBlack));
    EXPECT_TRUE(rt::near(img.at(50, 50), rt::kRed));
    EXPECT_TRUE(rt::near(img.at(149, 50), rt::kRed));
    EXPECT_TRUE(rt::near(img.at(150, 50), rt::kBlack));

    setUpOutput(100, 200);
    backend->setViewport(2, 0, 0);
    EXPECT_FLOAT_EQ(backend->pixelScale(), 2);
    auto sq = engine::LayerColor::create(rt::kBlue, {10, 10});
    sq->setPosition(5, 5);  // pixels 10..30 across, rows 200-30..200-10
    auto img2 = draw(sq);
    EXPECT_TRUE(rt::near(img2.at(10, 170), rt::kBlue));
    EXPECT_TRUE(rt::near(img2.at(29, 189), rt::kBlue));
    EXPECT_TRUE(rt::near(img2.at(30, 180), rt::kBlack));
    EXPECT_TRUE(rt::near(img2.at(9, 180), rt::kBlack));
}

// Drawing only what changed: after each change to a small scene the frame
// drawn in part is the frame drawn whole and the frame drawn without
// recording, pixel for pixel, and a small change redraws a small part.
class DamageTest : public rt::RenderTest {
protected:
    // Draws the frame as the output does, then whole, then unrecorded.
    float expectSameAsWhole(const engine::NodePtr &root, const std::string &what) {
        SCOPED_TRACE(what);
        const engine::Image tracked = draw(root);
        const float share = backend->redrawnShare();
        backend->forgetLastFrame();
        EXPECT_TRUE(draw(root).rgba == tracked.rgba) << "differs from the whole frame";
        backend->setDamageTracking(false);
        EXPECT_TRUE(draw(root).rgba == tracked.rgba) << "differs from the unrecorded frame";
        backend->setDamageTracking(true);
        // Drawn whole once more, so the next change is compared with it.
        draw(root);
        return share;
    }
};

TEST_F(DamageTest, EachChangeRedrawsItsPartAndGivesTheWholeFramesPixels) {
    // The scene fills the bottom-left ninth of the output.
    setUpOutput(300, 300);
    // Smooth ramps, so a copy sampled from another origin shows.
    auto ramp = [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 25), static_cast<uint8_t>(y * 25), 90, 255};
    };
    rt::writePng(dir / "res/ground.png", 100, 100, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 40, 255};
    });
    rt::writePng(dir / "res/ramp.png", 10, 10, ramp);
    rt::writePng(dir / "res/ramp2.png", 10, 10, [&](int x, int y) { return ramp(y, x); });
    rt::writePng(dir / "res/glass.png", 40, 30, [](int x, int y) {
        return Color4B{200, static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8), 120};
    });
    rt::writePng(dir / "res/frame.png", 30, 30, [](int x, int y) {
        const bool edge = x < 10 || x >= 20 || y < 10 || y >= 20;
        return edge ? Color4B{230, 120, 40, 255}
                    : Color4B{static_cast<uint8_t>(x * 8), 200, 90, 200};
    });
    auto root = engine::Node::create();
    auto ground = engine::Sprite::create("ground.png");
    ground->setPosition(50, 50);
    root->addChild(ground);
    auto glass = engine::Sprite::create("glass.png");  // blended at its own size
    glass->setPosition(40, 60);
    root->addChild(glass);
    auto panel = engine::Scale9Sprite::create("frame.png", engine::Rect(10, 10, 10, 10));
    panel->setPreferredSize({46, 38});
    panel->setPosition(62, 34);
    root->addChild(panel);
    auto big = engine::Sprite::create("ramp.png");  // scaled over the glass
    big->setScale(2.7f);
    big->setPosition(30, 50);
    root->addChild(big);
    auto turned = engine::Sprite::create("ramp.png");
    turned->setScale(1.6f);
    turned->setRotation(20);
    turned->setPosition(75, 75);
    root->addChild(turned);
    auto clip = engine::ClippingNode::create({30, 30});
    clip->setPosition(5, 5);
    auto inside = engine::Sprite::create("glass.png");
    inside->setPosition(10, 10);
    clip->addChild(inside);
    root->addChild(clip);
    auto dot = engine::LayerColor::create({250, 240, 200, 160}, {8, 8});
    dot->setPosition(20, 80);
    root->addChild(dot);
    backend->forgetLastFrame();
    EXPECT_EQ(expectSameAsWhole(root, "first frame"), 1.0f);
    EXPECT_EQ(expectSameAsWhole(root, "nothing changed"), 0.0f);

    struct Step {
        const char *what;
        std::function<void()> change;
        float atMost;  // share of the output redrawn (the scene is a ninth of it)
    };
    const Step steps[] = {
        {"the scaled sprite moves over the glass", [&] { big->setPosition(33, 52); }, 0.2f},
        {"the turned sprite turns", [&] { turned->setRotation(37); }, 0.04f},
        {"the glass fades", [&] { glass->setOpacity(128); }, 0.2f},
        {"the nine-slice panel grows",
         [&] {
             panel->setPreferredSize({50, 44});
         },
         0.2f},
        {"a clipped child moves out of its clip", [&] { inside->setPosition(25, 22); }, 0.04f},
        {"a colour square moves", [&] { dot->setPosition(22, 79); }, 0.01f},
        {"the scaled sprite hides", [&] { big->setVisible(false); }, 0.2f},
        {"it shows again under a new sprite",
         [&] {
             big->setVisible(true);
             auto top = engine::Sprite::create("ramp.png");
             top->setName("top");
             top->setPosition(50, 20);
             root->addChild(top);
         },
         0.2f},
        {"a sprite in the middle goes", [&] { glass->removeFromParent(); }, 0.2f},
        {"a sprite takes another image", [&] { turned->setTexture("glass.png"); }, 0.2f},
        {"a sprite takes another image of its size", [&] { big->setTexture("ramp2.png"); }, 0.2f},
        {"the ground's tint changes: all the scene",
         [&] {
             ground->setColor({200, 220, 255});
         },
         0.2f},
    };
    for (const Step &s : steps) {
        s.change();
        EXPECT_LE(expectSameAsWhole(root, s.what), s.atMost) << s.what;
    }
}

// The fast paths (a blended plain rectangle on whole pixels as rows of its
// colour, the opaque cells of an upright blended copy copied) draw the
// pixels the plain paths draw, wherever a case lands on the pixel grid.
TEST_F(DamageTest, FastPathsDrawThePlainPathsPixels) {
    setUpOutput(200, 160);
    // A card with a see-through rim, an opaque middle with a see-through
    // hole, and a half-clear corner: every kind of cell, and cells cut by
    // the texture's edge (70 is no multiple of the cell).
    rt::writePng(dir / "res/card.png", 90, 70, [](int x, int y) {
        const bool rim = x < 5 || y < 5 || x >= 85 || y >= 65;
        const bool hole = x >= 40 && x < 50 && y >= 30 && y < 36;
        const uint8_t a = rim ? static_cast<uint8_t>(40 + x) : hole ? 90 : x > 70 && y > 50 ? 254 : 255;
        return Color4B{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 3), 150, a};
    });
    rt::writePng(dir / "res/back.png", 200, 160, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 255};
    });
    struct Case {
        const char *what;
        Vec2 pos;       // the card's centre
        float scale;
        Color4B tint;   // rgb and opacity
        engine::Rect dim;  // the dim's rectangle
        uint8_t dimAlpha;
    };
    const Case cases[] = {
        {"on whole pixels", {60, 50}, 1, {255, 255, 255, 255}, {0, 0, 200, 160}, 150},
        {"tinted, dim in part", {100, 80}, 1, {200, 120, 255, 255}, {20, 10, 120, 90}, 90},
        {"half a pixel off", {60.5f, 50.25f}, 1, {255, 255, 255, 255}, {0.5f, 3.25f, 100, 90}, 200},
        {"partly off the left and bottom", {20, 10}, 1, {255, 255, 255, 255}, {-30, -20, 90, 80}, 250},
        {"off the left, off whole pixels", {20.5f, 30}, 1, {255, 255, 255, 255}, {10, 10, 50, 50}, 1},
        {"off the right and top", {180, 150}, 1, {255, 255, 255, 255}, {150, 120, 80, 60}, 100},
        {"scaled", {90, 70}, 1.3f, {255, 255, 255, 255}, {0, 0, 200, 160}, 128},
        {"faded", {90, 70}, 1, {255, 255, 255, 180}, {0, 0, 200, 160}, 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto root = engine::Node::create();
        auto back = engine::Sprite::create("back.png");
        back->setPosition(100, 80);
        root->addChild(back);
        auto card = engine::Sprite::create("card.png");
        card->setPosition(c.pos);
        card->setScale(c.scale);
        card->setColor({c.tint.r, c.tint.g, c.tint.b});
        card->setOpacity(c.tint.a);
        root->addChild(card);
        auto dim = engine::LayerColor::create({20, 30, 60, c.dimAlpha}, c.dim.size);
        dim->setPosition(c.dim.origin);
        root->addChild(dim);
        auto top = engine::Sprite::create("card.png");  // over the dim, clipped by nothing
        top->setPosition(c.pos.x + 40, c.pos.y + 30);
        root->addChild(top);
        // A small change inside the cards, so a part redrawn cuts through them.
        auto spot = engine::LayerColor::create({250, 250, 250, 255}, {6, 5});
        spot->setPosition(c.pos.x + 3, c.pos.y + 2);
        root->addChild(spot);
        backend->forgetLastFrame();
        const engine::Image fast = draw(root);
        backend->setFastPaths(false);
        const engine::Image plain = draw(root);
        backend->setFastPaths(true);
        EXPECT_TRUE(fast.rgba == plain.rgba);
        // And in part, as damage tracking redraws a change under the dim.
        for (const Vec2 to : {Vec2(c.pos.x + 9, c.pos.y + 7), Vec2(c.pos.x + 30, c.pos.y + 21)}) {
            spot->setPosition(to);
            const engine::Image partFast = draw(root);
            backend->setFastPaths(false);
            EXPECT_TRUE(draw(root).rgba == partFast.rgba);
            backend->setFastPaths(true);
            draw(root);
        }
        top->setPosition(c.pos.x + 43, c.pos.y + 28);
        card->setPosition(c.pos.x + 1, c.pos.y);
        const engine::Image partFast = draw(root);
        backend->setFastPaths(false);
        EXPECT_TRUE(draw(root).rgba == partFast.rgba);
        backend->setFastPaths(true);
    }
}

}  // namespace
