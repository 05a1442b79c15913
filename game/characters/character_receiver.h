#pragma once

#include "engine/core/core.h"
#include "game/characters/character_type.h"
#include "game/interactables/drag_and_drop_events.h"

class Character;

// One body part of a character that carried items are dropped on; it decides what the part takes.
class CharacterReceiver : public engine::Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(CharacterReceiver)
  public:
    engine::Weak<Character> ReceiverCharacter;
    CharacterBodyPart ReceiverBodyPart = CharacterBodyPart::None;

    void OnDraggingOver(Interactable& interactable) override;
    void OnDragExit(Interactable& interactable) override;
    bool OnDragEndedOverThis(Interactable& interactable) override;
};
