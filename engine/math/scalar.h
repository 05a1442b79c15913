/*
 * Float helpers for angle conversion, clamping, blending, rounding and comparison.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float lerpClamped(float a, float b, float t) {
    return lerp(a, b, clamp01(t));
}
inline float inverseLerp(float a, float b, float v) {
    // Equal ends give 0 instead of a division by zero; otherwise 15 between 10 and 20 gives 0.5.
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}

// Rounds halves to the even neighbour (banker's rounding), as saved values expect.
inline float roundHalfToEven(float v) {
    // Follows the current rounding mode, by default to even: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}
inline int roundToIntHalfToEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

// Brings an angle in degrees into [0, 360).
inline float wrapAngle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360, which must become 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

inline bool approximately(float a, float b, float epsilon = 1e-5f) {
    return std::fabs(a - b) <= epsilon;
}

}  // namespace engine
