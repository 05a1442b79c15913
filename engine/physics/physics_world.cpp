/*
 * Runs the physics step and keeps colliders and bodies registered as their components come and go.
 * A step takes over game code's changes, lets Bullet move the bodies, writes the poses back and
 * then judges triggers on the new poses. A binding is owned by either an active or a parked list,
 * and a component's m_binding is set only while it is in the active one. Adding reuses a parked
 * binding or makes a new one, removing parks it, and forgetting destroys it.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/physics/physics_state.h"

namespace engine {
namespace {
// A layer is both an index into the 32 rows of collidesWith and a shift count for a 32-bit mask,
// so other values must not get through.
bool validLayer(int layer) {
    return layer >= 0 && layer < 32;
}

// Takes the binding of `component` out of `list`, keeping the order of the rest.
template <class Binding, class Owner>
std::unique_ptr<Binding> takeOut(std::vector<std::unique_ptr<Binding>>& list, Owner* Binding::*owner,
                                 const Owner& component) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& b) { return (*b).*owner == &component; });
    // Null means the component has no binding in this list. Otherwise ownership goes to the
    // caller, and dropping the result destroys the binding.
    if (it == list.end()) return nullptr;
    std::unique_ptr<Binding> found = std::move(*it);
    list.erase(it);
    return found;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : m_runtime(runtime), m_state(std::make_unique<PhysicsWorldState>()) {
    m_state->fixedDelta = runtime.time().fixedDeltaTime;
    runtime.subscribe(FrameStage::FixedStep, *this);
}

PhysicsWorld::~PhysicsWorld() {
    // Runs before m_state is destroyed, so no stage call can reach a world that is half gone.
    m_runtime.unsubscribe(*this);
}

Vec3 PhysicsWorld::gravity() const {
    return fromBullet(m_state->world.getGravity());
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    m_state->world.setGravity(toBullet(gravity));
    // Bullet's world setter passes over sleeping bodies, so each body that feels gravity gets the
    // new value here and is woken to react to it.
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
    // The table is symmetric, so one row is enough to tell whether anything changes.
    if (((rows[a] & layerBit(b)) != 0) == collide) return;
    // Both rows are written to keep that symmetry: switching off 3 against 5 clears bit 5 in row 3
    // and bit 3 in row 5.
    rows[a] = collide ? rows[a] | layerBit(b) : rows[a] & ~layerBit(b);
    rows[b] = collide ? rows[b] | layerBit(a) : rows[b] & ~layerBit(a);
    // Bullet asks the filter when a pair forms, so pairs that already exist have to be judged
    // again.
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
    // With a maximum of 0 substeps Bullet saves up no time and makes a single step of exactly
    // `seconds`.
    s.world.stepSimulation(seconds, 0, seconds);
    s.writeBodyPoses();
    s.boundsStale = true;
    // With no trigger in the world and none to end, there is nothing to judge.
    if (s.triggerCount == 0 && s.overlaps.empty()) return;
    // Triggers are judged on the poses the game will see this frame.
    s.placeAttachedObjects();
    s.refreshBounds();
    // Bullet looked for pairs before it moved the bodies. Searching again with the refreshed
    // bounds catches a trigger entered in this very step.
    s.broadphase.calculateOverlappingPairs(&s.dispatcher);
    s.findOverlaps();
    s.collectTriggerEvents();
    s.deliverTriggerEvents();
}

void PhysicsWorld::addCollider(Collider& collider) {
    PhysicsWorldState& s = *m_state;
    if (collider.m_binding) return;
    std::unique_ptr<ColliderBinding> binding =
        takeOut(s.parkedColliders, &ColliderBinding::collider, collider);
    if (!binding) {
        binding = std::make_unique<ColliderBinding>();
        binding->collider = &collider;
        binding->world = &s;
    }
    collider.m_binding = binding.get();
    s.buildCollider(*binding);
    // Only solid colliders are part of the body's compound; a trigger is an object of its own and
    // leaves it as it is.
    if (binding->body && !binding->builtTrigger) binding->body->compoundDirty = true;
    s.colliders.push_back(std::move(binding));
    s.rebuildDirtyCompounds();
}

void PhysicsWorld::removeCollider(Collider& collider) {
    PhysicsWorldState& s = *m_state;
    ColliderBinding* binding = collider.m_binding;
    if (!binding) return;
    s.releaseCollider(*binding);
    std::unique_ptr<ColliderBinding> parked = takeOut(s.colliders, &ColliderBinding::collider, collider);
    collider.m_binding = nullptr;
    s.rebuildDirtyCompounds();
    parked->body = nullptr;  // found again when it comes back
    s.parkedColliders.push_back(std::move(parked));
    // Comes last because exit handlers run game code, which may add or remove colliders; by now
    // this one is fully parked.
    s.endOverlapsOf(collider);
}

void PhysicsWorld::forgetCollider(Collider& collider) {
    removeCollider(collider);
    // Works for active and parked colliders alike: removeCollider does nothing for a parked one,
    // and dropping the result here destroys the binding.
    takeOut(m_state->parkedColliders, &ColliderBinding::collider, collider);
}

void PhysicsWorld::addBody(RigidBody& body) {
    PhysicsWorldState& s = *m_state;
    if (body.m_binding) return;
    std::unique_ptr<BodyBinding> binding = takeOut(s.parkedBodies, &BodyBinding::body, body);
    if (!binding) {
        binding = std::make_unique<BodyBinding>();
        binding->body = &body;
        // The binding stays at the same address while its unique_ptr moves between lists, so this
        // pointer and the user pointer below remain valid.
        binding->info.body = binding.get();
        binding->compound = std::make_unique<btCompoundShape>(false);
        binding->rigid = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1, nullptr, binding->compound.get()));
        binding->rigid->setUserPointer(&binding->info);
    }
    BodyBinding& b = *binding;
    const Transform& t = body.transform();
    b.pose = {t.position(), t.rotation()};
    // A body coming back starts afresh where its transform is now, with the velocity it left with.
    btRigidBody& r = *b.rigid;
    r.setWorldTransform(toBullet(b.pose));
    // Bullet works out a kinematic body's velocity from the gap between these two transforms. With
    // the old one left in place, a body moved 10 units while switched off would seem to travel at
    // 500 units per second in a 0.02 second step.
    r.setInterpolationWorldTransform(r.getWorldTransform());
    r.setLinearVelocity(toBullet(body.m_velocity));
    r.setAngularVelocity(toBullet(body.m_angularVelocity));
    r.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    r.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    r.clearForces();
    r.activate(true);
    body.m_binding = &b;
    s.bodies.push_back(std::move(binding));
    b.compoundDirty = true;
    // Colliders that were static or on an outer body may now belong to this one.
    s.reassignColliders();
}

void PhysicsWorld::removeBody(RigidBody& body) {
    PhysicsWorldState& s = *m_state;
    BodyBinding* binding = body.m_binding;
    if (!binding) return;
    s.removeBodyFromWorld(*binding);
    std::unique_ptr<BodyBinding> parked = takeOut(s.bodies, &BodyBinding::body, body);
    body.m_binding = nullptr;
    // Kept on the component, so the velocities can be read and changed while the body is off;
    // addBody hands them back to Bullet.
    body.m_velocity = fromBullet(parked->rigid->getLinearVelocity());
    body.m_angularVelocity = fromBullet(parked->rigid->getAngularVelocity());
    s.parkedBodies.push_back(std::move(parked));
    // Its colliders stay, now static or on an outer body.
    s.reassignColliders();
}

void PhysicsWorld::forgetBody(RigidBody& body) {
    removeBody(body);
    takeOut(m_state->parkedBodies, &BodyBinding::body, body);
}

}  // namespace engine
