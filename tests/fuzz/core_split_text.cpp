// core::Split: the first byte gives the separator's length (0 to 3), then
// the separator, then the text. Joining the fields gives the text back.
#include "fuzz_state.h"
#include "util/core.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzstate::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const size_t n = std::min<size_t>(data[0] % 4, size - 1);
    const std::string sep = fuzzstate::text(data + 1, n);
    const std::string input = fuzzstate::text(data + 1 + n, size - 1 - n);
    const auto fields = core::Split(input, sep);
    fuzzstate::check(fields.has_value() == !input.empty(), "absent only for an empty text");
    if (!fields) return 0;
    if (sep.empty()) {
        fuzzstate::check(fields->size() == 1 && fields->front() == input, "no separator: the text");
        return 0;
    }
    std::string joined;
    for (size_t i = 0; i < fields->size(); ++i) {
        if (i) joined += sep;
        joined += (*fields)[i];
    }
    fuzzstate::check(joined == input, "fields join back to the text");
    return 0;
}
