/*
 * Records the parent each hat picture has at creation, so later code can tell whether it has
 * moved.
 */
#include "game/dock/button_hat.h"

#include "engine/scene/scene.h"
#include "game/characters/interactable_wearable.h"

void ButtonHat::onCreate() {
    originalParent = object().parent();
}

namespace {
const auto kButtonHatFields =
    engine::registerComponent<ButtonHat>().field("originalHat", &ButtonHat::originalHat);
}  // namespace
