/*
 * Plain colour values with constexpr arithmetic; nothing clamps, so components outside [0, 1]
 * carry through.
 */
#pragma once

#include <cstdint>

namespace engine {

// Linear RGBA colour, components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color fromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        // Dividing by 255, not 256, makes byte 255 exactly 1.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha multiplies too: two alphas of 0.5 give 0.25, and white changes nothing.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Alpha blends like the rest; t outside [0, 1] extrapolates, so from 0 to 1 at t = 1.5 gives 1.5.
inline constexpr Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
