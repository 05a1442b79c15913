#pragma once

#include "engine/core/core.h"

class Character;

// An item behaviour that reacts when it is carried over a character's head or dropped on it
// (food, drinks, clothes, salon tools). The head receiver asks it instead of the wearing rules.
class InteractableWithCharacter : public engine::Component {
  public:
    // Every frame while the item is over the head.
    virtual void OnDraggingOverCharacter(Character& character) = 0;
    // When it leaves the head, or the drag ends.
    virtual void OnDraggingExitCharacter(Character& character) = 0;
    // True when the character took the item.
    virtual bool OnReleasedOnCharacter(Character&) { return false; }
};
