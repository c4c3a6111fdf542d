// Rules every puzzle row obeys, as checks that name each broken rule; used
// on the compiled tables and on small broken rows that show each check bites.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/bs_level_word.h"
#include "data/bs_word_daily.h"
#include "util/core.h"

namespace content_rules {

using Problems = std::vector<std::string>;

// An empty field means no items, as with a level that has no bonus words, and is settled before
// split is asked. "A|B|C" gives three items.
inline std::vector<std::string> items(const std::string &field) {
    if (field.empty()) {
        return {};
    }
    return core::split(field, '|');
}

inline bool capitals(const std::string &w) {
    // all_of holds for an empty range, so the empty string needs its own refusal.
    return !w.empty() &&
           std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Each letter on the wheel may be used once per word. With A, T and E, "TEA" passes, but the
// second T of "TEAT" takes the count of T to -1. A letter that is not on the wheel starts at 0 and
// fails at its first use.
inline bool traceable(const std::string &word, const std::vector<std::string> &letters) {
    std::map<char, int> have;
    for (const auto &l : letters) {
        // Malformed letters are left out of the count here; commonRules reports them itself.
        if (l.size() == 1) {
            ++have[l[0]];
        }
    }
    for (char c : word) {
        if (--have[c] < 0) {
            return false;
        }
    }
    return true;
}

// Rules shared by level and daily rows: letters, answer words, bonus words.
inline void commonRules(const std::string &letterField, const std::string &wordField,
                        const std::string &bonusField, Problems &out) {
    auto letters = items(letterField);
    if (letters.size() < 3 || letters.size() > 6) {
        out.push_back("letter count " + std::to_string(letters.size()));
    }
    for (const auto &l : letters) {
        if (l.size() != 1 || !capitals(l)) {
            out.push_back("bad letter '" + l + "'");
        }
    }
    auto words = items(wordField);
    auto bonus = items(bonusField);
    if (words.empty()) {
        out.push_back("no answer words");
    }
    // One set covers both lists, so a bonus word that repeats an answer is reported too.
    std::set<std::string> seen;
    for (const auto *list : {&words, &bonus}) {
        for (const auto &w : *list) {
            if (w.size() < 2 || !capitals(w)) {
                out.push_back("bad word '" + w + "'");
            } else if (!traceable(w, letters)) {
                out.push_back("untraceable " + w);
            }
            if (!seen.insert(w).second) {
                out.push_back("repeated " + w);
            }
        }
    }
    // Compares neighbours, so words of equal length may stand in any order: lengths 3, 4, 4 pass,
    // while 4, 3 is reported. An empty list has no pairs to compare.
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i].size() < words[i - 1].size()) {
            out.push_back("not shortest first at " + words[i]);
        }
    }
}

// position is the row's place in the table counted from 1. An empty result means the row obeys the
// rules; otherwise it holds one entry for each broken rule found, since checking goes on after a
// problem.
inline Problems levelRow(const BsLevelWorld::Row &row, int position) {
    Problems out;
    if (row.Level != position) {
        out.push_back("Level field " + std::to_string(row.Level));
    }
    commonRules(row.Letter, row.Words, row.Bounds, out);
    auto letters = items(row.Letter);
    auto words = items(row.Words);
    auto bonus = items(row.Bounds);
    size_t longest = 0;
    size_t shortest = 99;
    for (const auto &w : words) {
        longest = std::max(longest, w.size());
        shortest = std::min(shortest, w.size());
    }
    if (words.size() > 8) {
        out.push_back("more than 8 answers");
    }
    // The early levels have tighter limits. Position 10 falls in the first band, 11 and 26 in the
    // second, and from 27 on the common rules and the cap of 8 answers are what remains.
    if (position <= 10) {
        if (letters.size() != 3 || words.size() < 2 || words.size() > 3 || longest > 3 ||
            !bonus.empty()) {
            out.push_back("outside the limits of levels 1-10");
        }
    } else if (position <= 26) {
        if (letters.size() < 3 || letters.size() > 4 || words.size() < 2 || words.size() > 6 ||
            longest > 4 || bonus.size() > 1) {
            out.push_back("outside the limits of levels 11-26");
        }
    }
    return out;
}

inline int dailyPoints(const std::vector<std::string> &words) {
    int sum = 0;
    for (const auto &w : words) {
        sum += bs_word_daily::wordPoints(static_cast<int>(w.size()));
    }
    return sum;
}

inline Problems dailyRow(const bs_word_daily::Row &row, int grade, int position) {
    Problems out;
    // Daily rows keep their number as text, so the position is turned into text for the
    // comparison.
    if (row.Level != std::to_string(position)) {
        out.push_back(std::string("Level field ") + row.Level);
    }
    commonRules(row.Letter, row.Words, "", out);
    const auto &g = bs_word_daily::grade(grade);
    auto letters = items(row.Letter);
    auto words = items(row.Words);
    if (static_cast<int>(letters.size()) != g.letters) {
        out.push_back("grade letter count " + std::to_string(letters.size()));
    }
    for (const auto &w : words) {
        int n = static_cast<int>(w.size());
        if (n < g.shortest || n > g.longest) {
            out.push_back("length outside the grade: " + w);
        }
    }
    int count = static_cast<int>(words.size());
    if (count < g.fewestWords || count > g.mostWords) {
        out.push_back("word count " + std::to_string(count));
    }
    // Finding all the words must be enough to reach the goal. Words of 4, 4 and 6 letters give 25
    // + 25 + 55 = 105, which falls short of the 120 of grade 3.
    if (dailyPoints(words) < g.goal) {
        out.push_back("goal out of reach: " + std::to_string(dailyPoints(words)));
    }
    return out;
}

// Sorted letters of a row: the same wheel whatever the order on the plate.
inline std::string letterSet(const char *field) {
    std::string s;
    for (const auto &l : items(field)) {
        s += l;
    }
    // "T|A|E" and "E|A|T" both become "AET". A letter that occurs twice stays twice, so wheels
    // that differ in their count of a letter stay apart.
    std::sort(s.begin(), s.end());
    return s;
}

}  // namespace content_rules
