#include <benchmark/benchmark.h>

#include <cmath>

#include "counting_allocator.h"
#include "engine/camera/camera.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "game/core/game_manager.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/interactable_storable.h"
#include "game/town/scene_controller.h"
#include "game_boot.h"

using namespace engine;

namespace {

// The first item standing on a shelf under `room`, or null.
Interactable* storedItemUnder(SceneObject& room) {
    if (auto* storable = room.getComponentInChildren<InteractableStorable>())
        if (storable->IsStored()) return storable->interactable();
    for (int i = 0; i < room.childCount(); ++i)
        if (Interactable* found = storedItemUnder(room.child(i))) return found;
    return nullptr;
}

// The real game scene, inside the supermarket: a jar is lifted off its shelf and carried back
// and forth across the shelves, each frame moving the finger, casting the receiver ray through
// the furniture and steering the carried body.
void BM_DragFrame(benchmark::State& state) {
    Runtime rt;
    if (std::string error = sunny_bench::bootToTitle(rt); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameManager::instance()->SetGameState(GameState::Playing);
    rt.stepFrames(120);
    SceneController::instance()->ChangeDepth(1);
    rt.stepFrames(120);
    Scene* scene = rt.findScene("Game");
    SceneObject* supermarket = scene ? scene->findByPath("Indoor/Supermarket") : nullptr;
    Interactable* jar = supermarket ? storedItemUnder(*supermarket) : nullptr;
    Camera* camera = Camera::main();
    if (!jar || !camera) {
        state.SkipWithError("no item stands on a supermarket shelf");
        return;
    }
    Input& input = rt.service<Input>();
    Vec3 start = camera->worldToScreenPoint(jar->transform().position());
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
    state.counters["dragging"] = jar->dragAndDrop() && jar->dragAndDrop()->IsDragging ? 1 : 0;
}
BENCHMARK(BM_DragFrame);

}  // namespace
