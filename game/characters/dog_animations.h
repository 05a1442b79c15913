#pragma once

#include "game/characters/character_animations_base.h"

// The dog's poses: it idles with its tongue out and sits with it in; nothing else.
class DogAnimations : public CharacterAnimationsBase {
    SUNNY_COMPONENT(DogAnimations)
  public:
    engine::Weak<engine::SceneObject> Tonge;

    void ShowAnimation(CharacterAnimation animation) override;

  private:
    void setTongue(bool shown);
};
