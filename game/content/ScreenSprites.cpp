/*
 * Paints the interface's icons and sliced shapes in code and registers them in the sprite library
 * under the names that screens ask for. Each painter fills an `IconCanvas` with overlapping
 * shapes, later ones covering earlier ones, and turns it into a texture; the gear also edits the
 * finished pixels. `RegisterScreenSprites` ties them together by giving the library a maker
 * function per name. Icon coordinates are mostly fractions of the canvas size with y growing
 * downwards, so an icon keeps its proportions when its size changes.
 */
#include "game/content/ScreenSprites.h"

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

/// Points of a circle arc, angles in degrees clockwise from 12 o'clock (y grows downwards).
std::vector<vec2> Arc(vec2 centre, float radius, float fromDegrees, float toDegrees, int steps) {
    // Gives `steps + 1` points, both ends included. `steps` is a divisor and must be at least 1.
    // Around (50, 50) with radius 10, going from 0 to 90 in 2 steps gives (50, 40), about (57.1,
    // 42.9) and (60, 50).
    std::vector<vec2> points;
    for (int i = 0; i <= steps; ++i) {
        const float a = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(steps)) *
                        Engine::Mathf::Deg2Rad;
        points.emplace_back(centre.x + std::sin(a) * radius, centre.y - std::cos(a) * radius);
    }
    return points;
}

void Stroke(IconCanvas& c, const std::vector<vec2>& points, float thickness, const Color& color) {
    // Written as `i + 1 < size` because the size is unsigned: `size - 1` would wrap round for an
    // empty list. Fewer than two points draw nothing.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) c.Line(points[i], points[i + 1], thickness, color);
}

std::shared_ptr<Engine::Texture> Coin(int size) {
    const float s = static_cast<float>(size);
    const vec2 c(s * 0.5f);
    IconCanvas canvas(size, size);
    // The rim's lowest point is at 0.5 + 0.03 + 0.46 = 0.99 of the size, just inside the canvas; a
    // larger offset or radius would cut it off.
    canvas.Circle(c + vec2(0, s * 0.03f), s * 0.46f, Hex(0xc77a06));  // the rim's thickness below
    canvas.Circle(c, s * 0.46f, Hex(0xffc21a));
    canvas.Circle(c, s * 0.36f, Hex(0xf5a300));
    // Shifted up by 1%, so the darker disc beneath shows as a band of 1% at the top and 3% at the
    // bottom, which makes the face look sunken.
    canvas.Circle(c - vec2(0, s * 0.01f), s * 0.34f, Hex(0xffcf3a));
    canvas.Star(c, 5, s * 0.2f, s * 0.09f, Hex(0xf59500));
    // A glint at the top left.
    canvas.Circle(c + vec2(-s * 0.2f, -s * 0.22f), s * 0.06f, Color::White().WithAlpha(0.75f));
    return canvas.ToTexture("CoinIcon");
}

std::shared_ptr<Engine::Texture> Gloves(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    const Color red = Hex(0xf0433a), dark = Hex(0xb9241e), cuff = Color::White();
    // The fist: a big rounded body, the thumb at its side, a white cuff below.
    canvas.RoundedRect({s * 0.2f, s * 0.14f}, {s * 0.8f, s * 0.66f}, s * 0.22f, dark);
    // Ends 4% higher and 2% further left than the dark shape under it, leaving a shaded edge below
    // and to the right.
    canvas.RoundedRect({s * 0.2f, s * 0.12f}, {s * 0.78f, s * 0.62f}, s * 0.22f, red);
    canvas.RoundedRect({s * 0.12f, s * 0.34f}, {s * 0.36f, s * 0.6f}, s * 0.11f, Hex(0xdc3530));
    canvas.Line({s * 0.42f, s * 0.2f}, {s * 0.42f, s * 0.4f}, s * 0.03f, dark.WithAlpha(0.6f));
    canvas.Line({s * 0.58f, s * 0.2f}, {s * 0.58f, s * 0.4f}, s * 0.03f, dark.WithAlpha(0.6f));
    // Begins at 0.64, above the dark body's end at 0.66, so no gap opens between fist and cuff.
    canvas.RoundedRect({s * 0.26f, s * 0.64f}, {s * 0.74f, s * 0.86f}, s * 0.06f, cuff);
    canvas.Line({s * 0.3f, s * 0.75f}, {s * 0.7f, s * 0.75f}, s * 0.04f, Hex(0xd6dbe3));
    canvas.Circle({s * 0.34f, s * 0.22f}, s * 0.06f, Color::White().WithAlpha(0.55f));
    return canvas.ToTexture("GlovesIcon");
}

