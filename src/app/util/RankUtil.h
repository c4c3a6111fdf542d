// Leaderboards on the host's game services: post the player's totals, and
// ask the host to show its leaderboard screen. Off the phone both do nothing.
#pragma once

#include <string_view>

#include "data/RankConfig.h"

// Passed with each submission; only the first submission of a run on the
// phone carries true.
extern bool isConnect;

namespace RankUtil {

// Leaderboards by position (1 experience, 2 stars, 3 crowns).
inline constexpr int Rank_Exp = 1;
inline constexpr int Rank_Stars = 2;
inline constexpr int Rank_Crown = 3;

void commit_leader(std::string_view id, long long value);
// commit_leader with the identifier of leaderboard 1..3.
void commitRank(int index, long long value);
void getAllLeaderboards();
// The main menu's leaderboard button: posts the three totals in order, then
// opens the host's leaderboards.
void showLeaderboards();
void reset();

}  // namespace RankUtil
