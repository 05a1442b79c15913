#pragma once

#include "engine/math/vector.h"
#include "engine/tween/tween_handle.h"

namespace engine {
class Transform;
}

namespace engine::tween {

// Shortcuts on a transform. Each is grouped under the transform for killAll and stops once
// its object is gone. Start values are read when the tween starts, after its delay.

// World position; the axis forms change that axis only (0 x, 1 y, 2 z).
TweenHandle move(Transform& t, Vec3 to, float duration);
TweenHandle moveX(Transform& t, float to, float duration);
TweenHandle moveY(Transform& t, float to, float duration);
TweenHandle moveZ(Transform& t, float to, float duration);
TweenHandle localMove(Transform& t, Vec3 to, float duration);
TweenHandle localMoveX(Transform& t, float to, float duration);
TweenHandle localMoveY(Transform& t, float to, float duration);
TweenHandle localMoveZ(Transform& t, float to, float duration);

// Euler angles in degrees. Each angle goes from its read-back value (in [0, 360)) the
// shorter way round to the target, on its own: simple and predictable, not a slerp.
TweenHandle rotate(Transform& t, Vec3 toDegrees, float duration);
TweenHandle localRotate(Transform& t, Vec3 toDegrees, float duration);
// Through the whole difference from the read-back angles, full turns included: from 0 to -720
// spins twice.
TweenHandle localRotateWhole(Transform& t, Vec3 toDegrees, float duration);

TweenHandle scale(Transform& t, Vec3 to, float duration);
TweenHandle scale(Transform& t, float uniform, float duration);
TweenHandle scaleX(Transform& t, float to, float duration);
TweenHandle scaleY(Transform& t, float to, float duration);
TweenHandle scaleZ(Transform& t, float to, float duration);

// Hops in world space to `to`: each hop rises `power` above the straight line at its middle
// (a negative power dips).
TweenHandle jump(Transform& t, Vec3 to, float power, int hops, float duration);

// Shakes around the start and ends exactly on it: `vibrato` swings over the tween, fading
// out; `elasticity` (0..1) is how far each swing goes back past the start.
inline constexpr int kDefaultVibrato = 10;
inline constexpr float kDefaultElasticity = 1.0f;
TweenHandle punchPosition(Transform& t, Vec3 punch, float duration, int vibrato = kDefaultVibrato,
                          float elasticity = kDefaultElasticity);
TweenHandle punchScale(Transform& t, Vec3 punch, float duration, int vibrato = kDefaultVibrato,
                       float elasticity = kDefaultElasticity);
TweenHandle punchRotation(Transform& t, Vec3 punchDegrees, float duration, int vibrato = kDefaultVibrato,
                          float elasticity = kDefaultElasticity);

}  // namespace engine::tween
