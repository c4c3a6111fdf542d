// Images held only for the piece a screen shows: an SVG cut down to a part
// draws exactly what the whole would there, more coming into view loads the
// whole, and layouts cut "cropToScreen" images to the screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/director.h"
#include "engine/layout_reader.h"
#include "engine/widgets.h"
#include "images_fixture.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::TextureCache;
using engine::ui::ImageView;

// Eight bands of 16 units down a 32 x 128 picture, each split left and
// right, drawn in the viewBox's own units (`k` units a picture unit, from
// `x0`, `y0`): a piece drawn one row or one column off shows.
std::string bands(const std::string &root, float k = 1, float x0 = 0, float y0 = 0) {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" " + root + ">";
    for (int i = 0; i < 8; ++i) {
        for (int half = 0; half < 2; ++half) {
            char rect[200];
            std::snprintf(
                rect, sizeof rect,
                "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"rgb(%d,%d,%d)\"/>",
                x0 + half * 16 * k, y0 + i * 16 * k, 16 * k, 16 * k, 30 * i, 200 - 90 * half,
                40 + 100 * half);
            s += rect;
        }
    }
    return s + "</svg>";
}

class ImagePartTest : public imgtest::ImagesTest {
protected:
    void SetUp() override {
        ImagesTest::SetUp();
        // The screen is the 64 x 64 output: a 32 x 128 picture at the origin
        // shows its lower half.
        auto &d = engine::Director::getInstance();
        d.setDesignResolutionSize(64, 64, engine::ResolutionPolicy::ShowAll);
        d.setFrameSize({64, 64});
    }
    void TearDown() override {
        engine::Director::reset();
        ImagesTest::TearDown();
    }

    static std::shared_ptr<ImageView> view(const std::string &path, const Rect *shown) {
        auto v = ImageView::create();
        if (shown)
            v->loadTexture(path, *shown);
        else
            v->loadTexture(path);
        v->setAnchorPoint({0, 0});
        return v;
    }
    // Every pixel of two frames, for a comparison that names the first miss.
    static std::string firstDifference(const engine::Image &a, const engine::Image &b) {
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (!rt::near(a.at(x, y), b.at(x, y), 0))
                    return std::to_string(x) + "," + std::to_string(y) + ": " +
                           rt::str(a.at(x, y)) + " against " + rt::str(b.at(x, y));
        return "";
    }
};

// However the SVG's root gives its size, the piece held is the piece asked
// for, a texture of just those pixels, drawn where the whole image would be,
// the same pixel for pixel, cold and from the disk cache.
TEST_F(ImagePartTest, PieceDrawsExactlyWhatTheWholeWouldThere) {
    struct Case {
        const char *name, *svg;
    };
    const std::string plain = bands(R"(width="32" height="128")");
    const std::string boxed =
        bands(R"(width="32" height="128" viewBox="10 20 16 64")", 0.5f, 10, 20);
    const std::string points = bands(R"(width="24pt" height="96pt" viewBox="0 0 32 128")");
    const std::string swapped = bands(R"(height="128" viewBox="0 0 32 128" width="32")");
    const Case cases[] = {{"plain", plain.c_str()},
                          {"offset viewBox", boxed.c_str()},
                          {"size in points", points.c_str()},
                          {"attributes in another order", swapped.c_str()}};
    auto &tc = TextureCache::getInstance();
    const Rect lower(0, 64, 32, 64);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rt::writeText(dir / "res/tall.svg", c.svg);
        tc.removeAllTextures();
        const engine::Image whole = draw(view("tall.svg", nullptr));
        for (bool warm : {false, true}) {
            SCOPED_TRACE(warm ? "from the disk cache" : "rasterised");
            tc.removeAllTextures();
            auto part = view("tall.svg", &lower);
            EXPECT_EQ(part->getHeldRect(), lower);
            EXPECT_EQ(part->getImageSize(), Size(32, 128));
            EXPECT_EQ(part->getContentSize(), Size(32, 128));
            const auto t = tc.addImagePart("tall.svg", lower).texture;
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->pixelWidth(), 32);
            EXPECT_EQ(t->pixelHeight(), 64);
            EXPECT_EQ(firstDifference(draw(part), whole), "");
        }
    }
}

// After the window's pixel scale changes, a piece is rasterised again for
// itself alone and still draws what the whole would.
TEST_F(ImagePartTest, PieceIsRasterisedAgainAtANewScale) {
    rt::writeText(dir / "res/tall.svg", bands(R"(width="32" height="128")"));
    auto &tc = TextureCache::getInstance();
    const Rect lower(0, 64, 32, 64);
    auto part = view("tall.svg", &lower);
    auto whole = view("tall.svg", nullptr);
    draw(part);
    tc.setPixelScale(2);
    tc.rasteriseAgain();
    const auto t = tc.addImagePart("tall.svg", lower).texture;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelHeight(), 128);
    EXPECT_EQ(t->size(), Size(32, 64));
    EXPECT_EQ(firstDifference(draw(part), draw(whole)), "");
}

