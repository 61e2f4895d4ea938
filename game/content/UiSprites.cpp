/*
 * Paints the interface's white shapes from one signed distance function and registers a maker for
 * each by name. A maker calls Paint, which asks the shape's alpha function about every texel and
 * stores the answer as opacity over plain white. Names already in the library are left alone, so
 * repeated registration replaces nothing.
 */
#include "game/content/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteLibrary.h"
#include "engine/render/Texture.h"

namespace Quorvane::Content {
namespace {

constexpr int Size = 64;

/// Signed distance (texels) from the middle of texel (x, y) to a rounded square filling the
/// sprite with corners of `radius`.
float RoundedDistance(int x, int y, float radius, float inset) {
    // The absolute values fold all four corners onto one. The result is negative inside, zero on
    // the outline and positive outside. With radius 32 and no inset the straight part shrinks to
    // nothing, which leaves a circle.
    const float half = static_cast<float>(Size) * 0.5f - inset;
    const float px = std::abs(static_cast<float>(x) + 0.5f - static_cast<float>(Size) * 0.5f);
    const float py = std::abs(static_cast<float>(y) + 0.5f - static_cast<float>(Size) * 0.5f);
    const float qx = px - (half - radius), qy = py - (half - radius);
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

template <typename Alpha>
std::shared_ptr<Engine::Texture> Paint(const std::string& name, Alpha alpha) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(Size) * Size * 4);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const std::size_t o = (static_cast<std::size_t>(y) * Size + static_cast<std::size_t>(x)) * 4;
            rgba[o] = rgba[o + 1] = rgba[o + 2] = 255;
            // Shape functions may return values far outside 0 to 1, so the clamp must come before
            // the narrowing cast: the middle of the panel gives 32, stored as 255.
            rgba[o + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha(x, y), 0.0f, 1.0f) * 255.0f));
        }
    auto texture = std::make_shared<Engine::Texture>(name, Size, Size);
    texture->SetPixels(Size, Size, std::move(rgba));
    texture->SetWrap(Engine::TextureWrap::Clamp);
    // Drawn about texel for texel: mipmaps would only blur the corners.
    texture->SetMipmaps(false);
    return texture;
}

}  // namespace

void RegisterUiSprites() {
    const auto add = [](const std::string& name, Engine::SpriteLibrary::Maker paint) {
        if (!Engine::SpriteLibrary::Has(name)) Engine::SpriteLibrary::Register(name, std::move(paint));
    };
    add("UiPanel", [] { return Paint("UiPanel", [](int x, int y) { return 0.5f - RoundedDistance(x, y, 24.0f, 0.0f); }); });
    add("UiPill", [] { return Paint("UiPill", [](int x, int y) { return 0.5f - RoundedDistance(x, y, 32.0f, 0.0f); }); });
    add("UiCircle", [] { return Paint("UiCircle", [](int x, int y) { return 0.5f - RoundedDistance(x, y, 32.0f, 0.0f); }); });
    add("UiShadow", [] {
        return Paint("UiShadow", [](int x, int y) {
            // A soft fall-off over 14 texels outside a rounded square inset by 14.
            const float d = RoundedDistance(x, y, 16.0f, 14.0f);
            // The inset of 14 leaves just enough room for the fade to end at the sprite's border.
            // At d = 7, t is 0.5 and so is the alpha; the curve flattens at both ends, so no edge
            // shows.
            const float t = std::clamp(1.0f - d / 14.0f, 0.0f, 1.0f);
            return d <= 0.0f ? 1.0f : t * t * (3.0f - 2.0f * t);
        });
    });
    add("UiRing", [] {
        return Paint("UiRing", [](int x, int y) {
            const float d = RoundedDistance(x, y, 32.0f, 0.0f);
            // The smaller of an outer and an inner edge: alpha is a half at d = 0 and at d = -8,
            // and full between them.
            return std::min(0.5f - d, d + 8.5f);
        });
    });
}

}  // namespace Quorvane::Content
