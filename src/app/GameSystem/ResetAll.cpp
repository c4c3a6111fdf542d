/*
 * Hands the reset to each module in turn, Constants first; the random generator is not among them,
 * since Startup::resetAll resets it separately.
 */
#include "GameSystem/ResetAll.h"

#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "data/dbs_Achievement.h"
#include "util/AudioUtil.h"
#include "util/RankUtil.h"
#include "util/UtilLanguage.h"

void resetAllModules() {
    Constants::reset();
    AudioUtil::reset();
    RankUtil::reset();
    Util::resetLanguage();
    EnergySystem::reset();
    GameData::reset();
    LevelData::reset();
    dbs_Achievement::reset();
}
