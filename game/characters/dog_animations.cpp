/*
 * Plays the dog's idle and sit-down states and shows the tongue only when idling; other poses get
 * just the base class handling.
 */
#include "game/characters/dog_animations.h"

// A missing tongue object leaves the pose working without it.
void DogAnimations::setTongue(bool shown) {
    if (engine::SceneObject* tongue = Tonge.get()) tongue->setActive(shown);
}

void DogAnimations::ShowAnimation(CharacterAnimation animation) {
    CharacterAnimationsBase::ShowAnimation(animation);
    if (animation == CharacterAnimation::IDLE) {
        playState("Idle");
        setTongue(true);
    } else if (animation == CharacterAnimation::SIT_DOWN) {
        playState("SitDown");
        setTongue(false);
    }
}

namespace {
const auto kDogAnimationsFields =
    registerCharacterAnimations<DogAnimations>().field("Tonge", &DogAnimations::Tonge);
}  // namespace