std::shared_ptr<Engine::Texture> Rocket(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    // Pointing up and to the right, as if launched.
    const auto at = [s](float x, float y) {
        // The rocket is laid out upright and each point is turned 45 degrees about the centre.
        // With y pointing down, a positive angle turns clockwise on screen: the tip at (0.5, 0.04)
        // lands at about (0.825, 0.175), the upper right.
        const float a = 45.0f * Engine::Mathf::Deg2Rad;
        const float dx = x - 0.5f, dy = y - 0.5f;
        return vec2((0.5f + dx * std::cos(a) - dy * std::sin(a)) * s, (0.5f + dx * std::sin(a) + dy * std::cos(a)) * s);
    };
    // The flame's tip at y = 1.02 lies outside the upright square but turns to about (0.13, 0.87),
    // well inside the canvas.
    canvas.Polygon({at(0.42f, 0.84f), at(0.5f, 1.02f), at(0.58f, 0.84f)}, Hex(0xffb020));
    canvas.Polygon({at(0.45f, 0.84f), at(0.5f, 0.94f), at(0.55f, 0.84f)}, Hex(0xfff3a0));
    // Flames and fins go before the hull, which then covers the fins' inner corners and leaves a
    // clean join.
    canvas.Polygon({at(0.38f, 0.58f), at(0.22f, 0.8f), at(0.4f, 0.78f)}, Hex(0xe0362c));
    canvas.Polygon({at(0.62f, 0.58f), at(0.78f, 0.8f), at(0.6f, 0.78f)}, Hex(0xe0362c));
    canvas.Polygon({at(0.5f, 0.04f), at(0.64f, 0.3f), at(0.62f, 0.84f), at(0.38f, 0.84f), at(0.36f, 0.3f)}, Hex(0xeef2f7));
    // At y = 0.26 the hull reaches about 0.118 to either side of the axis, so the nose's 0.12
    // covers it from edge to edge.
    canvas.Polygon({at(0.5f, 0.04f), at(0.62f, 0.26f), at(0.38f, 0.26f)}, Hex(0xe0362c));
    // Only the centre goes through `at`: turning a circle leaves its radius alone.
    canvas.Circle(at(0.5f, 0.46f), s * 0.09f, Hex(0x3d8bff));
    canvas.Circle(at(0.5f, 0.46f), s * 0.055f, Hex(0x9fd0ff));
    return canvas.ToTexture("RocketIcon");
}

std::shared_ptr<Engine::Texture> Video(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    const Color white = Color::White();
    canvas.RoundedRect({s * 0.1f, s * 0.24f}, {s * 0.7f, s * 0.76f}, s * 0.1f, white);
    // The lens starts at 0.66, inside the body that ends at 0.7, so the two white shapes merge
    // into one outline.
    canvas.Polygon({{s * 0.66f, s * 0.44f}, {s * 0.92f, s * 0.28f}, {s * 0.92f, s * 0.72f}, {s * 0.66f, s * 0.56f}}, white);
    canvas.Polygon({{s * 0.32f, s * 0.37f}, {s * 0.52f, s * 0.5f}, {s * 0.32f, s * 0.63f}}, Hex(0x2fb344));
    return canvas.ToTexture("VideoIcon");
}

