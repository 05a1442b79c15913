/*
 * Shows a kid's pose by running the base class's ShowAnimation first and then playing the pose
 * from a table of names kept in the order listed above it.
 */
#include "game/characters/kid_animations.h"

namespace {
// IDLE, EATING, ROCKER, WALK, SIT_DOWN, THANKYOU, DRESS
constexpr CharacterAnimationsBase::PoseTable kPoses = {"Idle",    "Eat",      "Rocker", "Walking",
                                                       "SitDown", "ThankYou", "Dress"};
}  // namespace

void KidAnimations::ShowAnimation(CharacterAnimation animation) {
    CharacterAnimationsBase::ShowAnimation(animation);
    playPose(animation, kPoses);
}

namespace {
const auto kKidAnimationsFields = registerCharacterAnimations<KidAnimations>();
}  // namespace
