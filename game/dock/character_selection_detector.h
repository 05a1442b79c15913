#pragma once

#include "engine/core/core.h"
#include "game/interactables/drag_and_drop_events.h"

class CharacterSelectionDock;

// A drop area on the dock: a character dropped here while the dock is open goes back into it,
// by the side this area stands for (1 its left, -1 its right, anything else the front).
class CharacterSelectionDetector : public engine::Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(CharacterSelectionDetector)
  public:
    engine::Weak<CharacterSelectionDock> dock;
    int positionDelta = 0;

    void OnDraggingOver(Interactable&) override {}
    void OnDragExit(Interactable&) override {}
    bool OnDragEndedOverThis(Interactable& interactable) override;
};