std::shared_ptr<Engine::Texture> Gear(int size) {
    const float s = static_cast<float>(size);
    const vec2 c(s * 0.5f);
    IconCanvas canvas(size, size);
    const Color white = Color::White();
    std::vector<vec2> outline;
    const int teeth = 8;
    // Four points per tooth, 11.25 degrees apart. Phases 0 and 1 are the tooth's flat top, 2 and 3
    // the valley, and the steps between them form the slanted flanks; 8 teeth give 32 points.
    for (int i = 0; i < teeth * 4; ++i) {
        const float a = (static_cast<float>(i) / static_cast<float>(teeth * 4)) * 360.0f * Engine::Mathf::Deg2Rad;
        const int phase = i % 4;
        const float r = (phase == 0 || phase == 1) ? s * 0.42f : s * 0.32f;
        outline.emplace_back(c.x + std::sin(a) * r, c.y - std::cos(a) * r);
    }
    canvas.Polygon(outline, white);
    // Slightly wider than the valleys at 0.32, so their straight floors become arcs of one circle.
    canvas.Circle(c, s * 0.33f, white);
    // The hole in the middle: the alpha cut away around the centre (the picture is symmetric, so
    // the texture's bottom-up rows need no care).
    auto texture = canvas.ToTexture("SettingsIcon");
    // A copy of the pixels is edited and then handed back whole by `SetPixels` below; changing the
    // copy alone would leave the texture as it was.
    std::vector<std::uint8_t> rgba = texture->Pixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the texel's middle, hence the half. At size 128 the centre is 64,
            // midway between texels 63 and 64, which keeps the hole symmetric.
            const float d = glm::length(vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - c);
            // The edge fades over one texel. At size 128 the hole's radius is 16.64: alpha is 0 up
            // to there, half at 17.14 and untouched from 17.64 on.
            const float keep = Engine::Mathf::Clamp01(d - s * 0.13f);
            // Four bytes per texel with alpha last: texel (2, 1) at size 128 has its alpha at (128
            // + 2) * 4 + 3 = 523.
            auto& a = rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 + 3];
            a = static_cast<std::uint8_t>(static_cast<float>(a) * keep);
        }
    texture->SetPixels(size, size, std::move(rgba));
    return texture;
}

std::shared_ptr<Engine::Texture> Store(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    const Color white = Color::White();
    // A shopping bag with two handles.
    Stroke(canvas, Arc({s * 0.5f, s * 0.38f}, s * 0.15f, -90.0f, 90.0f, 16), s * 0.07f, white);
    // Painted after the handle: the bag's top at 0.36 lies above the arc's ends at 0.38 and hides
    // them.
    canvas.Polygon({{s * 0.2f, s * 0.36f}, {s * 0.8f, s * 0.36f}, {s * 0.86f, s * 0.86f}, {s * 0.14f, s * 0.86f}}, white);
    canvas.Star({s * 0.5f, s * 0.6f}, 5, s * 0.13f, s * 0.06f, Hex(0x7a5cff));
    return canvas.ToTexture("StoreIcon");
}

std::shared_ptr<Engine::Texture> Missions(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    const Color white = Color::White();
    canvas.RoundedRect({s * 0.18f, s * 0.14f}, {s * 0.82f, s * 0.9f}, s * 0.08f, white);
    canvas.RoundedRect({s * 0.36f, s * 0.08f}, {s * 0.64f, s * 0.2f}, s * 0.04f, Hex(0xdfe6f0));
    const Color ink = Hex(0x2f9bff), done = Hex(0x2fb344);
    for (int row = 0; row < 3; ++row) {
        // Rows sit at 0.36, 0.54 and 0.72 of the size. A fourth at 0.9 would fall on the sheet's
        // lower edge.
        const float y = s * (0.36f + 0.18f * static_cast<float>(row));
        canvas.Line({s * 0.28f, y - s * 0.005f}, {s * 0.34f, y + s * 0.05f}, s * 0.05f, done);
        canvas.Line({s * 0.34f, y + s * 0.05f}, {s * 0.44f, y - s * 0.06f}, s * 0.05f, done);
        canvas.Line({s * 0.52f, y}, {s * 0.72f, y}, s * 0.05f, ink);
    }
    return canvas.ToTexture("MissionsIcon");
}

