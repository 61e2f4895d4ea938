/*
 * Paints anti-aliased shapes on the CPU into a buffer of float colours and turns the result into
 * an 8-bit texture. A shape hands Fill a box and a function for the coverage at a point; Fill
 * walks the pixels and Put blends the colour in by that coverage. GradientCard and Stamp run their
 * own loops because their colour changes from pixel to pixel, but they end in Put too. Shapes
 * blend in call order, so a later one lies over an earlier one. The buffer starts at the top row
 * and textures at the bottom one, so Stamp and ToTexture flip vertically.
 */
#include "game/content/IconCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace Quorvane::Content {

namespace {

// Distance is negative inside a shape and 0 on its edge, where coverage is one half. With softness
// 2 it falls from 1 at -1 to 0 at +1. The floor on softness prevents a division by zero and leaves
// a hard edge.
float Coverage(float distance, float softness) { return std::clamp(0.5f - distance / std::max(softness, 1e-3f), 0.0f, 1.0f); }

float SegmentDistance(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // Clamping t makes points past an end measure to that end, which is what rounds the ends of
    // Line: from (0,0) to (10,0), the point (13,4) gets t = 1 and distance 5. A segment of no
    // length keeps t at 0 and acts as a dot.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

/// Rows bottom-up, bilinear, clamped: what a GPU would sample.
Engine::Color Sample(const Engine::Texture& t, float u, float v) {
    // Texel centres sit at half positions, hence the -0.5: in a texture 4 wide, u = 0.5 gives 1.5,
    // halfway between texels 1 and 2.
    const float x = std::clamp(u * static_cast<float>(t.Width()) - 0.5f, 0.0f, static_cast<float>(t.Width() - 1));
    const float y = std::clamp(v * static_cast<float>(t.Height()) - 0.5f, 0.0f, static_cast<float>(t.Height() - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    // At the last column or row the neighbour is the texel itself, so the reads stay in range.
    const int x1 = std::min(x0 + 1, t.Width() - 1), y1 = std::min(y0 + 1, t.Height() - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const Engine::Color a = Engine::Color::LerpUnclamped(t.GetPixel(x0, y0), t.GetPixel(x1, y0), fx);
    const Engine::Color b = Engine::Color::LerpUnclamped(t.GetPixel(x0, y1), t.GetPixel(x1, y1), fx);
    return Engine::Color::LerpUnclamped(a, b, fy);
}

}  // namespace

IconCanvas::IconCanvas(int widthPixels, int heightPixels, const Engine::Color& fill)
    : width(std::max(widthPixels, 1)), height(std::max(heightPixels, 1)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

void IconCanvas::Put(int x, int y, const Engine::Color& color, float amount, Blend blend) {
    // Shapes may hang over the canvas edge; whatever falls outside is dropped here.
    if (x < 0 || y < 0 || x >= width || y >= height || amount <= 0.0f) return;
    Engine::Color& d = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    const float a = std::clamp(color.a * amount, 0.0f, 1.0f);
    if (blend == Blend::Add) {
        // A glow brightens what is there and makes clear pixels show it.
        const float outA = std::min(1.0f, d.a + a);
        // Colours are stored straight, so both are weighted by alpha, summed and divided by the
        // new alpha. White at 0.5 over a clear pixel gives white at alpha 0.5; over an opaque 0.4
        // it gives 0.9.
        const auto add = [&](float dc, float sc) { return std::min(1.0f, (dc * d.a + sc * a) / std::max(outA, 1e-4f)); };
        d = {add(d.r, color.r), add(d.g, color.g), add(d.b, color.b), outA};
        return;
    }
    // White at 0.25 over an opaque 0.2 gives alpha 1 and 0.25 + 0.2 * 0.75 = 0.4.
    const float outA = a + d.a * (1.0f - a);
    // A clear colour on a clear pixel would divide zero by zero below.
    if (outA <= 0.0f) return;
    const auto over = [&](float dc, float sc) { return (sc * a + dc * d.a * (1.0f - a)) / outA; };
    d = {over(d.r, color.r), over(d.g, color.g), over(d.b, color.b), outA};
}

template <typename Cover>
void IconCanvas::Fill(const glm::vec2& min, const glm::vec2& max, const Engine::Color& color, Blend blend, Cover&& cover) {
    // The extra pixel on each side leaves room for the soft rim of shapes that pass their exact
    // box, such as RoundedRect. A box wholly off the canvas ends up with its start past its end,
    // so the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(max.x)) + 1);
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(max.y)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            Put(x, y, color, cover(p), blend);
        }
}

void IconCanvas::Circle(const glm::vec2& centre, float radius, const Engine::Color& color, float softness, Blend blend) {
    // The fade reaches half the softness past the radius: radius 10 with softness 4 is solid up to
    // 8 and gone at 12.
    const glm::vec2 r(radius + softness);
    Fill(centre - r, centre + r, color, blend,
         [&](const glm::vec2& p) { return Coverage(glm::length(p - centre) - radius, softness); });
}

void IconCanvas::Ring(const glm::vec2& centre, float radius, float thickness, const Engine::Color& color) {
    const glm::vec2 r(radius + thickness);
    // The absolute value folds the inner and outer edges into one: with radius 10 and thickness 4,
    // both 8 and 12 from the centre give distance 0.
    Fill(centre - r, centre + r, color, Blend::Over,
         [&](const glm::vec2& p) { return Coverage(std::abs(glm::length(p - centre) - radius) - thickness * 0.5f, 1.0f); });
}

void IconCanvas::RoundedRect(const glm::vec2& min, const glm::vec2& max, float cornerRadius, const Engine::Color& color) {
    const glm::vec2 centre = (min + max) * 0.5f;
    const glm::vec2 half = (max - min) * 0.5f;
    // A radius above half the shorter side would turn the inner box below inside out.
    const float r = std::min({cornerRadius, half.x, half.y});
    Fill(min, max, color, Blend::Over, [&](const glm::vec2& p) {
        // Folds the point into one quadrant and measures it from the box shrunk by r, whose
        // outline grown by r is the rounded shape.
        const glm::vec2 q = glm::abs(p - centre) - (half - glm::vec2(r));
        // The first term counts outside the shrunk box, the second inside it. With half size
        // (10,5) and r = 2, the side's middle gives 2 - 2 = 0, while the square corner gives 2.83
        // - 2 = 0.83, outside.
        const float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        return Coverage(d, 1.0f);
    });
}

void IconCanvas::Line(const glm::vec2& a, const glm::vec2& b, float thickness, const Engine::Color& color) {
    const glm::vec2 pad(thickness);
    Fill(glm::min(a, b) - pad, glm::max(a, b) + pad, color, Blend::Over,
         [&](const glm::vec2& p) { return Coverage(SegmentDistance(p, a, b) - thickness * 0.5f, 1.0f); });
}

void IconCanvas::Polygon(const std::vector<glm::vec2>& corners, const Engine::Color& color, float softness) {
    if (corners.size() < 3) return;
    glm::vec2 min = corners[0], max = corners[0];
    for (const glm::vec2& c : corners) {
        min = glm::min(min, c);
        max = glm::max(max, c);
    }
    Fill(min, max, color, Blend::Over, [&](const glm::vec2& p) {
        float distance = 1e9f;
        bool inside = false;
        // j trails i and starts at the last corner, so the closing edge is included.
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const glm::vec2& a = corners[i];
            const glm::vec2& b = corners[j];
            distance = std::min(distance, SegmentDistance(p, a, b));
            // Counts the edges crossed by a ray towards +x; an odd count means inside. The
            // one-sided comparison skips level edges, so the division never meets a zero height,
            // and counts a corner shared by two edges consistently.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return Coverage(inside ? -distance : distance, softness);
    });
}

void IconCanvas::Star(const glm::vec2& centre, int points, float outerRadius, float innerRadius, const Engine::Color& color,
                      float turnDegrees) {
    std::vector<glm::vec2> corners;
    // Tips and notches alternate, so each tip needs two corners; the minimum of 2 points still
    // gives a polygon.
    const int n = std::max(points, 2) * 2;
    for (int i = 0; i < n; ++i) {
        // Five points make steps of 36 degrees.
        const float a = (turnDegrees + 180.0f * static_cast<float>(i) / static_cast<float>(n / 2)) * Engine::Mathf::Deg2Rad;
        const float r = i % 2 == 0 ? outerRadius : innerRadius;
        // With y down, minus the cosine puts angle 0 straight up, and a positive turn goes
        // clockwise.
        corners.emplace_back(centre.x + std::sin(a) * r, centre.y - std::cos(a) * r);
    }
    Polygon(corners, color);
}

void IconCanvas::GradientCard(const glm::vec2& min, const glm::vec2& max, float cornerRadius, const Engine::Color& top,
                              const Engine::Color& bottom) {
    const glm::vec2 centre = (min + max) * 0.5f;
    const glm::vec2 half = (max - min) * 0.5f;
    const float r = std::min({cornerRadius, half.x, half.y});
    // Needs no margin as in Fill: a pixel outside this box has its centre at least half a pixel
    // past the edge, where coverage is already 0.
    const int y0 = std::max(0, static_cast<int>(min.y)), y1 = std::min(height - 1, static_cast<int>(max.y));
    const int x0 = std::max(0, static_cast<int>(min.x)), x1 = std::min(width - 1, static_cast<int>(max.x));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const glm::vec2 q = glm::abs(p - centre) - (half - glm::vec2(r));
            const float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
            // Runs from 0 at the top to 1 at the bottom; the floor of 1 keeps a card of no height
            // from dividing by zero.
            const float t = (p.y - min.y) / std::max(max.y - min.y, 1.0f);
            Put(x, y, Engine::Color::Lerp(top, bottom, t), Coverage(d, 1.0f), Blend::Over);
        }
}

// Maps each canvas pixel back into the sprite, so enlarging leaves no holes. The target is always
// a square, so a sprite that isn't square is stretched.
void IconCanvas::Stamp(const Engine::Texture& sprite, const glm::vec2& centre, float size, const Engine::Color& tint, Blend blend) {
    if (sprite.Width() <= 0 || sprite.Height() <= 0 || size <= 0.0f) return;
    const glm::vec2 half(size * 0.5f);
    const glm::vec2 min = centre - half;
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(min.y)));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(centre.x + half.x)));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(centre.y + half.y)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - min.x) / size;
            // Down the canvas is down the picture: v runs the other way.
            const float v = 1.0f - (static_cast<float>(y) + 0.5f - min.y) / size;
            // The pixel box was rounded outwards; without this skip, Sample's clamping would smear
            // the sprite's border into the extra pixels.
            if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) continue;
            const Engine::Color c = Sample(sprite, u, v) * tint;
            // The alpha goes in as the amount with the colour's own alpha at 1, or it would be
            // multiplied in twice.
            Put(x, y, {c.r, c.g, c.b, 1.0f}, c.a, blend);
        }
}

std::shared_ptr<Engine::Texture> IconCanvas::ToTexture(std::string name) const {
    std::vector<std::uint8_t> rgba(pixels.size() * 4);
    // Clamped first because a fill colour may lie outside 0..1; 0.5 becomes 128.
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Engine::Color& c = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            // In a picture 4 high, the top row 0 lands in row 3.
            const std::size_t row = static_cast<std::size_t>(height - 1 - y);
            std::uint8_t* out = &rgba[(row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
            out[0] = byte(c.r);
            out[1] = byte(c.g);
            out[2] = byte(c.b);
            out[3] = byte(c.a);
        }
    auto texture = std::make_shared<Engine::Texture>(std::move(name), 0, 0);
    texture->SetPixels(width, height, std::move(rgba));
    // Keeps filtering at one edge from picking up colours of the opposite edge.
    texture->SetWrap(Engine::TextureWrap::Clamp);
    return texture;
}

}  // namespace Quorvane::Content
