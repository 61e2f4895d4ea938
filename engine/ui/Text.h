#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace Engine {

/// Where a text block sits in its rect: the row (top, middle, bottom) and the side of each line.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// UTF-8 text in its rect, in the game's fonts (Noto Sans, with the CJK font for Chinese, Japanese
/// and Hangul), drawn from the shared glyph atlas. `FontSize` is the em in canvas units. Lines
/// break at "\n" and, with wrapping on, at spaces and between CJK characters where a line would
/// grow wider than the rect (a word longer than a line is cut). With `ShrinkToFit` the size
/// goes down (not below `MinFontSize`) until the text fits the rect. Text that does not fit
/// overflows its rect. An outline and a drop shadow keep it legible over the 3D scene.
///
/// The layout is worked out again only after a change (text, size, rect, the atlas); a steady
/// text costs its quads and nothing else (and, once it has stopped changing, is drawn as part of
/// a picture: see SteadyPictures).
class Text : public Graphic {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string_view value);
    float FontSize() const { return fontSize; }
    void SetFontSize(float canvasUnits);
    bool Bold() const { return bold; }
    void SetBold(bool value);
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment value);
    bool Wrap() const { return wrap; }
    void SetWrap(bool value);
    bool ShrinkToFit() const { return shrinkToFit; }
    void SetShrinkToFit(bool value);
    float MinFontSize() const { return minFontSize; }
    void SetMinFontSize(float canvasUnits);
    /// Baseline to baseline, as a multiple of the font's line height.
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);

    /// An outline `width` canvas units thick around every glyph; width 0: none.
    void SetOutline(const Color& color, float width);
    float OutlineWidth() const { return outlineWidth; }
    const Color& OutlineColor() const { return outlineColor; }
    /// A copy of the text in `color` under it, moved by `offset` canvas units (x right, y up);
    /// a clear colour: none.
    void SetShadow(const Color& color, const glm::vec2& offset);
    const Color& ShadowColor() const { return shadowColor; }

    /// The size the text is drawn at after shrinking to fit (FontSize without it).
    float UsedFontSize();
    /// The number of lines it is laid out in.
    int LineCount();
    /// Width of the widest line without wrapping, and the height of the block at the rect's
    /// current width: what a content size fitter sizes to.
    float PreferredWidth();
    float PreferredHeight();

    void BuildGeometry(UiGeometry& out) override;

private:
    struct Placed {
        char32_t Codepoint;
        /// Pen position on the baseline, canvas units from the rect's bottom-left corner.
        glm::vec2 Pen;
    };
    struct Quad {
        glm::vec2 Min, Max;
        glm::vec4 Uv;
        int Layer;  // 0 shadow, 1 outline, 2 glyph
    };
    /// Lays out at `size` into `placed` for a rect of `width` (no limit when wrapping is off);
    /// returns the block's width and height.
    glm::vec2 Layout(float size, float width, std::vector<Placed>* placed);
    void Relayout(const Rect2D& rect);
    void Changed();
    /// What a quad of `layer` (0 shadow, 1 outline, 2 glyph) is tinted with: the shadow and the
    /// outline fade with the text's own alpha.
    Color LayerTint(int layer) const;

    std::string text;
    float fontSize = 36.0f;
    bool bold = false;
    TextAlignment alignment = TextAlignment::Center;
    bool wrap = true;
    bool shrinkToFit = false;
    float minFontSize = 10.0f;
    float lineSpacing = 1.0f;
    float outlineWidth = 0.0f;
    Color outlineColor = Color::Black();
    Color shadowColor = Color::Clear();
    glm::vec2 shadowOffset{2.0f, -2.0f};

    // The cached layout and what it was made for.
    std::vector<Placed> placed;
    std::vector<Quad> quads;
    std::uint64_t laidOutVersion = 0;
    glm::vec2 laidOutSize{-1.0f};
    std::uint64_t laidOutGeneration = 0;
    int quadsPixelSize = -1;
    float quadsScale = 0.0f;
    std::uint64_t quadsGeneration = 0;
    std::uint64_t quadsVersion = 0;
    std::uint64_t quadsBuiltFor = ~0ull;
    float usedSize = 0.0f;
    int lines = 0;
    std::uint64_t textVersion = 1;
    std::vector<Placed> measuring;
    float preferredWidth = 0.0f, preferredHeight = 0.0f, preferredHeightWidth = -1.0f;
    std::uint64_t preferredWidthFor = 0, preferredHeightFor = 0;
    std::uint64_t preferredWidthGeneration = 0, preferredHeightGeneration = 0;
};

} // namespace Engine
