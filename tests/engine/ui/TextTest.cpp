// Text layout: where lines break (spaces, CJK, words longer than a line), shrinking to fit, the
// nine alignments, and the shadow and outline drawn under the glyphs.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "UiFixture.h"

namespace Engine {
namespace {

/// Glyphs as solid boxes: half an em wide (CJK a whole em), 0.8 em high on the baseline; lines an
/// em apart with 0.8 above and 0.2 below the baseline.
class BoxGlyphs final : public FontRasterizer {
public:
    LineMetrics Line(int px, bool) override { return {0.8f * static_cast<float>(px), 0.2f * static_cast<float>(px), static_cast<float>(px)}; }
    float Advance(char32_t c, int px, bool) override { return (GlyphAtlas::IsWide(c) ? 1.0f : 0.5f) * static_cast<float>(px); }
    bool Rasterize(char32_t c, int px, bool bold, int outline, GlyphBitmap& out) override {
        out.Width = static_cast<int>(Advance(c, px, bold)) + 2 * outline;
        out.Height = static_cast<int>(std::lround(0.8f * static_cast<float>(px))) + 2 * outline;
        out.Left = -outline;
        out.Top = static_cast<int>(std::lround(0.8f * static_cast<float>(px))) + outline;
        out.Advance = Advance(c, px, bold);
        out.Coverage.assign(static_cast<std::size_t>(out.Width * out.Height), 255);
        ++rasterized;
        return true;
    }
    int rasterized = 0;
};

class TextTest : public UiFixture {
protected:
    void TearDown() override {
        GlyphAtlas::Shared().Reset();
        UiFixture::TearDown();
    }
    Text& MakeText(std::string_view s, float size, glm::vec2 rectSize) {
        Canvas& canvas = MakeCanvas({1080, 1920}, {1080, 1920});
        Text& t = UiBuilder::Label(canvas.GetGameObject(), "Text", s, size);
        UiBuilder::Place(t, {0, 0}, {0, 0}, rectSize);
        return t;
    }
    /// The bounds of quads of the list drawn last (drawing again could turn a steady label into
    /// its picture).
    Rect2D GlyphBounds(int firstQuad, int quads) {
        const UiDrawList& list = GetScene().System<UiSystem>().DrawList();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = firstQuad * 6; i < (firstQuad + quads) * 6; ++i) {
            const UiVertex& v = list.Vertices()[static_cast<std::size_t>(i)];
            x0 = std::min(x0, v.X);
            y0 = std::min(y0, v.Y);
            x1 = std::max(x1, v.X);
            y1 = std::max(y1, v.Y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    BoxGlyphs boxes;
};

TEST_F(TextTest, LinesBreakAtSpacesBetweenCjkAndInsideOverlongWords) {
    struct Case {
        std::string text;
        float width;
        bool wrap;
        int lines;
    };
    // Size 20 without fonts: narrow characters 10 units, CJK 20.
    const std::vector<Case> cases = {
        {"aaaa bbbb cccc", 100, true, 2},   // "aaaa bbbb" is 90
        {"aaaa bbbb cccc", 140, true, 1},
        {"aaaa bbbb cccc", 100, false, 1},  // no wrapping: one line, overflowing
        {"one\ntwo\n\nfour", 500, true, 4},
        {"가나다라마", 50, true, 3},          // two a line, no spaces needed
        {"민준 Kim", 45, true, 2},
        {"abcdefghij", 45, true, 3},         // cut: four a line
        {"", 100, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text& t = MakeText(c.text, 20, {c.width, 200});
        t.SetWrap(c.wrap);
        EXPECT_EQ(t.LineCount(), c.lines);
        GetScene().Clear();
    }
}

TEST_F(TextTest, ShrinkToFitFindsTheLargestSizeThatFitsAndStopsAtTheMinimum) {
    Text& t = MakeText("aaaa bbbb cccc dddd", 40, {200, 50});
    EXPECT_FLOAT_EQ(t.UsedFontSize(), 40.0f);  // overflowing: shrinking is off
    t.SetShrinkToFit(true);
    // 19 characters of half an em on one line: 21 is the largest whole size within 200 units.
    EXPECT_FLOAT_EQ(t.UsedFontSize(), 21.0f);
    EXPECT_EQ(t.LineCount(), 1);
    t.SetMinFontSize(30);
    EXPECT_FLOAT_EQ(t.UsedFontSize(), 30.0f);
    // Text that fits keeps its size.
    t.SetText("ab");
    EXPECT_FLOAT_EQ(t.UsedFontSize(), 40.0f);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInItsRect) {
    GlyphAtlas::Shared().SetRasterizer(&boxes);
    struct Case {
        TextAlignment alignment;
        Rect2D glyphs;
    };
    // "abcd" at 20 in a 200 x 100 rect at the screen's corner: 40 wide, glyph tops 16 above the
    // baseline, which sits 16 below the top of its 20-unit line box.
    const std::vector<Case> cases = {
        {TextAlignment::TopLeft, {0, 84, 40, 16}},    {TextAlignment::Top, {80, 84, 40, 16}},
        {TextAlignment::TopRight, {160, 84, 40, 16}}, {TextAlignment::Left, {0, 44, 40, 16}},
        {TextAlignment::Center, {80, 44, 40, 16}},    {TextAlignment::Right, {160, 44, 40, 16}},
        {TextAlignment::BottomLeft, {0, 4, 40, 16}},  {TextAlignment::Bottom, {80, 4, 40, 16}},
        {TextAlignment::BottomRight, {160, 4, 40, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Text& t = MakeText("abcd", 20, {200, 100});
        t.SetAlignment(c.alignment);
        Draw();
        EXPECT_EQ(GlyphBounds(0, 4), c.glyphs);
        GetScene().Clear();
    }
}

TEST_F(TextTest, ShadowAndOutlineGoUnderTheGlyphsAndGlyphsAreRasterisedOnce) {
    GlyphAtlas::Shared().SetRasterizer(&boxes);
    Text& t = MakeText("ab", 20, {200, 100});
    t.SetColor(Color::White());
    t.SetShadow(Color::Black().WithAlpha(0.5f), {3, -3});
    t.SetOutline(Color::Blue(), 2);
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.Vertices().size(), 6u * 6u);
    // Shadows first (offset, half black), then outlines (blue, 2 units wider each side), then
    // the white glyphs.
    EXPECT_EQ(list.Vertices()[0].Rgba[3], 128);
    EXPECT_EQ(list.Vertices()[2 * 6].Rgba[2], 255);
    EXPECT_EQ(list.Vertices()[2 * 6].Rgba[0], 0);
    EXPECT_EQ(list.Vertices()[4 * 6].Rgba[0], 255);
    const Rect2D glyph = GlyphBounds(4, 1), outline = GlyphBounds(2, 1), shadow = GlyphBounds(0, 1);
    EXPECT_FLOAT_EQ(outline.Width, glyph.Width + 4);
    EXPECT_FLOAT_EQ(shadow.X, outline.X + 3);
    EXPECT_FLOAT_EQ(shadow.Y, outline.Y - 3);
    const int rasterized = boxes.rasterized;
    Draw();
    Draw();
    EXPECT_EQ(boxes.rasterized, rasterized);  // later frames reuse the atlas
}

TEST_F(TextTest, UprightGlyphsAndTheirShadowsLieTexelForTexelOnWholePixels) {
    // A half-size screen: canvas units are half pixels. The renderer filters every read of the
    // atlas, so a glyph off whole pixels or drawn at another size than its picture would blur.
    GlyphAtlas::Shared().SetRasterizer(&boxes);
    struct Case {
        float size;        // units; 37 is 18.5 pixels, drawn with the pictures made at 19
        glm::vec2 shadow;  // units; 3 is 1.5 pixels, drawn 2 pixels off
        int pixelSize;
    };
    for (const Case& c : {Case{40, {0, -3}, 20}, Case{37, {3, -3}, 19}}) {
        SCOPED_TRACE(c.size);
        Input::SetScreenSize(540, 960);
        GameObject& root = GetScene().CreateObject("Canvas");
        UiBuilder::MakeCanvas(root, {1080, 1920}, 0.5f);
        Text& t = UiBuilder::Label(root, "Text", "ab", c.size);
        UiBuilder::Place(t, {0, 0}, {101, 203}, {300, 100});
        t.SetShadow(Color::Black().WithAlpha(0.5f), c.shadow);
        const UiDrawList& list = Draw();
        ASSERT_EQ(list.Vertices().size(), 4u * 6u);
        for (const UiVertex& v : list.Vertices()) {
            EXPECT_EQ(v.X, std::round(v.X));
            EXPECT_EQ(v.Y, std::round(v.Y));
        }
        // Each quad is its picture's size in pixels: half an em wide, 0.8 em high.
        for (int quad = 0; quad < 4; ++quad) {
            const Rect2D r = GlyphBounds(quad, 1);
            EXPECT_FLOAT_EQ(r.Width, static_cast<float>(c.pixelSize / 2));
            EXPECT_FLOAT_EQ(r.Height, std::round(0.8f * static_cast<float>(c.pixelSize)));
        }
        const Rect2D shadow = GlyphBounds(0, 1), glyph = GlyphBounds(2, 1);
        EXPECT_FLOAT_EQ(shadow.X - glyph.X, std::round(c.shadow.x * 0.5f));
        EXPECT_FLOAT_EQ(shadow.Y - glyph.Y, std::round(c.shadow.y * 0.5f));
        GetScene().Clear();
    }
}

} // namespace
} // namespace Engine
