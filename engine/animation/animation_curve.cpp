/*
 * Samples curves over time and turns property and interpolation names into enum values. Evaluation
 * finds the pair of keys around the time, then holds the value, blends linearly or follows a cubic
 * whose slopes come from the neighbouring keys. No state is kept between calls, so each one
 * searches the keys afresh.
 */
#include "engine/animation/animation_curve.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

// Indexed by the numeric value of AnimatedProperty, so the order must match the enum.
constexpr const char* kPropertyNames[] = {
    "localPosition.x",    "localPosition.y", "localPosition.z", "localEulerAngles.x", "localEulerAngles.y",
    "localEulerAngles.z", "localScale.x",    "localScale.y",    "localScale.z",       "active",
};

// Flat at the ends and at turning points, so smooth keys never overshoot a pose.
float autoTangent(const std::vector<Keyframe>& keys, size_t i) {
    if (i == 0 || i + 1 >= keys.size()) return 0.0f;
    const Keyframe& before = keys[i - 1];
    const Keyframe& here = keys[i];
    const Keyframe& after = keys[i + 1];
    // Values 0, 5, 3 give 5 * -2, which is negative, so the middle key gets slope 0.
    if ((here.value - before.value) * (after.value - here.value) <= 0.0f) return 0.0f;
    return (after.value - before.value) / (after.time - before.time);
}

}  // namespace

const char* animatedPropertyName(AnimatedProperty property) {
    return kPropertyNames[static_cast<size_t>(property)];
}

std::optional<AnimatedProperty> parseAnimatedProperty(std::string_view name) {
    for (size_t i = 0; i < std::size(kPropertyNames); ++i)
        if (name == kPropertyNames[i]) return static_cast<AnimatedProperty>(i);
    return std::nullopt;
}

std::optional<Interpolation> parseInterpolation(std::string_view name) {
    if (name == "linear") return Interpolation::Linear;
    if (name == "smooth") return Interpolation::Smooth;
    if (name == "step") return Interpolation::Step;
    return std::nullopt;
}

float AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Past the two returns above, time lies strictly between the first and last key, so both i and
    // i + 1 exist. A time exactly on a key starts that key's segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    size_t i = static_cast<size_t>(std::distance(keys.begin(), next)) - 1;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    if (a.interpolation == Interpolation::Step || property == AnimatedProperty::Active) return a.value;
    float span = b.time - a.time;
    float s = (time - a.time) / span;
    if (a.interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * s;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are in value per second while s runs from 0 to 1, hence the factor span.
    return h00 * a.value + h10 * span * autoTangent(keys, i) + h01 * b.value +
           h11 * span * autoTangent(keys, i + 1);
}

}  // namespace engine
