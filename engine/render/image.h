#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <vector>

namespace engine {

// Pixels decoded on another thread, or what went wrong (naming the file).
struct DecodedPixels {
    std::vector<uint8_t> rgba;
    std::string error;
};

// CPU pixels, RGBA8, rows bottom to top as GL expects. `version` changes whenever the
// pixels do, so the renderer knows to upload them again.
struct Image {
    int width = 0;
    int height = 0;
    mutable std::vector<uint8_t> rgba;  // mutable: pixels decoded elsewhere arrive on first use
    uint32_t version = 1;
    // The renderer's copy; 0 until first drawn.
    mutable uint32_t gpuTexture = 0;
    mutable uint32_t gpuVersion = 0;
    // Set while another thread still decodes rgba (width and height are known already).
    mutable std::shared_future<DecodedPixels> pendingPixels;

    // Call before reading rgba of an image that may still be decoding: takes the pixels in, or
    // logs why there are none (the image then draws as nothing).
    void waitForPixels() const;
};

}  // namespace engine
