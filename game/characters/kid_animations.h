#pragma once

#include "game/characters/character_animations_base.h"

// A kid's poses: every one a grown-up has, and a thank-you.
class KidAnimations : public CharacterAnimationsBase {
    SUNNY_COMPONENT(KidAnimations)
  public:
    void ShowAnimation(CharacterAnimation animation) override;
};
