// Puts known values into a settings store as fast as it can and prints the
// number of every round whose puts have all returned. Killed from outside.
//   store_writer PATH FIRST
// Round i puts "k<i%50>" = i, "s<i%50>" = "v<i>", "b<i%50>" = (i odd), and
// "p<i%50>" = "q<i%50>" = i together in one batch.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/settings_store.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: store_writer PATH FIRST\n");
        return 2;
    }
    engine::SettingsStore store(argv[1]);
    if (!store.persistent()) {
        std::fprintf(stderr, "store_writer: %s is not usable\n", argv[1]);
        return 1;
    }
    const long long first = std::atoll(argv[2]);
    // A writer whose parent is gone stops on its own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (long long i = first;; ++i) {
        const std::string j = std::to_string(i % 50);
        store.putInteger("k" + j, i);
        store.putString("s" + j, "v" + std::to_string(i));
        store.putBool("b" + j, i % 2 != 0);
        using V = engine::SettingsStore::Value;
        store.putAll({{"p" + j, V(std::in_place_type<int64_t>, i)},
                      {"q" + j, V(std::in_place_type<int64_t>, i)}});
        if (!store.persistent()) return 1;
        std::printf("%lld\n", i);
        std::fflush(stdout);
        if (i % 256 == 0 && std::chrono::steady_clock::now() > deadline) return 3;
    }
}
