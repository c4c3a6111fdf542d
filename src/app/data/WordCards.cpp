/*
 * Looks up a word's card in a table that is read from the card file on the first lookup and then
 * kept in one shared optional. The parser and the lookup both lowercase the word, and the two must
 * go on folding alike or words stop matching. A file that cannot be read counts as empty text, so
 * the table is still set and the file is not tried again until a reset.
 */
#include "data/WordCards.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace WordCards {

namespace {

constexpr const char *kFile = "cards/words.tsv";

std::optional<std::map<std::string, Card, std::less<>>> table_;

// Empty fields are kept, so n tabs give n + 1 fields: "a", tab, tab, "b" yields "a", "" and "b".
// The views point into the line and are valid only as long as its text.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return out;
        start = tab + 1;
    }
}

const std::map<std::string, Card, std::less<>> &table() {
    if (!table_) {
        auto text = engine::FileUtils::getInstance().readText(kFile);
        if (!text) engine::logWarn(std::string("WordCards: ") + kFile + " is missing; no cards");
        table_ = parse(text ? *text : std::string());
    }
    return *table_;
}

}  // namespace

std::map<std::string, Card, std::less<>> parse(std::string_view text) {
    std::map<std::string, Card, std::less<>> cards;
    int bad = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        auto f = splitTabs(line);
        if (f.size() != 6 || f[0].empty()) {
            ++bad;
            continue;
        }
        Card c{std::string(f[0]), std::string(f[1]), std::string(f[2]),
               std::string(f[3]), std::string(f[4]), std::string(f[5])};
        // Only the key is lowercased; the card keeps the file's spelling. The key is copied before
        // the card is moved from.
        std::string key = c.word;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        // When two lines share a word in any case, the later one wins.
        cards.insert_or_assign(std::move(key), std::move(c));
    }
    if (bad) engine::logWarn("WordCards: skipped " + std::to_string(bad) + " malformed line(s)");
    return cards;
}

std::optional<Card> find(std::string_view word) {
    std::string key(word);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    const auto &t = table();
    auto it = t.find(key);
    if (it == t.end()) return std::nullopt;
    return it->second;
}

void reset() { table_.reset(); }

}  // namespace WordCards
