// The purchase callback's argument: any text credits a pack's coins or
// nothing.
#include "GameSystem/GameData.h"
#include "data/Constants.h"
#include "fuzz_state.h"
#include "host/host.h"
#include "util/AppUtil.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzstate::init();
    AppUtil::setScriptFuncToHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Starts each input from initial values, so coins credited by an earlier one cannot add up.
    fuzzstate::fresh();
    host::callGameFunction("buyCoinFinish", {host::Value(fuzzstate::text(data, size))});
    // The change from the 500 coins of a fresh record: a balance of 500 gives 0, nothing credited.
    // Any other difference must equal one entry of shopCoin.
    const long long got = GameData::get(ID_CoinNum) - 500;
    bool known = got == 0;
    for (int c : shopCoin) known = known || got == c;
    fuzzstate::check(known, "a pack's coins or nothing");
    return 0;
}
