#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "drawing_paused.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/window/window.h"
#include "game_boot.h"

using namespace engine;

namespace {

double residentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    for (double kb = 0; status >> key;)
        if (key == "VmRSS:" && status >> kb) return kb / 1024;
    return 0;
}

// What the process's allocator hands out now, ours and the GL driver's alike.
double heapMb() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024 * 1024);
}

// Memory after every view of the street has been played in and drawn: 0 headless (only what is
// ours), 1 with a full HD offscreen surface on the software renderer (ours and the GL driver's).
// Run each alone (--benchmark_filter=BM_TownMemory/0$): the process is what is measured.
void BM_TownMemory(benchmark::State& state) {
    const bool drawn = state.range(0) == 1;
    for (auto _ : state) {
        std::unique_ptr<Window> window;
        if (drawn) {
            WindowOptions options;
            options.offscreen = true;
            options.width = 1920;
            options.height = 1080;
            std::string error;
            if (!(window = Window::open(options, error))) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        Runtime rt;
        if (drawn) rt.service<Renderer>();
        // Only the views are drawn: frames on the way would pile up in the driver, never
        // finished as a window's frames are.
        auto undrawn = [drawn](auto&& step) {
            std::optional<sunny_bench::DrawingPaused> paused;
            if (drawn) paused.emplace();
            return step();
        };
        std::string error = undrawn([&] { return sunny_bench::bootToTitle(rt); });
        for (int view = 0; view < sunny_bench::kViewCount && error.empty(); ++view) {
            error = undrawn([&] { return sunny_bench::playAndTravelTo(rt, view); });
            for (int frame = 0; frame < 30; ++frame) {
                rt.step(Runtime::kFixedFrameDelta);
                if (drawn) glFinish();
            }
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.counters["rss_mb"] = residentMb();
        state.counters["heap_mb"] = heapMb();
        state.counters["atlas_mb"] = static_cast<double>(atlasCacheBytes()) / (1024 * 1024);
    }
}
BENCHMARK(BM_TownMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
