#pragma once

#include <cstdint>

namespace engine {

// The clock of one runtime. Game time is scaled by timeScale; unscaled time is not.
struct Time {
    double time = 0;
    double unscaledTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
    double sceneLoadTime = 0;
    double fixedTime = 0;
    float fixedDeltaTime = 0.02f;
    // A long stall is felt as at most this much time, so physics never spirals.
    float maximumDeltaTime = 1.0f / 3.0f;

    float timeSinceSceneLoad() const { return static_cast<float>(time - sceneLoadTime); }
};

}  // namespace engine
