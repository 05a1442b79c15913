/*
 * Carries UI rects between local units and screen pixels. Corners go through toScreen, the screen
 * bounds are taken from those corners, and hit tests go the other way through the inverse. Clip
 * boxes are combined with intersect.
 */
#include "engine/ui/rect_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Affine2::invert(Affine2& out) const {
    float det = a * d - b * c;
    // Too flat to divide by; `out` is left untouched.
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    // Uses the inverted matrix, so it must follow the four lines above. With scale 2 and tx 10,
    // out.a is 0.5 and out.tx is -5, which sends 10 back to 0.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

void RectLayout::corners(Vec2 out[4]) const {
    float x0 = local.x, y0 = local.y, x1 = local.x + local.width, y1 = local.y + local.height;
    out[0] = toScreen.apply({x0, y0});
    out[1] = toScreen.apply({x1, y0});
    out[2] = toScreen.apply({x1, y1});
    out[3] = toScreen.apply({x0, y1});
}

ScreenRect RectLayout::screenBounds() const {
    Vec2 c[4];
    corners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vec2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectLayout::containsScreenPoint(Vec2 p) const {
    Affine2 inverse;
    if (!toScreen.invert(inverse)) return false;
    return local.contains(inverse.apply(p));
}

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Boxes that don't meet get size 0, not a negative one: spans 0..10 and 20..30 give x0 20, x1
    // 10, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine
