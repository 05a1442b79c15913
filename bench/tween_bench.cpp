#include <benchmark/benchmark.h>

#include <vector>

#include "counting_allocator.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

// One frame step of `count` running endless yoyo tweens, each made by start on its own object.
template <class Start>
void measureTweenFrames(benchmark::State& state, Start start) {
    Runtime rt;
    const int count = static_cast<int>(state.range(0));
    std::vector<Transform*> transforms;
    for (int i = 0; i < count; ++i) transforms.push_back(&rt.createObject("Mover").transform());
    for (Transform* t : transforms) start(*t).loops(-1, LoopType::Yoyo).onUpdate([] {});
    rt.stepFrames(2);  // warm-up

    TweenManager& tweens = rt.service<TweenManager>();
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        AllocationScope scope;
        rt.step(Runtime::kFixedFrameDelta);
        allocations += scope.count();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["tweens"] = tweens.runningCount();
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Three floats: the local position.
void BM_TweenUpdate(benchmark::State& state) {
    measureTweenFrames(state, [](Transform& t) { return tween::localMove(t, {1, 2, 3}, 1.0f); });
}
BENCHMARK(BM_TweenUpdate)->Arg(10000)->Arg(500);

// One float: the local position's x alone.
void BM_TweenUpdateFloat(benchmark::State& state) {
    measureTweenFrames(state, [](Transform& t) { return tween::localMoveX(t, 1.0f, 1.0f); });
}
BENCHMARK(BM_TweenUpdateFloat)->Arg(10000);

// One float through a getter and setter.
void BM_TweenUpdateValue(benchmark::State& state) {
    measureTweenFrames(state, [](Transform& t) {
        return tween::to([&t] { return t.localPosition().y; },
                         [&t](float y) {
                             Vec3 p = t.localPosition();
                             p.y = y;
                             t.setLocalPosition(p);
                         },
                         1.0f, 1.0f);
    });
}
BENCHMARK(BM_TweenUpdateValue)->Arg(10000);

// Starting a tween with a small callback capture and ending it, after the pool has grown.
void BM_TweenStart(benchmark::State& state) {
    Runtime rt;
    Transform& t = rt.createObject("Mover").transform();
    int completions = 0;
    for (int i = 0; i < 1000; ++i)
        tween::localMove(t, {1, 0, 0}, 0.5f).onComplete([&completions] { ++completions; });
    tween::killAll(t);  // warm-up: the pool and its bookkeeping have grown

    long long allocations = 0, started = 0;
    for (auto _ : state) {
        AllocationScope scope;
        TweenHandle h =
            tween::localMove(t, {1, 0, 0}, 0.5f).ease(Ease::OutBack).delay(0.1f).onComplete([&completions] {
                ++completions;
            });
        allocations += scope.count();
        ++started;
        h.kill();
    }
    state.counters["allocs_per_tween"] = static_cast<double>(allocations) / static_cast<double>(started);
}
BENCHMARK(BM_TweenStart);

// The game's timer: a sequence of an interval and a callback, run to its end.
void BM_TimerSequence(benchmark::State& state) {
    Runtime rt;
    int fired = 0;
    for (int i = 0; i < 256; ++i)
        tween::sequence().appendInterval(0.3f).appendCallback([&fired] { ++fired; });
    rt.stepFrames(30);  // warm-up

    long long allocations = 0, made = 0;
    for (auto _ : state) {
        AllocationScope scope;
        tween::sequence().appendInterval(0.3f).appendCallback([&fired] { ++fired; }).complete();
        allocations += scope.count();
        ++made;
    }
    state.counters["allocs_per_timer"] = static_cast<double>(allocations) / static_cast<double>(made);
}
BENCHMARK(BM_TimerSequence);

}  // namespace
