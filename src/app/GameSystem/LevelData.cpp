/*
 * Keeps the player's progress under separate keys and turns level numbers into chapter and entry
 * positions on the way. The open level, chapter totals and bonus words live in shared variables,
 * while stars, scores and daily grades are read from storage at each call. A rise in stars runs
 * through saveLevelsStars into the total in GameData, the leaderboard, the chapter's record and
 * ChapterData. getChapterData has to run before getBoundsData, which compares the saved words with
 * Open_level.
 */
#include "GameSystem/LevelData.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include <engine/log.h>

#include "GameSystem/GameData.h"
#include "GameSystem/Record.h"
#include "util/DefaultUtil.h"
#include "util/RankUtil.h"
#include "util/core.h"

int Open_level = 1;
int Open_Chapter = 1;
int cur_level = 1;
long long BoundsWordNum = 0;
std::vector<std::string> BoundsWords;

namespace LevelData {

std::array<int, ChapterNum> ChapterData{};

namespace {

template <size_t N>
std::array<long long, N> zeros() {
    return std::array<long long, N>{};
}

// Clamps before narrowing, so a huge stored number becomes hi instead of wrapping to some other
// int.
int clampInt(long long v, int lo, int hi) {
    return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

}  // namespace

// Taking 1 off first keeps multiples of five in their own chapter: level 5 gives 4 / 5 + 1 = 1,
// level 6 gives 2.
int chapterOf(int level) { return (level - 1) / LevelsPerChapter + 1; }

// Counts from 1 to 5, so array users subtract 1: level 10 is in chapter 2 and gives 10 - 5 = 5.
int entryInChapter(int level) { return level - LevelsPerChapter * (chapterOf(level) - 1); }

// Adding 4 before the division rounds up: 5 gives 1 and 6 gives 2. With every level passed, 151
// gives 31, one more than there are chapters, so the result needs a check before it indexes
// ChapterData.
int openChapterOf(int openLevel) { return (openLevel + LevelsPerChapter - 1) / LevelsPerChapter; }

std::string monthSuffix(int year, int month) {
    return std::to_string(year) + std::to_string(month);
}

std::string dateSuffix(int year, int month, int day) {
    return monthSuffix(year, month) + std::to_string(day);
}

void getChapterData() {
    auto v = zeros<ChapterNum>();
    Record::load("chapterdata", v);
    for (size_t i = 0; i < ChapterNum; ++i) {
        // A chapter holds 5 levels of at most 3 stars.
        ChapterData[i] = clampInt(v[i], 0, LevelsPerChapter * 3);
    }
    const int stored = DefaultUtil::getInteger("Open_level", 1);
    Open_level = std::clamp(stored, 1, MaxLevel + 1);
    if (Open_level != stored) {
        engine::logWarn("saved \"Open_level\" " + std::to_string(stored) + " is outside 1.." +
                        std::to_string(MaxLevel + 1) + "; using " + std::to_string(Open_level));
    }
    // Open_Chapter has no key of its own; it is derived here, after the clamp, from the corrected
    // level.
    Open_Chapter = openChapterOf(Open_level);
}

void saveChapterData() {
    std::array<long long, ChapterNum> v{};
    for (size_t i = 0; i < ChapterNum; ++i) v[i] = ChapterData[i];
    Record::save("chapterdata", v);
}

std::array<int, LevelsPerChapter> getLevelsStars(int chapter) {
    auto v = zeros<LevelsPerChapter>();
    Record::load("chaplevelstar" + std::to_string(chapter), v);
    std::array<int, LevelsPerChapter> out{};
    for (size_t i = 0; i < LevelsPerChapter; ++i) out[i] = clampInt(v[i], 0, 3);
    return out;
}

void saveLevelsStars(int level, int stars) {
    // Guards the indexes below: level 0 would give entry 0 and so index -1, and level 151 would
    // give chapter 31, past the end of ChapterData.
    if (level < 1 || level > MaxLevel) {
        engine::logWarn("stars for level " + std::to_string(level) + " ignored: no such level");
        return;
    }
    stars = std::clamp(stars, 0, 3);
    const int chapter = chapterOf(level);
    auto best = getLevelsStars(chapter);
    // A reference into best, so the assignment further down also changes the array that is saved
    // and summed.
    int &old = best[static_cast<size_t>(entryInChapter(level) - 1)];
    if (stars <= old) return;
    // Only the gain counts: going from 2 to 3 stars adds 1, so replays are not counted twice. It
    // must run before old is overwritten, or the difference would be 0.
    GameData::addData(ID_Stars, stars - old, true);
    RankUtil::commitRank(RankUtil::Rank_Stars, GameData::get(ID_Stars));
    old = stars;
    std::array<long long, LevelsPerChapter> v{};
    for (size_t i = 0; i < LevelsPerChapter; ++i) v[i] = best[i];
    Record::save("chaplevelstar" + std::to_string(chapter), v);
    // Summed afresh from the five entries instead of adding the gain, so the chapter total agrees
    // with the stars just saved.
    ChapterData[static_cast<size_t>(chapter - 1)] = std::accumulate(best.begin(), best.end(), 0);
    saveChapterData();
}

int getLevelScore(int level) {
    return DefaultUtil::getInteger("levelscore" + std::to_string(level), 0);
}

void saveLevelScore(int level, int score) {
    DefaultUtil::putInteger("levelscore" + std::to_string(level), score);
}

std::array<int, DaysPerMonthRecord> getDailyLevelData(const std::string &suffix) {
    auto v = zeros<DaysPerMonthRecord>();
    Record::load("DailyLevelData" + suffix, v);
    std::array<int, DaysPerMonthRecord> out{};
    for (size_t i = 0; i < DaysPerMonthRecord; ++i) out[i] = clampInt(v[i], 0, MaxDailyLevel);
    return out;
}

void saveDailyLevelData(const std::string &suffix, int day, int grade) {
    if (day < 1 || day > DaysPerMonthRecord) {
        engine::logWarn("daily progress for day " + std::to_string(day) + " ignored");
        return;
    }
    // Read the stored fields as they are, so only this day's entry changes.
    auto v = zeros<DaysPerMonthRecord>();
    const std::string key = "DailyLevelData" + suffix;
    Record::load(key, v);
    // Replaces the entry even when the old grade was higher, and stores it unclamped;
    // getDailyLevelData holds it to 0 to 3 when reading.
    v[static_cast<size_t>(day - 1)] = grade;
    Record::save(key, v);
}

void getBoundsData() {
    BoundsWordNum = DefaultUtil::getInteger("BoundsDataNum", 0);
    // Cleared before the checks, so each early return leaves the list empty. The count above is
    // kept whatever level the words belong to.
    BoundsWords.clear();
    const auto fields = core::Split(DefaultUtil::getString("BoundsData", ""), ",");
    // The text is a level, a comma and words joined by bars: "12,CAT|DOG" gives two words while
    // Open_level is 12 and none at another level.
    if (!fields || fields->size() < 2) return;
    const auto level = core::toNumber((*fields)[0]);
    if (!level || *level != Open_level) return;
    if (auto words = core::Split((*fields)[1], "|")) BoundsWords = std::move(*words);
}

void saveBoundsData() {
    // The jar's count and its words go in together.
    DefaultUtil::Batch batch;
    batch.putInteger("BoundsDataNum",
                     static_cast<int>(std::clamp<long long>(BoundsWordNum, INT_MIN, INT_MAX)));
    // With no words the stored text is left as it is; its level number keeps it from being read at
    // another open level.
    if (!BoundsWords.empty()) {
        std::string text = std::to_string(cur_level) + ",";
        for (size_t i = 0; i < BoundsWords.size(); ++i) {
            if (i) text += '|';
            text += BoundsWords[i];
        }
        batch.putString("BoundsData", text);
    }
    batch.commit();
}

void saveOpenLevel() { DefaultUtil::putInteger("Open_level", Open_level); }

int getLastPlay() { return DefaultUtil::getInteger("lastplay", 1); }

void updateLastPlay(int finishedLevel, int stars) {
    if (stars < 3 || Open_level <= MaxLevel) return;
    DefaultUtil::putInteger("lastplay", finishedLevel >= MaxLevel ? 1 : finishedLevel + 1);
}

// Changes memory only. The saved keys remain, so getChapterData and getBoundsData can bring the
// progress back.
void reset() {
    Open_level = 1;
    Open_Chapter = 1;
    cur_level = 1;
    BoundsWordNum = 0;
    BoundsWords.clear();
    ChapterData.fill(0);
}

}  // namespace LevelData
