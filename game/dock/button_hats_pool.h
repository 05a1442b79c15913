#pragma once

#include <vector>

#include "engine/core/core.h"

class ButtonHat;
class InteractableWearable;

// The hat pictures the dock buttons' copies of characters wear.
class ButtonHatsPool : public engine::Component {
    SUNNY_COMPONENT(ButtonHatsPool)
  public:
    std::vector<engine::Weak<ButtonHat>> hats;

    // The first picture of that hat, or none.
    ButtonHat* GetHat(const InteractableWearable* wearable) const;

  protected:
    void onCreate() override;
    void onStart() override;
};
