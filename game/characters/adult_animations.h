#pragma once

#include "game/characters/character_animations_base.h"

// A grown-up's poses; grown-ups have no thank-you pose of their own.
class AdultAnimations : public CharacterAnimationsBase {
    SUNNY_COMPONENT(AdultAnimations)
  public:
    void ShowAnimation(CharacterAnimation animation) override;
};
