/*
 * Sends an item back through its drag component and, once that return is done, settles it in a
 * pile, on its home receiver or at its starting place. An item that cannot be dragged is left
 * where it is.
 */
#include "game/interactables/return_home.h"

#include "engine/physics/physics.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/interactable_storable.h"
#include "game/interactables/receiver_storable.h"
#include "game/town/play_volume.h"

using namespace engine;

namespace {
void settle(Interactable& interactable) {
    InteractableCluster* member = interactable.cluster();
    if (member && member->IsInCluster()) return;
    InteractableStorable* storable = interactable.storable();
    ReceiverStorable* shelf = storable ? storable->homeReceiver.get() : nullptr;
    // The shelf may refuse, for instance when its slots are full; the item then falls through and
    // gets its starting gravity setting back.
    if (shelf && !storable->IsStored() && shelf->OnDragEndedOverThis(interactable)) return;
    if (RigidBody* body = interactable.rigidbody()) body->useGravity = interactable.useGravityOnStart();
}
}  // namespace

void ReturnHome(Interactable& interactable) {
    InteractableDragAndDrop* drag = interactable.dragAndDrop();
    if (!drag) return;
    // The item may be gone by the time the return ends.
    Weak<Interactable> target(&interactable);
    drag->ReturnToStartingPosition([target] {
        Interactable* home = target.get();
        if (!home) return;
        PlayVolume::TakeBack(*home);
        settle(*home);
    });
}
