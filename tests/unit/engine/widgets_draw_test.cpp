// What widgets draw: the bar's part and direction, the button's three
// looks and zoom, the panel's background and clipping. Drawn headless.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/file_utils.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "headless_fixture.h"
#include "widget_fixture.h"

using namespace engine;
using namespace engine::ui;
namespace fs = std::filesystem;
using wwtest::kBlack;
using wwtest::kBlue;
using wwtest::kGreen;
using wwtest::kRed;
using wwtest::writeSolidPng;

namespace {

::testing::AssertionResult colourIs(Color4B got, Color4B want) {
    // Compares with a tolerance, so drawn colours need not match exactly. On failure the channels
    // are cast to int, because byte-sized values would print as characters.
    if (wwtest::nearRgb(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ")";
}

}  // namespace

class WidgetDrawTest : public widgettest::WidgetTest {
protected:
    // The base set-up comes first because it provides the director and scene. A fatal failure
    // inside a helper ends only that helper, so the wrapper around the output binding is what
    // stops this function too.
    void SetUp() override {
        WidgetTest::SetUp();
        dirPath = wwtest::makeScratchDir("ww_widgets");
        wwtest::useSearchRoot(dirPath.string());
        ASSERT_NO_FATAL_FAILURE(wwtest::bindHeadlessOutput(backend, 200, 200));
        writeSolidPng(dirPath / "res/red.png", 100, 10, kRed);
        writeSolidPng(dirPath / "res/normal.png", 40, 40, kBlue);
        writeSolidPng(dirPath / "res/pressed.png", 40, 40, kGreen);
        writeSolidPng(dirPath / "res/disabled.png", 40, 40, kRed);
        writeSolidPng(dirPath / "res/big.png", 100, 100, kRed);
    }
    void TearDown() override {
        // Order matters: widgets and director let go of their textures while the backend still
        // exists, and the cache is unbound before the backend it points to is destroyed.
        scene.reset();
        Director::reset();
        TextureCache::getInstance().bindBackend(nullptr);
        FileUtils::getInstance().reset();
        backend.reset();
        wwtest::removeScratchDir(dirPath);
    }
    // Draws the current state without running a frame, so queued touches are not delivered here;
    // down() and up() do that.
    Image render() {
        backend->beginFrame(kBlack);
        dir().render(*backend);
        backend->endFrame();
        return backend->readPixels();
    }
    static Color4B at(const Image &img, int x, int y) { return wwtest::pixelAt(img, x, y); }

    fs::path dirPath;
    std::unique_ptr<RenderBackend> backend;
};

TEST_F(WidgetDrawTest, LoadingBarShowsItsPercentFromItsStartEdge) {
    auto bar = LoadingBar::create("red.png", 30);
    bar->setAnchorPoint({0, 0});
    bar->setPosition(0, 100);
    scene->addChild(bar);
    EXPECT_EQ(bar->getContentSize(), Size(100, 10));

    Image img = render();
    // 30 percent of 100 units fills x = 0 to 30, so 10 is red and 50 is not. y = 105 is the middle
    // of the bar.
    EXPECT_TRUE(colourIs(at(img, 10, 105), kRed));
    EXPECT_TRUE(colourIs(at(img, 50, 105), kBlack));
    EXPECT_TRUE(colourIs(at(img, 90, 105), kBlack));

    bar->setDirection(LoadingBarDirection::RightToLeft);
    img = render();
    EXPECT_TRUE(colourIs(at(img, 10, 105), kBlack));
    // The same 30 percent now fills x = 70 to 100.
    EXPECT_TRUE(colourIs(at(img, 90, 105), kRed));

    bar->setPercent(0);
    img = render();
    EXPECT_TRUE(colourIs(at(img, 90, 105), kBlack));
}

TEST_F(WidgetDrawTest, ButtonShowsPressedDisabledAndDimmedLooks) {
    auto b = Button::create("normal.png", "pressed.png", "disabled.png");
    b->setPosition(100, 100);  // covers 80..120
    scene->addChild(b);
    EXPECT_EQ(b->getContentSize(), Size(40, 40));
    EXPECT_EQ(b->getImagePath(), "normal.png");

    EXPECT_TRUE(colourIs(at(render(), 100, 100), kBlue));
    EXPECT_TRUE(colourIs(at(render(), 121, 100), kBlack));

    // Pressed: the pressed image, zoomed to 1.1 (now 78..122).
    down({100, 100});
    Image img = render();
    EXPECT_TRUE(colourIs(at(img, 100, 100), kGreen));
    // x = 121 was black at rest, since the button ended at 120. Zoomed to 44 units it reaches 122,
    // so green here proves the zoom as well as the image.
    EXPECT_TRUE(colourIs(at(img, 121, 100), kGreen));
    up({100, 100});

    b->setBright(false);
    EXPECT_TRUE(colourIs(at(render(), 100, 100), kRed));

    // Without a disabled image the normal one is greyed.
    b->loadTextureDisabled("");
    Color4B grey = at(render(), 100, 100);
    // The range tells a greyed blue from the full blue of the normal image and from black.
    EXPECT_LT(grey.b, 200);
    EXPECT_GT(grey.b, 60);
}

TEST_F(WidgetDrawTest, PanelDrawsItsBackgroundAndClipsItsChildren) {
    auto p = Panel::create(Size(50, 50));
    p->setPosition(50, 50);
    p->setBackGroundColor(Color3B{0, 255, 0});
    scene->addChild(p);
    EXPECT_TRUE(colourIs(at(render(), 60, 60), kGreen));

    auto img = ImageView::create("big.png");  // 100 x 100, centred on the panel's corner
    // The panel starts at (50, 50), so this puts the image's centre at (100, 100) and its area at
    // 50 to 150.
    img->setPosition(50, 50);
    p->addChild(img);
    Image out = render();
    // Clipping is still off here, so the image shows beyond the panel's edge at 100.
    EXPECT_TRUE(colourIs(at(out, 140, 140), kRed));
    p->setClippingEnabled(true);
    out = render();
    // (90, 90) lies in both panel and image and stays red, while (140, 140) lies in the image only
    // and is cut away.
    EXPECT_TRUE(colourIs(at(out, 90, 90), kRed));
    EXPECT_TRUE(colourIs(at(out, 140, 140), kBlack));
    EXPECT_TRUE(colourIs(at(out, 40, 40), kBlack));
}

TEST(LoadingBarPercent, IsClampedToZeroToHundred) {
    struct Case {
        float given, kept;
    };
    // Every ordered comparison with NaN is false, so the result of a clamp would depend on how it
    // is written; the rule fixed here is 0. Infinities go to the nearer end.
    const Case cases[] = {{42.5f, 42.5f}, {-5, 0},         {150, 100},
                          {NAN, 0},       {INFINITY, 100}, {-INFINITY, 0}};
    // No image is loaded, so the percent can be checked without a director or a backend.
    auto bar = LoadingBar::create();
    for (const Case &c : cases) {
        bar->setPercent(c.given);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.kept) << c.given;
    }
}
