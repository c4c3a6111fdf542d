// The card table: reading it, and the committed table giving every answer
// word of the levels and the daily puzzles a whole card.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/WordCards.h"
#include "data/bs_level_word.h"
#include "data/bs_word_daily.h"
#include "engine/file_utils.h"

namespace {

// Reads the table straight from the source tree, without the game's search paths. A file that
// can't be opened gives an empty string, which shows up later as words without cards.
std::string committedTable() {
    std::ifstream f(std::string(WW_SOURCE_DIR) + "/res/cards/words.tsv", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Empty pieces are dropped, so "AT||CAT" gives AT and CAT.
std::vector<std::string> split(const std::string &joined) {
    std::vector<std::string> out;
    std::stringstream ss(joined);
    for (std::string w; std::getline(ss, w, '|');)
        if (!w.empty()) out.push_back(w);
    return out;
}

// Cards are keyed by the word in lower case while the card keeps its own spelling: "Bat" is found
// under "bat". A repeated key keeps the later row, so three good rows leave two cards.
TEST(WordCards, ParseKeepsWholeRowsAndSkipsBrokenOnes) {
    const auto cards = WordCards::parse(
        "# word\tpos\tdefinition\texample\tzh_hans\tzh_hant\n"
        "cat\tnoun\ta small furry pet\t\t\xE7\x8C\xAB\t\xE8\xB2\x93\r\n"
        "\n"
        "dog\tnoun\tonly three fields\n"          // too few fields
        "\tnoun\tno word\tx\ty\tz\n"              // no word
        "Bat\tnoun\ta flying mammal\tbats fly\t\t\n"  // empty glosses are fine
        "cat\tverb\tthe later row wins\t\t\t");   // no final newline
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards.at("cat").pos, "verb");
    EXPECT_EQ(cards.at("bat").word, "Bat");
    EXPECT_EQ(cards.at("bat").example, "bats fly");
    EXPECT_TRUE(cards.at("bat").glossHant.empty());
    EXPECT_TRUE(WordCards::parse("").empty());
}

TEST(WordCards, AMissingTableGivesNoCardsAndNoCrash) {
    auto &files = engine::FileUtils::getInstance();
    // A copy, so it still holds the old paths after they are replaced.
    const auto saved = files.getSearchPaths();
    files.setSearchPaths({"/nonexistent-folder/"});
    // Drops cards an earlier test may have loaded; otherwise find could answer from them and never
    // miss the table.
    WordCards::reset();
    EXPECT_FALSE(WordCards::find("cat"));
    files.setSearchPaths(saved);
    // Comes after the paths are restored, so later lookups don't inherit this test's empty result.
    WordCards::reset();
}

TEST(WordCards, EveryAnswerWordHasAWholeCard) {
    const auto cards = WordCards::parse(committedTable());
    std::vector<std::string> answers;
    for (const auto &row : BsLevelWorld::kRows)
        for (auto &w : split(row.Words)) answers.push_back(w);
    for (const auto &grade : bs_word_daily::kTables)
        for (const auto &row : grade)
            for (auto &w : split(row.Words)) answers.push_back(w);
    // With empty tables the loop below would pass without checking anything.
    ASSERT_GT(answers.size(), 1000u);
    for (std::string w : answers) {
        // The cast matters because tolower is undefined for negative char values.
        for (auto &c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto it = cards.find(w);
        // Must stop the test here: the next line dereferences the iterator.
        ASSERT_NE(it, cards.end()) << w << " has no card";
        const auto &c = it->second;
        EXPECT_FALSE(c.pos.empty()) << w;
        EXPECT_FALSE(c.definition.empty()) << w;
        EXPECT_FALSE(c.glossHans.empty()) << w << " has no simplified gloss";
        EXPECT_FALSE(c.glossHant.empty()) << w << " has no traditional gloss";
    }
}

}  // namespace
