#include "data/bs_level_word.h"

#include <algorithm>

#include "engine/log.h"

namespace BsLevelWorld {

std::vector<std::string> splitList(const std::string &field) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (true) {
        auto bar = field.find('|', start);
        if (bar == std::string::npos) {
            out.push_back(field.substr(start));
            return out;
        }
        out.push_back(field.substr(start, bar - start));
        start = bar + 1;
    }
}

LevelWord getLevelWord(int level) {
    int n = std::clamp(level, 1, kLevelCount);
    if (n != level) {
        engine::logWarn("BsLevelWorld: no level " + std::to_string(level) + ", using level " +
                        std::to_string(n));
    }
    const Row &row = kRows[static_cast<size_t>(n - 1)];
    return LevelWord{splitList(row.Letter), splitList(row.Words), splitList(row.Bounds)};
}

}  // namespace BsLevelWorld
