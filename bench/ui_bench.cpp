/*
 * Measures the cost of a UI canvas: collecting its quads, finding what lies under a point and
 * laying a changed text out again. Each benchmark builds its own UiScene, whose constructor also
 * collects the quads once, so that first-time work falls outside the timed loop. The loops then
 * work on that same scene, and two of them report average allocations per iteration.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "counting_allocator.h"
#include "engine/core/core.h"
#include "engine/platform/screen.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// A HUD-sized tree: panels, each with a sliced backdrop, a filled bar, a button and a label.
struct UiScene {
    explicit UiScene(int panels) {
        screen().width = 1920;
        screen().height = 1080;
        SceneObject& root = runtime.createObject("Canvas");
        canvas = &root.addComponent<Canvas>();
        auto sprite = std::make_shared<Sprite>();
        sprite->atlas = std::make_shared<Atlas>();
        sprite->pixelSize = {64, 64};
        sprite->border = {16, 16, 16, 16};
        for (int i = 0; i < panels; ++i) {
            SceneObject& panel = root.createChild("Panel" + std::to_string(i));
            auto& rect = panel.addComponent<RectTransform>();
            // Eight panels to a row, with 200 between columns and 120 between rows: panel 10 is
            // column 2 of row 1, at (-400, -280).
            rect.anchoredPosition = {static_cast<float>(i % 8) * 200 - 800,
                                     static_cast<float>(i / 8) * 120 - 400};
            rect.sizeDelta = {180, 100};
            auto& back = panel.addComponent<UiImage>();
            back.sprite = sprite;
            back.type = UiImage::Type::Sliced;
            panel.addComponent<RectMask>();

            SceneObject& bar = panel.createChild("Bar");
            bar.addComponent<RectTransform>().sizeDelta = {160, 20};
            auto& fill = bar.addComponent<UiImage>();
            fill.type = UiImage::Type::Filled;
            fill.fillMethod = UiImage::FillMethod::Radial360;
            fill.setFillAmount(0.6f);

            SceneObject& button = panel.createChild("Button");
            button.addComponent<RectTransform>().sizeDelta = {80, 40};
            button.addComponent<UiImage>();
            button.addComponent<Button>();

            SceneObject& label = panel.createChild("Label");
            label.addComponent<RectTransform>().stretchToParent();
            auto& text = label.addComponent<UiText>();
            text.text = "Pedro está aquí " + std::to_string(i);
            text.fontSize = 24;
        }
        // Room for 16384 quads up front, so that up to this size the vector's own growth does not
        // show up as allocations in a measured loop.
        quads.reserve(16384);
        canvas->collectQuads(quads);  // lays the texts out and fills the atlas once
    }
    Runtime runtime;
    Canvas* canvas = nullptr;
    std::vector<ScreenQuad> quads;
};

void BM_CanvasCollectQuads(benchmark::State& state) {
    UiScene scene(static_cast<int>(state.range(0)));
    long long allocations = 0;
    for (auto _ : state) {
        // Clearing keeps the capacity, so each pass fills the same memory with one frame's quads.
        scene.quads.clear();
        AllocationScope scope;
        scene.canvas->collectQuads(scene.quads);
        allocations += scope.count();
        benchmark::DoNotOptimize(scene.quads.data());
    }
    state.counters["quads"] = static_cast<double>(scene.quads.size());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CanvasCollectQuads)->Arg(8)->Arg(64);

void BM_UiHitTest(benchmark::State& state) {
    UiScene scene(static_cast<int>(state.range(0)));
    // Fetched before the loop, so that looking up the service is not timed.
    UiHitTester& tester = scene.runtime.service<UiHitTester>();
    long long allocations = 0;
    float x = 0;
    for (auto _ : state) {
        // Sweeps the point across the screen at mid-height in steps of 7: 7, 14 and so on to 1904,
        // then back to 0.
        x = x > 1900 ? 0 : x + 7;
        AllocationScope scope;
        benchmark::DoNotOptimize(tester.hitTest({x, 540}));
        allocations += scope.count();
    }
    state.counters["allocs_per_test"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiHitTest)->Arg(8)->Arg(64);

// A label whose text changes every frame (a counter): the cost of laying it out again.
void BM_TextRelayout(benchmark::State& state) {
    UiScene scene(1);
    // One panel holds one UiText, so this finds its label.
    UiText* text = scene.runtime.findComponent<UiText>();
    const std::string variants[2] = {"¡Hola! 1234", "¡Hola! 4321"};
    int frame = 0;
    for (auto _ : state) {
        // The two texts alternate, so each frame's text differs from the last one's; their equal
        // length keeps the work alike.
        text->text = variants[++frame % 2];
        scene.quads.clear();
        scene.canvas->collectQuads(scene.quads);
    }
}
BENCHMARK(BM_TextRelayout);

}  // namespace
