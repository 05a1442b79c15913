#pragma once

#include "engine/core/core.h"

// The weight the shop's scale reads.
class InteractableWeight : public engine::Component {
    SUNNY_COMPONENT(InteractableWeight)
  public:
    float weight = 0;
};
