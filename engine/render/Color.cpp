/*
 * Converts colours between float channels, packed integers, hex text and bytes, and blends them.
 * Parse gathers digits into one integer and hands it to FromHex or FromHexRgba by digit count.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

float Channel(std::uint32_t value, int shift) { return static_cast<float>((value >> shift) & 0xffu) / 255.0f; }

// Clamping first keeps the result within 0..255, so ToHexRgba can pack the bytes without overlap.
// 0.5 becomes 127.5 and rounds to 128.
std::uint32_t Byte(float channel) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Color Color::FromHex(std::uint32_t rgb) { return {Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0), 1.0f}; }

Color Color::FromHexRgba(std::uint32_t rgba) {
    return {Channel(rgba, 24), Channel(rgba, 16), Channel(rgba, 8), Channel(rgba, 0)};
}

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // At most eight digits of four bits fit the 32-bit value exactly, so the shifts below lose
    // nothing. Only one leading '#' has been dropped.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    return text.size() == 6 ? FromHex(value) : FromHexRgba(value);
}

Color Color::FromBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
    return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
}

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

// A t outside 0..1 extrapolates: going from 0 to 1 at t = 1.5 gives 1.5.
Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::uint32_t Color::ToHexRgba() const { return (Byte(r) << 24) | (Byte(g) << 16) | (Byte(b) << 8) | Byte(a); }

} // namespace Engine
