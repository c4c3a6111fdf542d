/*
 * Checks the shared texture cache against real image files: each test writes PNG or SVG files,
 * asks the cache for them by name, and inspects the texture or a drawn frame. A file stored as
 * res/x.png is asked for as x.png. Sprites reach the same cache through their image name, so a
 * sprite and a direct request can share a texture. The pixel scale is state of the cache, and an
 * SVG takes its pixel count from the scale in force when it is rasterised.
 */
#include "engine/texture_cache.h"

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "render_fixture.h"

namespace {

using engine::TextureCache;

class TextureCacheTest : public rt::RenderTest {};

const char *kSvg40x20 =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<rect x="0" y="0" width="40" height="20" fill="#00ff00"/></svg>)";

TEST_F(TextureCacheTest, PngLoadsOnceAndIsDesignSized) {
    rt::writeSolidPng(dir / "res/img/red.png", 12, 8, rt::kRed);
    auto &tc = TextureCache::getInstance();
    auto t = tc.addImage("img/red.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size(), engine::Size(12, 8));
    EXPECT_EQ(t->pixelWidth(), 12);
    EXPECT_EQ(tc.addImage("img/red.png"), t);  // cached
    EXPECT_TRUE(tc.hasTexture("img/red.png"));
}

TEST_F(TextureCacheTest, PngNameFallsBackToSvgRasterisedAtPixelScale) {
    rt::writeText(dir / "res/shape.svg", kSvg40x20);
    auto &tc = TextureCache::getInstance();
    // The scale has to be set before the load, because that is when the SVG becomes pixels: 40 x
    // 20 at 2.5 gives 100 x 50.
    tc.setPixelScale(2.5f);
    auto t = tc.addImage("shape.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size(), engine::Size(40, 20));  // the SVG's own size
    EXPECT_EQ(t->pixelWidth(), 100);
    EXPECT_EQ(t->pixelHeight(), 50);
    // Drawn at its design size whatever its pixels: 40 x 20 units of green.
    backend->setViewport(1, 0, 0);
    auto s = engine::Sprite::create("shape.png");
    s->setAnchorPoint({0, 0});
    tc.setPixelScale(1);
    auto img = draw(s);
    // (39, 19) is the last unit inside the 40 x 20 shape, while x = 41 and y = 21 lie just past
    // its edges. If the sprite took its size from the 100 x 50 pixels, the two black checks would
    // hit green.
    EXPECT_TRUE(rt::near(at(img, 39, 19), rt::kGreen)) << rt::str(at(img, 39, 19));
    EXPECT_TRUE(rt::near(at(img, 41, 10), rt::kBlack));
    EXPECT_TRUE(rt::near(at(img, 10, 21), rt::kBlack));
}

TEST_F(TextureCacheTest, SvgsAreRasterisedAgainForANewScaleInPlace) {
    rt::writeText(dir / "res/shape.svg", kSvg40x20);
    rt::writeSolidPng(dir / "res/plain.png", 4, 4, rt::kRed);
    auto &tc = TextureCache::getInstance();
    auto svg = tc.addImage("shape.png");
    auto png = tc.addImage("plain.png");
    ASSERT_TRUE(svg && png);
    EXPECT_EQ(svg->pixelWidth(), 40);
    tc.setPixelScale(2);
    // The new raster goes into the existing texture object, so a holder such as svg sees 80 pixels
    // without asking again.
    tc.rasteriseAgain();
    EXPECT_EQ(tc.addImage("shape.png"), svg);  // the same texture, new pixels
    EXPECT_EQ(svg->pixelWidth(), 80);
    EXPECT_EQ(svg->size(), engine::Size(40, 20));
    EXPECT_EQ(png->pixelWidth(), 4);  // images with fixed pixels stay as they are
    auto s = engine::Sprite::createWithTexture(svg);
    s->setAnchorPoint({0, 0});
    backend->setViewport(2, 0, 0);
    auto img = draw(s);
    // At 2 pixels per unit the shape covers 80 x 40 pixels. Image rows count from the top, so 99 -
    // 39 is row 39 from the bottom, the last one inside.
    EXPECT_TRUE(rt::near(img.at(79, 99 - 39), rt::kGreen));
    EXPECT_TRUE(rt::near(img.at(81, 99 - 20), rt::kBlack));
}

TEST_F(TextureCacheTest, SvgWithOnlyViewBoxOrDirectName) {
    rt::writeText(dir / "res/vb.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 10">)"
                  R"(<rect width="30" height="10" fill="red"/></svg>)");
    // With no width or height in the file, the size comes from the viewBox, here 30 x 10.
    auto t = TextureCache::getInstance().addImage("vb.svg");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size(), engine::Size(30, 10));
}

