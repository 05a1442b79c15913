#include "engine/render/screen_coverage.h"

#include <cmath>

namespace engine {
namespace {

// Homogeneous clip-space points; a quad clipped by up to six planes has at most ten corners.
constexpr int kMaxCorners = 10;

struct Polygon {
    Vec4 points[kMaxCorners];
    int count = 0;
};

// Keeps the part where dot(plane, p) >= bias (Sutherland-Hodgman, one plane).
Polygon clip(const Polygon& in, Vec4 plane, float bias = 0) {
    Polygon out;
    auto side = [&](const Vec4& p) {
        return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w * p.w - bias;
    };
    for (int i = 0; i < in.count; ++i) {
        const Vec4& a = in.points[i];
        const Vec4& b = in.points[(i + 1) % in.count];
        float da = side(a), db = side(b);
        if (da >= 0 && out.count < kMaxCorners) out.points[out.count++] = a;
        if ((da >= 0) != (db >= 0) && out.count < kMaxCorners) {
            float t = da / (da - db);
            out.points[out.count++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                                       a.w + (b.w - a.w) * t};
        }
    }
    return out;
}

}  // namespace

double coveredPixels(const Mat4& viewProjection, const Vec3 corners[4], int width, int height) {
    Polygon poly;
    for (int i = 0; i < 4; ++i) poly.points[poly.count++] = viewProjection * Vec4(corners[i], 1);
    // In front of the eye (w above zero, so the divide below is safe), then inside the target's sides.
    poly = clip(poly, {0, 0, 0, 1}, 1e-5f);
    const Vec4 sides[] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}};
    for (const Vec4& side : sides) {
        if (poly.count < 3) return 0;
        poly = clip(poly, side);
    }
    if (poly.count < 3) return 0;
    // Shoelace over the corners in pixels.
    double area = 0;
    for (int i = 0; i < poly.count; ++i) {
        const Vec4& a = poly.points[i];
        const Vec4& b = poly.points[(i + 1) % poly.count];
        double ax = (a.x / a.w + 1) * 0.5 * width, ay = (a.y / a.w + 1) * 0.5 * height;
        double bx = (b.x / b.w + 1) * 0.5 * width, by = (b.y / b.w + 1) * 0.5 * height;
        area += ax * by - bx * ay;
    }
    return std::abs(area) * 0.5;
}

}  // namespace engine
