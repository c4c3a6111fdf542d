// The experience table: for each experience level L = 1 to 30, the
// experience to earn within L to leave it (100 L^2) and the coins paid on
// arriving at L (10 L + 10).
#pragma once

#include <array>
#include <cstddef>

struct LevelRow {
    int Level;
    long long Exp;
    long long Gold;
};

inline constexpr int MaxExpLevel = 30;

namespace bs_level {

constexpr std::array<LevelRow, MaxExpLevel> makeTable() {
    std::array<LevelRow, MaxExpLevel> t{};
    for (int l = 1; l <= MaxExpLevel; ++l) {
        t[static_cast<std::size_t>(l - 1)] = {l, 100LL * l * l, 10LL * l + 10};
    }
    return t;
}

// GameLevel[L - 1] is the row of level L. Kept in this namespace: the
// level-mode play screen has the same name.
inline constexpr std::array<LevelRow, MaxExpLevel> GameLevel = makeTable();

// The row of level L, with L clamped to 1..30.
const LevelRow &row(long long level);

}  // namespace bs_level
