/*
 * Fetches one level's puzzle and cuts its three "|"-separated fields into lists; a level outside
 * the table is logged and replaced by the nearest one.
 */
#include "data/bs_level_word.h"

#include <algorithm>

#include "engine/log.h"
#include "util/core.h"

namespace BsLevelWorld {

LevelWord getLevelWord(int level) {
    int n = std::clamp(level, 1, kLevelCount);
    if (n != level) {
        engine::logWarn("BsLevelWorld: no level " + std::to_string(level) + ", using level " +
                        std::to_string(n));
    }
    // Level 1 sits at index 0; n is already clamped, so the index stays inside.
    const Row &row = kRows[static_cast<size_t>(n - 1)];
    return LevelWord{core::split(row.Letter, '|'), core::split(row.Words, '|'),
                     core::split(row.Bounds, '|')};
}

}  // namespace BsLevelWorld
