#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Rect2D.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace Engine {

enum class TextAlign { Left, Center, Right };

/// The 2D layer's list of things to draw over the 3D view this frame, in order (later on top):
/// plain data, no GL, so whoever lays out the user interface fills it and the renderer draws it.
/// Clearing keeps the storage, so refilling it every frame does not allocate once it has grown.
class Draw2D {
public:
    enum class Kind { Rect, RoundedRect, Sprite, Text };
    struct Command {
        Kind Type = Kind::Rect;
        Rect2D Area;
        Color Tint = Color::White();
        float RadiusPixels = 0.0f;
        std::shared_ptr<Texture> Image;
        /// Sprite: u0, v0, u1, v1 of the texture.
        glm::vec4 Uv{0.0f, 0.0f, 1.0f, 1.0f};
        std::string Text;
        float SizePixels = 0.0f;
        TextAlign Align = TextAlign::Left;
        bool Bold = false;
    };

    void Clear() { used = 0; }
    void FillRect(const Rect2D& area, const Color& color);
    /// Corners rounded with `radiusPixels` (limited to half the shorter side), edges smoothed.
    void FillRoundedRect(const Rect2D& area, float radiusPixels, const Color& color);
    /// The part `uv` of `image`, stretched over `area` and multiplied by `tint`. A null image draws
    /// a plain rectangle.
    void DrawSprite(std::shared_ptr<Texture> image, const Rect2D& area, const Color& tint = Color::White(),
                    const glm::vec4& uv = {0.0f, 0.0f, 1.0f, 1.0f});
    /// One line of UTF-8 text, `sizePixels` per em; `anchor` is the left end, the centre or the right
    /// end of the line (by `align`), at half its height.
    void DrawText(std::string_view utf8, const glm::vec2& anchor, float sizePixels, const Color& color,
                  TextAlign align = TextAlign::Left, bool bold = false);

    int Count() const { return used; }
    const Command& At(int index) const { return commands[static_cast<std::size_t>(index)]; }

private:
    Command& Next();

    std::vector<Command> commands;
    int used = 0;
};

} // namespace Engine
