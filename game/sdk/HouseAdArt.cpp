/*
 * Paints the two house ad pictures from simple shapes and registers their painters with the sprite
 * library. Both are built from the same tile and car helpers. Later shapes cover earlier ones, so
 * the order of the calls is the depth order: sky, clouds, tiles, then cars. Coordinates are in
 * pixels, with y growing downwards.
 */
#include "game/sdk/HouseAdArt.h"

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/SpriteLibrary.h"
#include "game/content/IconCanvas.h"

namespace Quorvane::Sdk {

namespace {

using Content::IconCanvas;
using Engine::Color;

// Corners sit at 30, 90, 150, 210, 270 and 330 degrees, which puts a point at the top and bottom
// and upright edges left and right. Separate x and y radii allow a flattened hexagon.
std::vector<glm::vec2> Hexagon(glm::vec2 centre, glm::vec2 radius) {
    std::vector<glm::vec2> corners;
    for (int k = 0; k < 6; ++k) {
        const float a = glm::radians(60.0f * static_cast<float>(k) + 30.0f);
        corners.push_back(centre + glm::vec2(std::cos(a) * radius.x, std::sin(a) * radius.y));
    }
    return corners;
}

/// A tile seen from above and a little in front: its top, and its side as a darker band below.
void Tile(IconCanvas& c, glm::vec2 centre, float size, const Color& top) {
    // For size 40 the radii are 40 and 22, and the side is the same hexagon moved 11.2 down. It is
    // drawn first, so the top hides all but its lower band.
    const glm::vec2 radius{size, size * 0.55f};
    c.Polygon(Hexagon(centre + glm::vec2(0, size * 0.28f), radius), top * Color(0.62f, 0.62f, 0.7f, 1.0f));
    c.Polygon(Hexagon(centre, radius), top);
}

/// A small car, nose to the right, seen from the side and above.
void Car(IconCanvas& c, glm::vec2 at, float s, const Color& body, bool facingRight) {
    const float f = facingRight ? 1.0f : -1.0f;
    // The wheels come before the body, which covers their upper part: they reach 0.52 s below the
    // centre and the body only 0.34 s.
    c.Circle(at + glm::vec2(-0.55f * s * f, 0.32f * s), 0.2f * s, Color::FromHex(0x23252e));
    c.Circle(at + glm::vec2(0.55f * s * f, 0.32f * s), 0.2f * s, Color::FromHex(0x23252e));
    c.RoundedRect(at + glm::vec2(-0.95f * s, -0.12f * s), at + glm::vec2(0.95f * s, 0.34f * s), 0.16f * s, body);
    // The cabin alone shows the direction, as wheels and body are symmetric. It spans -0.55 to 0.2
    // of s when facing right and -0.2 to 0.55 when facing left, so it always sits towards the
    // tail.
    const glm::vec2 cabinA = at + glm::vec2((facingRight ? -0.55f : -0.2f) * s, -0.46f * s);
    c.RoundedRect(cabinA, cabinA + glm::vec2(0.75f * s, 0.4f * s), 0.14f * s, body * Color(1.1f, 1.1f, 1.1f, 1.0f));
    const glm::vec2 glass = cabinA + glm::vec2(0.1f * s, 0.07f * s);
    c.RoundedRect(glass, glass + glm::vec2(0.55f * s, 0.22f * s), 0.08f * s, Color::FromHex(0xbfe6ff));
}

std::shared_ptr<Engine::Texture> PaintPoster() {
    constexpr int W = 540, H = 960;
    IconCanvas c(W, H);
    c.GradientCard({0, 0}, {W, H}, 0.0f, Color::FromHex(0x3d8ee8), Color::FromHex(0xd8f0ff));
    c.Circle({430, 150}, 120.0f, Color(1.0f, 0.95f, 0.7f, 0.35f), 60.0f, IconCanvas::Blend::Add);
    c.Circle({430, 150}, 46.0f, Color::FromHex(0xfff4c4));
    // Clouds far away.
    for (glm::vec3 cloud : {glm::vec3(90, 260, 1.0f), glm::vec3(300, 330, 0.8f), glm::vec3(470, 420, 0.6f)}) {
        // The third component is the cloud's scale, not a depth.
        const glm::vec2 p(cloud.x, cloud.y);
        const float s = cloud.z;
        c.Circle(p, 34.0f * s, Color(1, 1, 1, 0.85f), 2.0f);
        c.Circle(p + glm::vec2(38, 8) * s, 28.0f * s, Color(1, 1, 1, 0.85f), 2.0f);
        c.Circle(p + glm::vec2(-36, 10) * s, 24.0f * s, Color(1, 1, 1, 0.85f), 2.0f);
    }
    // The floating field, back rows first: a few tiles already coloured and sinking.
    const Color palette[] = {Color::FromHex(0x7fd1ae), Color::FromHex(0x9be3c2), Color::FromHex(0xffcf5c),
                             Color::FromHex(0xff8a5c), Color::FromHex(0x7fd1ae)};
    // Lower rows are nearer, so tile size grows from 40 to 65 while y runs from 560 to 850. Rows
    // alternate between 6 and 7 tiles, which staggers them by half a step.
    for (int row = 0; row < 6; ++row) {
        const float y = 560.0f + static_cast<float>(row) * 58.0f;
        const float size = 40.0f + static_cast<float>(row) * 5.0f;
        const int count = 6 + row % 2;
        for (int i = 0; i < count; ++i) {
            // Centres the row on x = 270: row 0 runs from 90 to 450 in steps of 72. A tile is
            // about 1.73 times its size wide, so the factor 1.8 leaves a thin gap. The front row
            // runs past both edges of the picture.
            const float x = 270.0f + (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * size * 1.8f;
            if ((row == 1 && i == 4) || (row == 3 && i == 1)) continue;  // holes where tiles fell
            // The remainder stays within the five palette entries. In row 0, tile 4 gives 8 % 5 =
            // 3, so it is drawn 10 pixels lower.
            const int colour = (row * 3 + i * 2) % 5;
            const float sink = colour == 3 ? 10.0f : 0.0f;
            Tile(c, {x, y + sink}, size, palette[colour]);
        }
    }
    // Two cars in a shove at the edge: the player's red one and a blue rival about to fall.
    Car(c, {230, 700}, 62.0f, Color::FromHex(0xf0564a), true);
    Car(c, {372, 668}, 52.0f, Color::FromHex(0x4a7bf0), false);
    // Three short strokes in the gap between the cars, whose bodies end at about x = 289 and start
    // at about 323.
    for (int k = 0; k < 3; ++k)
        c.Line({306.0f, 650.0f + 18.0f * static_cast<float>(k)}, {326.0f, 640.0f + 18.0f * static_cast<float>(k)},
               6.0f, Color(1, 1, 1, 0.9f));
    // A tile falling away below the field.
    Tile(c, {120, 920}, 30.0f, palette[3]);
    return c.ToTexture(HouseAdArt::Poster);
}

std::shared_ptr<Engine::Texture> PaintIcon() {
    IconCanvas c(128, 128);
    c.GradientCard({4, 4}, {124, 124}, 26.0f, Color::FromHex(0x3d8ee8), Color::FromHex(0xbfe6ff));
    Tile(c, {64, 88}, 40.0f, Color::FromHex(0x7fd1ae));
    // The wheels end near y = 83.5, within the tile's top (66 to 110), so the car appears to stand
    // on it.
    Car(c, {64, 70}, 26.0f, Color::FromHex(0xf0564a), true);
    return c.ToTexture(HouseAdArt::Icon);
}

}  // namespace

// The checks make repeated calls harmless and leave a picture already registered under either name
// in place.
void HouseAdArt::Register() {
    if (!Engine::SpriteLibrary::Has(Poster)) Engine::SpriteLibrary::Register(Poster, PaintPoster);
    if (!Engine::SpriteLibrary::Has(Icon)) Engine::SpriteLibrary::Register(Icon, PaintIcon);
}

}  // namespace Quorvane::Sdk
