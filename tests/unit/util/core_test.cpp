// Splitting lists, node paths, the countdown text and direction angles.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "util/Util.h"
#include "util/core.h"

namespace {

using Strings = std::vector<std::string>;
using Numbers = std::vector<std::optional<long long>>;

// N separators give N + 1 fields, so an empty text is one empty field and "1,2," ends in an empty
// one. Characters other than the given separator stay in the field, as the comma does in "b,c".
TEST(CoreSplit, FieldsAtEverySeparator) {
    struct Case {
        std::string text;
        char sep;
        Strings want;
    } cases[] = {
        {"a,b", ',', {"a", "b"}},      {"", ',', {""}},      {"a||b", '|', {"a", "", "b"}},
        {"1,2,", ',', {"1", "2", ""}}, {",", ',', {"", ""}}, {"whole", ',', {"whole"}},
        {"a|b,c", '|', {"a", "b,c"}},
    };
    for (const auto &c : cases) EXPECT_EQ(core::split(c.text, c.sep), c.want) << c.text;
}

// A field that does not convert keeps its place as an absent value, so positions still match the
// text. Outer spaces and one sign are accepted, but the whole field must be a decimal integer:
// "3a" is absent, not 3. The largest long long converts, and one more is absent, not clamped.
TEST(CoreSplit, AsNumbersLeavesUnconvertedFieldsAbsent) {
    struct Case {
        std::string text;
        Numbers want;
    } cases[] = {
        {"1,,3", {1, std::nullopt, 3}},
        {"", {std::nullopt}},
        {" 7 ,-2,+4", {7, -2, 4}},
        {"1.5,x,0x10,3a,- 1",
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"9223372036854775807,9223372036854775808", {9223372036854775807LL, std::nullopt}},
        {"+-1,--1, ", {std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const auto &c : cases) EXPECT_EQ(core::split(c.text, ',', true), c.want) << c.text;
}

TEST(CoreSplit, SplitIsAbsentForEmptyTextAndCutsAtWholeSeparators) {
    // This differs from split, which turns an empty text into one empty field.
    EXPECT_EQ(core::Split("", ","), std::nullopt);
    struct Case {
        std::string text, sep;
        Strings want;
    } cases[] = {
        {"5", ",", {"5"}},      {"1,,3,", ",", {"1", "", "3", ""}}, {"a::b:c", "::", {"a", "b:c"}},
        {"::", "::", {"", ""}}, {"a:::b", "::", {"a", ":b"}},       {"abc", "", {"abc"}},
    };
    // The separator is a string matched whole from the left, so "a:::b" is cut after its second
    // colon and leaves ":b". An empty separator cuts nowhere.
    for (const auto &c : cases) {
        auto got = core::Split(c.text, c.sep);
        // Dereferencing an absent optional is undefined, so the test must stop here.
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, c.want) << c.text << " at " << c.sep;
    }
}

TEST(GetChild, FollowsDottedAndBackslashPaths) {
    // The tree is root, then Layer, then Panel beside an unnamed sibling. Paths begin at the
    // root's children and do not name the root.
    auto root = engine::Node::create();
    auto layer = engine::Node::create();
    layer->setName("Layer");
    auto panel = engine::Node::create();
    panel->setName("Panel");
    auto unnamed = engine::Node::create();
    root->addChild(layer);
    layer->addChild(panel);
    layer->addChild(unnamed);

    EXPECT_EQ(get_child(root, "Layer"), layer);
    EXPECT_EQ(get_child(root, "Layer.Panel"), panel);
    EXPECT_EQ(get_child(root, "Layer\\Panel"), panel);
    // A step that finds nothing ends the walk with null, whether it comes first, last or below a
    // leaf.
    EXPECT_EQ(get_child(root, "Missing.Panel"), nullptr);
    EXPECT_EQ(get_child(root, "Layer.Missing"), nullptr);
    EXPECT_EQ(get_child(root, "Layer.Panel.Deeper"), nullptr);
    EXPECT_EQ(get_child(engine::NodePtr(), "Layer"), nullptr);
    // An empty name never reaches an unnamed child.
    EXPECT_EQ(get_child(root, ""), nullptr);
    // Here the empty name is looked up under Layer, right where the unnamed child sits.
    EXPECT_EQ(get_child(root, "Layer."), nullptr);
    EXPECT_EQ(get_child(root, "Layer..Panel"), nullptr);
}

// Minutes are padded to two digits but may grow past them, with no hours field: 6000 / 60 gives
// "100:00". Negative times show as zero.
TEST(UtilConertTime, MinutesAndSecondsUncapped) {
    struct Case {
        long long t;
        std::string want;
    } cases[] = {{0, "00:00"},   {59, "00:59"},    {61, "01:01"}, {720, "12:00"},
                 {599, "09:59"}, {6000, "100:00"}, {-5, "00:00"}, {3599, "59:59"}};
    for (const auto &c : cases) EXPECT_EQ(Util::conertTime(c.t), c.want) << c.t;
}

// The angle is the negated atan2(y, x) in degrees, so (1, -1) gives 45. Straight left is -180, not
// 180, and the zero vector gives 0.
TEST(GetDegressFromXY, ClockwiseFromPositiveX) {
    struct Case {
        float x, y, want;
    } cases[] = {{0, 1, -90},   {0, -1, 90}, {1, -1, 45}, {1, 0, 0},
                 {-1, 0, -180}, {0, 0, 0},   {1, 1, -45}};
    for (const auto &c : cases) {
        EXPECT_NEAR(GetDegressFromXY(c.x, c.y), c.want, 1e-4) << c.x << "," << c.y;
    }
}

}  // namespace
