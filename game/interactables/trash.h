#pragma once

#include "engine/core/core.h"
#include "engine/math/math.h"
#include "game/interactables/drag_and_drop_events.h"

// A bin: its lid opens while something that can be thrown away is carried over it, and what
// is dropped in is thrown away in a puff of smoke.
class Trash : public engine::Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(Trash)
  public:
    engine::Weak<engine::SceneObject> binTop;
    engine::Vec3 binTopOpenRotation;
    bool isMetalic = false;

    void OnDraggingOver(Interactable& interactable) override;
    void OnDragExit(Interactable& interactable) override;
    bool OnDragEndedOverThis(Interactable& interactable) override;

    void OpenBin();
    void CloseBin(bool isTrashingSomething);
    bool IsTrashOpen() const { return isTrashOpen; }

  private:
    bool isTrashOpen = false;
};
