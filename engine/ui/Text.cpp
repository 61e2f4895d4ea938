#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiGeometry.h"

namespace Engine {
namespace {

struct LineSpan {
    int First = 0;
    int Count = 0;
    float Width = 0.0f;
};

/// Scratch of the line breaking (the layout runs only after changes, on the main thread).
std::vector<LineSpan>& Spans() {
    static std::vector<LineSpan> spans;
    return spans;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

} // namespace

void Text::Changed() {
    ++textVersion;
    Touch();
}

void Text::SetText(std::string_view value) {
    if (value == text) return;
    text.assign(value);
    Changed();
}
void Text::SetFontSize(float v) { fontSize = std::max(v, 0.0f); Changed(); }
void Text::SetBold(bool v) { bold = v; Changed(); }
void Text::SetAlignment(TextAlignment v) { alignment = v; Changed(); }
void Text::SetWrap(bool v) { wrap = v; Changed(); }
void Text::SetShrinkToFit(bool v) { shrinkToFit = v; Changed(); }
void Text::SetMinFontSize(float v) { minFontSize = std::max(v, 1.0f); Changed(); }
void Text::SetLineSpacing(float v) { lineSpacing = std::max(v, 0.0f); Changed(); }
void Text::SetOutline(const Color& color, float width) {
    outlineColor = color;
    outlineWidth = std::max(width, 0.0f);
    Changed();
}
void Text::SetShadow(const Color& color, const glm::vec2& offset) {
    shadowColor = color;
    shadowOffset = offset;
    Changed();
}

glm::vec2 Text::Layout(float size, float width, std::vector<Placed>* out) {
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    std::vector<LineSpan>& spans = Spans();
    spans.clear();
    if (out) out->clear();
    // Pen x of every character on its line; kept in `out`, or in the scratch when only measuring.
    std::vector<Placed>& p = out ? *out : measuring;
    p.clear();
    spans.push_back({0, 0, 0.0f});
    float x = 0.0f;
    int breakAt = -1;        // first character of what moves down when the line breaks
    const auto finish = [&](int next) {
        LineSpan& s = spans.back();
        s.Count = next - s.First;
        // Trailing spaces take no room.
        float w = 0.0f;
        for (int i = s.First + s.Count - 1; i >= s.First; --i) {
            if (!IsSpace(p[static_cast<std::size_t>(i)].Codepoint)) {
                w = p[static_cast<std::size_t>(i)].Pen.x + atlas.Advance(p[static_cast<std::size_t>(i)].Codepoint, size, bold);
                break;
            }
        }
        s.Width = w;
        spans.push_back({next, 0, 0.0f});
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = GlyphAtlas::NextCodepoint(text, i);
        if (c == '\r') continue;
        if (c == '\n') {
            finish(static_cast<int>(p.size()));
            x = 0.0f;
            breakAt = -1;
            continue;
        }
        const float advance = atlas.Advance(c, size, bold);
        const int index = static_cast<int>(p.size());
        if (GlyphAtlas::IsWide(c) && index > spans.back().First) breakAt = index;
        if (wrap && !IsSpace(c) && x + advance > width + 1e-3f && index > spans.back().First) {
            int from = breakAt > spans.back().First ? breakAt : index;
            const float shift = from < index ? p[static_cast<std::size_t>(from)].Pen.x : x;
            finish(from);
            for (int k = from; k < index; ++k) p[static_cast<std::size_t>(k)].Pen.x -= shift;
            x -= shift;
            breakAt = -1;
        }
        p.push_back({c, {x, 0.0f}});
        x += advance;
        if (IsSpace(c) || GlyphAtlas::IsWide(c)) breakAt = index + 1;
    }
    {
        LineSpan& s = spans.back();
        s.Count = static_cast<int>(p.size()) - s.First;
        float w = 0.0f;
        for (int k = s.First + s.Count - 1; k >= s.First; --k)
            if (!IsSpace(p[static_cast<std::size_t>(k)].Codepoint)) {
                w = p[static_cast<std::size_t>(k)].Pen.x + atlas.Advance(p[static_cast<std::size_t>(k)].Codepoint, size, bold);
                break;
            }
        s.Width = w;
    }
    const FontRasterizer::LineMetrics line = atlas.Line(size, bold);
    const float lineHeight = line.LineHeight * lineSpacing;
    const int count = static_cast<int>(spans.size());
    float widest = 0.0f;
    for (const LineSpan& s : spans) widest = std::max(widest, s.Width);
    const float height = lineHeight * static_cast<float>(count);
    if (out) {
        // Each line's box is a line height; the glyphs' ascent and descent sit in its middle.
        const float baselineInBox = (line.LineHeight - line.Ascent - line.Descent) * 0.5f + line.Ascent;
        for (int l = 0; l < count; ++l) {
            const LineSpan& s = spans[static_cast<std::size_t>(l)];
            const float fromTop = static_cast<float>(l) * lineHeight + baselineInBox;
            for (int k = s.First; k < s.First + s.Count; ++k) {
                Placed& g = p[static_cast<std::size_t>(k)];
                g.Pen.y = -fromTop;
            }
        }
    }
    lines = count;
    return {widest, height};
}

void Text::Relayout(const Rect2D& rect) {
    const float width = std::max(rect.Width, 0.0f);
    usedSize = fontSize;
    if (shrinkToFit && fontSize > minFontSize) {
        const auto fits = [&](float size) {
            const glm::vec2 block = Layout(size, width, nullptr);
            return block.y <= rect.Height + 1e-3f && (wrap || block.x <= width + 1e-3f);
        };
        if (!fits(fontSize)) {
            // The largest whole size that fits, by halving.
            int lo = static_cast<int>(std::ceil(minFontSize)), hi = static_cast<int>(std::floor(fontSize));
            float best = minFontSize;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                if (fits(static_cast<float>(mid))) {
                    best = static_cast<float>(mid);
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            usedSize = best;
        }
    }
    const glm::vec2 block = Layout(usedSize, width, &placed);
    // Move the block into the rect by the alignment; pens are from the rect's bottom-left.
    const int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
    float top = rect.Height;  // row 0: top
    if (row == 1) top = (rect.Height + block.y) * 0.5f;
    if (row == 2) top = block.y;
    const std::vector<LineSpan>& spans = Spans();
    for (const LineSpan& s : spans) {
        float left = 0.0f;
        if (column == 1) left = (rect.Width - s.Width) * 0.5f;
        if (column == 2) left = rect.Width - s.Width;
        for (int k = s.First; k < s.First + s.Count; ++k) {
            Placed& g = placed[static_cast<std::size_t>(k)];
            g.Pen.x += left;
            g.Pen.y += top;
        }
    }
    laidOutVersion = textVersion;
    laidOutSize = {rect.Width, rect.Height};
    laidOutGeneration = GlyphAtlas::Shared().Generation();
    ++quadsVersion;
}

float Text::UsedFontSize() {
    if (const RectTransform* rt = GetRectTransform()) Relayout(rt->Rect());
    return usedSize;
}

int Text::LineCount() {
    if (const RectTransform* rt = GetRectTransform()) Relayout(rt->Rect());
    return lines;
}

float Text::PreferredWidth() {
    // Asked by layout groups and fitters every frame: measured again only after a change.
    if (preferredWidthFor == textVersion && preferredWidthGeneration == GlyphAtlas::Shared().Generation()) return preferredWidth;
    const bool w = wrap;
    wrap = false;
    preferredWidth = Layout(fontSize, 0.0f, nullptr).x;
    wrap = w;
    preferredWidthFor = textVersion;
    preferredWidthGeneration = GlyphAtlas::Shared().Generation();
    return preferredWidth;
}

float Text::PreferredHeight() {
    const RectTransform* rt = GetRectTransform();
    const float width = rt ? rt->Rect().Width : 0.0f;
    if (preferredHeightFor == textVersion && preferredHeightWidth == width && preferredHeightGeneration == GlyphAtlas::Shared().Generation())
        return preferredHeight;
    preferredHeight = Layout(fontSize, width, nullptr).y;
    preferredHeightFor = textVersion;
    preferredHeightWidth = width;
    preferredHeightGeneration = GlyphAtlas::Shared().Generation();
    return preferredHeight;
}

void Text::BuildGeometry(UiGeometry& out) {
    if (text.empty()) return;
    const Rect2D& rect = out.LocalRect();
    GlyphAtlas& atlas = out.Atlas();
    if (laidOutVersion != textVersion || laidOutSize != glm::vec2(rect.Width, rect.Height) || laidOutGeneration != atlas.Generation())
        Relayout(rect);
    const float scale = out.ScaleFactor();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(usedSize * scale)));
    if (quadsBuiltFor != quadsVersion || quadsPixelSize != pixelSize || quadsScale != scale || quadsGeneration != atlas.Generation()) {
        quads.clear();
        const float toUnits = 1.0f / scale;
        // The glyphs are drawn at the whole pixel size they were made at, texel for texel, where
        // the pens of the size laid out put them (the two differ by the rounding of the size).
        const float fit = usedSize * scale / static_cast<float>(pixelSize);
        const int outlinePixels = outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth * scale))) : 0;
        const auto add = [&](const GlyphAtlas::Glyph& g, const glm::vec2& pen, int layer) {
            if (!g.HasPicture) return;
            const glm::vec2 min = pen + glm::round(g.OffsetPixels * fit) * toUnits;
            quads.push_back({min, min + g.SizePixels * toUnits, g.Uv, layer});
        };
        const bool shadow = shadowColor.a > 0.0f;
        // The shadow moves by whole pixels too, so that it is as sharp as the glyphs it copies.
        const glm::vec2 shadowShift = glm::round(shadowOffset * scale) * toUnits;
        for (const Placed& p : placed) {
            if (IsSpace(p.Codepoint)) continue;
            // Pens on whole pixels from the pivot, which is itself put on a pixel below.
            const glm::vec2 pen = glm::round((p.Pen + glm::vec2(rect.X, rect.Y)) * scale) * toUnits;
            if (shadow) add(atlas.Find(p.Codepoint, pixelSize, bold, outlinePixels), pen + shadowShift, 0);
            if (outlinePixels > 0) add(atlas.Find(p.Codepoint, pixelSize, bold, outlinePixels), pen, 1);
            add(atlas.Find(p.Codepoint, pixelSize, bold, 0), pen, 2);
        }
        // Shadows under outlines under glyphs, so that no neighbour's outline covers a glyph.
        std::stable_sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) { return a.Layer < b.Layer; });
        quadsPixelSize = pixelSize;
        quadsScale = scale;
        quadsGeneration = atlas.Generation();
        quadsBuiltFor = quadsVersion;
    }
    // Where the text is upright at the canvas's own scale, glyphs go on whole pixels (sharp).
    const Affine2& m = out.ToScreen();
    const bool upright = std::abs(m.X.y) < 1e-4f && std::abs(m.Y.x) < 1e-4f && std::abs(m.X.x - scale) < 1e-3f && std::abs(m.Y.y - scale) < 1e-3f;
    glm::vec2 snap{0.0f};
    if (upright) {
        const glm::vec2 origin = m.Apply({0.0f, 0.0f});
        snap = (glm::round(origin) - origin) / scale;
    }
    const std::shared_ptr<Texture>& texture = atlas.GetTexture();
    for (const Quad& q : quads) {
        const Color tint = LayerTint(q.Layer);
        // Upright glyphs sit on whole pixels at their own size: read texel for texel.
        out.Quad(q.Min + snap, q.Max + snap, q.Uv, tint, texture, upright);
    }
}

Color Text::LayerTint(int layer) const {
    if (layer == 2) return GetColor();
    const Color& c = layer == 0 ? shadowColor : outlineColor;
    return c.WithAlpha(c.a * GetColor().a);
}

} // namespace Engine
