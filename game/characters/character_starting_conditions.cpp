/*
 * Brings a character into its opening state in two steps. At creation it is entered in its
 * starting room; at start it gets its pacifier, clothes and headwear, then the chosen look
 * numbers, and last its seat. The pacifier and headwear go through the body part receivers like a
 * player's drop, while the clothes go straight to the look. The references are optional: one that
 * is unset or no longer alive skips its step.
 */
#include "game/characters/character_starting_conditions.h"

#include "engine/scene/scene.h"
#include "game/characters/capture_character.h"
#include "game/characters/character.h"
#include "game/characters/character_look.h"
#include "game/characters/character_receiver.h"
#include "game/characters/interactable_clothes.h"
#include "game/core/missing_part.h"
#include "game/interactables/interactable.h"
#include "game/town/room_controller.h"

using namespace engine;

namespace {
// Null both for a collider that is gone and for one without a receiver on its object; offer
// accepts that null, so onStart needs no check of its own.
CharacterReceiver* receiverOn(const Weak<Collider>& collider) {
    Collider* c = collider.get();
    return c ? c->object().getComponent<CharacterReceiver>() : nullptr;
}

// Offered like a drop, so the character's own rules decide.
void offer(CharacterReceiver* receiver, const Weak<Interactable>& item) {
    if (Interactable* i = item.get(); i && receiver) receiver->OnDragEndedOverThis(*i);
}
}  // namespace

// The room is joined at creation: the street hides the locations out of view before their first
// frame, and a location must list its characters from the start, seen or not.
void CharacterStartingConditions::onCreate() {
    // A character short of a part is passed over quietly here; onStart reports it.
    Character* character = getComponent<Character>();
    if (!getComponent<CharacterLook>() || !character) return;
    if (RoomController* room = startingRoom.get()) room->OnCharacterJoined(*character);
}

void CharacterStartingConditions::onStart() {
    Interactable* interactable = getComponent<Interactable>();
    CharacterLook* look = getComponent<CharacterLook>();
    Character* character = getComponent<Character>();
    if (!look || !character) return reportMissingPart(*this, "a CharacterLook and a Character on its object");
    offer(receiverOn(character->BodyReceiver), startingBabyPacifier);
    // Handed to the look directly, so the garment's release handling, with its type check,
    // particles and voice, does not run at start.
    for (const Weak<InteractableClothes>* clothes : {&startingTopClothes, &startingBottomClothes})
        if (InteractableClothes* c = clothes->get()) look->ChangeOutfit(*c);
    offer(receiverOn(character->HeadReceiver), startingHeadWearable);
    // Only -1 leaves the look's value alone; 0 is passed on as a real choice.
    if (numHairColor != kKeep) look->SetHairColor(numHairColor);
    if (numBeard != kKeep) look->SetBeard(numBeard);
    if (numHairCut != kKeep) look->SetHaircut(numHairCut);
    if (numEyeColor != kKeep) look->SetEyeColor(numEyeColor);
    if (numSkinColor != kKeep) look->SetSkinColor(numSkinColor);
    // The captor takes the Interactable, so without one on this object the seat is skipped.
    if (CaptureCharacter* captor = startingCaptor.get(); captor && interactable) {
        // Taken onto the dock before its location was first seen: it sits down when it goes back.
        if (character->isCharacterInDock)
            character->oldCharacterCaptor = captor;
        else
            captor->OnDragEndedOverThis(*interactable);
    }
}

namespace {
const auto kCharacterStartingConditionsFields =
    registerComponent<CharacterStartingConditions>()
        .field("numBeard", &CharacterStartingConditions::numBeard)
        .field("numHairColor", &CharacterStartingConditions::numHairColor)
        .field("numHairCut", &CharacterStartingConditions::numHairCut)
        .field("numEyeColor", &CharacterStartingConditions::numEyeColor)
        .field("numSkinColor", &CharacterStartingConditions::numSkinColor)
        .field("startingCaptor", &CharacterStartingConditions::startingCaptor)
        .field("startingRoom", &CharacterStartingConditions::startingRoom)
        .field("startingHeadWearable", &CharacterStartingConditions::startingHeadWearable)
        .field("startingBabyPacifier", &CharacterStartingConditions::startingBabyPacifier)
        .field("startingTopClothes", &CharacterStartingConditions::startingTopClothes)
        .field("startingBottomClothes", &CharacterStartingConditions::startingBottomClothes);
}  // namespace
