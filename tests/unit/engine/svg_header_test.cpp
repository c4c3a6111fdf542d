// The SVG root tag read and cut as text: the size the rasteriser will give a
// file, and a piece of a drawing as a drawing of its own.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/svg_header.h"

using namespace engine;

namespace {

std::vector<uint8_t> bytes(const std::string &s) { return {s.begin(), s.end()}; }
std::string text(const std::vector<uint8_t> &b) { return {b.begin(), b.end()}; }

}  // namespace

TEST(SvgHeader, SizeIsReadAsTheRasteriserReadsIt) {
    struct Case {
        const char *svg;
        std::optional<Size> size;
    } cases[] = {
        {R"(<svg width="720" height="1280">)", Size(720, 1280)},
        {R"(<svg height='2in' width="48px" >)", Size(48, 192)},
        {R"(<svg viewBox="0 0 64 32">)", Size(64, 32)},
        {R"(<svg viewBox="0,0,64,32" width="50%" height="50%">)", Size(64, 32)},
        {R"(<svg data-width="5" viewBox="0 0 8 8">)", Size(8, 8)},
        {R"(<svg width="0" height="10">)", std::nullopt},
        {R"(<svg viewBox="0 0 1e39 32">)", std::nullopt},  // beyond a float
        {R"(<svg viewBox="0 0 64">)", std::nullopt},
        {R"(<rect width="5" height="5"/>)", std::nullopt},
        {R"(<svg width="5" height="5")", std::nullopt},  // the tag never ends
        {R"(<svg id="a>b" width="3" height="4"/>)", Size(3, 4)},  // ">" inside a value
        // A tag that is not a run of name="value" pairs is not read at all:
        // read some other way, it could be cut wrongly.
        {R"(<svg width="5"height="5">)", std::nullopt},
        {R"(<svg width=5 height=5 viewBox="0 0 8 8">)", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto got = svgSize(bytes(c.svg));
        ASSERT_EQ(got.has_value(), c.size.has_value()) << c.svg;
        if (got) {
            EXPECT_EQ(*got, *c.size) << c.svg;
        }
    }
}

TEST(SvgHeader, APieceIsTheDrawingWithItsOwnSizeAndViewBox) {
    const auto whole = bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="360" height="640" )"
                             R"(viewBox="0 0 720 1280"><rect width="720" height="1280"/></svg>)");
    const auto cut = svgPart(whole, Size(360, 640), Rect(0, 100, 360, 200));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(svgSize(*cut), Size(360, 200));
    EXPECT_EQ(svgAttribute(text(*cut), "viewBox"), "0 200 720 400");
    EXPECT_NE(text(*cut).find("<rect width=\"720\""), std::string::npos);  // the drawing stays
    // Cut again to its whole self, it is the same file: a tag near the end of
    // the part that is read for the size must not creep out of it.
    EXPECT_EQ(svgPart(*cut, Size(360, 200), Rect(0, 0, 360, 200)), cut);
    // A viewBox that would be fitted with bands cannot be cut evenly.
    EXPECT_FALSE(svgPart(bytes(R"(<svg width="100" height="100" viewBox="0 0 50 100">)"),
                         Size(100, 100), Rect(0, 0, 50, 50)));
    EXPECT_TRUE(svgPart(bytes(R"(<svg width="100" height="100" viewBox="0 0 50 100" )"
                              R"(preserveAspectRatio="none">)"),
                        Size(100, 100), Rect(0, 0, 50, 50)));
}
