// Identifiers of the three leaderboards of this deployment, in order: total
// experience, total stars, crowns. They belong to the deployment's game
// services project; a build for another project passes its own with
// -DWW_RANK_ID_EXP=... -DWW_RANK_ID_STARS=... -DWW_RANK_ID_CROWN=...
#pragma once

#include <array>
#include <string_view>

#ifndef WW_RANK_ID_EXP
#define WW_RANK_ID_EXP "WWLBEXPTOTAL000001"
#endif
#ifndef WW_RANK_ID_STARS
#define WW_RANK_ID_STARS "WWLBSTARTOTAL00002"
#endif
#ifndef WW_RANK_ID_CROWN
#define WW_RANK_ID_CROWN "WWLBCROWNTOTAL0003"
#endif

// Rank_ID[0] is leaderboard 1 (experience), [1] stars, [2] crowns.
inline constexpr std::array<std::string_view, 3> Rank_ID{WW_RANK_ID_EXP, WW_RANK_ID_STARS,
                                                         WW_RANK_ID_CROWN};
