#pragma once

#include <vector>

#include "engine/core/core.h"
#include "game/interactables/drag_and_drop_events.h"

class InteractableCollectable;

// A shopping bag: swallows collectable items one by one with a squash, closes with a hop
// when its last place is filled, and bursts open when tapped, throwing the items out.
class ReceiverCollector : public engine::Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(ReceiverCollector)
  public:
    engine::Weak<engine::SceneObject> emptyView;
    engine::Weak<engine::SceneObject> fullView;
    int numCollectablesAllowed = 3;

    void OnDraggingOver(Interactable&) override {}
    void OnDragExit(Interactable&) override {}
    bool OnDragEndedOverThis(Interactable& item) override;

    // Into the first free place; false when the bag is full.
    bool StoreInteractable(InteractableCollectable& collectable);
    // Full: closes with a hop; otherwise the bag is free again at once.
    void CheckIfCloseBag();
    // Bound in the scene to a tap on the bag.
    void OnTapOnBag();

  protected:
    void onCreate() override;

  private:
    void squashView(engine::SceneObject& view);

    engine::Weak<Interactable> m_interactable;
    std::vector<engine::Weak<InteractableCollectable>> m_collectables;
};
