/*
 * Switches a location's box colliders on or off by comparing its own RoomController with the
 * grid's current room. The start routine looks up the room, begins listening, waits briefly and
 * toggles once by hand. After that each location message runs the same toggle, which works from
 * the current room alone and so can be repeated without harm.
 */
#include "game/town/deactivate_colliders_on_location_change.h"

#include "engine/scene/scene.h"
#include "game/core/location_messages.h"
#include "game/core/message_kit.h"
#include "game/town/scene_controller.h"

using namespace engine;
using NimbalooKit::MessageKit;

namespace {
constexpr double kFirstToggleDelay = 0.1;
}  // namespace

void DeactivateCollidersOnLocationChange::onStart() {
    startRoutine(ToggleOnceSettled());
}

void DeactivateCollidersOnLocationChange::onDestroy() {
    // The bus keeps plain callbacks: a destroyed component must leave it.
    MessageKit<>::RemoveObserver(kMessageLocationChanged, this,
                                 &DeactivateCollidersOnLocationChange::ToggleCollidersOnLocationChange);
}

Routine DeactivateCollidersOnLocationChange::ToggleOnceSettled() {
    roomController = getComponent<RoomController>();
    // Listening starts before the wait, so a change during those 0.1 seconds is handled too.
    MessageKit<>::AddObserver(kMessageLocationChanged, this,
                              &DeactivateCollidersOnLocationChange::ToggleCollidersOnLocationChange);
    // The grid may have taken its first room before this view started listening.
    co_await waitSeconds(kFirstToggleDelay);
    ToggleCollidersOnLocationChange();
}

void DeactivateCollidersOnLocationChange::ToggleCollidersOnLocationChange() {
    SceneController* grid = SceneController::instance();
    if (!grid) return;
    RoomController* room = roomController.get();
    // A missing room counts as off screen; without the first test, two null pointers would compare
    // equal and turn the colliders on.
    bool onScreen = room && grid->GetActualRoom() == room;
    for (auto& collider : locationColliders)
        if (BoxCollider* c = collider.get()) c->setEnabled(onScreen);
}

namespace {
const auto kDeactivateCollidersFields = registerComponent<DeactivateCollidersOnLocationChange>().field(
    "locationColliders", &DeactivateCollidersOnLocationChange::locationColliders);
}  // namespace
