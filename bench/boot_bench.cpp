#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"

using namespace engine;

namespace {

// From launch to the title, cold: each frame's own work, timed one by one. The slowest
// frame is the hitch a child sees while the logo plays.
// The calling thread's own processor time: on a busy machine, what the game did, not how long it waited.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

void BM_Boot(benchmark::State& state) {
    double worstMs = 0, totalMs = 0;
    int worstAt = 0;
    int frames = 0;
    for (auto _ : state) {
        Resources::clearCache();  // nothing loaded yet, as at launch
        clearAtlasCache();
        AudioSystem::setOutputOptions({.headless = true});
        Runtime rt;
        rt.service<AudioSystem>();
        auto atTitle = [&] {
            return rt.findScene("Game") && GameManager::instance() &&
                   GameManager::instance()->gameState() == GameState::GameTitle;
        };
        double start = threadMs();
        auto load = rt.service<SceneManager>().loadSingle("scenes/Boot");
        rt.step(0);
        double worst = threadMs() - start;
        double total = worst;
        int worstFrame = 0;
        if (load->failed()) {
            state.SkipWithError(load->errors().front().c_str());
            return;
        }
        frames = 1;
        for (; frames < 1200 && !atTitle(); ++frames) {
            double frameStart = threadMs();
            rt.step(Runtime::kFixedFrameDelta);
            double ms = threadMs() - frameStart;
            total += ms;
            if (ms > worst) {
                worst = ms;
                worstFrame = frames;
            }
        }
        if (!atTitle()) {
            state.SkipWithError("the street never came");
            return;
        }
        if (worst > worstMs) {
            worstMs = worst;
            worstAt = worstFrame;
        }
        totalMs = std::max(totalMs, total);
    }
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["worst_frame"] = worstAt;
    state.counters["frames_to_title"] = frames;
    state.counters["main_thread_ms"] = totalMs;
}
BENCHMARK(BM_Boot)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
