#include <benchmark/benchmark.h>

#include <cmath>

#include "counting_allocator.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/platform/platform.h"
#include "game/dock/character_selection_dock.h"
#include "game/dock/character_selection_dock_slider.h"
#include "game/town/scene_controller.h"
#include "game_boot.h"

using namespace engine;

namespace {

// In front of the kids' store nobody stands, so every button of the cast is shown.
constexpr int kKidsStoreOutdoors = 4;
constexpr int kCastSize = 13;

// One round of a child at the open dock, frame by frame: a finger lands on the row and scrolls
// it back and forth, lets go and the row snaps; then a finger lands on the middle button, pulls
// its character up and out, carries it into the street and brings it back down onto the dock.
class DockRound {
  public:
    static constexpr int kFrames = 150;
    static constexpr int kScrollFrames = 60;  // the finger on the row and the snap after it

    DockRound(Runtime& rt, Vec2 row) : m_input(rt.service<Input>()), m_row(row) {}

    void frame(int f) {
        const float width = static_cast<float>(screen().width), height = static_cast<float>(screen().height);
        if (f == 0) m_input.pointerDown(0, m_row);
        if (f > 0 && f < 40) m_input.pointerMove(0, {m_row.x + 0.2f * width * std::sin(f * 0.16f), m_row.y});
        if (f == 40) m_input.pointerUp(0, {m_row.x, m_row.y});
        if (f == kScrollFrames) m_input.pointerDown(0, m_row);
        if (f > 60 && f <= 70) m_input.pointerMove(0, {m_row.x, m_row.y + 15.0f * (f - 60)});
        if (f > 70 && f <= 100)
            m_input.pointerMove(
                0, lerp({m_row.x, m_row.y + 150}, {0.5f * width, 0.45f * height}, (f - 70) / 30.0f));
        if (f > 100 && f <= 125)
            m_input.pointerMove(
                0, lerp({0.5f * width, 0.45f * height}, {0.4f * width, 0.06f * height}, (f - 100) / 25.0f));
        if (f == 126) m_input.pointerUp(0, {0.4f * width, 0.06f * height});
    }

  private:
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

    Input& m_input;
    Vec2 m_row;
};

// The real game with the dock open and all its buttons shown: each iteration is one frame of the
// round above, so the time is per frame averaged over scrolling, snapping, a pull-out with its
// hand-over and smoke, carrying and a return.
void BM_DockDrag(benchmark::State& state) {
    Runtime rt;
    if (std::string error = sunny_bench::bootToTitle(rt); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (std::string error = sunny_bench::playAndTravelTo(rt, kKidsStoreOutdoors); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    SceneController* street = SceneController::instance();
    CharacterSelectionDock* dock = street ? street->characterSelectionDock.get() : nullptr;
    CharacterSelectionDockSlider* slider = dock ? dock->slider.get() : nullptr;
    if (!slider) {
        state.SkipWithError("the game has no dock");
        return;
    }
    slider->OpenDock();
    rt.stepFrames(60);
    if (static_cast<int>(dock->activeButtons.size()) != kCastSize) {
        state.SkipWithError("not every button is shown");
        return;
    }
    // The middle of the row, a little above the screen's edge where the faces are.
    DockRound round(rt,
                    {0.5f * static_cast<float>(screen().width), 0.07f * static_cast<float>(screen().height)});
    int frame = 0;
    auto step = [&] {
        round.frame(frame);
        frame = (frame + 1) % DockRound::kFrames;
        rt.step(Runtime::kFixedFrameDelta);
    };
    for (int i = 0; i < 3 * DockRound::kFrames; ++i) step();  // warm up: lists and pools grow once
    long long allocations = 0;
    int pulls = 0;
    for (auto _ : state) {
        AllocationScope scope;
        step();
        allocations += scope.count();
        if (frame == 101) pulls += static_cast<int>(dock->activeButtons.size()) < kCastSize ? 1 : 0;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / state.iterations();
    state.counters["pulls_per_round"] = static_cast<double>(pulls) * DockRound::kFrames / state.iterations();
}
BENCHMARK(BM_DockDrag);

}  // namespace
