#pragma once

#include "engine/core/core.h"
#include "game/interactables/drag_and_drop_events.h"

// The pouring spot in front of a cup or glass: a jug with a drink carried over it tilts and
// fills the cup. It never takes the jug.
class ServingReceiver : public engine::Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(ServingReceiver)
  public:
    engine::Weak<Interactable> interactable;
    bool isFood = false;
    bool isDrink = false;

    void OnDraggingOver(Interactable& other) override;
    void OnDragExit(Interactable&) override {}
    bool OnDragEndedOverThis(Interactable&) override { return false; }
};
