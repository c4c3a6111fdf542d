// Progress codes: any text read as a code either is refused with no values
// or gives values that go into a code of their own and come back the same.
#include "fuzz_state.h"
#include "util/SaveTransfer.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzstate::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const auto d = SaveTransfer::decode(fuzzstate::text(data, size));
    if (d.problem != SaveTransfer::Problem::None) {
        fuzzstate::check(d.entries.empty(), "a refused code gives no values");
        return 0;
    }
    const auto again = SaveTransfer::decode(SaveTransfer::encode(d.entries));
    fuzzstate::check(again.problem == SaveTransfer::Problem::None && again.entries == d.entries,
                     "the values go into a code and come back the same");
    SaveTransfer::figuresOf(d.entries);
    return 0;
}
