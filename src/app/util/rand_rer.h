// The game's one pseudo-random generator. MyApp seeds it at start (with the
// time, or with the driver's --seed); nothing else seeds it.
#pragma once

#include <cstdint>
#include <vector>

namespace rand_rer {

void seed(uint32_t s);
// Uniform integer in [lo, hi] (inclusive); lo when hi < lo.
int range(int lo, int hi);
// A permutation of 1..n: starting from 1..n, ten times two places are drawn
// uniformly and swapped when they differ (the identity is possible).
std::vector<int> random_table_index(int n);
// The seed the driver asked for, if any (used by MyApp::onCreate).
void setFixedSeed(uint32_t s);
bool hasFixedSeed();
uint32_t fixedSeed();
void reset();

}  // namespace rand_rer
