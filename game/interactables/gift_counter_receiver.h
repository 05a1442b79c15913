#pragma once

#include "engine/core/core.h"
#include "game/interactables/drag_and_drop_events.h"

// The toy store's wrapping counter: a toy dropped on it goes into the first waiting gift box,
// which then stands on the counter until it is opened or picked up. One gift at a time.
class GiftCounterReceiver : public engine::Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(GiftCounterReceiver)
  public:
    // Its children are the gift boxes waiting, inactive, to be used.
    engine::Weak<engine::SceneObject> giftsGroup;
    bool isGiftOnCounter = false;

    void OnDraggingOver(Interactable&) override {}
    void OnDragExit(Interactable&) override {}
    bool OnDragEndedOverThis(Interactable& item) override;
};