std::shared_ptr<Engine::Texture> Hand(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    // A pointing hand, finger up, white with a soft grey edge so that it reads over any scene.
    // The index finger rises from the left of the fist; the other three fingers fold to its
    // right, the thumb lies across the palm below them.
    const auto hand = [&](const Color& color, float grow) {
        // `grow` pushes the outer edges and the corner radius out together, so the enlarged hand
        // keeps an even margin. The fingers' lower ends stay put because the palm, which starts at
        // 0.5, covers them.
        canvas.RoundedRect({s * 0.26f - grow, s * 0.06f - grow}, {s * 0.42f + grow, s * 0.6f}, s * 0.08f + grow, color);
        canvas.RoundedRect({s * 0.42f - grow, s * 0.36f - grow}, {s * 0.56f + grow, s * 0.6f}, s * 0.07f + grow, color);
        canvas.RoundedRect({s * 0.55f - grow, s * 0.39f - grow}, {s * 0.69f + grow, s * 0.62f}, s * 0.07f + grow, color);
        canvas.RoundedRect({s * 0.68f - grow, s * 0.43f - grow}, {s * 0.81f + grow, s * 0.66f}, s * 0.065f + grow, color);
        canvas.RoundedRect({s * 0.24f - grow, s * 0.5f - grow}, {s * 0.81f + grow, s * 0.95f + grow}, s * 0.17f + grow, color);
    };
    // The larger grey hand must come first; the white one then leaves only a margin of it visible,
    // 5.6 texels at size 160.
    hand(Hex(0x37474f).WithAlpha(0.55f), s * 0.035f);
    hand(Color::White(), 0.0f);
    // Creases: the folded fingers' tips and the thumb across them.
    const Color crease = Hex(0xcfd8dc);
    canvas.Line({s * 0.49f, s * 0.5f}, {s * 0.49f, s * 0.58f}, s * 0.02f, crease);
    canvas.Line({s * 0.62f, s * 0.53f}, {s * 0.62f, s * 0.6f}, s * 0.02f, crease);
    canvas.Line({s * 0.3f, s * 0.64f}, {s * 0.6f, s * 0.7f}, s * 0.025f, crease);
    canvas.Line({s * 0.29f, s * 0.16f}, {s * 0.39f, s * 0.16f}, s * 0.02f, crease);
    return canvas.ToTexture("HandIcon");
}

std::shared_ptr<Engine::Texture> TapRing(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    canvas.Ring({s * 0.5f, s * 0.5f}, s * 0.42f, s * 0.06f, Color::White());
    // A quarter opaque, so the thing to be tapped stays visible through the ring.
    canvas.Circle({s * 0.5f, s * 0.5f}, s * 0.38f, Color::White().WithAlpha(0.25f));
    return canvas.ToTexture("TapRing");
}

std::shared_ptr<Engine::Texture> SwipeArrows(int width) {
    // The canvas is four times as wide as high, 320 by 80 for the registered size, so x scales
    // with `w` and y with `h`. A width divisible by 4 keeps the canvas height equal to `h`;
    // otherwise the cast drops the fraction.
    const float w = static_cast<float>(width), h = w * 0.25f;
    IconCanvas canvas(width, static_cast<int>(h));
    const Color white = Color::White().WithAlpha(0.9f);
    // The shaft runs from 0.16 to 0.84, exactly between the bases of the two heads.
    canvas.Line({w * 0.16f, h * 0.5f}, {w * 0.84f, h * 0.5f}, h * 0.12f, white.WithAlpha(0.5f));
    canvas.Polygon({{w * 0.02f, h * 0.5f}, {w * 0.16f, h * 0.16f}, {w * 0.16f, h * 0.84f}}, white);
    canvas.Polygon({{w * 0.98f, h * 0.5f}, {w * 0.84f, h * 0.84f}, {w * 0.84f, h * 0.16f}}, white);
    return canvas.ToTexture("SwipeArrows");
}

