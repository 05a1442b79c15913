#pragma once

#include "game/characters/interactable_with_character.h"

// Makes a character look surprised while this item is carried over its head.
class SetSurpriseEyes : public InteractableWithCharacter {
    SUNNY_COMPONENT(SetSurpriseEyes)
  public:
    void OnDraggingOverCharacter(Character& character) override;
    void OnDraggingExitCharacter(Character& character) override;
};
