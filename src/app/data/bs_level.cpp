/*
 * Looks up an experience row, clamping first: 0 gives level 1, 31 gives level 30.
 */
#include "data/bs_level.h"

namespace bs_level {

const LevelRow &row(long long level) {
    if (level < 1) level = 1;
    if (level > MaxExpLevel) level = MaxExpLevel;
    return GameLevel[static_cast<std::size_t>(level - 1)];
}

}  // namespace bs_level
