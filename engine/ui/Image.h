#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// A picture (a sprite of the `SpriteLibrary`, or any texture) or, without one, a plain rectangle
/// of its colour; the colour tints the picture.
///
///   Simple  the picture stretched over the rect (or fitted inside it with PreserveAspect)
///   Sliced  nine-slice: the corners keep their size (`Border`, in texels, times
///           `BorderScale` canvas units per texel), the edges stretch along, the middle both ways
///   Filled  only the part `FillAmount` (0..1) of the picture, growing from `FillOrigin`
///           horizontally, vertically, or around the middle (Radial360, clockwise from the top
///           unless `FillClockwise` is off): bars and countdown rings
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Horizontal: Left or Right; vertical: Bottom or Top; radial: where the ring starts.
    enum class FillOrigin { Left, Right, Bottom, Top };

    const std::shared_ptr<Texture>& Sprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Texture> value);
    /// The sprite of this name in the SpriteLibrary; an unknown name logs an error and leaves
    /// the image as it was. Returns whether it was found.
    bool SetSprite(std::string_view spriteName);
    /// The part of the texture the sprite is (u0, v0, u1, v1); the whole texture by default.
    const glm::vec4& UvRect() const { return uvRect; }
    void SetUvRect(const glm::vec4& value);

    Type GetType() const { return type; }
    void SetType(Type value);
    /// Left, bottom, right, top in texels of the sprite.
    const glm::vec4& Border() const { return border; }
    void SetBorder(const glm::vec4& texels);
    float BorderScale() const { return borderScale; }
    void SetBorderScale(float canvasUnitsPerTexel);
    bool FillCenter() const { return fillCenter; }
    void SetFillCenter(bool value);

    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value);
    FillOrigin GetFillOrigin() const { return fillOrigin; }
    void SetFillOrigin(FillOrigin value);
    float FillAmount() const { return fillAmount; }
    /// Limited to 0..1.
    void SetFillAmount(float value);
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value);

    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value);

    /// The sprite's size in texels (its part of the texture), or zero without one: what a
    /// content size fitter or "set native size" uses.
    glm::vec2 NativeSize() const;

    void BuildGeometry(UiGeometry& out) override;

private:
    Rect2D DrawRect(const Rect2D& rect) const;
    void BuildSliced(UiGeometry& out, const Rect2D& r);
    void BuildFilled(UiGeometry& out, const Rect2D& r);
    /// Whether the middle of the nine-slice is one colour (then stretching it needs no filtering).
    bool PlainCenter();

    std::shared_ptr<Texture> sprite;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Type type = Type::Simple;
    glm::vec4 border{0.0f};
    float borderScale = 1.0f;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    const Texture* centerOf = nullptr;
    std::uint64_t centerVersion = 0;
    glm::vec4 centerBorder{-1.0f};
    bool plainCenter = false;
};

} // namespace Engine
