#include <gtest/gtest.h>

#include "engine/render/screen_coverage.h"

using namespace engine;

namespace {

struct CoverageCase {
    const char* name;
    Vec3 lo, hi;  // an upright rectangle at z = lo.z
    double expected;
};

// Pixel space at 200x100: an orthographic view from (0, 0) to (200, 100).
TEST(RenderCoverage, FlatQuadsCountOnlyWhatLiesOnTheTarget) {
    const Mat4 pixels = Mat4::orthographic(0, 200, 0, 100, -1, 1);
    const CoverageCase cases[] = {
        {"the whole target", {0, 0, 0}, {200, 100, 0}, 20000},
        {"its left half", {0, 0, 0}, {100, 100, 0}, 10000},
        {"a small square inside", {10, 10, 0}, {30, 30, 0}, 400},
        {"a sky far bigger than the target", {-1000, -1000, 0}, {1000, 1000, 0}, 20000},
        {"half off the right side", {150, 0, 0}, {250, 100, 0}, 5000},
        {"wholly off to the left", {-300, 0, 0}, {-100, 100, 0}, 0},
    };
    for (const CoverageCase& c : cases) {
        const Vec3 corners[4] = {c.lo, {c.hi.x, c.lo.y, c.lo.z}, c.hi, {c.lo.x, c.hi.y, c.lo.z}};
        EXPECT_NEAR(coveredPixels(pixels, corners, 200, 100), c.expected, 1e-6 * 20000 + 1e-3) << c.name;
    }
}

// A perspective eye at the origin looking along +z: what stands behind it is not drawn, and a
// quad reaching past it counts only its part in front (no divide by a zero or negative w).
TEST(RenderCoverage, QuadsBehindOrThroughTheEyeCountOnlyTheirPartInFront) {
    const Mat4 eye = Mat4::perspective(60, 2, 0.1f, 100);
    const Vec3 behind[4] = {{-1, -1, -5}, {1, -1, -5}, {1, 1, -5}, {-1, 1, -5}};
    EXPECT_EQ(coveredPixels(eye, behind, 200, 100), 0);

    // A floor from behind the eye to far ahead: at most the lower half of the target.
    const Vec3 floor[4] = {{-50, -1, -10}, {50, -1, -10}, {50, -1, 90}, {-50, -1, 90}};
    double covered = coveredPixels(eye, floor, 200, 100);
    EXPECT_GT(covered, 0);
    EXPECT_LE(covered, 10000 + 1e-3);
}

}  // namespace
