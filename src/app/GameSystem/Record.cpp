/*
 * Converts between a comma-separated text and a caller's span of numbers, on top of the key-value
 * store in DefaultUtil. The caller fills the span with defaults before load, because parse
 * overwrites only the fields it can read.
 */
#include "GameSystem/Record.h"

#include <engine/log.h>

#include "util/DefaultUtil.h"
#include "util/core.h"

namespace Record {

size_t parse(const std::string &key, const std::string &text, std::span<long long> fields) {
    const auto parts = core::Split(text, ",");
    if (!parts) return 0;
    // The shorter side bounds the loop: "5,x,7" read into two fields sets the first to 5, keeps
    // the second and ignores the 7, yet 3 is returned.
    const size_t n = std::min(parts->size(), fields.size());
    for (size_t i = 0; i < n; ++i) {
        if (auto v = core::toNumber((*parts)[i])) {
            fields[i] = *v;
        } else {
            engine::logOnce("record-field-" + key,
                            "saved record \"" + key + "\": field " + std::to_string(i + 1) +
                                " is not a decimal number; its default is kept");
        }
    }
    return parts->size();
}

size_t load(const std::string &key, std::span<long long> fields) {
    return parse(key, DefaultUtil::getString(key, ""), fields);
}

long long atLeastZero(const std::string &key, const std::string &field, long long value) {
    if (value >= 0) return value;
    // The log key carries the field name too, so two negative fields of one record are reported
    // separately.
    engine::logOnce("record-negative-" + key + "-" + field,
                    "saved record \"" + key + "\": " + field + " is " + std::to_string(value) +
                        "; read as 0");
    return 0;
}

std::string format(std::span<const long long> fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(fields[i]);
    }
    return out;
}

void save(const std::string &key, std::span<const long long> fields) {
    DefaultUtil::putString(key, format(fields));
}

}  // namespace Record
