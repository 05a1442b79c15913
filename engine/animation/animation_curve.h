#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a key moves on to the next one.
enum class Interpolation : uint8_t {
    Linear,
    Smooth,  // cubic Hermite with automatic tangents
    Step,    // holds the key's value until the next key
};

// The channel of a child object a curve drives.
enum class AnimatedProperty : uint8_t {
    PositionX,
    PositionY,
    PositionZ,
    EulerX,
    EulerY,
    EulerZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Active,  // values >= 0.5 mean active; always stepped
};

const char* animatedPropertyName(AnimatedProperty property);
std::optional<AnimatedProperty> parseAnimatedProperty(std::string_view name);
std::optional<Interpolation> parseInterpolation(std::string_view name);

struct Keyframe {
    float time = 0;
    float value = 0;
    Interpolation interpolation = Interpolation::Linear;  // towards the next key
};

// One channel of one object over time. Keys are in strictly increasing time order; before the
// first key the curve reads the first value and after the last the last value.
struct AnimationCurve {
    std::string path;  // from the animated object: "" is the object itself, "Body/Head" a descendant
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Keyframe> keys;

    float evaluate(float time) const;
};

}  // namespace engine
