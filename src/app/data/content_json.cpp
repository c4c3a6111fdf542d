/*
 * Exports the compiled-in puzzle and text tables as JSON. contentJson walks the levels, the daily
 * tables grade by grade and the texts, while list turns each "|"-joined field into an array; the
 * three parts are then moved into one object.
 */
#include "data/content_json.h"

#include <string>
#include <vector>

#include "data/bs_level_word.h"
#include "data/bs_word_daily.h"
#include "data/bs_wordlanguage.h"
#include "util/core.h"

namespace Content {

namespace {

nlohmann::json list(const char *field) {
    nlohmann::json out = nlohmann::json::array();
    // An empty field skips the split, so it gives [] whatever split makes of empty text.
    if (*field != '\0') {
        for (auto &item : core::split(field, '|')) {
            out.push_back(item);
        }
    }
    return out;
}

}  // namespace

nlohmann::json contentJson() {
    nlohmann::json levels = nlohmann::json::array();
    for (const auto &row : BsLevelWorld::kRows) {
        levels.push_back({{"Level", row.Level},
                          {"Letter", list(row.Letter)},
                          {"Words", list(row.Words)},
                          {"Bounds", list(row.Bounds)}});
    }
    nlohmann::json daily = nlohmann::json::object();
    for (int g = 1; g <= bs_word_daily::kGradeCount; ++g) {
        nlohmann::json rows = nlohmann::json::array();
        // Grade g is stored at index g - 1 but keyed by its own number, "1" for the first.
        for (const auto &row : bs_word_daily::kTables[static_cast<size_t>(g - 1)]) {
            rows.push_back(
                {{"Level", row.Level}, {"Letter", list(row.Letter)}, {"Words", list(row.Words)}});
        }
        daily[std::to_string(g)] = std::move(rows);
    }
    nlohmann::json texts = nlohmann::json::object();
    for (const auto &row : dbs_wordlanguage::rows()) {
        // Ids become string keys, as JSON requires; the row's des note is left out.
        texts[std::to_string(row.id)] = {{"EN", row.EN}, {"CH", row.CH}, {"TW", row.TW}};
    }
    return {
        {"levels", std::move(levels)}, {"daily", std::move(daily)}, {"texts", std::move(texts)}};
}

}  // namespace Content
