#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace Quorvane::Content {

/// A small picture painted in code: the store pictures, level icons, button glyphs and particle
/// shapes. Coordinates are pixels from the top-left corner, y down, as one draws on paper; every
/// shape is anti-aliased by its distance to the edge. Colours blend over what is there (or add
/// onto it, for glows).
class IconCanvas {
public:
    enum class Blend { Over, Add };

    IconCanvas(int widthPixels, int heightPixels, const Engine::Color& fill = Engine::Color::Clear());

    int Width() const { return width; }
    int Height() const { return height; }

    void Circle(const glm::vec2& centre, float radius, const Engine::Color& color, float softnessPixels = 1.0f,
                Blend blend = Blend::Over);
    /// A ring: the band from radius - thickness / 2 to radius + thickness / 2.
    void Ring(const glm::vec2& centre, float radius, float thickness, const Engine::Color& color);
    void RoundedRect(const glm::vec2& min, const glm::vec2& max, float cornerRadius, const Engine::Color& color);
    /// A straight stroke with round ends.
    void Line(const glm::vec2& a, const glm::vec2& b, float thickness, const Engine::Color& color);
    /// A filled polygon (any simple polygon, corners in order).
    void Polygon(const std::vector<glm::vec2>& corners, const Engine::Color& color, float softnessPixels = 1.0f);
    /// A star of `points` tips between the two radii, the first tip straight up.
    void Star(const glm::vec2& centre, int points, float outerRadius, float innerRadius, const Engine::Color& color,
              float turnDegrees = 0.0f);
    /// A vertical gradient over a rounded rectangle (the cards behind store pictures).
    void GradientCard(const glm::vec2& min, const glm::vec2& max, float cornerRadius, const Engine::Color& top,
                      const Engine::Color& bottom);
    /// `sprite` (a texture, rows bottom-up) drawn centred at `centre`, `size` pixels across,
    /// times `tint`.
    void Stamp(const Engine::Texture& sprite, const glm::vec2& centre, float size, const Engine::Color& tint,
               Blend blend = Blend::Over);

    /// The picture as a texture (rows bottom-up, as textures keep them), clamped, with mipmaps.
    std::shared_ptr<Engine::Texture> ToTexture(std::string name) const;

private:
    /// Mixes `color` with coverage `amount` (0..1) into pixel (x, y).
    void Put(int x, int y, const Engine::Color& color, float amount, Blend blend);
    /// Paints over the pixels of the box [min, max] whose coverage `cover(p)` gives.
    template <typename Cover>
    void Fill(const glm::vec2& min, const glm::vec2& max, const Engine::Color& color, Blend blend, Cover&& cover);

    int width;
    int height;
    /// Straight (not premultiplied) colours, row after row from the top.
    std::vector<Engine::Color> pixels;
};

}  // namespace Quorvane::Content
