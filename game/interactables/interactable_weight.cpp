/*
 * Registers the weight component and exposes its value under a name.
 */
#include "game/interactables/interactable_weight.h"

#include "engine/scene/scene.h"

namespace {
const auto kInteractableWeightFields =
    engine::registerComponent<InteractableWeight>().field("weight", &InteractableWeight::weight);
}  // namespace
