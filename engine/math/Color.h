/*
 * A plain value type of four floats, with arithmetic, blending and conversion to and from bytes
 * and text. The arithmetic doesn't clamp, so results may leave 0..1 until ToRGBA32 limits them
 * while packing.
 */
#pragma once
// Linear RGBA colours in 0..1, and the "#RRGGBB" / named-colour parse used by rich text and content.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"

namespace sky
{
struct Color
{
    // A default colour is opaque black, unlike Clear(), whose alpha is 0.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // Alpha is scaled along with the colour channels; follow with WithAlpha to keep a chosen
    // opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Compares floats exactly: 0.5 and 128/255 differ here although both pack to 0x80.
    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(const Color& x, const Color& y, float t)
    {
        // With t held to 0..1 the blend never overshoots either end.
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // 0xRRGGBBAA
    uint32_t ToRGBA32() const;
    std::string ToHtml() const; // "#RRGGBBAA"

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    // Full green, which the parser calls "lime"; its "green" is the darker 0x008000FF. Yellow()
    // likewise differs from the parsed "yellow".
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
};

namespace ColorUtility
{
// Accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and the usual colour names ("red", "white", ...).
std::optional<Color> ParseHtmlString(std::string_view text);
// On failure `out` keeps its old value, so callers can preset a default.
inline bool TryParseHtmlString(std::string_view text, Color& out)
{
    auto c = ParseHtmlString(text);
    if (c)
        out = *c;
    return c.has_value();
}
} // namespace ColorUtility
} // namespace sky
