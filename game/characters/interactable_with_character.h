#pragma once

#include "engine/core/core.h"

class Character;
class Interactable;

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

  protected:
    // Nothing without a character or a face.
    static void SetMouthVisible(Character* character, bool visible);
    // In the child's hand, not in a character's: only then is it eaten or drunk.
    static bool IsCarriedByTheChild(const Interactable& interactable);
};
