#pragma once

#include "engine/core/core.h"
#include "engine/math/math.h"
#include "game/interactables/drag_and_drop_events.h"

class InteractableCollectable;

// A gift box: wraps exactly one collectable toy with a pop of the box, and lets it out in a
// puff of smoke when tapped, going back to where it waited.
class GiftReceiverCollector : public engine::Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(GiftReceiverCollector)
  public:
    engine::Weak<engine::SceneObject> startingGroup;
    // A character holds the gift: taps don't open it.
    bool isWearing = false;

    void OnDraggingOver(Interactable&) override {}
    void OnDragExit(Interactable&) override {}
    bool OnDragEndedOverThis(Interactable& item) override;

    // Into its only place; false when it already holds a toy.
    bool StoreInteractable(InteractableCollectable& collectable);
    // Bound in the scene to a tap on the gift.
    void OnTapOnGift();

    Interactable* interactable() const { return m_interactable.get(); }

  protected:
    void onCreate() override;
    void onStart() override;

  private:
    engine::Weak<Interactable> m_interactable;
    engine::Weak<InteractableCollectable> m_collectable;
    engine::Vec3 m_initialPosition;
};
