// Labels with the Debian fonts (fonts-comfortaa, fonts-noto-cjk), found
// through a search root at the standard font folder.
#include "engine/label.h"

#include <gtest/gtest.h>

#include <numeric>

#include "render_fixture.h"

namespace {

using engine::FontFace;
using engine::FontRegistry;
using engine::Label;

const char *kFontRoot = "/usr/share/fonts";
const char *kLatin = "truetype/comfortaa/Comfortaa-Bold.ttf";
const char *kCjk = "opentype/noto/NotoSansCJK-Regular.ttc";

class LabelTest : public rt::RenderTest {
protected:
    void SetUp() override {
        rt::RenderTest::SetUp();
        if (!rt::fs::exists(std::string(kFontRoot) + "/" + kLatin) ||
            !rt::fs::exists(std::string(kFontRoot) + "/" + kCjk))
            GTEST_SKIP() << "fonts-comfortaa and fonts-noto-cjk are needed under " << kFontRoot;
        engine::FileUtils::getInstance().addSearchRoot(kFontRoot);
        FontRegistry::getInstance().clear();
        FontRegistry::getInstance().addFallback(FontFace{kCjk, 2});  // simplified Chinese
    }
    void TearDown() override {
        FontRegistry::getInstance().clear();
        rt::RenderTest::TearDown();
    }

    // Columns and rows of the picture where text ink (bright pixels) shows.
    struct Ink {
        int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
        bool any() const { return maxX >= 0; }
    };
    static Ink inkOf(const engine::Image &img, int threshold = 100) {
        Ink ink;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                auto c = img.at(x, y);
                if (c.r + c.g + c.b > threshold * 3) {
                    ink.minX = std::min(ink.minX, x);
                    ink.maxX = std::max(ink.maxX, x);
                    ink.minY = std::min(ink.minY, y);
                    ink.maxY = std::max(ink.maxY, y);
                }
            }
        return ink;
    }
};

TEST_F(LabelTest, MeasuresLatinAndChineseThroughTheFallback) {
    auto hello = Label::create("Hello", kLatin, 40);
    EXPECT_EQ(hello->typeName(), "Label");
    EXPECT_GT(hello->getContentSize().width, 60);
    EXPECT_GT(hello->getContentSize().height, 30);
    EXPECT_LT(hello->getContentSize().height, 80);

    // Comfortaa has no Han characters: they come from the CJK face, which sets
    // them one em each.
    EXPECT_FALSE(FontRegistry::getInstance().hasGlyph(kLatin, U'你'));
    auto zh = Label::create("你好", kLatin, 40);
    EXPECT_NEAR(zh->getContentSize().width, 80, 4);
    EXPECT_GT(zh->getContentSize().height, 30);

    // And they are really drawn: ink about 80 units wide.
    setUpOutput(200, 100);
    zh->setPosition(100, 50);
    auto ink = inkOf(draw(zh));
    ASSERT_TRUE(ink.any());
    EXPECT_GT(ink.maxX - ink.minX, 60);

    // Mixed text shares one line and one baseline.
    auto mixed = Label::create("Lv 你好 12", kLatin, 40);
    EXPECT_EQ(mixed->getLineCount(), 1);
    EXPECT_GT(mixed->getContentSize().width, zh->getContentSize().width + 40);
    EXPECT_LT(mixed->getContentSize().height, zh->getContentSize().height * 1.5f);
}

TEST_F(LabelTest, WrapsInAFixedAreaAtSpacesAndBetweenCjkCharacters) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    auto l = Label::create(text, kLatin, 24, {200, 0});
    ASSERT_GT(l->getLineCount(), 1);
    EXPECT_EQ(l->getContentSize().width, 200);
    std::string joined;
    for (const auto &line : l->getLines()) {
        ASSERT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        // Each line fits: measured alone it is no wider than the area.
        EXPECT_LE(Label::create(line, kLatin, 24)->getContentSize().width, 200.5f) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text);  // broken only at spaces
    auto one = Label::create(text, kLatin, 24);
    EXPECT_GT(l->getContentSize().height, one->getContentSize().height * 1.5f);

    // 12 Han characters of 20 units in an area of 100: five a line.
    auto zh = Label::create("一二三四五六七八九十百千", kLatin, 20, {101, 0});
    ASSERT_EQ(zh->getLineCount(), 3);
    EXPECT_EQ(zh->getLines()[0], "一二三四五");
    EXPECT_EQ(zh->getLines()[2], "百千");

    // A comma does not start a line; it stays with the character before it.
    auto punct = Label::create("一二三四五，六七", kLatin, 20, {101, 0});
    for (const auto &line : punct->getLines()) EXPECT_NE(line.rfind("，", 0), 0u) << line;

    // A word longer than the area is cut by characters instead of overflowing.
    auto longWord = Label::create("abcdefghijklmnopqrstuvwxyz", kLatin, 24, {80, 0});
    EXPECT_GT(longWord->getLineCount(), 2);
    for (const auto &line : longWord->getLines())
        EXPECT_LE(Label::create(line, kLatin, 24)->getContentSize().width, 80.5f);

    // Explicit newlines always break; an empty text has no lines.
    EXPECT_EQ(Label::create("a\nb\n\nc", kLatin, 24)->getLineCount(), 4);
    auto empty = Label::create("", kLatin, 24);
    EXPECT_EQ(empty->getLineCount(), 0);
    EXPECT_EQ(empty->getContentSize(), engine::Size(0, 0));
}

