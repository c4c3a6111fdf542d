#include "engine/layout_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/clipping_node.h"
#include "engine/file_utils.h"
#include "engine/list_view.h"
#include "engine/page_view.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "widget_fixture.h"

using namespace engine;
using namespace engine::ui;

class LayoutReaderTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto &fu = FileUtils::getInstance();
        fu.reset();
        fu.addSearchRoot(WW_SOURCE_DIR "/tests/unit/engine/fixtures");
        fu.addSearchPath("res/");
    }
    void TearDown() override {
        LayoutReader::unregisterType("Particle");
        FileUtils::getInstance().reset();
        WidgetTest::TearDown();
    }
    template <class T>
    std::shared_ptr<T> at(const NodePtr &root, const std::string &path) {
        NodePtr n = findByPath(root.get(), path);
        EXPECT_NE(n, nullptr) << path;
        auto t = std::dynamic_pointer_cast<T>(n);
        EXPECT_NE(t, nullptr) << path << " has type " << (n ? n->typeName() : "none");
        return t;
    }
};

TEST_F(LayoutReaderTest, BuildsTheTypedTreeWithItsFields) {
    NodePtr root = LayoutReader::load("Dialog/Sample");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "Sample");

    auto panel = at<Panel>(root, "Layer.Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getContentSize(), Size(720, 1280));
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_TRUE(panel->isBackGroundColorEnabled());
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 150);

    auto bg = at<ImageView>(root, "Layer.Panel.bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getPosition(), Vec2(360, 640));
    EXPECT_EQ(bg->getContentSize(), Size(600, 800));
    EXPECT_TRUE(bg->isScale9Enabled());
    EXPECT_EQ(bg->getCapInsets(), Rect(20, 20, 60, 60));
    EXPECT_EQ(bg->getImagePath(), "Dialog/box.png");
    EXPECT_FLOAT_EQ(bg->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(bg->getScaleY(), 0.5f);

    auto close = at<Button>(root, "Layer.Panel.bg.closebtn");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->getTag(), 7);
    EXPECT_EQ(close->getImagePath(), "Dialog/close.png");
    EXPECT_EQ(close->getPressedImagePath(), "Dialog/close_on.png");
    EXPECT_EQ(close->getTitleText(), "Close");
    EXPECT_FLOAT_EQ(close->getTitleFontSize(), 30);
    EXPECT_EQ(close->getTitleColor(), (Color3B{255, 250, 240}));
    EXPECT_FALSE(close->isBright());
    EXPECT_TRUE(close->isTouchEnabled());  // buttons take touches unless told otherwise
    EXPECT_FLOAT_EQ(close->getZoomScale(), 0.2f);
    EXPECT_EQ(close->getContentSize(), Size(80, 80));

    auto title = at<Text>(root, "Layer.Panel.bg.title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "Help");
    EXPECT_FLOAT_EQ(title->getFontSize(), 40);
    EXPECT_EQ(title->getTextAreaSize(), Size(400, 0));
    EXPECT_EQ(title->getTextHorizontalAlignment(), TextHAlign::Center);
    EXPECT_TRUE(title->getLabel().isShadowEnabled());
    EXPECT_EQ(title->getLabel().getShadowOffset(), Vec2(1, -2));

    auto bar = at<LoadingBar>(root, "Layer.Panel.bg.bar");
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);  // 250 clamped
    EXPECT_EQ(bar->getDirection(), LoadingBarDirection::RightToLeft);
    EXPECT_EQ(bar->getContentSize(), Size(300, 20));

    // Children of a list are its items, of a page view its pages; both stay
    // reachable by name.
    auto list = at<ListView>(root, "Layer.Panel.bg.list");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "row2");
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 10);
    EXPECT_EQ(list->getGravity(), ListGravity::Left);
    EXPECT_FLOAT_EQ(list->getContentLength(), 210);
    EXPECT_NE(findByPath(root.get(), "Layer.Panel.bg.list.row2"), nullptr);
    auto pages = at<PageView>(root, "Layer.Panel.bg.PageView");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->getPages().size(), 2u);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);

    // Out-of-range numbers are clamped.
    auto plate = at<Sprite>(root, "Layer.plate");
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->getOpacity(), 255);
    EXPECT_EQ(plate->getColor(), (Color3B{0, 128, 255}));
    EXPECT_FALSE(plate->isVisible());
    EXPECT_EQ(plate->getLocalZOrder(), 5);
    EXPECT_FLOAT_EQ(plate->getRotation(), 30);
    EXPECT_EQ(plate->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(plate->getPosition(), Vec2(10, -20));
    EXPECT_TRUE(plate->isFlippedX());

    auto clip = at<ClippingNode>(root, "Layer.slot_node");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->getContentSize(), Size(300, 100));
}

