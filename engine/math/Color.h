/*
 * Holds an RGBA colour as floats, with blending, tinting and conversion to bytes. Components are
 * stored unclamped; the byte getters clamp them to 0..1, while Lerp clamps only its factor.
 */
#pragma once
#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    // From 0xRRGGBB with an alpha of 1, or 0xRRGGBBAA when `withAlpha`.
    static constexpr Color FromHex(uint32_t v, bool withAlpha = false) {
        // 0xFF8000 without alpha gives r 1, g 128/255 (about 0.502) and b 0, and its top eight
        // bits are ignored.
        if (withAlpha)
            return {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
        return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
    }
    static Color Lerp(Color x, Color y, float t) {
        // A factor outside 0..1 stops at x or y. From 0.2 to 0.6 with t 0.25 a component becomes
        // 0.3.
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color& o) const {
        return Mathf::Approximately(r, o.r) && Mathf::Approximately(g, o.g) && Mathf::Approximately(b, o.b) &&
               Mathf::Approximately(a, o.a);
    }
    bool operator!=(const Color& o) const { return !(*this == o); }
    // The cast truncates, so adding 0.5 rounds to the nearest: 0.5 gives 128, and 1 gives 255.5,
    // cut to 255, so the byte cannot overflow.
    uint8_t R8() const { return uint8_t(Mathf::Clamp01(r) * 255.0f + 0.5f); }
    uint8_t G8() const { return uint8_t(Mathf::Clamp01(g) * 255.0f + 0.5f); }
    uint8_t B8() const { return uint8_t(Mathf::Clamp01(b) * 255.0f + 0.5f); }
    uint8_t A8() const { return uint8_t(Mathf::Clamp01(a) * 255.0f + 0.5f); }
};

}  // namespace engine
