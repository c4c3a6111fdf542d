// The text table: every text the player reads that is not fixed in a layout,
// by numeric id, in simplified Chinese, English and traditional Chinese.
#pragma once

#include <span>

namespace dbs_wordlanguage {

struct Row {
    int id;
    const char *des;  // what the text is for; never shown
    const char *CH;
    const char *EN;
    const char *TW;
};

// Every row, in increasing id order.
std::span<const Row> rows();
// The row of an id, or nullptr when the table has none.
const Row *find(int id);

}  // namespace dbs_wordlanguage
