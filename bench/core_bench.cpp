#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "engine/core/core.h"

namespace {

class Spinner : public engine::Component {
    SUNNY_COMPONENT(Spinner)
public:
    float angle = 0;

protected:
    void onUpdate() override { angle += runtime().time().deltaTime; }
};

// 2,000 objects with one every-frame component each; one frame per iteration.
void BM_FrameIdle(benchmark::State& state) {
    engine::Runtime rt;
    for (int i = 0; i < 2000; ++i) rt.createObject("Object").addComponent<Spinner>();
    rt.stepFrames(3);  // warm-up: starts, list growth
    long long allocations = 0;
    for (auto _ : state) {
        AllocationScope scope;
        rt.step(engine::Runtime::kFixedFrameDelta);
        allocations += scope.count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / state.iterations();
}
BENCHMARK(BM_FrameIdle);

}  // namespace
