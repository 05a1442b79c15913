#pragma once

#include "engine/core/core.h"

// A piece of an outfit remembers where it lives in the pool, so a look can give it back.
class OutfitPart : public engine::Component {
    SUNNY_COMPONENT(OutfitPart)
  public:
    engine::Weak<engine::SceneObject> outfitParent;

    // Back under its outfit, where the pool keeps it hidden.
    void ReturnToOutfit();

  protected:
    void onCreate() override;
};