TEST_F(TextureCacheTest, MissingOrBrokenImageIsLoggedOnceAndDrawsNothing) {
    rt::writeText(dir / "res/broken.png", "not a png");
    ::testing::internal::CaptureStderr();
    auto &tc = TextureCache::getInstance();
    // The repeats would each add a message if a failed load were not remembered.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tc.addImage("nope/missing.png"), nullptr);
        EXPECT_EQ(tc.addImage("broken.png"), nullptr);
    }
    // A missing image still gives a usable sprite, and its own lookup must not log the name again.
    auto s = engine::Sprite::create("nope/missing.png");
    s->setPosition(50, 50);
    auto img = draw(s);
    std::string err = ::testing::internal::GetCapturedStderr();
    auto count = [&](const std::string &needle) {
        size_t n = 0;
        for (size_t p = err.find(needle); p != std::string::npos; p = err.find(needle, p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("nope/missing.png"), 1u) << err;
    EXPECT_EQ(count("broken.png"), 1u) << err;
    EXPECT_EQ(s->getImagePath(), "nope/missing.png");
    EXPECT_TRUE(rt::near(at(img, 50, 50), rt::kBlack));
}

TEST_F(TextureCacheTest, NamesOutsideTheRootsAreRejected) {
    // A real image next to the root is still not reachable by ".." or an absolute path.
    rt::writeSolidPng(dir.parent_path() / (dir.filename().string() + "_outside.png"), 4, 4,
                      rt::kRed);
    // Seen from dir, this leads to the file just written, so the null result is a refusal and not
    // a missing file.
    std::string rel = "../" + dir.filename().string() + "_outside.png";
    auto &tc = TextureCache::getInstance();
    EXPECT_EQ(tc.addImage(rel), nullptr);
    EXPECT_EQ(
        tc.addImage((dir.parent_path() / (dir.filename().string() + "_outside.png")).string()),
        nullptr);
    // The file lies beside dir, not in it, so it is removed by name. The checks above are EXPECTs,
    // so a failed one still gets here.
    rt::fs::remove(dir.parent_path() / (dir.filename().string() + "_outside.png"));
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesStillInUse) {
    rt::writeSolidPng(dir / "res/a.png", 2, 2, rt::kRed);
    rt::writeSolidPng(dir / "res/b.png", 2, 2, rt::kBlue);
    auto &tc = TextureCache::getInstance();
    auto held = tc.addImage("a.png");
    // The result is dropped, which leaves b.png without a user outside the cache.
    tc.addImage("b.png");
    tc.removeUnusedTextures();
    EXPECT_TRUE(tc.hasTexture("a.png"));
    EXPECT_FALSE(tc.hasTexture("b.png"));
    tc.removeAllTextures();
    EXPECT_FALSE(tc.hasTexture("a.png"));
    EXPECT_EQ(held->size(), engine::Size(2, 2));  // a holder keeps its texture
}

TEST_F(TextureCacheTest, TexturesOutliveTheirOutputSafely) {
    rt::writeSolidPng(dir / "res/a.png", 2, 2, rt::kRed);
    auto s = engine::Sprite::create("a.png");
    ASSERT_NE(s->getTexture(), nullptr);
    backend.reset();  // frees every SDL texture; the sprite's must not be freed twice
    EXPECT_FALSE(TextureCache::getInstance().hasTexture("a.png"));
    EXPECT_EQ(TextureCache::getInstance().addImage("a.png"), nullptr);  // no output: nothing
    // The sprite goes last on purpose: its texture is released when the backend no longer exists.
    s.reset();
}

}  // namespace
