#pragma once

#include "engine/core/core.h"
#include "game/interactables/drag_and_drop_events.h"

// A receiver that refuses every drop and pushes the object away, harder for characters.
class RejectInteractable : public engine::Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(RejectInteractable)
  public:
    engine::Vec3 rejectionDirection;
    float rejectionForce = 0;

    void OnDraggingOver(Interactable&) override {}
    void OnDragExit(Interactable&) override {}
    bool OnDragEndedOverThis(Interactable& interactable) override;
};
