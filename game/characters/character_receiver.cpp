/*
 * Passes items dragged over or dropped on one part of a character to whoever handles them. For the
 * head that is the item's own character handler if it has one, which then decides the drop;
 * otherwise the item is treated as a wearable, and the character gets it only if partTakes accepts
 * it for this body part. OnDragEndedOverThis returns whether the drop was taken.
 */
#include "game/characters/character_receiver.h"

#include "engine/scene/scene.h"
#include "game/characters/character.h"
#include "game/characters/interactable_wearable.h"
#include "game/characters/interactable_with_character.h"
#include "game/interactables/interactable.h"

using namespace engine;

namespace {
// Only the head talks to food, drinks, clothes and tools.
InteractableWithCharacter* headHandler(const CharacterReceiver& receiver, Interactable& interactable) {
    return receiver.ReceiverBodyPart == CharacterBodyPart::Head ? interactable.interactableWithCharacter()
                                                                : nullptr;
}

bool partTakes(CharacterBodyPart part, CharacterType kind, const InteractableWearable& wearable) {
    const bool baby = kind == CharacterType::Baby;
    switch (part) {
        case CharacterBodyPart::LeftArm:
        case CharacterBodyPart::RightArm:
            // Only babies need babyCanCatchIt for a hand item; the others ignore it.
            return wearable.IsWearableOnHand && (!baby || wearable.babyCanCatchIt);
        // Baby-only body items (the pacifier) go to babies, and other body items only to the others.
        case CharacterBodyPart::WholeBody:
            return wearable.IsWearableOnBody && wearable.babyCanCatchIt == baby;
        case CharacterBodyPart::Head:
            return wearable.IsWearableOnHead;
        default:
            return false;
    }
}
}  // namespace

void CharacterReceiver::OnDraggingOver(Interactable& interactable) {
    Character* character = ReceiverCharacter.get();
    if (InteractableWithCharacter* handler = headHandler(*this, interactable); handler && character)
        handler->OnDraggingOverCharacter(*character);
}

void CharacterReceiver::OnDragExit(Interactable& interactable) {
    Character* character = ReceiverCharacter.get();
    if (InteractableWithCharacter* handler = headHandler(*this, interactable); handler && character)
        handler->OnDraggingExitCharacter(*character);
}

bool CharacterReceiver::OnDragEndedOverThis(Interactable& interactable) {
    Character* character = ReceiverCharacter.get();
    if (!character) return false;
    InteractableWearable* wearable = interactable.wearable();
    // A character that catches nothing still takes head wearables, and items that are no wearables
    // pass on to the checks below.
    if (!character->CanCatchInteractables && wearable && !wearable->IsWearableOnHead) return false;
    if (interactable.isBusy) return false;
    // A dog's other parts refuse everything, so in partTakes it only ever reaches the head case.
    if (character->characterType == CharacterType::Dog && ReceiverBodyPart != CharacterBodyPart::Head)
        return false;
    // A refusal by the handler is final: a head item that has one never reaches partTakes.
    if (InteractableWithCharacter* handler = headHandler(*this, interactable))
        return handler->OnReleasedOnCharacter(*character);
    if (!wearable || !partTakes(ReceiverBodyPart, character->characterType, *wearable)) return false;
    // OnDragInteractable gives no result here, so the drop counts as taken once partTakes has
    // agreed.
    character->OnDragInteractable(interactable, ReceiverBodyPart);
    return true;
}

namespace {
const auto kCharacterReceiverFields = registerComponent<CharacterReceiver>()
                                          .field("ReceiverCharacter", &CharacterReceiver::ReceiverCharacter)
                                          .field("ReceiverBodyPart", &CharacterReceiver::ReceiverBodyPart);
}  // namespace
