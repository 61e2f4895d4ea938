/*
 * Paints small icons in code and registers their makers in the SpriteLibrary by name. A painter
 * takes the picture's size in pixels, places its shapes as fractions of that size with y growing
 * downwards, and turns the finished IconCanvas into a texture. Shapes are layered back to front,
 * so the order of the drawing calls decides what covers what. `RegisterPopupSprites` binds a size
 * to each painter; the name it registers and the name given to `ToTexture` are written separately
 * and have to be kept equal by hand.
 */
#include "game/content/PopupSprites.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/SpriteLibrary.h"
#include "game/content/IconCanvas.h"

namespace Quorvane::Content {
namespace {

using Engine::Color;
using glm::vec2;

Color Hex(std::uint32_t rgb) { return Color::FromHex(rgb); }

/// A point at `degrees` clockwise from 12 o'clock on a circle (y grows downwards).
vec2 OnCircle(vec2 centre, float radius, float degrees) {
    const float a = degrees * Engine::Mathf::Deg2Rad;
    // Sine goes to x and minus cosine to y, which puts 0 at the top and turns clockwise: around
    // (48, 48) with radius 24, 90 degrees gives (72, 48).
    return {centre.x + std::sin(a) * radius, centre.y - std::cos(a) * radius};
}

std::shared_ptr<Engine::Texture> Star(const char* name, int size, bool gold) {
    const float s = static_cast<float>(size);
    const vec2 c(s * 0.5f, s * 0.53f);
    IconCanvas canvas(size, size);
    if (gold) {
        // The darker copy sits 3 % lower and is drawn first, so only its lower rim shows under the
        // star and reads as thickness.
        canvas.Star(c + vec2(0, s * 0.03f), 5, s * 0.47f, s * 0.22f, Hex(0xd9820a));
        canvas.Star(c, 5, s * 0.47f, s * 0.22f, Hex(0xffc21a));
        // The inner star has nearly the same ratio of radii as the outer one (0.155 / 0.33 against
        // 0.22 / 0.47), so its edges run parallel and leave an even rim.
        canvas.Star(c, 5, s * 0.33f, s * 0.155f, Hex(0xffd84d));
        canvas.Circle(c + vec2(-s * 0.1f, -s * 0.12f), s * 0.05f, Color::White().WithAlpha(0.8f));
    } else {
        canvas.Star(c + vec2(0, s * 0.03f), 5, s * 0.47f, s * 0.22f, Hex(0xaab4c3));
        canvas.Star(c, 5, s * 0.47f, s * 0.22f, Hex(0xd5dce6));
        canvas.Star(c, 5, s * 0.33f, s * 0.155f, Hex(0xe4e9f0));
    }
    return canvas.ToTexture(name);
}

std::shared_ptr<Engine::Texture> Tick(int size) {
    const float s = static_cast<float>(size);
    const vec2 c(s * 0.5f);
    IconCanvas canvas(size, size);
    // The lower disc still fits the picture: 0.5 + 0.03 + 0.46 = 0.99 of the size, or about 95 of
    // 96 pixels.
    canvas.Circle(c + vec2(0, s * 0.03f), s * 0.46f, Hex(0x1f8a34));
    canvas.Circle(c, s * 0.46f, Hex(0x2fb344));
    const Color white = Color::White();
    canvas.Line({s * 0.27f, s * 0.52f}, {s * 0.43f, s * 0.68f}, s * 0.11f, white);
    // Starts exactly where the first stroke ends, so the two join without a gap; move both points
    // together.
    canvas.Line({s * 0.43f, s * 0.68f}, {s * 0.74f, s * 0.34f}, s * 0.11f, white);
    return canvas.ToTexture("TickIcon");
}

std::shared_ptr<Engine::Texture> Clock(int size) {
    const float s = static_cast<float>(size);
    const vec2 c(s * 0.5f);
    IconCanvas canvas(size, size);
    canvas.Circle(c, s * 0.46f, Color::White());
    // Nested discs stand in for rings: each covers the middle of the one before, leaving a white
    // rim 0.09 of the size wide (0.46 - 0.37) and a blue one of 0.06 (0.37 - 0.31).
    canvas.Circle(c, s * 0.37f, Hex(0x2f9bff));
    canvas.Circle(c, s * 0.31f, Color::White());
    // An hour is 30 degrees, so steps of three mark 12, 3, 6 and 9 o'clock.
    for (int hour = 0; hour < 12; hour += 3) canvas.Circle(OnCircle(c, s * 0.24f, hour * 30.0f), s * 0.025f, Hex(0x9aa7b8));
    canvas.Line(c, OnCircle(c, s * 0.2f, 0.0f), s * 0.06f, Hex(0x24324a));
    // The shorter hand at 120 degrees points to 4 and the longer one to 12, so the clock shows
    // four o'clock. The red dot comes last to hide where they meet.
    canvas.Line(c, OnCircle(c, s * 0.15f, 120.0f), s * 0.06f, Hex(0x24324a));
    canvas.Circle(c, s * 0.05f, Hex(0xf0433a));
    return canvas.ToTexture("ClockIcon");
}

std::shared_ptr<Engine::Texture> Shield(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    // Six corners clockwise from the top, pushed outwards by `grow`, so one shape serves as both
    // the white border and the blue face. At size 160 a grow of 4.8 moves the top from 9.6 to 4.8
    // and the bottom from 150.4 to 155.2, still inside the picture.
    const auto outline = [s](float grow) {
        return std::vector<vec2>{{s * 0.5f, s * 0.06f - grow},       {s * 0.86f + grow, s * 0.2f - grow * 0.5f},
                                 {s * 0.82f + grow, s * 0.56f},       {s * 0.5f, s * 0.94f + grow},
                                 {s * 0.18f - grow, s * 0.56f},       {s * 0.14f - grow, s * 0.2f - grow * 0.5f}};
    };
    canvas.Polygon(outline(s * 0.03f), Color::White());
    canvas.Polygon(outline(0.0f), Hex(0x2f9bff));
    // The lighter left half gives it a fold down the middle.
    canvas.Polygon({{s * 0.5f, s * 0.06f}, {s * 0.5f, s * 0.94f}, {s * 0.18f, s * 0.56f}, {s * 0.14f, s * 0.2f}},
                   Hex(0x5cb2ff));
    canvas.Line({s * 0.33f, s * 0.5f}, {s * 0.46f, s * 0.63f}, s * 0.08f, Color::White());
    canvas.Line({s * 0.46f, s * 0.63f}, {s * 0.69f, s * 0.37f}, s * 0.08f, Color::White());
    return canvas.ToTexture("ShieldIcon");
}

std::shared_ptr<Engine::Texture> Link(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    const Color white = Color::White();
    // An arrow leaving a box: "opens elsewhere".
    canvas.Line({s * 0.2f, s * 0.3f}, {s * 0.2f, s * 0.8f}, s * 0.09f, white);
    canvas.Line({s * 0.2f, s * 0.8f}, {s * 0.7f, s * 0.8f}, s * 0.09f, white);
    // The right side stops at 0.58 and the top stroke at 0.42, which leaves the box's upper right
    // corner open for the arrow.
    canvas.Line({s * 0.7f, s * 0.8f}, {s * 0.7f, s * 0.58f}, s * 0.09f, white);
    canvas.Line({s * 0.2f, s * 0.3f}, {s * 0.42f, s * 0.3f}, s * 0.09f, white);
    canvas.Line({s * 0.42f, s * 0.58f}, {s * 0.8f, s * 0.2f}, s * 0.09f, white);
    // The shaft's end at (0.8, 0.2) lies inside this head, so the two read as one arrow.
    canvas.Polygon({{s * 0.56f, s * 0.14f}, {s * 0.88f, s * 0.12f}, {s * 0.86f, s * 0.44f}}, white);
    return canvas.ToTexture("LinkIcon");
}

std::shared_ptr<Engine::Texture> Tiles(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    // A floor tile with the touched state's pinwheel: three of its six wedges marked.
    const glm::vec2 c(s * 0.5f);
    std::vector<glm::vec2> corners;
    for (int i = 0; i < 6; ++i) {
        // Subtracting 90 puts corner 0 at the top, as y grows downwards: at size 128 it lands on
        // (64, 7.68).
        const float a = (static_cast<float>(i) * 60.0f - 90.0f) * 3.14159265f / 180.0f;
        corners.emplace_back(c.x + std::cos(a) * s * 0.44f, c.y + std::sin(a) * s * 0.44f);
    }
    canvas.Polygon(corners, Color::White().WithAlpha(0.55f));
    // Takes the wedges between corners 0-1, 2-3 and 4-5. As `i` stops at 4, `i + 1` never passes
    // the last corner and needs no wrapping.
    for (int i = 0; i < 6; i += 2) canvas.Polygon({c, corners[static_cast<std::size_t>(i)], corners[static_cast<std::size_t>(i + 1)]}, Color::White());
    return canvas.ToTexture("TilesIcon");
}

std::shared_ptr<Engine::Texture> NoAds(int size) {
    const float s = static_cast<float>(size);
    const vec2 c(s * 0.5f);
    IconCanvas canvas(size, size);
    canvas.RoundedRect({s * 0.16f, s * 0.28f}, {s * 0.84f, s * 0.72f}, s * 0.1f, Hex(0x9aa7b8));
    canvas.Polygon({{s * 0.42f, s * 0.39f}, {s * 0.62f, s * 0.5f}, {s * 0.42f, s * 0.61f}}, Color::White());
    canvas.Ring(c, s * 0.42f, s * 0.08f, Hex(0xf0433a));
    // The two angles are 180 degrees apart, so the bar crosses the centre from upper left to lower
    // right, and its ends meet the ring because both use the radius 0.42.
    canvas.Line(OnCircle(c, s * 0.42f, -45.0f), OnCircle(c, s * 0.42f, 135.0f), s * 0.08f, Hex(0xf0433a));
    return canvas.ToTexture("NoAdsIcon");
}

std::shared_ptr<Engine::Texture> Gift(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    const Color box = Hex(0x7a5cff), lid = Hex(0x9478ff), ribbon = Hex(0xffc21a);
    canvas.RoundedRect({s * 0.16f, s * 0.44f}, {s * 0.84f, s * 0.9f}, s * 0.05f, box);
    // The lid overlaps the box between 0.44 and 0.48, so no gap can show between them, and sticks
    // out 0.06 on either side.
    canvas.RoundedRect({s * 0.1f, s * 0.32f}, {s * 0.9f, s * 0.48f}, s * 0.05f, lid);
    canvas.RoundedRect({s * 0.44f, s * 0.32f}, {s * 0.56f, s * 0.9f}, s * 0.01f, ribbon);
    // The bow: two loops over the lid.
    canvas.Circle({s * 0.38f, s * 0.24f}, s * 0.1f, ribbon);
    canvas.Circle({s * 0.62f, s * 0.24f}, s * 0.1f, ribbon);
    // The holes of the loops are painted in the lid's colour, not cut out, so they have to change
    // along with it.
    canvas.Circle({s * 0.38f, s * 0.24f}, s * 0.045f, lid);
    canvas.Circle({s * 0.62f, s * 0.24f}, s * 0.045f, lid);
    canvas.Circle({s * 0.5f, s * 0.3f}, s * 0.06f, Hex(0xf5a300));
    return canvas.ToTexture("GiftIcon");
}

/// Soft sun rays fading out from the middle: the glow behind a reward's icon.
std::shared_ptr<Engine::Texture> Rays(int size) {
    const float s = static_cast<float>(size);
    const vec2 c(s * 0.5f);
    IconCanvas canvas(size, size);
    constexpr int RayCount = 12;
    for (int i = 0; i < RayCount; ++i) {
        // Rays start every 30 degrees and are 14 wide (7 to either side), which leaves gaps of 16.
        const float a = static_cast<float>(i) * 360.0f / RayCount;
        canvas.Polygon({c, OnCircle(c, s * 0.5f, a - 7.0f), OnCircle(c, s * 0.5f, a + 7.0f)},
                       Color(1.0f, 0.95f, 0.7f, 0.22f), 2.0f);
    }
    // Ten faint discs shrink from radius 0.36 to 0.09 of the size. The middle lies under all ten
    // and the outer rim under one, so the glow builds up inwards.
    for (int ring = 0; ring < 10; ++ring)
        canvas.Circle(c, s * (0.36f - 0.03f * static_cast<float>(ring)), Color(1.0f, 0.97f, 0.8f, 0.06f), 6.0f);
    return canvas.ToTexture("PopupRays");
}

}  // namespace

void RegisterPopupSprites() {
    // A name that is already taken keeps its maker, even one registered from elsewhere before this
    // call.
    const auto add = [](const std::string& name, Engine::SpriteLibrary::Maker paint) {
        if (!Engine::SpriteLibrary::Has(name)) Engine::SpriteLibrary::Register(name, std::move(paint));
    };
    add("StarGold", [] { return Star("StarGold", 128, true); });
    add("StarEmpty", [] { return Star("StarEmpty", 128, false); });
    add("TickIcon", [] { return Tick(96); });
    add("ClockIcon", [] { return Clock(96); });
    add("ShieldIcon", [] { return Shield(160); });
    add("LinkIcon", [] { return Link(64); });
    add("TilesIcon", [] { return Tiles(128); });
    add("NoAdsIcon", [] { return NoAds(160); });
    add("GiftIcon", [] { return Gift(160); });
    add("PopupRays", [] { return Rays(256); });
}

}  // namespace Quorvane::Content
