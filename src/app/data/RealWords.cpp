/*
 * Answers whether a word is on a list that is read from the resources on first use and then kept
 * in memory. contains goes through words(), which loads and parses the file if nothing is held
 * yet; reset drops the set so that the next question loads it again.
 */
#include "data/RealWords.h"

#include <algorithm>
#include <optional>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace RealWords {

namespace {

// No value means the list has not been read; an empty set means it was read and held no words. The
// difference keeps a missing file from being tried, and warned about, at every question.
std::optional<std::set<std::string, std::less<>>> g_words;

const std::set<std::string, std::less<>> &words() {
    if (!g_words) {
        auto text = engine::FileUtils::getInstance().readText(kFile);
        g_words = parse(text ? *text : std::string());
        if (g_words->empty())
            engine::logWarn(std::string("real words: ") + kFile +
                            " is missing or empty; wrong words get no real-word note");
    }
    return *g_words;
}

}  // namespace

std::set<std::string, std::less<>> parse(std::string_view text) {
    std::set<std::string, std::less<>> out;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // The last line may lack a line break; the rest then becomes empty and the loop ends after
        // this line.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        // Files with Windows line ends leave a '\r' here, which would make the letter test below
        // reject every word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() < 3 || line.front() == '#') continue;
        if (!std::all_of(line.begin(), line.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            continue;
        out.emplace(line);
    }
    return out;
}

bool contains(const std::string &word) { return words().count(word) > 0; }

void reset() { g_words.reset(); }

}  // namespace RealWords
