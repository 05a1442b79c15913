#pragma once

#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/render/image.h"

namespace engine {

// A packed picture made by the art build: one image and the regions in it.
struct Atlas {
    std::string name;
    Image image;
};

// A region of an atlas. UVs are normalized, v up; sizes are pixels.
struct Sprite {
    std::string name;
    std::shared_ptr<const Atlas> atlas;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Vec2 pixelSize{1, 1};
    Vec2 pivot{0.5f, 0.5f};  // normalized, from the bottom left
    // Nine-slice borders in pixels: left, bottom, right, top.
    Vec4 border;
    float pixelsPerUnit = 100;
    Vec2 worldSize() const { return pixelSize / pixelsPerUnit; }
};

}  // namespace engine
