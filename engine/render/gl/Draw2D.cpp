/*
 * Records 2D drawing calls as a list of commands in call order; each method takes a slot from Next
 * and fills in the fields its kind needs.
 */
#include "engine/render/gl/Draw2D.h"

namespace Engine {

// Reuses an existing slot before growing the list, so whatever an earlier use left behind must be
// cleared here. SizePixels, Align and Bold are not reset, and only DrawText sets them.
Draw2D::Command& Draw2D::Next() {
    if (static_cast<std::size_t>(used) == commands.size()) commands.emplace_back();
    Command& c = commands[static_cast<std::size_t>(used++)];
    c.Image.reset();
    c.Text.clear();
    c.RadiusPixels = 0.0f;
    c.Uv = {0.0f, 0.0f, 1.0f, 1.0f};
    return c;
}

void Draw2D::FillRect(const Rect2D& area, const Color& color) {
    Command& c = Next();
    c.Type = Kind::Rect;
    c.Area = area;
    c.Tint = color;
}

void Draw2D::FillRoundedRect(const Rect2D& area, float radiusPixels, const Color& color) {
    Command& c = Next();
    c.Type = Kind::RoundedRect;
    c.Area = area;
    c.Tint = color;
    c.RadiusPixels = radiusPixels;
}

void Draw2D::DrawSprite(std::shared_ptr<Texture> image, const Rect2D& area, const Color& tint, const glm::vec4& uv) {
    Command& c = Next();
    c.Type = Kind::Sprite;
    c.Area = area;
    c.Tint = tint;
    c.Image = std::move(image);
    c.Uv = uv;
}

void Draw2D::DrawText(std::string_view utf8, const glm::vec2& anchor, float sizePixels, const Color& color,
                      TextAlign align, bool bold) {
    Command& c = Next();
    c.Type = Kind::Text;
    // Text has no box of its own: the area carries just the anchor point, with zero width and
    // height.
    c.Area = {anchor.x, anchor.y, 0.0f, 0.0f};
    c.Tint = color;
    c.Text.assign(utf8);
    c.SizePixels = sizePixels;
    c.Align = align;
    c.Bold = bold;
}

} // namespace Engine
