#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "engine/core/core.h"
#include "game_boot.h"

using namespace engine;

namespace {

// The real game, playing in one view with the characters and fixtures its scenes hold.
void BM_TownFrame(benchmark::State& state) {
    Runtime rt;
    std::string error = sunny_bench::bootToTitle(rt);
    if (error.empty()) error = sunny_bench::playAndTravelTo(rt, static_cast<int>(state.range(0)));
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt.stepFrames(240);  // warm up: idle animations and their lists have grown
    long long allocations = 0;
    for (auto _ : state) {
        AllocationScope scope;
        rt.step(Runtime::kFixedFrameDelta);
        allocations += scope.count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / state.iterations();
}
BENCHMARK(BM_TownFrame)->DenseRange(0, sunny_bench::kViewCount - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
