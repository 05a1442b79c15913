#pragma once

#include "engine/core/core.h"

class InteractableWearable;

// A ready-made picture of one real hat, worn by the dock button's copy of a character instead
// of the hat itself.
class ButtonHat : public engine::Component {
    SUNNY_COMPONENT(ButtonHat)
  public:
    engine::Weak<InteractableWearable> originalHat;
    engine::Weak<engine::SceneObject> originalParent;

  protected:
    void onCreate() override;
};
