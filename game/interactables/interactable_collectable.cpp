/*
 * Takes an item through being swallowed by a collector and let out again. EnterCollector marks it
 * busy, stops its body and switches its touch and overlap colliders off; LeaveCollector undoes
 * this, puts the item in the current room's group and pushes it. The overlap colliders come back
 * last, from a routine that EnterCollector cancels if the item is taken in again before it has
 * run.
 */
#include "game/interactables/interactable_collectable.h"

#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "game/interactables/between_interactables_trigger.h"
#include "game/interactables/change_transform_on_drag.h"
#include "game/interactables/interactable.h"
#include "game/town/scene_controller.h"

using namespace engine;

namespace {
constexpr double kRestoreCollidersSeconds = 0.1;

void switchOn(Component* component, bool on) {
    // An item need not have every part, so a missing one is passed over.
    if (component) component->setEnabled(on);
}
}  // namespace

void InteractableCollectable::onCreate() {
    m_interactable = getComponent<Interactable>();
}

Interactable* InteractableCollectable::interactable() const {
    return m_interactable.get();
}

void InteractableCollectable::RestoreColliders() {
    // Restarts the wait instead of adding a second one: called at 0 s and again at 0.06 s, the
    // colliders come back at 0.16 s, not at 0.1 s.
    stopRoutine(m_restoreColliders);
    m_restoreColliders = startRoutine(restoreCollidersAfterDelay());
}

Routine InteractableCollectable::restoreCollidersAfterDelay() {
    co_await waitSeconds(kRestoreCollidersSeconds);
    // Read again after the wait, since the hub is held weakly and may have gone meanwhile.
    if (Interactable* item = m_interactable.get()) {
        switchOn(item->betweenInteractablesTrigger(), true);
        switchOn(item->betweenInteractablesCollider(), true);
    }
}

void InteractableCollectable::EnterCollector() {
    Interactable* item = m_interactable.get();
    if (!item) return;
    // A restore still pending from the last time it came out would switch its colliders on inside.
    stopRoutine(m_restoreColliders);
    // Stays set after this method returns: the item counts as busy until LeaveCollector clears it.
    item->isBusy = true;
    if (RigidBody* body = item->rigidbody()) {
        body->isKinematic = true;
        body->setVelocity({});
    }
    switchOn(item->betweenInteractablesTrigger(), false);
    switchOn(item->betweenInteractablesCollider(), false);
    switchOn(item->touchDetector(), false);
    if (Collider* surface = item->surfaceCollider()) surface->isTrigger = true;
}

void InteractableCollectable::LeaveCollector(Vec3 force) {
    Interactable* item = m_interactable.get();
    if (!item) return;
    RigidBody* body = item->rigidbody();
    if (body) {
        body->isKinematic = false;
        body->setVelocity({});
    }
    if (Collider* surface = item->surfaceCollider()) surface->isTrigger = false;
    switchOn(item->touchDetector(), true);
    item->transform().setParent(CurrentRoomInteractablesGroup());
    // A collector may have switched the item off while holding it.
    item->object().setActive(true);
    const ChangeTransformOnDrag* pose = item->getComponent<ChangeTransformOnDrag>();
    SceneObject* view = item->view();
    // Both are needed for the resting pose; without a ChangeTransformOnDrag the view keeps the
    // scale and rotation it had inside.
    if (pose && view) {
        view->transform().setLocalScale(pose->ScaleOnEndDrag);
        view->transform().setLocalEulerAngles(pose->RotationOnEndDrag);
    }
    // Comes after the body is freed and its velocity cleared, so the item leaves with this push
    // alone and no leftover motion.
    if (body) body->addForce(force);
    RestoreColliders();
    // The item can be dragged at once, although its overlap colliders stay off for another 0.1 s.
    item->isBusy = false;
}

bool InteractableCollectable::Contains(const SceneObject& receiver) const {
    return receiver.transform().isChildOf(object().transform());
}

Transform* InteractableCollectable::CurrentRoomInteractablesGroup() {
    SceneController* grid = SceneController::instance();
    RoomController* room = grid ? grid->GetActualRoom() : nullptr;
    SceneObject* group = room ? room->interactablesGroup() : nullptr;
    return group ? &group->transform() : nullptr;
}

namespace {
const auto kInteractableCollectableFields = registerComponent<InteractableCollectable>();
}  // namespace

namespace {
const int kInteractableCollectableAbility = Interactable::RegisterAbilityOnRoot<InteractableCollectable>();
}  // namespace

InteractableCollectable* Interactable::collectable() const {
    return ability<InteractableCollectable>(kInteractableCollectableAbility);
}
