/*
 * Measures the time and the allocations of one frame with many animated characters. They share one
 * looping clip, and a warm-up runs before the first timed frame. Each iteration then steps a
 * single frame, and the allocations are averaged over the iterations.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "counting_allocator.h"
#include "engine/animation/animation.h"
#include "engine/core/core.h"

using namespace engine;

namespace {

// A walk cycle: body bob and sway, head nod, arm swing, and a footstep event twice a loop.
std::shared_ptr<const AnimationClip> walkClip() {
    // Five keys a quarter of a second apart swing from, to, from, to, from. The sway is -4 at 0 s,
    // 4 at 0.25 s and -4 again at 0.5 s. First and last key are equal, so the loop has no jump.
    auto curve = [](std::string path, AnimatedProperty property, float from, float to, Interpolation how) {
        AnimationCurve c;
        c.path = std::move(path);
        c.property = property;
        c.keys = {{0, from, how}, {0.25f, to, how}, {0.5f, from, how}, {0.75f, to, how}, {1, from, how}};
        return c;
    };
    AnimationClip clip;
    clip.name = "Walk";
    clip.length = 1;
    clip.loop = true;
    clip.curves = {
        curve("Body", AnimatedProperty::PositionY, 0, 0.1f, Interpolation::Smooth),
        curve("Body", AnimatedProperty::EulerZ, -4, 4, Interpolation::Smooth),
        curve("Body/Head", AnimatedProperty::EulerX, 0, 8, Interpolation::Linear),
        curve("Body/Arm", AnimatedProperty::EulerX, -30, 30, Interpolation::Smooth),
    };
    clip.events = {{0.25f, "Footstep"}, {0.75f, "Footstep"}};
    return std::make_shared<const AnimationClip>(std::move(clip));
}

void BM_AnimatorUpdate(benchmark::State& state) {
    Runtime rt;
    auto clip = walkClip();
    int footsteps = 0;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& character = rt.createObject("Character" + std::to_string(i));
        // The child names have to match the paths in the clip's curves, "Body", "Body/Head" and
        // "Body/Arm".
        SceneObject& body = character.createChild("Body");
        body.createChild("Head");
        body.createChild("Arm");
        Animator& animator = character.addComponent<Animator>();
        // The last value goes from 1.00 to 1.06 in seven steps, so the characters are not all
        // alike; number 9 gets 1.02.
        animator.states = {{"Walk", clip, 1.0f + 0.01f * (i % 7)}};
        animator.onEvent("Footstep", [&](const AnimationEvent&) { ++footsteps; });
    }
    rt.stepFrames(120);  // past the first frames and a few loops, so only steady state is counted
    long long allocations = 0;
    for (auto _ : state) {
        // A new scope in each iteration counts the step alone, not the benchmark's own work
        // between iterations.
        AllocationScope scope;
        rt.stepFrames(1);
        allocations += scope.count();
    }
    benchmark::DoNotOptimize(footsteps);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
// The argument is the number of characters, read through state.range(0).
BENCHMARK(BM_AnimatorUpdate)->Arg(200);

}  // namespace
