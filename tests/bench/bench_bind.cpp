// What binding a callback to its node costs: a frame of 200 timers whose
// callbacks reach another node, plain (a raw pointer) beside bound, and one
// call of each through std::function.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace {

using namespace engine;

constexpr int kTimers = 200;

// Builds the scene untimed, then times whole main loop passes. A pass in which every timer fires
// once adds 0 + 1 + ... + 199 = 19900 to sum.
void timerFrame(benchmark::State &state, bool bound) {
    Director::reset();
    auto scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    long long sum = 0;
    std::vector<NodePtr> keep;
    for (int i = 0; i < kTimers; ++i) {
        auto carrier = Node::create();
        auto target = Node::create();
        target->setTag(i);
        scene->addChild(carrier);
        scene->addChild(target);
        Node *raw = target.get();
        auto fn = [raw, &sum](float) { sum += raw->getTag(); };
        // The callback is bound to the target, the node it reads, while the timer sits on the
        // carrier.
        if (bound)
            carrier->schedule(raw->bind(fn), 0, "t");
        else
            carrier->schedule(fn, 0, "t");
    }
    // One pass runs before timing, so work done only in the first frame stays out of the figure.
    Director::getInstance().mainLoop(1.0f / 60);
    for (auto _ : state) Director::getInstance().mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(sum);
    // The callbacks refer to the local sum, so none may run once this function has returned.
    Director::reset();
}

void BM_TimerFramePlain(benchmark::State &state) { timerFrame(state, false); }
void BM_TimerFrameBound(benchmark::State &state) { timerFrame(state, true); }
BENCHMARK(BM_TimerFramePlain);
BENCHMARK(BM_TimerFrameBound);

void call(benchmark::State &state, bool bound) {
    auto node = Node::create();
    Node *raw = node.get();
    int n = 0;
    auto fn = [raw, &n] { n += raw->getTag(); };
    // Both variants are called through the same std::function type, so the difference between them
    // is what bind adds.
    std::function<void()> f;
    if (bound)
        f = raw->bind(fn);
    else
        f = fn;
    for (auto _ : state) f();
    benchmark::DoNotOptimize(n);
}

void BM_CallPlain(benchmark::State &state) { call(state, false); }
void BM_CallBound(benchmark::State &state) { call(state, true); }
BENCHMARK(BM_CallPlain);
BENCHMARK(BM_CallBound);

}  // namespace

BENCHMARK_MAIN();
