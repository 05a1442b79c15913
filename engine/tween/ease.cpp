/*
 * Maps a tween's progress from 0 to 1 onto an eased value, and converts curves to and from their
 * names. evaluateEase settles the two ends itself and leaves the values between to curve. The name
 * table is indexed by the enum's value and serves both lookups as well as the enum registration at
 * startup, so its order must follow the enum.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>

#include "engine/log/log.h"
#include "engine/math/scalar.h"
#include "engine/scene/type_info.h"

namespace engine {
namespace {

// Makes OutBack peak at about 1.1, near t = 0.58, before it settles at 1.
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of equal steepness, each shifted sideways and lifted so that neighbours meet at
// 1. The first reaches 1 at t = 1 / 2.75, about 0.36; the later ones dip to 0.75, 0.9375 and
// 0.984375, each dip a quarter as deep as the one before.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Whole powers by multiplication: std::pow is the slow part of stepping many tweens.
float power(float t, int p) {
    // Expects p of at least 1; anything lower also returns t.
    float r = t;
    for (int i = 1; i < p; ++i) r *= t;
    return r;
}

// The In, Out and InOut forms of a power curve.
float powerIn(float t, int p) {
    return power(t, p);
}
// The In curve turned half a circle: for p = 2, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float powerOut(float t, int p) {
    return 1 - power(1 - t, p);
}
float powerInOut(float t, int p) {
    // The factor 2^(p-1) brings the first half to 0.5 at the middle: for p = 3, 4 * 0.125 = 0.5.
    // The second half starts from 1 - 1 / 2, so the two join without a jump.
    return t < 0.5f ? power(2.0f, p - 1) * power(t, p) : 1 - power(-2 * t + 2, p) / 2;
}

// Meant for t strictly between 0 and 1. Some formulas miss the ends, such as InExpo, which gives
// 2^-10 at t = 0. The Back and Elastic curves leave the 0 to 1 range on the way, so callers must
// accept such values.
float curve(Ease e, float t) {
    // c2 is larger because each half of InOutBack is drawn at half height; the increase keeps its
    // overshoot near 0.1 as well.
    constexpr float c1 = kBackOvershoot, c2 = kBackOvershoot * 1.525f, c3 = kBackOvershoot + 1;
    // These set the length of one elastic swing: 0.3 of the duration for In and Out with c4, 0.225
    // for InOut with c5.
    constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return powerIn(t, 2);
        case Ease::OutQuad:
            return powerOut(t, 2);
        case Ease::InOutQuad:
            return powerInOut(t, 2);
        case Ease::InCubic:
            return powerIn(t, 3);
        case Ease::OutCubic:
            return powerOut(t, 3);
        case Ease::InOutCubic:
            return powerInOut(t, 3);
        case Ease::InQuart:
            return powerIn(t, 4);
        case Ease::OutQuart:
            return powerOut(t, 4);
        case Ease::InOutQuart:
            return powerInOut(t, 4);
        case Ease::InQuint:
            return powerIn(t, 5);
        case Ease::OutQuint:
            return powerOut(t, 5);
        case Ease::InOutQuint:
            return powerInOut(t, 5);
        case Ease::InExpo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * (t - 1) * (t - 1);
        case Ease::InOutBack:
            return t < 0.5f ? (4 * t * t * ((c2 + 1) * 2 * t - c2)) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((c2 + 1) * (2 * t - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * c4);
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        case Ease::InBounce:
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            // Each half runs a full bounce at double speed and half height, mirrored in the first,
            // and both give 0.5 at the middle.
            return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

// clang-format off
constexpr std::array kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// clang-format on
static_assert(kNames.size() == static_cast<size_t>(Ease::InOutBounce) + 1, "one name per curve");

}  // namespace

// The negated test also catches NaN, which gives 0 rather than spreading into the tweened value.
float evaluateEase(Ease ease, float t) {
    // The ends are exact so a finished tween lands on its end value, whatever rounding the curve has.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return curve(ease, t);
}

// The match is exact, including case. The index becomes the enum value, and the static_assert
// guards only the number of names, not their order.
std::optional<Ease> easeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<Ease>(i);
    return std::nullopt;
}

// A negative value turns into a huge index in the cast, so the one bound check covers it too.
const char* easeName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

}  // namespace engine

namespace engine {
namespace {
// Scene files name curves as the enum spells them ("OutBack").
const bool kEaseEnum = [] {
    // The bool exists only so that the lambda runs during static initialisation.
    EnumInfo info{typeid(Ease), {}};
    for (size_t i = 0; i < kNames.size(); ++i) info.values.emplace_back(kNames[i], static_cast<int64_t>(i));
    TypeRegistry::addEnum(std::move(info));
    return true;
}();
}  // namespace
}  // namespace engine
