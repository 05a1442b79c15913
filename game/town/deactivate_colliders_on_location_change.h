#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

class RoomController;

// On a location view's root: its box colliders are on only while it is the location on screen,
// so a neighbouring view that is still partly visible catches neither objects nor touches.
class DeactivateCollidersOnLocationChange : public engine::Component {
    SUNNY_COMPONENT(DeactivateCollidersOnLocationChange)
  public:
    std::vector<engine::Weak<engine::BoxCollider>> locationColliders;

    void ToggleCollidersOnLocationChange();

  protected:
    void onStart() override;
    void onDestroy() override;

  private:
    engine::Routine ToggleOnceSettled();

    engine::Weak<RoomController> roomController;
};