TEST_F(LabelTest, AlignsInsideTheAreaAndDrawsItsShadow) {
    setUpOutput(300, 100);
    struct Case {
        engine::TextHAlign h;
        int expectCentre;  // ink centre x for centred text in a 300-wide area
    };
    const Case cases[] = {{engine::TextHAlign::Left, 0},
                          {engine::TextHAlign::Center, 150},
                          {engine::TextHAlign::Right, 0}};
    for (const Case &c : cases) {
        auto l = Label::create("ooo", kLatin, 30, {300, 100}, c.h, engine::TextVAlign::Center);
        l->setAnchorPoint({0, 0});
        auto ink = inkOf(draw(l));
        ASSERT_TRUE(ink.any());
        int centre = (ink.minX + ink.maxX) / 2;
        int width = ink.maxX - ink.minX;
        if (c.h == engine::TextHAlign::Left) {
            EXPECT_LE(ink.minX, 5);
        } else if (c.h == engine::TextHAlign::Right) {
            EXPECT_GE(ink.maxX, 294);
        } else {
            EXPECT_NEAR(centre, c.expectCentre, 3);
        }
        EXPECT_GT(width, 30);
        // Vertically centred in the 100-unit area.
        EXPECT_NEAR((ink.minY + ink.maxY) / 2, 50, 8);
    }

    // A red shadow 4 units right and 4 down of white text.
    auto l = Label::create("I", kLatin, 60);
    l->enableShadow({255, 0, 0, 255}, {4, -4});
    l->setPosition(150, 50);
    auto img = draw(l);
    auto white = inkOf(img, 240);
    ASSERT_TRUE(white.any());
    int reds = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            auto c = img.at(x, y);
            if (c.r > 200 && c.g < 60 && c.b < 60) {
                ++reds;
                EXPECT_GT(x, white.minX);  // only on the lower right side
                EXPECT_GT(y, white.minY);
            }
        }
    EXPECT_GT(reds, 20);
}

TEST_F(LabelTest, TextColourAndChangesRebuildThePicture) {
    setUpOutput(200, 100);
    auto l = Label::create("Hi", kLatin, 40);
    l->setPosition(100, 50);
    l->setTextColor({0, 0, 255, 255});
    auto ink = inkOf(draw(l), 60);
    ASSERT_TRUE(ink.any());
    int blue = 0, other = 0;
    auto img = draw(l);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            auto p = img.at(x, y);
            if (p.b > 200) ++blue;
            if (p.r > 100 || p.g > 100) ++other;
        }
    EXPECT_GT(blue, 30);
    EXPECT_EQ(other, 0);

    float w = l->getContentSize().width;
    l->setString("Hi there");
    EXPECT_GT(l->getContentSize().width, w * 2);
    EXPECT_EQ(l->getString(), "Hi there");
    auto wider = inkOf(draw(l), 60);
    EXPECT_GT(wider.maxX - wider.minX, ink.maxX - ink.minX + 40);
}

TEST_F(LabelTest, DrawsAgainOnANewOutput) {
    auto l = Label::create("Hi", kLatin, 40);
    l->setPosition(50, 50);
    ASSERT_TRUE(inkOf(draw(l)).any());
    setUpOutput(100, 100);  // the old output and its textures are gone
    EXPECT_TRUE(inkOf(draw(l)).any());
}

TEST_F(LabelTest, CrispAtLargerPixelScalesWithTheSameDesignSize) {
    auto &tc = engine::TextureCache::getInstance();
    auto l1 = Label::create("Score 1234", kLatin, 30);
    tc.setPixelScale(3);
    auto l3 = Label::create("Score 1234", kLatin, 30);
    EXPECT_NEAR(l1->getContentSize().width, l3->getContentSize().width, 3);
    EXPECT_NEAR(l1->getContentSize().height, l3->getContentSize().height, 2);
    // Drawn at scale 3 the picture has three times the pixels.
    setUpOutput(600, 300);
    tc.setPixelScale(3);
    backend->setViewport(3, 0, 0);
    l3->setPosition(100, 50);
    auto ink = inkOf(draw(l3));
    ASSERT_TRUE(ink.any());
    EXPECT_NEAR(ink.maxX - ink.minX, l3->getContentSize().width * 3, 30);
}

