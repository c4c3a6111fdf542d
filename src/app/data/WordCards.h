// The word cards: for a word of our puzzles, its part of speech, a short
// English definition, an example and a Chinese gloss in both scripts. The
// table (res/cards/words.tsv) is made offline by tools/wordcards and read
// the first time a card is asked for.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace WordCards {

struct Card {
    std::string word;
    std::string pos;
    std::string definition;
    std::string example;
    std::string glossHans;  // simplified
    std::string glossHant;  // traditional
};

// The card of a word (any case); absent when the table has none.
std::optional<Card> find(std::string_view word);

// Reads a table: one card a line, six tab-separated fields; '#' lines are
// notes. A malformed line is skipped with a log line.
std::map<std::string, Card, std::less<>> parse(std::string_view text);

// Forgets the loaded table (the next find reads it again).
void reset();

}  // namespace WordCards
