// What every fuzz target shares: a broken invariant is a finding, so it
// stops the run with a message.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

inline void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

}  // namespace fuzzcheck
