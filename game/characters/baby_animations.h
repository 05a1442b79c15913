#pragma once

#include "game/characters/character_animations_base.h"

// A baby's poses: it neither walks, sits up nor thanks, so those requests only restart the blink.
class BabyAnimations : public CharacterAnimationsBase {
    SUNNY_COMPONENT(BabyAnimations)
  public:
    void ShowAnimation(CharacterAnimation animation) override;
};
