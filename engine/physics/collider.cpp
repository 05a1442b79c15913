/*
 * Passes a collider's enable, disable and destroy on to the physics world; the last two look the
 * world up and do nothing when it is gone, so shutdown order does not matter.
 */
#include "engine/physics/collider.h"

#include "engine/core/runtime.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace engine {

RigidBody* Collider::attachedRigidBody() const {
    return m_binding && m_binding->body ? m_binding->body->body : nullptr;
}

void Collider::onEnable() {
    runtime().service<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
    if (auto* world = runtime().findService<PhysicsWorld>()) world->removeCollider(*this);
}

void Collider::onDestroy() {
    if (auto* world = runtime().findService<PhysicsWorld>()) world->forgetCollider(*this);
}

}  // namespace engine
