/*
 * Passes velocities, forces and wake calls on to the Bullet body, and registers the component with
 * the physics world as it is enabled, disabled and destroyed. The component holds its own copy of
 * the velocities, so they can be read and set without a Bullet body. Forces are only added up
 * here, as a change of velocity waiting for the next fixed step.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/runtime.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/type_registry.h"

namespace engine {

void RigidBody::setVelocity(Vec3 velocity) {
    m_velocity = velocity;
    if (!m_binding) return;
    m_binding->rigid->setLinearVelocity(toBullet(velocity));
    m_binding->rigid->activate(true);
}

void RigidBody::setAngularVelocity(Vec3 radiansPerSecond) {
    m_angularVelocity = radiansPerSecond;
    if (!m_binding) return;
    m_binding->rigid->setAngularVelocity(toBullet(radiansPerSecond));
    m_binding->rigid->activate(true);
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    float step = runtime().time().fixedDeltaTime;
    float m = usableMass(mass);
    // With a force of 10, a mass of 2 and a step of 0.02, Force adds 0.1, Impulse 5,
    // VelocityChange 10 and Acceleration 0.2.
    switch (mode) {
        case ForceMode::Force:
            m_pendingVelocityChange += force * (step / m);
            break;
        case ForceMode::Impulse:
            m_pendingVelocityChange += force / m;
            break;
        case ForceMode::VelocityChange:
            m_pendingVelocityChange += force;
            break;
        case ForceMode::Acceleration:
            m_pendingVelocityChange += force * step;
            break;
    }
    // A sleeping body is not moved by Bullet. Without a binding this does nothing, but the
    // collected change is kept.
    wakeUp();
}

bool RigidBody::isSleeping() const {
    return m_binding && m_binding->rigid->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp() {
    if (m_binding) m_binding->rigid->activate(true);
}

void RigidBody::onEnable() {
    runtime().service<PhysicsWorld>().addBody(*this);
}

void RigidBody::onDisable() {
    if (auto* world = runtime().findService<PhysicsWorld>()) world->removeBody(*this);
}

void RigidBody::onDestroy() {
    // Also right after onDisable, since forgetBody finds the binding among the parked ones.
    if (auto* world = runtime().findService<PhysicsWorld>()) world->forgetBody(*this);
}

}  // namespace engine

namespace engine {
namespace {
// Initialising this constant does the registering, so nothing has to call it. Code can still set
// `mass` directly, past the limit given here, which is why usableMass checks it again.
const auto kRigidBodyFields = registerComponent<RigidBody>()
                                  .field("mass", &RigidBody::mass, FieldLimit::above(0))
                                  .field("isKinematic", &RigidBody::isKinematic)
                                  .field("useGravity", &RigidBody::useGravity)
                                  .field("drag", &RigidBody::drag, FieldLimit::atLeast(0))
                                  .field("angularDrag", &RigidBody::angularDrag, FieldLimit::atLeast(0))
                                  .field("freezeRotation", &RigidBody::freezeRotation);
}  // namespace
}  // namespace engine
