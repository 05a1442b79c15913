#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The standard ease curves. Every curve maps 0 to exactly 0 and 1 to exactly 1.
// clang-format off
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// Curve value at t (clamped to [0, 1]). Back, Elastic may leave [0, 1] in between.
float evaluateEase(Ease ease, float t);
// "OutBack", "InOutQuad"... as the enum spells them; empty for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);
const char* easeName(Ease ease);

}  // namespace engine
