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

namespace {

// Switching a pooled effect off and on again, as the feedback particles do on every tap.
void BM_ToggleActive(benchmark::State& state) {
    engine::Runtime rt;
    engine::SceneObject& effect = rt.createObject("Effect");
    for (int i = 0; i < 10; ++i) effect.createChild("Part").addComponent<Spinner>();
    rt.stepFrames(2);
    effect.setActive(false);  // warm-up: the walk's stack grows once
    effect.setActive(true);
    long long allocations = 0;
    for (auto _ : state) {
        AllocationScope scope;
        effect.setActive(false);
        effect.setActive(true);
        allocations += scope.count();
    }
    state.counters["allocs_per_toggle"] = static_cast<double>(allocations) / state.iterations();
}
BENCHMARK(BM_ToggleActive);

}  // namespace