std::shared_ptr<Engine::Texture> NoInternet(int size) {
    const float s = static_cast<float>(size);
    // The arcs and the dot share this low centre, so the fan opens upwards: the largest arc peaks
    // at 0.74 - 0.5 = 0.24 of the size.
    const vec2 c(s * 0.5f, s * 0.74f);
    IconCanvas canvas(size, size);
    const Color grey = Hex(0x9aa7b8);
    for (float r : {0.5f, 0.34f, 0.18f}) Stroke(canvas, Arc(c, s * r, -46.0f, 46.0f, 20), s * 0.075f, grey);
    canvas.Circle(c, s * 0.065f, grey);
    // A wider white stroke under the red one separates the slash from the grey arcs by 2% on each
    // side, 3.2 texels at size 160.
    canvas.Line({s * 0.2f, s * 0.12f}, {s * 0.82f, s * 0.84f}, s * 0.11f, Color::White());
    canvas.Line({s * 0.2f, s * 0.12f}, {s * 0.82f, s * 0.84f}, s * 0.07f, Hex(0xf0433a));
    return canvas.ToTexture("NoInternetIcon");
}

std::shared_ptr<Engine::Texture> Loading(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    const vec2 c(s * 0.5f);
    // A ring of dots fading round, so that turning it reads as a spinner.
    for (int i = 0; i < 10; ++i) {
        // Start and end angle are equal, so `Arc` serves only to turn an angle into a point; the
        // one step avoids dividing by zero, and the first of the two equal points is taken.
        const auto p = Arc(c, s * 0.36f, static_cast<float>(i) * 36.0f, static_cast<float>(i) * 36.0f, 1)[0];
        // Going clockwise, dots grow from 0.045 to 0.099 of the size and from 0.2 to 0.92 in
        // alpha. The largest ends up beside the faintest, and that jump marks the spinner's head.
        canvas.Circle(p, s * (0.045f + 0.006f * static_cast<float>(i)), Hex(0x2f9bff).WithAlpha(0.2f + 0.08f * static_cast<float>(i)));
    }
    return canvas.ToTexture("LoadingIcon");
}

std::shared_ptr<Engine::Texture> Crown(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    const Color gold = Hex(0xffc21a), deep = Hex(0xe59400);
    canvas.Polygon({{s * 0.12f, s * 0.3f}, {s * 0.34f, s * 0.52f}, {s * 0.5f, s * 0.18f}, {s * 0.66f, s * 0.52f},
                    {s * 0.88f, s * 0.3f}, {s * 0.8f, s * 0.78f}, {s * 0.2f, s * 0.78f}},
                   gold);
    canvas.RoundedRect({s * 0.2f, s * 0.7f}, {s * 0.8f, s * 0.82f}, s * 0.03f, deep);
    // The balls sit 0.02 above the three tips: 0.16 over the middle one at 0.18, 0.28 over the
    // side ones at 0.3. The exact comparison holds because `x` is the same literal as in the list.
    for (float x : {0.12f, 0.5f, 0.88f}) canvas.Circle({s * x, s * (x == 0.5f ? 0.16f : 0.28f)}, s * 0.06f, gold);
    canvas.Circle({s * 0.5f, s * 0.58f}, s * 0.06f, Hex(0xf0433a));
    return canvas.ToTexture("CrownIcon");
}

