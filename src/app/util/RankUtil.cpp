/*
 * Sends scores to the host's leaderboards: showLeaderboards posts three stored totals through
 * commitRank and commit_leader, then asks for the host's screen.
 */
#include "util/RankUtil.h"

#include <engine/log.h>

#include "GameSystem/GameData.h"
#include "util/AppUtil.h"

bool isConnect = true;

namespace RankUtil {

void commit_leader(std::string_view id, long long value) {
    // Returning here off the phone also leaves isConnect untouched.
    if (!AppUtil::isPhone()) return;
    AppUtil::callHost(
        "RankGoogleServer", "commit",
        {host::textArg(std::string(id)), host::intArg(value), host::boolArg(isConnect)},
        host::Returns::Nothing);
    // Cleared after the first attempt whether or not the host call succeeded; reset() sets it
    // again.
    if (isConnect) isConnect = false;
}

void commitRank(int index, long long value) {
    // Positions start at 1, so 3 reads Rank_ID[2], and 0 is logged and dropped.
    if (index < 1 || index > static_cast<int>(Rank_ID.size())) {
        engine::logWarn("leaderboard " + std::to_string(index) + " does not exist");
        return;
    }
    commit_leader(Rank_ID[static_cast<size_t>(index - 1)], value);
}

void getAllLeaderboards() {
    if (!AppUtil::isPhone()) return;
    AppUtil::callHost("RankGoogleServer", "getAllLeaderboards", {}, host::Returns::Nothing);
}

void showLeaderboards() {
    commitRank(Rank_Exp, GameData::get(ID_ExpTotal));
    commitRank(Rank_Stars, GameData::get(ID_Stars));
    commitRank(Rank_Crown, GameData::get(ID_Crown));
    getAllLeaderboards();
}

void reset() { isConnect = true; }

}  // namespace RankUtil
