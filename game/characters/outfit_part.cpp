/*
 * Records a piece's parent at creation, so the piece must start out under its outfit; returning
 * does nothing once that parent is gone.
 */
#include "game/characters/outfit_part.h"

#include "engine/scene/scene.h"

using namespace engine;

void OutfitPart::onCreate() {
    outfitParent = object().parent();
}

void OutfitPart::ReturnToOutfit() {
    if (SceneObject* parent = outfitParent.get()) transform().setParent(&parent->transform(), false);
}

namespace {
const auto kOutfitPartFields = registerComponent<OutfitPart>();
}  // namespace