std::shared_ptr<Engine::Texture> Rounded(const char* name, float sizeTexels, float radius) {
    const int size = static_cast<int>(sizeTexels);
    IconCanvas canvas(size, size);
    // White, because screens colour these shapes with `SetColor`. The half-texel inset leaves room
    // for a smooth edge inside the canvas.
    canvas.RoundedRect({0.5f, 0.5f}, {sizeTexels - 0.5f, sizeTexels - 0.5f}, radius, Color::White());
    return canvas.ToTexture(name);
}

/// A soft dark rounded rectangle that fades out towards its border: the drop shadow under
/// panels and buttons.
std::shared_ptr<Engine::Texture> Shadow(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    const float soft = UiShadowBorder * 0.8f;
    for (int i = 0; i < 12; ++i) {
        // Each layer lies further in, so towards the middle more of them overlap and the shade
        // deepens. The last is inset by 0.8 * 11/12, about 0.73 of the border, so the fade stays
        // in the sliced border and is not stretched with the middle.
        const float inset = soft * static_cast<float>(i) / 12.0f;
        canvas.RoundedRect({inset, inset}, {s - inset, s - inset}, UiShadowBorder - inset * 0.5f,
                           Color(0.0f, 0.0f, 0.0f, 0.09f));
    }
    return canvas.ToTexture("UiShadow");
}

/// The same soft shadow for round things.
std::shared_ptr<Engine::Texture> RoundShadow(int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    for (int i = 0; i < 14; ++i) {
        // Radii shrink from half the size to about 72% of that, 64 down to 46.2 texels at size
        // 128; inside the smallest disc all 14 layers overlap and the shade is even.
        const float r = s * 0.5f * (1.0f - 0.3f * static_cast<float>(i) / 14.0f);
        canvas.Circle({s * 0.5f, s * 0.5f}, r, Color(0.0f, 0.0f, 0.0f, 0.08f), 2.0f);
    }
    return canvas.ToTexture("UiRoundShadow");
}

}  // namespace

void RegisterScreenSprites() {
    const auto add = [](const std::string& name, Engine::SpriteLibrary::Maker paint) {
        // A name already in the library is kept, so calling this again is harmless and a picture
        // registered earlier under the same name wins.
        if (!Engine::SpriteLibrary::Has(name)) Engine::SpriteLibrary::Register(name, std::move(paint));
    };
    add("CoinIcon", [] { return Coin(128); });
    add("GlovesIcon", [] { return Gloves(128); });
    add("RocketIcon", [] { return Rocket(128); });
    add("VideoIcon", [] { return Video(96); });
    add("SettingsIcon", [] { return Gear(128); });
    add("StoreIcon", [] { return Store(128); });
    add("MissionsIcon", [] { return Missions(128); });
    add("HandIcon", [] { return Hand(160); });
    add("TapRing", [] { return TapRing(160); });
    add("SwipeArrows", [] { return SwipeArrows(320); });
    add("NoInternetIcon", [] { return NoInternet(160); });
    add("LoadingIcon", [] { return Loading(128); });
    add("CrownIcon", [] { return Crown(128); });
    // Two borders plus 4 texels, so slicing has a plain strip left in the middle to stretch; the
    // pill below leaves 2.
    add("UiRounded", [] { return Rounded("UiRounded", UiRoundedBorder * 2.0f + 4.0f, UiRoundedBorder); });
    // Half a texel in on each side leaves a square of 127, and a radius of 63.5 is exactly half of
    // it, so the rounded rectangle becomes a circle.
    add("UiCircle", [] { return Rounded("UiCircle", 128.0f, 63.5f); });
    add("UiPill", [] { return Rounded("UiPill", UiPillBorder * 2.0f + 2.0f, UiPillBorder); });
    add("UiRoundShadow", [] { return RoundShadow(128); });
    add("UiShadow", [] { return Shadow(static_cast<int>(UiShadowBorder * 2.0f + 8.0f)); });
}

}  // namespace Quorvane::Content
