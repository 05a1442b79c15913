#pragma once

namespace engine {

// The drawable surface in pixels (origin bottom left, y up). The window or the headless
// runner keeps it current.
struct Screen {
    int width = 1920;
    int height = 1080;
    float dpi = 96;
    bool isPortrait() const { return height > width; }
    float aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

Screen& screen();

}  // namespace engine
