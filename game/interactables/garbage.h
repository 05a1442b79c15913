#pragma once

#include "engine/core/core.h"
#include "game/interactables/dispose_events.h"

class LocationGarbageDispatcher;

// A piece of litter: thrown away, it frees its location's spot for the next piece.
class Garbage : public engine::Component, public IDisposeEvents {
    SUNNY_COMPONENT(Garbage)
  public:
    engine::Weak<LocationGarbageDispatcher> locationGarbageDispatcher;

    void OnDispose() override;
};
