/*
 * Gives item behaviours two shared helpers, a mouth switch that tolerates a missing character or
 * face and a test for the child's hand, and registers the ability through which an Interactable
 * finds its behaviour.
 */
#include "game/characters/interactable_with_character.h"

#include "game/characters/character.h"
#include "game/characters/character_animations_base.h"
#include "game/characters/interactable_wearable.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"

void InteractableWithCharacter::SetMouthVisible(Character* character, bool visible) {
    if (CharacterAnimationsBase* face = character ? character->characterAnimation() : nullptr)
        face->SetMouthVisible(visible);
}

// Being worn wins over being dragged: a worn item gives false even while IsDragging is set, and so
// does an item without a drag component.
bool InteractableWithCharacter::IsCarriedByTheChild(const Interactable& interactable) {
    if (InteractableWearable* wearable = interactable.wearable(); wearable && wearable->IsWeared())
        return false;
    InteractableDragAndDrop* drag = interactable.dragAndDrop();
    return drag && drag->IsDragging;
}

namespace {
const int kInteractableWithCharacterAbility =
    Interactable::RegisterAbilityOnRoot<InteractableWithCharacter>();
}  // namespace

InteractableWithCharacter* Interactable::interactableWithCharacter() const {
    return ability<InteractableWithCharacter>(kInteractableWithCharacterAbility);
}