// A piece that does not fall on whole pixels is widened to them; an image
// that cannot be cut is held whole.
TEST_F(ImagePartTest, PiecesAreWholePixelsAndUncuttableImagesStayWhole) {
    auto &tc = TextureCache::getInstance();
    rt::writeText(dir / "res/tall.svg", bands(R"(width="32" height="128")"));
    tc.setPixelScale(2);
    EXPECT_EQ(tc.addImagePart("tall.svg", Rect(0.3f, 63.8f, 31.5f, 64)).held,
              Rect(0, 63.5f, 32, 64.5f));
    tc.setPixelScale(1);
    // Asking for all of it, or more, is the whole image under its own name.
    auto all = tc.addImagePart("tall.svg", Rect(-5, -5, 100, 200));
    EXPECT_EQ(all.texture, tc.addImage("tall.svg"));
    EXPECT_EQ(all.held, Rect(0, 0, 32, 128));

    // A viewBox of another shape is fitted with bands: not cut.
    rt::writeText(dir / "res/fitted.svg", bands(R"(width="32" height="128" viewBox="0 0 32 32")"));
    rt::writePng(dir / "res/tall.png", 32, 128, [](int, int y) {
        return engine::Color4B{static_cast<uint8_t>(y), 0, 0, 255};
    });
    for (const char *name : {"fitted.svg", "tall.png"}) {
        SCOPED_TRACE(name);
        auto p = tc.addImagePart(name, Rect(0, 64, 32, 64));
        ASSERT_NE(p.texture, nullptr);
        EXPECT_EQ(p.held, Rect(0, 0, 32, 128));
        EXPECT_EQ(p.texture->pixelHeight(), 128);
        const Rect lower(0, 64, 32, 64);
        auto v = view(name, nullptr);
        auto cut = view(name, &lower);
        EXPECT_EQ(firstDifference(draw(cut), draw(v)), "");
    }
}

// Moved so that more of it shows, a cut image loads the whole and draws it.
TEST_F(ImagePartTest, MoreComingIntoViewLoadsTheWhole) {
    rt::writeText(dir / "res/tall.svg", bands(R"(width="32" height="128")"));
    const Rect lower(0, 64, 32, 64);
    auto part = view("tall.svg", &lower);
    auto whole = view("tall.svg", nullptr);
    for (auto &v : {part, whole}) v->setPosition(0, -20);  // 20 more rows show at the top
    const engine::Image want = draw(whole);
    ::testing::internal::CaptureStderr();
    const engine::Image got = draw(part);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(firstDifference(got, want), "");
    EXPECT_EQ(part->getHeldRect(), Rect(0, 0, 32, 128));
    EXPECT_NE(err.find("more of tall.svg came into view"), std::string::npos) << err;
    // Moving within what is held loads nothing.
    auto again = view("tall.svg", &lower);
    again->setPosition(5, 0);
    draw(again);
    EXPECT_EQ(again->getHeldRect(), lower);
}

// A layout's "cropToScreen" image holds the part of it on screen as laid
// out, with a margin; "rows" keeps whole rows; off screen it is held whole.
// A copy of the node holds the same piece.
TEST_F(ImagePartTest, LayoutsCutImagesToTheScreen) {
    rt::writeText(dir / "res/tall.svg", bands(R"(width="32" height="128")"));
    rt::writeText(
        dir / "res/wide.svg",
        bands(R"(width="128" height="32" viewBox="0 0 32 128" preserveAspectRatio="none")"));
    auto root = engine::LayoutReader::loadFromString(R"({"root": {"type": "Node", "children": [
        {"type": "ImageView", "name": "tall", "image": "tall.svg", "cropToScreen": true,
         "size": [32, 128], "anchor": [0, 0]},
        {"type": "ImageView", "name": "halfsize", "image": "tall.svg", "cropToScreen": true,
         "size": [16, 64], "anchor": [0, 0], "y": -40},
        {"type": "ImageView", "name": "wide", "image": "wide.svg", "cropToScreen": true,
         "size": [128, 32], "anchor": [0, 0]},
        {"type": "ImageView", "name": "rows", "image": "wide.svg", "cropToScreen": "rows",
         "size": [128, 32], "anchor": [0, 0], "y": 50},
        {"type": "ImageView", "name": "away", "image": "tall.svg", "cropToScreen": true,
         "size": [32, 128], "anchor": [0, 0], "y": 500},
        {"type": "ImageView", "name": "plain", "image": "tall.svg",
         "size": [32, 128], "anchor": [0, 0]}]}})",
                                                     "crop.json");
    ASSERT_NE(root, nullptr);
    struct Case {
        const char *name;
        Rect held;
    } cases[] = {
        {"tall", {0, 48, 32, 80}},     // rows 64.. on screen, 16 more above
        {"halfsize", {0, 0, 32, 64}},  // at half size, 40 below: its top 48 rows show
        {"wide", {0, 0, 80, 32}},      // the left 64 columns and 16 more
        {"rows", {0, 2, 128, 30}},     // its bottom 14 rows and 16 more, every column
        {"away", {0, 0, 32, 128}},    {"plain", {0, 0, 32, 128}},
    };
    for (const auto &c : cases) {
        auto v = std::dynamic_pointer_cast<ImageView>(root->getChildByName(c.name));
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->getHeldRect(), c.held) << c.name;
        EXPECT_EQ(v->getImageSize(),
                  c.name[0] == 'w' || c.name[0] == 'r' ? Size(128, 32) : Size(32, 128))
            << c.name;
    }
    auto copy =
        std::dynamic_pointer_cast<ImageView>(engine::cloneNode(*root->getChildByName("tall")));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getHeldRect(), Rect(0, 48, 32, 80));
}

}  // namespace
