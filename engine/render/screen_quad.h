#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/image.h"

namespace engine {

// A pixel-space rectangle, origin bottom left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const ScreenRect&) const = default;
};

// One textured quad drawn over the scene (UI). Corners in pixels, counter-clockwise from the
// bottom left; a null image draws plain colour. Quads outside `clip` are cut away. With a
// `repeatRegion` of some width the uvs count in units of that region of the image, which
// repeats past 0..1.
struct ScreenQuad {
    Vec2 corners[4];
    Vec2 uvs[4];
    Color color;
    const Image* image = nullptr;
    bool alphaOnly = false;  // the image's alpha tints `color` (glyphs)
    bool clipped = false;
    ScreenRect clip;
    ScreenRect repeatRegion;
};

}  // namespace engine
