/*
 * Shows a grown-up's pose: the base class handles the request first, then playPose gets a table
 * with one pose name per animation, null where there is none.
 */
#include "game/characters/adult_animations.h"

namespace {
// IDLE, EATING, ROCKER, WALK, SIT_DOWN, THANKYOU, DRESS
constexpr CharacterAnimationsBase::PoseTable kPoses = {"Idle",    "Eat",   "Rocker", "Walking",
                                                       "SitDown", nullptr, "Dress"};
}  // namespace

void AdultAnimations::ShowAnimation(CharacterAnimation animation) {
    CharacterAnimationsBase::ShowAnimation(animation);
    playPose(animation, kPoses);
}

namespace {
const auto kAdultAnimationsFields = registerCharacterAnimations<AdultAnimations>();
}  // namespace
