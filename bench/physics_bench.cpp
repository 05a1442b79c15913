#include <benchmark/benchmark.h>

#include <new>
#include <vector>

#include "counting_allocator.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"

using namespace engine;

namespace {

// 500 static colliders of all three shapes in a line along +z, on layers 0..15.
void BM_RaycastNonAlloc(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 500; ++i) {
        SceneObject& o = rt.createObject("Collider");
        o.transform().setPosition({0, 0, 1.0f + i * 0.5f});
        o.setLayer(i % 16);
        if (i % 3 == 0)
            o.addComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
        else if (i % 3 == 1)
            o.addComponent<SphereCollider>().radius = 0.15f;
        else
            o.addComponent<CapsuleCollider>().radius = 0.1f;
    }
    PhysicsWorld& world = rt.service<PhysicsWorld>();
    rt.stepFrames(2);
    RaycastHit hits[5];
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    const uint32_t mask = layerBit(13) | layerBit(2) | layerBit(7);
    world.raycast(ray, 1000, mask, hits, 5);
    long long allocations = 0;
    for (auto _ : state) {
        AllocationScope scope;
        int n = world.raycast(ray, 1000, mask, hits, 5);
        allocations += scope.count();
        benchmark::DoNotOptimize(n);
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastNonAlloc);

// Half the bodies rest in piles on a floor, half keep falling (lifted back up when low).
void BM_PhysicsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime rt;
    SceneObject& floor = rt.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {100, 1, 100};
    std::vector<SceneObject*> fallers;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = rt.createObject("Body");
        bool falls = i % 2 == 1;
        float x = static_cast<float>((i / 2) % 15) * 1.5f - 10;
        float z = static_cast<float>((i / 2) / 15) * 1.5f - 10;
        o.transform().setPosition(falls ? Vec3{x + 200, 20.0f + i * 0.1f, z} : Vec3{x, 0.5f, z});
        if (i % 4 < 2)
            o.addComponent<BoxCollider>();
        else
            o.addComponent<SphereCollider>();
        o.addComponent<RigidBody>();
        if (falls) fallers.push_back(&o);
    }
    PhysicsWorld& world = rt.service<PhysicsWorld>();
    rt.stepSeconds(3);
    long long allocations = 0;
    for (auto _ : state) {
        AllocationScope scope;
        world.step(0.02f);
        allocations += scope.count();
        state.PauseTiming();
        for (SceneObject* o : fallers)
            if (o->transform().position().y < -30) o->transform().translate({0, 60, 0});
        state.ResumeTiming();
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Arg(300);

}  // namespace
