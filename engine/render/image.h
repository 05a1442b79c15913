#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// CPU pixels, RGBA8, rows bottom to top as GL expects. `version` changes whenever the
// pixels do, so the renderer knows to upload them again.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint32_t version = 1;
    // The renderer's copy; 0 until first drawn.
    mutable uint32_t gpuTexture = 0;
    mutable uint32_t gpuVersion = 0;
};

}  // namespace engine
