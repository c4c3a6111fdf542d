// Comma-list records: decimal fields joined by "," with no spaces and no
// trailing comma. Shared by the state modules that own such records.
#pragma once

#include <climits>
#include <span>
#include <string>

namespace Record {

// Cuts the stored text of `key` at "," and puts field i into fields[i] for
// every field present that is a decimal number. A field that is not one
// keeps its value (logged once per key); fields beyond the text keep theirs,
// and extra fields are ignored. An empty text is no record. Returns the
// number of fields the text had (0 for no record).
size_t parse(const std::string &key, const std::string &text, std::span<long long> fields);
// Reads `key` through DefaultUtil and parses it.
size_t load(const std::string &key, std::span<long long> fields);

std::string format(std::span<const long long> fields);
// Formats the fields and stores them under `key` through DefaultUtil.
void save(const std::string &key, std::span<const long long> fields);

// A saved count that cannot be negative (coins, keys, energy): a negative
// one reads as 0, and its saved value is logged once.
long long atLeastZero(const std::string &key, const std::string &field, long long value);

// a + b, held at the ends of the range instead of overflowing (a damaged
// record may hold any 64-bit number).
inline long long addSat(long long a, long long b) {
    long long r = 0;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? LLONG_MAX : LLONG_MIN;
    return r;
}
inline long long subSat(long long a, long long b) {
    long long r = 0;
    if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? LLONG_MAX : LLONG_MIN;
    return r;
}

}  // namespace Record
