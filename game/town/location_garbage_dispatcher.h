#pragma once

#include <vector>

#include "engine/core/core.h"

class Interactable;
class RoomController;

// Now and then leaves a piece of litter at one spot of a location when the child arrives
// there, for the child to throw in a bin; at most one piece lies there at a time.
class LocationGarbageDispatcher : public engine::Component {
    SUNNY_COMPONENT(LocationGarbageDispatcher)
  public:
    engine::Weak<RoomController> location;
    std::vector<engine::Weak<Interactable>> garbageObjects;
    std::vector<engine::Weak<engine::SceneObject>> spawnPoints;

    void OnLocationChanged();
    // The piece lying here was thrown away; a later arrival may bring another.
    void OnGarbageReleased() { m_garbageInLocation = {}; }
    Interactable* garbageInLocation() const;

  protected:
    void onStart() override;
    void onDestroy() override;

  private:
    engine::Weak<Interactable> m_garbageInLocation;
};
