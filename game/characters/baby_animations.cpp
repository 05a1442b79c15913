/*
 * Shows a baby's pose by running the base class's ShowAnimation and then playPose; the table keeps
 * a null entry for each missing pose so later names stay in place.
 */
#include "game/characters/baby_animations.h"

namespace {
// IDLE, EATING, ROCKER, WALK, SIT_DOWN, THANKYOU, DRESS
constexpr CharacterAnimationsBase::PoseTable kPoses = {"Idle",  "Eat",   "Rocker", nullptr,
                                                       nullptr, nullptr, "Dress"};
}  // namespace

void BabyAnimations::ShowAnimation(CharacterAnimation animation) {
    CharacterAnimationsBase::ShowAnimation(animation);
    playPose(animation, kPoses);
}

namespace {
const auto kBabyAnimationsFields = registerCharacterAnimations<BabyAnimations>();
}  // namespace