// An unknown type is a plain node that keeps its children; a field of the
// wrong kind is ignored; an unregistered Particle is a plain node too.
TEST_F(LayoutReaderTest, UnknownTypesAndBadFieldsFallBackToDefaults) {
    NodePtr root = LayoutReader::load("Dialog/Sample");
    ASSERT_NE(root, nullptr);
    NodePtr odd = findByPath(root.get(), "Layer.odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->typeName(), "Node");
    EXPECT_EQ(odd->getPosition(), Vec2(0, 0));
    EXPECT_NE(findByPath(root.get(), "Layer.odd.inner"), nullptr);
    NodePtr coins = findByPath(root.get(), "Layer.coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->typeName(), "Node");
    EXPECT_FLOAT_EQ(coins->getPositionX(), 307);
}

TEST_F(LayoutReaderTest, RegisteredMakersBuildTheirTypes) {
    std::string file;
    LayoutReader::registerType("Particle", [&](const LayoutFields &f) -> NodePtr {
        file = f.text("file");
        auto n = Sprite::create();
        n->setTag(static_cast<int>(f.number("missing", 42)));
        return n;
    });
    NodePtr root = LayoutReader::load("Dialog/Sample");
    ASSERT_NE(root, nullptr);
    NodePtr coins = findByPath(root.get(), "Layer.coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->typeName(), "Sprite");
    EXPECT_EQ(file, "main/coins_1.plist");
    EXPECT_EQ(coins->getTag(), 42);
    EXPECT_EQ(coins->getName(), "coins");  // common fields applied after the maker
}

TEST_F(LayoutReaderTest, DottedLookup) {
    NodePtr root = LayoutReader::load("Dialog/Sample");
    ASSERT_NE(root, nullptr);
    struct Case {
        const char *path;
        const char *expected;  // name found, or null
        const char *missing;   // the step named as not found
    };
    const Case cases[] = {
        {"Layer.Panel.bg.closebtn", "closebtn", ""},
        {"Layer\\Panel\\bg", "bg", ""},
        {"Layer", "Layer", ""},
        {"Layer.missing.bg", nullptr, "missing"},
        {"Layer.Panel.bg.closebtn.more", nullptr, "more"},
        {"", nullptr, ""},
        {"Layer..Panel", nullptr, ""},
        {"Layer.", nullptr, ""},
        {"Sample.Layer", nullptr, "Sample"},  // paths start below the root
    };
    for (const Case &c : cases) {
        std::string missing = "unset";
        NodePtr n = findByPath(root.get(), c.path, &missing);
        if (c.expected) {
            ASSERT_NE(n, nullptr) << c.path;
            EXPECT_EQ(n->getName(), c.expected) << c.path;
            EXPECT_EQ(missing, "unset") << c.path;
        } else {
            EXPECT_EQ(n, nullptr) << c.path;
            EXPECT_EQ(missing, c.missing) << c.path;
        }
    }
    EXPECT_EQ(findByPath(nullptr, "Layer"), nullptr);
}

TEST_F(LayoutReaderTest, MissingOrMalformedLayoutsGiveNull) {
    EXPECT_EQ(LayoutReader::load("Dialog/NoSuchLayout"), nullptr);
    EXPECT_EQ(LayoutReader::load("Dialog/Truncated"), nullptr);
    EXPECT_EQ(LayoutReader::load("../outside"), nullptr);
    const char *texts[] = {
        "",
        "{",
        "[1, 2, 3]",
        "null",
        "{\"root\": 5}",
        "{\"root\": [1]}",
        "{\"nope\": {}}",
        "{\"root\": {\"type\": \"Node\",}}",
        "\xff\xfe{}",
    };
    for (const char *t : texts) EXPECT_EQ(LayoutReader::loadFromString(t), nullptr) << t;

    // A readable root with broken parts still loads; the broken parts are dropped.
    NodePtr n = LayoutReader::loadFromString(
        R"({"root": {"name": "r", "children": [7, "x", {"name": "ok", "children": 3}]}})");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getChildrenCount(), 1u);
    EXPECT_NE(findByPath(n.get(), "ok"), nullptr);

    // A bare node object is accepted as the root; ".json" may be given.
    EXPECT_NE(LayoutReader::loadFromString(R"({"type": "Panel", "name": "p"})"), nullptr);
    EXPECT_NE(LayoutReader::load("Tiny.json"), nullptr);
}

TEST_F(LayoutReaderTest, DeepNestingIsCutNotCrashed) {
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += R"({"name": "n", "children": [)";
    deep += "{}";
    for (int i = 0; i < 5000; ++i) deep += "]}";
    NodePtr n = LayoutReader::loadFromString(R"({"root": )" + deep + "}");
    ASSERT_NE(n, nullptr);
    int depth = 0;
    for (Node *p = n.get(); !p->getChildren().empty(); p = p->getChildren()[0].get()) ++depth;
    EXPECT_EQ(depth, LayoutReader::kMaxDepth);
}

// Templates are copied for every row or page: a copy has the same look and
// names and is independent of the template.
TEST_F(LayoutReaderTest, CopiesOfTemplatesAreDeepAndIndependent) {
    NodePtr root = LayoutReader::load("Dialog/Sample");
    ASSERT_NE(root, nullptr);
    NodePtr bg = findByPath(root.get(), "Layer.Panel.bg");
    NodePtr copy = cloneNode(*bg);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->typeName(), "ImageView");
    EXPECT_EQ(copy->getContentSize(), bg->getContentSize());
    EXPECT_FLOAT_EQ(copy->getScaleX(), 1.5f);

    auto close = at<Button>(copy, "closebtn");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->getTitleText(), "Close");
    EXPECT_EQ(close->getImagePath(), "Dialog/close.png");
    EXPECT_FALSE(close->isBright());
    EXPECT_EQ(close->getTag(), 7);
    auto title = at<Text>(copy, "title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "Help");
    EXPECT_TRUE(title->getLabel().isShadowEnabled());
    auto list = at<ListView>(copy, "list");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getChildrenCount(), 2u);  // items are not copied twice
    auto pages = at<PageView>(copy, "PageView");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->getPages().size(), 2u);

    title->setString("Changed");
    EXPECT_EQ(at<Text>(root, "Layer.Panel.bg.title")->getString(), "Help");
    EXPECT_EQ(copy->getParent(), nullptr);
    scene->addChild(copy);  // a copy can go straight into the tree
}
