#pragma once

#include "engine/core/core.h"
#include "game/interactables/dispose_events.h"

// Switches its own object off when the object is thrown away.
class HideOnDispose : public engine::Component, public IDisposeEvents {
    SUNNY_COMPONENT(HideOnDispose)
  public:
    void OnDispose() override { object().setActive(false); }
};
