/*
 * Switches a character's eyes to surprised when an item is dragged over it and back to normal when
 * the drag leaves. Both handlers go through the same filter, which yields no face for characters
 * that should not react.
 */
#include "game/characters/set_surprise_eyes.h"

#include "engine/scene/scene.h"
#include "game/characters/character.h"
#include "game/characters/character_animations_base.h"

namespace {
// Dogs, and characters asleep or lying down, do not react.
CharacterAnimationsBase* reactingFace(Character& character) {
    if (character.characterType == CharacterType::Dog || character.isLying || character.isSleeping)
        return nullptr;
    // Both callers check for null, so a character without an animation is skipped too.
    return character.characterAnimation();
}
}  // namespace

void SetSurpriseEyes::OnDraggingOverCharacter(Character& character) {
    if (CharacterAnimationsBase* face = reactingFace(character)) face->ShowEyesSurprise();
}

void SetSurpriseEyes::OnDraggingExitCharacter(Character& character) {
    if (CharacterAnimationsBase* face = reactingFace(character)) face->ShowEyesNormal();
}

namespace {
const auto kSetSurpriseEyesFields = engine::registerComponent<SetSurpriseEyes>();
}  // namespace
