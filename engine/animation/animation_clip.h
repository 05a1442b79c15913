#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/animation/animation_event.h"
#include "engine/scene/json_reader.h"

namespace engine {

// Keyframed poses of an object and its descendants, with events at times. Plain data: build one
// in code or read it from JSON (format in engine/animation/FORMAT.md).
struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // in time order, each within [0, length]

    // Null with `error` as "FILE:LINE: the field: what is wrong" on bad data.
    static std::optional<AnimationClip> fromJson(const JsonValue& json, const std::string& file,
                                                 std::string& error);
};

// Reads a clip file (comments allowed), named `shownAs` in messages. Null with `error` naming the
// file, the line and the field.
std::shared_ptr<const AnimationClip> loadAnimationClip(const std::string& path, const std::string& shownAs,
                                                       std::string& error);

}  // namespace engine
