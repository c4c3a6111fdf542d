// The list of real words: how its text is read, and the list the game ships.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/RealWords.h"

namespace {

TEST(RealWords, ParseKeepsWholeWordsOfThreeCapitalsOrMore) {
    const auto words =
        RealWords::parse("# a note\nOUR\r\nGO\nTOO\n\nlower\nA-B\nSEVERAL\n#TEA\nT\xC3\x89\x41\n");
    EXPECT_EQ(words, (std::set<std::string, std::less<>>{"OUR", "TOO", "SEVERAL"}));
    EXPECT_TRUE(RealWords::parse("").empty());
    EXPECT_TRUE(RealWords::parse("OUR").count("OUR"));  // no final line break
}

TEST(RealWords, TheShippedListHoldsTraceableWordsOnly) {
    std::ifstream in(std::string(WW_SOURCE_DIR) + "/res/" + RealWords::kFile, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const auto words = RealWords::parse(text);
    // Compact: only words some plate of three to six tiles can spell.
    EXPECT_GT(words.size(), 1000u);
    EXPECT_LT(text.size(), 64u * 1024);
    for (const auto &w : words) EXPECT_LE(w.size(), 6u) << w;
    // Real words the puzzles leave out, and ones they ask for.
    for (const char *w : {"GOA", "RIA", "KOTO", "OUR", "TOOK"}) EXPECT_TRUE(words.count(w)) << w;
    for (const char *w : {"OGA", "ORU", "TK"}) EXPECT_FALSE(words.count(w)) << w;
}

}  // namespace
