// How far the player has come: the open level, the best stars and score of
// every level, the star total of every chapter, the daily grades finished on
// each date, and the bonus words found at the open level.
//
// Level n belongs to chapter (n - 1) / 5 + 1 and is entry n - 5 (chapter - 1)
// of it. Key suffixes are decimal numbers without leading zeros; a month
// suffix is the four-digit year followed by the month 1..12, a date suffix
// the month suffix followed by the day 1..31.
#pragma once

#include <array>
#include <string>
#include <vector>

inline constexpr int MaxLevel = 150;
inline constexpr int MaxDailyLevel = 3;

// Highest open level, 1 to 151 (151: every level passed).
extern int Open_level;
// Chapter of the open level: Open_level / 5 rounded up.
extern int Open_Chapter;
// Level being played or about to be played.
extern int cur_level;
// Bonus words collected towards the jar, and those found at the open level.
extern long long BoundsWordNum;
extern std::vector<std::string> BoundsWords;

namespace LevelData {

inline constexpr int ChapterNum = 30;
inline constexpr int LevelsPerChapter = 5;
inline constexpr int DaysPerMonthRecord = 31;

// Stars collected per chapter; ChapterData[c - 1] is chapter c.
extern std::array<int, ChapterNum> ChapterData;

int chapterOf(int level);
int entryInChapter(int level);
// Open_level / 5 rounded up.
int openChapterOf(int openLevel);

std::string monthSuffix(int year, int month);
std::string dateSuffix(int year, int month, int day);

// Chapter totals from "chapterdata" (zeros first), "Open_level" (default 1,
// held to 1..151) and Open_Chapter.
void getChapterData();
void saveChapterData();
// The five best stars (0 to 3; above 3 read as 3) of a chapter's levels.
std::array<int, LevelsPerChapter> getLevelsStars(int chapter);
// Keeps the better of the stored and the new stars. A rise adds to the
// chapter total and to the total stars (saved, posted to leaderboard 2).
void saveLevelsStars(int level, int stars);
int getLevelScore(int level);
void saveLevelScore(int level, int score);
// Finished grades (0 to 3) of days 1 to 31 of a month.
std::array<int, DaysPerMonthRecord> getDailyLevelData(const std::string &monthSuffix);
// Sets one day's entry and writes all 31 back.
void saveDailyLevelData(const std::string &monthSuffix, int day, int grade);
// BoundsWordNum from "BoundsDataNum"; BoundsWords from "BoundsData" when it
// belongs to the open level, else empty.
void getBoundsData();
// Writes the count, and the words with cur_level when there are any.
void saveBoundsData();
// Writes Open_level under "Open_level".
void saveOpenLevel();
// The level the main menu's play button starts once every level is open.
int getLastPlay();
// At the end of a level-mode puzzle: with 3 stars and every level open,
// "lastplay" becomes the next level (1 after level 150); otherwise nothing.
void updateLastPlay(int finishedLevel, int stars);

// Every value back to its initial one.
void reset();

}  // namespace LevelData
