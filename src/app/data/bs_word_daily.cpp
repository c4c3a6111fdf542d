/*
 * Serves the daily puzzles by grade and number, plus the grade settings and the points for a word.
 * Out-of-range grades and numbers are logged and moved to the nearest valid one, so the table
 * lookups stay in bounds.
 */
#include "data/bs_word_daily.h"

#include <algorithm>

#include "engine/log.h"
#include "util/core.h"

namespace bs_word_daily {

namespace {

constexpr std::array<Grade, kGradeCount> kGrades{{
    {4, 2, 4, 3, 11, 45},
    {5, 3, 5, 4, 15, 80},
    {6, 4, 6, 4, 14, 120},
}};

int clampGrade(int g) {
    int c = std::clamp(g, 1, kGradeCount);
    if (c != g) {
        engine::logWarn("bs_word_daily: no daily grade " + std::to_string(g) + ", using " +
                        std::to_string(c));
    }
    return c;
}

}  // namespace

const Grade &grade(int g) { return kGrades[static_cast<size_t>(clampGrade(g) - 1)]; }

int wordPoints(int letters) {
    static constexpr std::array<int, 6> kPoints{15, 20, 25, 30, 55, 75};
    // The table starts at two letters: 2 gives 15, 5 gives 30, 7 gives 75.
    if (letters < 2 || letters > 7) {
        return 0;
    }
    return kPoints[static_cast<size_t>(letters - 2)];
}

DailyWord puzzle(int gradeIn, int number) {
    const int g = clampGrade(gradeIn);
    const int n = std::clamp(number, 1, kPuzzleCount);
    if (n != number) {
        engine::logWarn("bs_word_daily: no daily puzzle " + std::to_string(number));
    }
    // puzzle(5, 0) reads grade 3, puzzle 1, at indexes [2][0].
    const Row &row = kTables[static_cast<size_t>(g - 1)][static_cast<size_t>(n - 1)];
    return DailyWord{core::split(row.Letter, '|'), core::split(row.Words, '|')};
}

}  // namespace bs_word_daily