// The pixel scale changes under a label already measured (a window resize):
// it is measured again, so its box and picture match a label made at the new
// scale and no letter is cut off.
TEST_F(LabelTest, MeasuredAgainWhenThePixelScaleChanges) {
    auto &tc = engine::TextureCache::getInstance();
    const std::string text = "Wordwheel WWW 1234";
    for (float scale : {1.37f, 2.9f, 0.61f}) {
        SCOPED_TRACE(scale);
        tc.setPixelScale(1);
        auto old = Label::create(text, kLatin, 31);
        setUpOutput(900, 300);
        tc.setPixelScale(scale);
        backend->setViewport(scale, 0, 0);
        auto fresh = Label::create(text, kLatin, 31);
        old->setAnchorPoint({0, 0});
        fresh->setAnchorPoint({0, 0});
        old->setPosition(10, 20);
        fresh->setPosition(10, 20);
        auto a = inkOf(draw(old)), b = inkOf(draw(fresh));
        ASSERT_TRUE(a.any() && b.any());
        EXPECT_EQ(old->getContentSize(), fresh->getContentSize());
        EXPECT_EQ(a.minX, b.minX);
        EXPECT_EQ(a.maxX, b.maxX);
        EXPECT_EQ(a.maxY - a.minY, b.maxY - b.minY);
    }
}

// The CJK fonts we ship are cut down to the game's texts; a character
// outside them (a player's name) is drawn with the system's full CJK font
// when it is installed, and without one it is simply missing.
TEST_F(LabelTest, CharactersTheCutFontLacksComeFromTheSystemFont) {
    const std::string shipped = std::string(WW_BINARY_DIR) + "/data/res";
    if (!rt::fs::exists(shipped + "/fonts/NotoSansSC-subset.otf"))
        GTEST_SKIP() << "the cut font is made by the build";
    engine::FileUtils::getInstance().addSearchRoot(shipped);
    auto &reg = FontRegistry::getInstance();
    const FontFace cut{"fonts/NotoSansSC-subset.otf", 0};
    reg.setFallbacks({cut});
    reg.addAlias("full", FontFace{kCjk, 2});
    ASSERT_TRUE(reg.hasGlyph(cut.file, U'\u5355'));   // a character of the game's texts
    ASSERT_FALSE(reg.hasGlyph(cut.file, U'\u9F98'));  // one of no text
    const std::string name = "\u9F98";
    auto inkFor = [&](const std::string &font) {
        auto l = Label::create(name, font, 40);
        l->setPosition(50, 50);
        return inkOf(draw(l));
    };
    const Ink full = inkFor("full");
    ASSERT_TRUE(full.any());
    const Ink fromSystem = inkFor(kLatin);
    EXPECT_EQ(fromSystem.minX, full.minX);
    EXPECT_EQ(fromSystem.maxX, full.maxX);
    EXPECT_EQ(fromSystem.maxY, full.maxY);
    reg.setSystemFallbacks({});
    reg.releaseFonts();
    const Ink none = inkFor(kLatin);
    EXPECT_FALSE(none.any() && none.minX == full.minX && none.maxX == full.maxX &&
                 none.maxY == full.maxY);
}

TEST_F(LabelTest, AliasesAndMissingFonts) {
    auto &reg = FontRegistry::getInstance();
    reg.addAlias("NumberRes/ARLRDBD.TTF", kLatin);
    EXPECT_EQ(reg.resolve("NumberRes/ARLRDBD.TTF").file, kLatin);
    auto a = Label::create("123", "NumberRes/ARLRDBD.TTF", 30);
    auto b = Label::create("123", kLatin, 30);
    EXPECT_EQ(a->getContentSize(), b->getContentSize());

    // A missing font is drawn with the first fallback; with none it measures nothing.
    ::testing::internal::CaptureStderr();
    auto fb = Label::create("abc", "fonts/none.ttf", 30);
    EXPECT_GT(fb->getContentSize().width, 0);
    reg.clear();
    auto none = Label::create("abc", "fonts/none.ttf", 30, {50, 0});
    none->setPosition(50, 50);
    EXPECT_EQ(none->getContentSize(), engine::Size(50, 0));
    EXPECT_FALSE(inkOf(draw(none)).any());
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("fonts/none.ttf"), std::string::npos);
}

}  // namespace
