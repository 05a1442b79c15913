/*
 * Registers the overlap flag as a named field; the trigger callbacks in the class set and clear
 * it.
 */
#include "game/interactables/between_interactables_trigger.h"

#include "engine/scene/scene.h"

namespace {
const auto kBetweenInteractablesTriggerFields =
    engine::registerComponent<BetweenInteractablesTrigger>().field(
        "IsTouchingOtherInteractableTrigger",
        &BetweenInteractablesTrigger::IsTouchingOtherInteractableTrigger);
}  // namespace
