/*
 * Draws its numbers from one shared Mersenne Twister, so the same seed and the same order of calls
 * repeat the same results. The fixed seed is only remembered here; a caller has to pass it to
 * seed.
 */
#include "util/rand_rer.h"

#include <random>
#include <utility>

namespace rand_rer {

namespace {
std::mt19937 &engineRef() {
    static std::mt19937 e(5489u);
    return e;
}
bool fixed = false;
uint32_t fixedValue = 0;
}  // namespace

void seed(uint32_t s) { engineRef().seed(s); }

int range(int lo, int hi) {
    // The distribution requires lo <= hi; a reversed range would be undefined behaviour.
    if (hi < lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi);
    return d(engineRef());
}

std::vector<int> random_table_index(int n) {
    std::vector<int> t;
    for (int i = 1; i <= n; ++i) t.push_back(i);
    if (n < 2) return t;
    for (int k = 0; k < 10; ++k) {
        int a = range(1, n), b = range(1, n);
        // Drawn places count from 1, the vector from 0.
        if (a != b) std::swap(t[a - 1], t[b - 1]);
    }
    return t;
}

void setFixedSeed(uint32_t s) {
    fixed = true;
    fixedValue = s;
}
bool hasFixedSeed() { return fixed; }
uint32_t fixedSeed() { return fixedValue; }

void reset() {
    engineRef().seed(5489u);
    fixed = false;
    fixedValue = 0;
}

}  // namespace rand_rer
