#pragma once

#include "engine/math/math.h"

namespace engine {

// Pixels of a width x height target that a quad (corners in order, world space) covers once
// projected; what lies off the target or behind the eye counts for nothing. Summed over a
// frame's quads and divided by the screen's pixels, it tells how many times each pixel is filled.
double coveredPixels(const Mat4& viewProjection, const Vec3 corners[4], int width, int height);

}  // namespace engine
