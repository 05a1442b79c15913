#pragma once

#include "engine/core/core.h"
#include "game/interactables/drag_and_drop_events.h"

class CharacterSelectionDock;

// A drop area on the dock: a character dropped here while the dock is open goes back into it,
// by the side this area stands for (1 its left, -1 its right, anything else the front). A carried
// character rides above the finger and is held inside its location, so its receiver box reaches
// far up the screen; what counts is a finger letting go inside `dropArea`.
class CharacterSelectionDetector : public engine::Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(CharacterSelectionDetector)
  public:
    engine::Weak<CharacterSelectionDock> dock;
    int positionDelta = 0;
    engine::Vec2 dropArea{1, 1};  // centred on this object, in its own plane

    void OnDraggingOver(Interactable&) override {}
    void OnDragExit(Interactable&) override {}
    bool OnDragEndedOverThis(Interactable& interactable) override;

  private:
    // A finger let go over the drop area this frame. A drag cut short (a trip along the street
    // starting under it) is no drop.
    bool lettingGoOverDropArea() const;
};
