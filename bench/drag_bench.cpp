#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "counting_allocator.h"
#include "engine/camera/camera.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/interactable_storable.h"
#include "game/town/scene_controller.h"
#include "game_boot.h"

using namespace engine;

namespace {

// The item to carry: whatever draggable thing is on screen, wherever the scene keeps it, preferring
// one stored on a shelf (its lift and the receivers it passes over are the costly path), then the
// one nearest the middle of the screen. Null when nothing draggable is in view.
Interactable* itemInView(const Scene& scene, const Camera& camera) {
    std::vector<Interactable*> candidates;
    for (int i = 0; i < scene.rootCount(); ++i) scene.root(i).getComponentsInChildren(candidates);
    const Vec2 middle{screen().width * 0.5f, screen().height * 0.5f};
    Interactable* best = nullptr;
    float bestScore = 0;
    for (Interactable* item : candidates) {
        if (!item->dragAndDrop() || item->GetBusy()) continue;
        InteractableStorable* storable = item->storable();
        if (storable && !storable->CanBeDragged()) continue;
        Vec3 at = camera.worldToScreenPoint(item->transform().position());
        if (at.z <= 0 || at.x < 0 || at.y < 0 || at.x > screen().width || at.y > screen().height) continue;
        float score = (Vec2{at.x, at.y} - middle).length();
        if (!storable || !storable->IsStored()) score += screen().width + screen().height;
        if (!best || score < bestScore) {
            best = item;
            bestScore = score;
        }
    }
    return best;
}

// The real game scene, inside the supermarket: an item (one off a shelf when there is one) is
// lifted and carried back and forth across the shelves, each frame moving the finger, casting the receiver
// ray through the furniture and steering the carried body.
void BM_DragFrame(benchmark::State& state) {
    Runtime rt;
    constexpr int kSupermarketInside = SceneController::kRoomCount;  // insides follow; it is location 0
    std::string error = sunny_bench::bootToTitle(rt);
    if (error.empty()) error = sunny_bench::playAndTravelTo(rt, kSupermarketInside);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Scene* scene = rt.findScene("Game");
    Camera* camera = Camera::main();
    Interactable* item = scene && camera ? itemInView(*scene, *camera) : nullptr;
    if (!item) {
        state.SkipWithError("nothing draggable is in view inside the supermarket");
        return;
    }
    state.SetLabel(item->object().path());
    Input& input = rt.service<Input>();
    Vec3 start = camera->worldToScreenPoint(item->transform().position());
    input.pointerDown(0, {start.x, start.y});
    rt.stepFrames(1);
    int frame = 0;
    auto moveFinger = [&] {
        float x = start.x + 0.3f * screen().width * std::sin(frame * 0.05f);
        input.pointerMove(0, {x, start.y + 0.1f * screen().height});
        ++frame;
        rt.step(Runtime::kFixedFrameDelta);
    };
    for (int i = 0; i < 240; ++i) moveFinger();  // warm up: lists and buffers grow once
    long long allocations = 0;
    for (auto _ : state) {
        AllocationScope scope;
        moveFinger();
        allocations += scope.count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / state.iterations();
    state.counters["dragging"] = item->dragAndDrop() && item->dragAndDrop()->IsDragging ? 1 : 0;
}
BENCHMARK(BM_DragFrame);

}  // namespace
