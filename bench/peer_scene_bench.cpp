#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "counting_allocator.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

// A scene of the size other engines are measured with: 300 boxes falling onto a floor,
// 2000 sprites and 10000 running position tweens, one 1/60 s frame on the 0.02 s fixed step.
void BM_PeerScene(benchmark::State& state) {
    Runtime rt;
    std::string error;
    auto sprite = loadSprite("town/tree", error);
    if (!sprite) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt.time().fixedDeltaTime = 0.02f;
    SceneObject& floor = rt.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {100, 1, 100};
    std::vector<SceneObject*> boxes;
    auto dropFromTheTop = [&] {
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->transform().setPosition(
                {(i % 15) * 1.2f - 9, 2.0f + (i / 15) * 1.2f, ((i / 15) % 4) * 1.2f});
    };
    for (int i = 0; i < 300; ++i) {
        SceneObject& box = rt.createObject("Box");
        box.addComponent<BoxCollider>();
        box.addComponent<RigidBody>();
        boxes.push_back(&box);
    }
    dropFromTheTop();
    for (int i = 0; i < 2000; ++i) {
        SceneObject& o = rt.createObject("Sprite");
        o.transform().setPosition({(i % 50) * 0.5f - 12, (i / 50) * 0.3f, 5});
        o.addComponent<SpriteRenderer>().sprite = sprite;
    }
    for (int i = 0; i < 10000; ++i) {
        Transform& t = rt.createObject("Mover").transform();
        tween::move(t, {static_cast<float>(i % 100), 1, 0}, 2.0f)
            .ease(Ease::OutQuad)
            .loops(-1, LoopType::Yoyo);
    }
    // Warm up through a whole fall and a drop again: Bullet's lists are longest once the boxes
    // have landed on one another.
    rt.stepFrames(200);
    dropFromTheTop();
    rt.stepFrames(60);
    long long allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        AllocationScope scope;
        rt.step(Runtime::kFixedFrameDelta);
        allocations += scope.count();
        if (++frame % 180 == 0) {  // the boxes rest after three seconds: drop them again
            state.PauseTiming();
            dropFromTheTop();
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / state.iterations();
}
BENCHMARK(BM_PeerScene)->Unit(benchmark::kMicrosecond);

}  // namespace
