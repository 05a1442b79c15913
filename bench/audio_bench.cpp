/*
 * Measures whole runtime frames with headless audio, once under a steady load of looping sources
 * and once with a new short sound in each frame. Both warm up before counting, so the allocations
 * reported per frame leave out the set-up.
 */
#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"

using namespace engine;

namespace {

// The vector starts zeroed, which is silence. At 22050 samples a second, 1.0 s gives 22050 samples
// and 0.1 s gives 2205.
std::shared_ptr<const AudioClip> silentClip(const std::string& name, double seconds) {
    return AudioClip::fromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 22050)), 1, 22050);
}

// 64 looping sources on the null output; one iteration is one whole frame.
void BM_AudioFrame(benchmark::State& state) {
    // Set before the runtime, so that its audio service starts without a sound device.
    AudioSystem::setOutputOptions({.headless = true});
    Runtime rt;
    rt.createObject("Camera").addComponent<AudioListener>();
    auto clip = silentClip("loop", 1.0);
    for (int i = 0; i < 64; ++i) {
        auto& source = rt.createObject("Speaker" + std::to_string(i)).addComponent<AudioSource>();
        source.clip = clip;
        source.loop = true;
        // Pitches run from 0.5 to 1.76, so the sources go through the shared clip at different
        // rates.
        source.pitch = 0.5f + 0.02f * i;
        source.play();
    }
    rt.stepFrames(10);
    AllocationScope allocations;
    for (auto _ : state) rt.step(Runtime::kFixedFrameDelta);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.count()) / state.iterations();
    // Reported so that a run whose sources were not all playing can be told from a full one.
    state.counters["playing"] = rt.service<AudioSystem>().playingVoiceCount();
}
BENCHMARK(BM_AudioFrame);

// A tap sound answered with a one-shot every frame, as a busy child would.
void BM_AudioOneShotPerFrame(benchmark::State& state) {
    AudioSystem::setOutputOptions({.headless = true});
    Runtime rt;
    auto& source = rt.createObject("Button").addComponent<AudioSource>();
    auto tap = silentClip("tap", 0.1);
    // Sixty frames are one second, ten times the tap's length, so the first taps have run out and
    // their overlap has settled.
    for (int i = 0; i < 60; ++i) {
        source.playOneShot(tap);
        rt.step(Runtime::kFixedFrameDelta);
    }
    AllocationScope allocations;
    for (auto _ : state) {
        source.playOneShot(tap);
        rt.step(Runtime::kFixedFrameDelta);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.count()) / state.iterations();
}
BENCHMARK(BM_AudioOneShotPerFrame);

}  // namespace
