#pragma once

#include "engine/math/vector.h"
#include "engine/render/screen_quad.h"

namespace engine {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // False when the map squashes everything onto a line (a zero scale).
    bool invert(Affine2& out) const;
    static Affine2 uniformScale(float s) { return {s, 0, 0, s, 0, 0}; }
};

// Where a UI object sits: its rect in its own units (origin at the pivot) and the map from
// those units to screen pixels.
struct RectLayout {
    ScreenRect local;
    Affine2 toScreen;

    // Screen corners, counter-clockwise from the bottom left.
    void corners(Vec2 out[4]) const;
    // The screen-aligned box around the corners.
    ScreenRect screenBounds() const;
    Vec2 screenCenter() const {
        return toScreen.apply({local.x + local.width / 2, local.y + local.height / 2});
    }
    bool containsScreenPoint(Vec2 p) const;
};

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b);

}  // namespace engine
