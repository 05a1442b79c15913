/*
 * Measures ray queries and simulation steps, reporting heap allocations next to the time. One
 * benchmark casts a masked ray through a row of colliders; the other two step the same falling and
 * resting bodies, first through the engine's PhysicsWorld and then through Bullet directly. Those
 * two share startOfBody and must keep equal shapes, step length, settling time and body count, or
 * their difference stops meaning anything. Each benchmark builds its scene and warms up before the
 * timed loop, and reads its allocation count right after the measured call.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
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
        // Centres run along the ray's own axis from z = 1 to z = 250.5, so the ray of length 1000
        // passes through all of them.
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
    // Three of the sixteen layers pass, which is 94 of the 500 colliders (32 on layer 2, 31 each
    // on 7 and 13), the first being i = 2 at z = 2. That is far more than the five slots in hits.
    const uint32_t mask = layerBit(13) | layerBit(2) | layerBit(7);
    // An uncounted first call, so that one-time growth inside the query stays out of the figures.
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

// Where body `i` of BM_PhysicsStep starts: half rest on the floor, half fall from high up.
Vec3 startOfBody(int i, bool falls) {
    // Bodies 2k and 2k + 1 share a grid cell, 15 to a row and 1.5 apart: i = 32 and 33 both give x
    // = -8.5, z = -8.5.
    float x = static_cast<float>((i / 2) % 15) * 1.5f - 10;
    float z = static_cast<float>((i / 2) / 15) * 1.5f - 10;
    // The shift of 200 puts fallers well past the floor's edge at x = 50, so they never land;
    // resting bodies start with their underside at the floor's top, y = 0.
    return falls ? Vec3{x + 200, 20.0f + i * 0.1f, z} : Vec3{x, 0.5f, z};
}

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
        o.transform().setPosition(startOfBody(i, falls));
        // Testing i % 4 while falling depends on i % 2 gives both halves an even mix of boxes and
        // spheres.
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
        // Steps the physics world alone, not a whole frame, to match the bare Bullet loop.
        world.step(0.02f);
        allocations += scope.count();
        // Lifting fallers keeps them in a bounded range, and is neither timed nor counted.
        state.PauseTiming();
        for (SceneObject* o : fallers)
            if (o->transform().position().y < -30) o->transform().translate({0, 60, 0});
        state.ResumeTiming();
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Arg(300);

// BM_PhysicsStep's bodies in a bare Bullet world, set up as a hand-written Bullet game would:
// the layer's own cost is the difference between the two.
void BM_PhysicsStepRaw(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);  // as the game's world does: sleepers' bounds stay put
    // Bullet takes half extents, so this is the 100 by 1 by 100 floor of BM_PhysicsStep.
    btBoxShape floorShape(btVector3(50, 0.5f, 50));
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btSphereShape sphereShape(0.5f);
    // Bullet multiplies the two frictions where the game averages them: this gives the game's 0.6.
    const float friction = std::sqrt(0.6f);
    // A mass of zero makes the body static.
    btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, &floorShape);
    floorInfo.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0));
    floorInfo.m_friction = friction;
    btRigidBody floor(floorInfo);
    world.addRigidBody(&floor);
    // The game's default angular drag of 0.05 as Bullet's damping per second at this step.
    constexpr float kStep = 0.02f;
    // Bullet scales angular velocity by (1 - damping)^step, so this value, about 0.0488, divides
    // it by 1 + 0.05 * 0.02 = 1.001 each step.
    const float angularDamping = 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> fallers;
    for (int i = 0; i < count; ++i) {
        bool falls = i % 2 == 1;
        btConvexShape* shape = i % 4 < 2 ? static_cast<btConvexShape*>(&boxShape) : &sphereShape;
        btVector3 inertia;
        // Without a local inertia Bullet would treat the body as unable to rotate.
        shape->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
        Vec3 start = startOfBody(i, falls);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), {start.x, start.y, start.z});
        info.m_friction = friction;
        info.m_angularDamping = angularDamping;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        if (falls) fallers.push_back(bodies.back().get());
    }
    // 150 steps of 0.02 s equal the three seconds BM_PhysicsStep settles for; zero substeps makes
    // Bullet take exactly one step of the given length.
    for (int i = 0; i < 150; ++i) world.stepSimulation(kStep, 0, kStep);
    long long allocations = 0;
    for (auto _ : state) {
        AllocationScope scope;
        world.stepSimulation(kStep, 0, kStep);
        allocations += scope.count();
        state.PauseTiming();
        for (btRigidBody* body : fallers) {
            btTransform& pose = body->getWorldTransform();
            if (pose.getOrigin().y() >= -30) continue;
            pose.getOrigin() += btVector3(0, 60, 0);
            // The interpolation pose moves too, or it would stay 60 units behind the body;
            // velocity is untouched, so the fall carries on.
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
        }
        state.ResumeTiming();
    }
    // The bodies are destroyed before the world, being declared after it, so they must leave it
    // first or its destructor would reach freed objects.
    for (auto& body : bodies) world.removeRigidBody(body.get());
    world.removeRigidBody(&floor);
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStepRaw)->Arg(300);

}  // namespace
