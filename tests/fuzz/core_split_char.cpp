// core::split and its as-numbers form: the first byte is the separator, the
// rest the text. Joining the fields with the separator gives the text back.
#include <algorithm>

#include "fuzz_state.h"
#include "util/core.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzstate::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const char sep = static_cast<char>(data[0]);
    const std::string input = fuzzstate::text(data + 1, size - 1);
    const auto fields = core::split(input, sep);
    fuzzstate::check(
        fields.size() == static_cast<size_t>(std::count(input.begin(), input.end(), sep)) + 1,
        "one field more than separators");
    std::string joined;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) joined += sep;
        joined += fields[i];
    }
    fuzzstate::check(joined == input, "fields join back to the text");
    const auto numbers = core::splitNumbers(input, sep);
    fuzzstate::check(numbers.size() == fields.size(), "as many numbers as fields");
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i]) {
            const auto again = core::toNumber(std::to_string(*numbers[i]));
            fuzzstate::check(again == numbers[i], "a number reads back");
        }
    }
    return 0;
}
