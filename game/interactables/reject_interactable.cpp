/*
 * Answers a drop by handing the item back to physics and pushing it away, and returns false on
 * every path so the item is not taken. An item without a rigid body is left untouched.
 */
#include "game/interactables/reject_interactable.h"

#include "engine/scene/scene.h"
#include "game/interactables/interactable.h"

using namespace engine;

namespace {
constexpr float kCharacterPushFactor = 30;
}

bool RejectInteractable::OnDragEndedOverThis(Interactable& interactable) {
    RigidBody* body = interactable.rigidbody();
    if (!body) return false;
    // A kinematic body ignores forces, so this must precede addForce.
    body->isKinematic = false;
    body->useGravity = true;
    if (Collider* between = interactable.betweenInteractablesCollider()) between->object().setActive(true);
    if (Collider* surface = interactable.surfaceCollider()) surface->isTrigger = false;
    float force = rejectionForce;
    // With a rejectionForce of 2, a character gets 60.
    if (interactable.character()) force *= kCharacterPushFactor;
    body->addForce(rejectionDirection * force);
    return false;
}

namespace {
const auto kRejectInteractableFields =
    registerComponent<RejectInteractable>()
        .field("rejectionDirection", &RejectInteractable::rejectionDirection)
        .field("rejectionForce", &RejectInteractable::rejectionForce);
}  // namespace
