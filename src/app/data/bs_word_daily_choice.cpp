/*
 * Picks the daily puzzle of a grade for a date and remembers the pick, so that asking again for
 * the same date gives the same puzzle. A new date takes the grade's own counter as its puzzle
 * number and moves the counter on. Both values live in the stored settings, and one that is out of
 * range is logged and replaced.
 */
#include <algorithm>
#include <string>

#include "data/Constants.h"
#include "data/bs_word_daily.h"
#include "engine/log.h"
#include "util/DefaultUtil.h"

namespace bs_word_daily {

int choosePuzzle(int gradeIn, const std::string &monthSuffix, int day) {
    const int g = std::clamp(gradeIn, 1, kGradeCount);
    if (g != gradeIn) {
        engine::logWarn("bs_word_daily: no daily grade " + std::to_string(gradeIn));
    }
    const std::string dateKey = std::to_string(g) + "worddaily" + monthSuffix + std::to_string(day);
    // Zero stands for "not chosen yet", which is why it falls through to a new choice without a
    // warning.
    const long long stored = DefaultUtil::getInteger(dateKey, 0);
    if (stored > 0 && stored <= kPuzzleCount) {
        return static_cast<int>(stored);
    }
    if (stored != 0) {
        engine::logWarn("bs_word_daily: " + dateKey + " holds " + std::to_string(stored) +
                        ", not a puzzle number; choosing again");
    }
    const std::string counterKey = "worddailyLevel" + std::to_string(g);
    long long counter = DefaultUtil::getInteger(counterKey, 1);
    if (counter < 1 || counter > kPuzzleCount) {
        engine::logWarn("bs_word_daily: " + counterKey + " holds " + std::to_string(counter) +
                        ", starting again at 1");
        counter = 1;
    }
    // The date gets the counter as it was, not the advanced one: a counter of 7 gives puzzle 7 and
    // stores 8, and kPuzzleCount is followed by 1.
    const long long next = counter + 1 > kPuzzleCount ? 1 : counter + 1;
    // The day's choice and the advanced counter go in together.
    DefaultUtil::Batch()
        .putInteger(counterKey, static_cast<int>(next))
        .putInteger(dateKey, static_cast<int>(counter))
        .commit();
    return static_cast<int>(counter);
}

DailyWord getLevelWord(int g, const std::string &monthSuffix, int day) {
    return puzzle(g, choosePuzzle(g, monthSuffix, day));
}

DailyWord getLevelWord() { return getLevelWord(Daily_level, Daily_data, Daily_day); }

}  // namespace bs_word_daily
