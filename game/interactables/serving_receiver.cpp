/*
 * Lets a dragged serving object refill the drinkable this spot belongs to. OnDraggingOver first
 * checks the cup, then whether it can be reached, then the serving object, and only then refills.
 * The pouring transition and the listener call follow a successful refill, and a drop is always
 * refused.
 */
#include "game/interactables/serving_receiver.h"

#include "engine/scene/scene.h"
#include "game/characters/interactable_drinkable.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/interactable_serving.h"
#include "game/interactables/interactable_storable.h"
#include "game/interactables/receiver_cluster.h"
#include "game/interactables/receiver_storable.h"
#include "game/interactables/serving_events.h"

using namespace engine;

namespace {
// Stored behind a closed door or under a cover, or waiting in a covered pile.
bool IsOutOfReach(const Interactable& cup) {
    if (const InteractableStorable* storable = cup.storable()) {
        if (!storable->CanBeDragged()) return true;
        const ReceiverStorable* shelf = storable->receiverOwner.get();
        // The cover is a separate flag on the receiver, so it is tested even when the item itself
        // says it can be dragged.
        if (shelf && shelf->isCovered) return true;
    }
    if (const InteractableCluster* member = cup.cluster()) {
        const ReceiverCluster* pile = member->ParentCluster.get();
        // A cup already taken out of the pile still knows its ParentCluster, so the cover counts
        // only while the cup is in the pile.
        if (member->IsInCluster() && pile && pile->IsCovered) return true;
    }
    return false;
}
}  // namespace

void ServingReceiver::OnDraggingOver(Interactable& other) {
    Interactable* cup = interactable.get();
    // The second test keeps a cup from being served by itself.
    if (!cup || cup == &other || !isDrink) return;
    InteractableDrinkable* drinkable = cup->drinkable();
    if (!drinkable || !drinkable->CanBeRefilled() || IsOutOfReach(*cup)) return;
    InteractableServing* serving = other.serving();
    if (!serving || !serving->hasContent || serving->IsBusy) return;
    // A refused drink ends here, before anything is shown.
    if (!drinkable->Refill(serving->drinkType)) return;
    serving->ShowServingTransition();
    if (IServingEvents* listener = other.object().getComponent<IServingEvents>()) listener->OnServedContent();
}

namespace {
const auto kServingReceiverFields = registerComponent<ServingReceiver>()
                                        .field("interactable", &ServingReceiver::interactable)
                                        .field("isFood", &ServingReceiver::isFood)
                                        .field("isDrink", &ServingReceiver::isDrink);
}  // namespace
