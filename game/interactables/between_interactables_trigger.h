#pragma once

#include "engine/core/core.h"
#include "engine/physics/physics.h"

// Tells whether the object overlaps another interactable. Contacts are not counted: the first
// contact that ends clears the flag, even while another one lasts.
class BetweenInteractablesTrigger : public engine::Component, public engine::ITriggerEvents {
    SUNNY_COMPONENT(BetweenInteractablesTrigger)
  public:
    bool IsTouchingOtherInteractableTrigger = false;
    void onTriggerEnter(engine::Collider&) override { IsTouchingOtherInteractableTrigger = true; }
    void onTriggerExit(engine::Collider&) override { IsTouchingOtherInteractableTrigger = false; }
};
