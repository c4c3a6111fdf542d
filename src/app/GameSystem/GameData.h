// The player's statistics: experience level, coins, experience, stars,
// login days, keys, best combo and crowns. Ten numbered entries saved as one
// comma-list record "GameData" in id order.
#pragma once

#include <array>
#include <string>

inline constexpr int ID_LV = 1;        // experience level, 1 to 30
inline constexpr int ID_CoinNum = 2;   // coins
inline constexpr int ID_ExpTotal = 3;  // all experience ever earned
inline constexpr int ID_ExpLv = 4;     // experience within the current level
inline constexpr int ID_Stars = 5;     // sum of the best stars of all levels
inline constexpr int ID_LoginDay = 6;  // days on which the game was started
inline constexpr int ID_Slotexp = 7;   // kept in the record, never changed
inline constexpr int ID_Key = 8;       // keys for opening past daily dates
inline constexpr int ID_Combo = 9;     // highest combo reached
inline constexpr int ID_Crown = 10;    // daily puzzles finished

namespace GameData {

inline constexpr int Count = 10;

struct Entry {
    const char *des;
    long long data;
};

// Entries by id; entries()[id - 1] is the entry of id.
std::array<Entry, Count> &entries();
// The value of an id (0, logged, for an id outside 1..10).
long long get(int id);
// Sets an entry in memory; follow a direct change with saveData().
void set(int id, long long value);

// The end-of-puzzle reward: experience (with a level-up) and coins both grow
// by amount; saves and posts the total experience to leaderboard 1. The save
// flag is ignored: this always saves.
void addGameExp(long long amount, bool save = true);
// Coins grow by amount (negative spends).
void addCoin(long long amount, bool save);
void addData(int id, long long amount, bool save);
// A new best combo replaces the old one; an equal or lower one does nothing.
void setCombo(long long combo, bool save);
void saveData();
// Reads "GameData" into the entries, if present.
void getData();
// Adds experience within the level; every level whose experience is
// exceeded is left and pays the new level's coins. At level 30 the
// experience stops at 90000.
void addLvExp(long long amount);

// The record text as saveData writes it.
std::string record();
// Entries back to their defaults: 1,500,0,0,0,0,0,10,0,0.
void reset();

}  // namespace GameData
