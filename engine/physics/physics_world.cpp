#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/physics/physics_state.h"

namespace engine {
namespace {
bool validLayer(int layer) {
    return layer >= 0 && layer < 32;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : m_runtime(runtime), m_state(std::make_unique<PhysicsWorldState>()) {
    m_state->fixedDelta = runtime.time().fixedDeltaTime;
    runtime.subscribe(FrameStage::FixedStep, *this);
}

PhysicsWorld::~PhysicsWorld() {
    m_runtime.unsubscribe(*this);
}

Vec3 PhysicsWorld::gravity() const {
    return fromBullet(m_state->world.getGravity());
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    m_state->world.setGravity(toBullet(gravity));
    for (auto& body : m_state->bodies) {
        if (!body->settings.useGravity || body->settings.isKinematic) continue;
        body->rigid->setGravity(toBullet(gravity));
        body->rigid->activate(true);
    }
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (!validLayer(a) || !validLayer(b)) {
        log::error("Physics: setLayerCollision(", a, ", ", b, ") needs layers from 0 to 31");
        return;
    }
    auto& rows = m_state->collidesWith;
    if (((rows[a] & layerBit(b)) != 0) == collide) return;
    rows[a] = collide ? rows[a] | layerBit(b) : rows[a] & ~layerBit(b);
    rows[b] = collide ? rows[b] | layerBit(a) : rows[b] & ~layerBit(a);
    m_state->refilterAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (!validLayer(a) || !validLayer(b)) return false;
    return (m_state->collidesWith[a] & layerBit(b)) != 0;
}

void PhysicsWorld::onStage(FrameStage stage) {
    if (stage == FrameStage::FixedStep) step(m_runtime.time().fixedDeltaTime);
}

void PhysicsWorld::step(float seconds) {
    PhysicsWorldState& s = *m_state;
    s.fixedDelta = seconds;
    s.takeOverChanges();
    s.world.stepSimulation(seconds, 0, seconds);
    s.writeBodyPoses();
    s.boundsStale = true;
    // With no trigger in the world and none to end, there is nothing to judge.
    if (s.triggerCount == 0 && s.overlaps.empty()) return;
    // Triggers are judged on the poses the game will see this frame.
    s.placeAttachedObjects();
    s.refreshBounds();
    s.broadphase.calculateOverlappingPairs(&s.dispatcher);
    s.findOverlaps();
    s.collectTriggerEvents();
    s.deliverTriggerEvents();
}

void PhysicsWorld::addCollider(Collider& collider) {
    PhysicsWorldState& s = *m_state;
    if (collider.m_binding) return;
    auto binding = std::make_unique<ColliderBinding>();
    binding->collider = &collider;
    binding->world = &s;
    collider.m_binding = binding.get();
    s.buildCollider(*binding);
    if (binding->body && !binding->builtTrigger) binding->body->compoundDirty = true;
    s.colliders.push_back(std::move(binding));
    s.rebuildDirtyCompounds();
}

void PhysicsWorld::removeCollider(Collider& collider) {
    PhysicsWorldState& s = *m_state;
    ColliderBinding* binding = collider.m_binding;
    if (!binding) return;
    s.releaseCollider(*binding);
    auto it = std::find_if(s.colliders.begin(), s.colliders.end(),
                           [&](const auto& c) { return c.get() == binding; });
    std::unique_ptr<ColliderBinding> owned = std::move(*it);
    s.colliders.erase(it);
    collider.m_binding = nullptr;
    s.rebuildDirtyCompounds();
    owned.reset();
    s.endOverlapsOf(collider);
}

void PhysicsWorld::addBody(RigidBody& body) {
    PhysicsWorldState& s = *m_state;
    if (body.m_binding) return;
    auto binding = std::make_unique<BodyBinding>();
    BodyBinding& b = *binding;
    b.body = &body;
    b.info.body = &b;
    const Transform& t = body.transform();
    b.pose = {t.position(), t.rotation()};
    b.compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get());
    info.m_startWorldTransform = toBullet(b.pose);
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(&b.info);
    b.rigid->setLinearVelocity(toBullet(body.m_velocity));
    b.rigid->setAngularVelocity(toBullet(body.m_angularVelocity));
    body.m_binding = &b;
    s.bodies.push_back(std::move(binding));
    b.compoundDirty = true;
    s.reassignColliders();
}

void PhysicsWorld::removeBody(RigidBody& body) {
    PhysicsWorldState& s = *m_state;
    BodyBinding* binding = body.m_binding;
    if (!binding) return;
    s.removeBodyFromWorld(*binding);
    auto it =
        std::find_if(s.bodies.begin(), s.bodies.end(), [&](const auto& b) { return b.get() == binding; });
    std::unique_ptr<BodyBinding> owned = std::move(*it);
    s.bodies.erase(it);
    body.m_binding = nullptr;
    body.m_velocity = fromBullet(owned->rigid->getLinearVelocity());
    body.m_angularVelocity = fromBullet(owned->rigid->getAngularVelocity());
    // Its colliders stay, now static or on an outer body.
    s.reassignColliders();
}

}  // namespace engine
