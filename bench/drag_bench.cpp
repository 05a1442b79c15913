#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "engine/camera/camera.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"

using namespace engine;

namespace {

class Shelf : public Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(Shelf)
public:
    void OnDraggingOver(Interactable&) override {}
    void OnDragExit(Interactable&) override {}
    bool OnDragEndedOverThis(Interactable&) override { return false; }
};

// A jar carried back and forth across twelve shelves on the receiver layer: each frame moves the
// finger, casts the receiver ray and steers the carried body.
void BM_DragFrame(benchmark::State& state) {
    Runtime rt;
    SceneObject& cam = rt.createObject("Camera");
    cam.transform().setLocalPosition({0, 2, -17.2f});
    Camera& camera = cam.addComponent<Camera>();
    camera.isMain = true;
    cam.addComponent<TouchRaycaster>();
    for (int i = 0; i < 12; ++i) {
        SceneObject& shelf = rt.createObject("Shelf");
        shelf.setLayer(13);
        shelf.transform().setLocalPosition({-4.5f + (i % 6) * 1.8f, 1.2f + (i / 6) * 1.2f, -4});
        shelf.addComponent<BoxCollider>().size = {1.6f, 0.2f, 1};
        shelf.addComponent<Shelf>();
    }
    SceneObject& jar = rt.createObject("Jar");
    jar.setActive(false);
    jar.transform().setLocalPosition({0, 1, -7.5f});
    jar.addComponent<RigidBody>();
    jar.createChild("SurfaceCollider").addComponent<BoxCollider>();
    jar.createChild("BetweenInteractablesCollider").addComponent<BoxCollider>();
    jar.createChild("View");
    SceneObject& touch = jar.createChild("TouchDetector");
    touch.addComponent<BoxCollider2D>().size = {1, 1};
    touch.addComponent<InteractableDragAndDrop>();
    jar.addComponent<Interactable>();
    jar.setActive(true);
    rt.stepFrames(2);

    Input& input = rt.service<Input>();
    Vec3 start = camera.worldToScreenPoint(jar.transform().position());
    input.pointerDown(0, {start.x, start.y});
    rt.stepFrames(1);
    int frame = 0;
    auto moveFinger = [&] {
        float x = start.x + 300 * std::sin(frame * 0.05f);
        input.pointerMove(0, {x, start.y + 150});
        ++frame;
        rt.step(Runtime::kFixedFrameDelta);
    };
    for (int i = 0; i < 120; ++i) moveFinger();  // warm up: lists and buffers grow once
    long long allocations = 0;
    for (auto _ : state) {
        AllocationScope scope;
        moveFinger();
        allocations += scope.count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / state.iterations();
}
BENCHMARK(BM_DragFrame);

}  // namespace
