#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"

using namespace engine;

namespace {

// Follows the finger, as a carried object does.
class FollowFinger : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    SUNNY_COMPONENT(FollowFinger)
  public:
    void onPointerBeginDrag(PointerEventData&) override {}
    void onPointerDrag(PointerEventData& e) override { travelled += e.delta.length(); }
    void onPointerEndDrag(PointerEventData&) override {}
    float travelled = 0;
};

// One frame of a finger dragging an object over a street of 200 touch boxes: the move is
// queued, taken, ray cast against every box and delivered as a drag.
void BM_PointerDragFrame(benchmark::State& state) {
    screen().width = 1920;
    screen().height = 1080;
    Runtime rt;
    SceneObject& cam = rt.createObject("Camera");
    cam.transform().setPosition({0, 0, -20});
    cam.addComponent<Camera>();
    cam.addComponent<TouchRaycaster>();
    for (int i = 0; i < 200; ++i) {
        SceneObject& o = rt.createObject("Box");
        o.transform().setPosition({(i % 20) * 1.2f - 12, (i / 20) * 1.2f - 6, static_cast<float>(i % 7)});
        o.addComponent<BoxCollider2D>();
    }
    SceneObject& carried = rt.createObject("Carried");
    carried.transform().setPosition({0, 0, -1});
    carried.addComponent<BoxCollider2D>().size = {2, 2};
    carried.addComponent<FollowFinger>();

    Input& input = rt.service<Input>();
    input.pointerDown(0, {960, 540});
    input.pointerMove(0, {1000, 540});
    rt.stepFrames(2);  // warm up: the drag has begun, lists have their capacity
    float x = 1000;
    long long frames = 0;
    AllocationScope allocations;
    for (auto _ : state) {
        x = x > 1400 ? 600 : x + 3;
        input.pointerMove(0, {x, 540});
        rt.step(Runtime::kFixedFrameDelta);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.count()) / static_cast<double>(frames);
    benchmark::DoNotOptimize(carried.getComponent<FollowFinger>()->travelled);
}
BENCHMARK(BM_PointerDragFrame);

}  // namespace
