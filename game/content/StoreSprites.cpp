/*
 * Paints the store's pictures in code, one small function to a picture, and registers them by name
 * so that they can be painted on demand. RegisterStoreSprites gives the sprite library a callback
 * for each entry of Names; the callback goes through PaintStoreSprite, which picks the function by
 * name. Each function draws its shapes back to front on an IconCanvas and turns the canvas into a
 * texture. Where a side `s` is given, positions and sizes are fractions of it, with y growing
 * downwards.
 */
#include "game/content/StoreSprites.h"

#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/render/SpriteLibrary.h"
#include "game/content/IconCanvas.h"

namespace Quorvane::Content {

namespace {

using Engine::Color;

Color Hex(std::uint32_t rgb) { return Color::FromHex(rgb); }

// Each name here also needs its branch in PaintStoreSprite: without one it would be registered
// with a callback that returns null.
constexpr std::string_view Names[] = {"StoreRounded", "StoreButton", "StoreDot",   "StoreLock",  "StoreCoin",
                                      "StoreVideo",   "StoreGift",   "StoreDice",  "StoreClose", "StoreShine"};

std::shared_ptr<Engine::Texture> Rounded() {
    IconCanvas c(96, 96);
    // A margin of 1 texel stays free round the shape. With corners of 30 on both sides, a
    // nine-slice has 96 - 60 = 36 texels in the middle to stretch.
    c.RoundedRect({1.0f, 1.0f}, {95.0f, 95.0f}, StoreRoundedBorder, Color::White());
    return c.ToTexture("StoreRounded");
}

std::shared_ptr<Engine::Texture> Button() {
    IconCanvas c(96, 112);
    // The face over a darker base: the tint colours both, the base stays the darker one.
    c.RoundedRect({1.0f, 13.0f}, {95.0f, 111.0f}, StoreRoundedBorder, Color(0.68f, 0.68f, 0.72f, 1.0f));
    // The face ends at 99 and the base at 111, so 12 texels of base show below. Those 12 and the
    // corner radius of 30 make up StoreButtonBorderBottom, 42; moving either edge means changing
    // that constant too.
    c.RoundedRect({1.0f, 1.0f}, {95.0f, 99.0f}, StoreRoundedBorder, Color::White());
    c.RoundedRect({14.0f, 6.0f}, {82.0f, 14.0f}, 4.0f, Color(1.0f, 1.0f, 1.0f, 0.55f));
    return c.ToTexture("StoreButton");
}

std::shared_ptr<Engine::Texture> Dot() {
    IconCanvas c(48, 48);
    c.Circle({24.0f, 24.0f}, 21.0f, Color::White(), 1.5f);
    return c.ToTexture("StoreDot");
}

std::shared_ptr<Engine::Texture> Lock() {
    const float s = 128.0f;
    IconCanvas c(128, 128);
    const Color white = Color::White();
    // The shackle: an arch of strokes above the body.
    for (int k = 0; k < 18; ++k) {
        // Each stroke covers 180 / 18 = 10 degrees. The arch starts at x = 0.5 - 0.2 = 0.3 of the
        // side and ends at 0.7; subtracting the sine bends it upwards.
        const float a0 = Engine::Mathf::Pi * static_cast<float>(k) / 18.0f;
        const float a1 = Engine::Mathf::Pi * static_cast<float>(k + 1) / 18.0f;
        c.Line({s * 0.5f - std::cos(a0) * s * 0.2f, s * 0.44f - std::sin(a0) * s * 0.2f},
               {s * 0.5f - std::cos(a1) * s * 0.2f, s * 0.44f - std::sin(a1) * s * 0.2f}, s * 0.09f, white);
    }
    // The legs continue from the arch's ends and run to 0.52, just past the body's top edge at
    // 0.5, so that no gap shows.
    c.Line({s * 0.3f, s * 0.44f}, {s * 0.3f, s * 0.52f}, s * 0.09f, white);
    c.Line({s * 0.7f, s * 0.44f}, {s * 0.7f, s * 0.52f}, s * 0.09f, white);
    c.RoundedRect({s * 0.2f, s * 0.5f}, {s * 0.8f, s * 0.92f}, s * 0.1f, white);
    // The keyhole, in a darker grey so it reads under any tint.
    const Color hole = Hex(0x5b6275);
    c.Circle({s * 0.5f, s * 0.66f}, s * 0.06f, hole);
    c.Polygon({{s * 0.47f, s * 0.68f}, {s * 0.53f, s * 0.68f}, {s * 0.55f, s * 0.82f}, {s * 0.45f, s * 0.82f}}, hole);
    return c.ToTexture("StoreLock");
}

std::shared_ptr<Engine::Texture> Coin() {
    const float s = 96.0f;
    IconCanvas c(96, 96);
    // The dark disc lies 0.05 of the side lower, 4.8 texels, and shows as an edge under the gold
    // one painted over it.
    c.Circle({s * 0.5f, s * 0.53f}, s * 0.44f, Hex(0xc77800));
    c.Circle({s * 0.5f, s * 0.48f}, s * 0.44f, Hex(0xffc21a));
    c.Circle({s * 0.5f, s * 0.48f}, s * 0.33f, Hex(0xffd95a));
    c.Star({s * 0.5f, s * 0.49f}, 5, s * 0.22f, s * 0.1f, Hex(0xf0a500));
    c.Circle({s * 0.34f, s * 0.3f}, s * 0.07f, Color(1.0f, 1.0f, 1.0f, 0.7f), 3.0f);
    return c.ToTexture("StoreCoin");
}

std::shared_ptr<Engine::Texture> Video() {
    const float s = 96.0f;
    IconCanvas c(96, 96);
    const Color white = Color::White();
    // The clapper's striped top, then the board with a play mark.
    c.Polygon({{s * 0.1f, s * 0.3f}, {s * 0.82f, s * 0.14f}, {s * 0.86f, s * 0.28f}, {s * 0.14f, s * 0.44f}}, white);
    for (int i = 0; i < 3; ++i) {
        // The stripes start at 0.22, 0.42 and 0.62 of the side. Their lower corners lie 0.04 left
        // of the upper ones, which makes them lean.
        const float x = s * (0.22f + 0.2f * static_cast<float>(i));
        c.Polygon({{x, s * 0.28f}, {x + s * 0.09f, s * 0.26f}, {x + s * 0.05f, s * 0.4f}, {x - s * 0.04f, s * 0.42f}},
                  Hex(0x3d3f5a));
    }
    c.RoundedRect({s * 0.1f, s * 0.44f}, {s * 0.9f, s * 0.9f}, s * 0.08f, white);
    c.Polygon({{s * 0.42f, s * 0.54f}, {s * 0.64f, s * 0.67f}, {s * 0.42f, s * 0.8f}}, Hex(0x7b3fe4));
    return c.ToTexture("StoreVideo");
}

std::shared_ptr<Engine::Texture> Gift() {
    const float s = 96.0f;
    IconCanvas c(96, 96);
    const Color box = Hex(0xe53950), lid = Hex(0xff5a6e), ribbon = Hex(0xffd54f);
    c.RoundedRect({s * 0.14f, s * 0.44f}, {s * 0.86f, s * 0.92f}, s * 0.06f, box);
    c.RoundedRect({s * 0.08f, s * 0.3f}, {s * 0.92f, s * 0.48f}, s * 0.05f, lid);
    c.RoundedRect({s * 0.44f, s * 0.3f}, {s * 0.56f, s * 0.92f}, s * 0.02f, ribbon);
    c.Circle({s * 0.36f, s * 0.2f}, s * 0.12f, ribbon);
    c.Circle({s * 0.64f, s * 0.2f}, s * 0.12f, ribbon);
    // Smaller discs in the box's red turn the ribbon discs into loops, so they have to come after
    // them.
    c.Circle({s * 0.36f, s * 0.2f}, s * 0.05f, box);
    c.Circle({s * 0.64f, s * 0.2f}, s * 0.05f, box);
    c.Circle({s * 0.5f, s * 0.27f}, s * 0.07f, Hex(0xffb300));
    return c.ToTexture("StoreGift");
}

std::shared_ptr<Engine::Texture> Dice() {
    const float s = 96.0f;
    IconCanvas c(96, 96);
    c.RoundedRect({s * 0.12f, s * 0.16f}, {s * 0.88f, s * 0.92f}, s * 0.16f, Hex(0xd5d9e6));
    // The white face leaves the lowest 0.06 of the grey shape showing. It spans 0.1 to 0.86, so
    // its centre is 0.48, the height of the middle pip; the others lie 0.18 above and below.
    c.RoundedRect({s * 0.12f, s * 0.1f}, {s * 0.88f, s * 0.86f}, s * 0.16f, Color::White());
    const Color pip = Hex(0x2f6fe4);
    for (const glm::vec2 p : {glm::vec2(0.32f, 0.3f), glm::vec2(0.68f, 0.3f), glm::vec2(0.5f, 0.48f),
                              glm::vec2(0.32f, 0.66f), glm::vec2(0.68f, 0.66f)})
        c.Circle(p * s, s * 0.075f, pip);
    return c.ToTexture("StoreDice");
}

std::shared_ptr<Engine::Texture> Close() {
    const float s = 64.0f;
    IconCanvas c(64, 64);
    c.Line({s * 0.24f, s * 0.24f}, {s * 0.76f, s * 0.76f}, s * 0.16f, Color::White());
    c.Line({s * 0.76f, s * 0.24f}, {s * 0.24f, s * 0.76f}, s * 0.16f, Color::White());
    return c.ToTexture("StoreClose");
}

std::shared_ptr<Engine::Texture> Shine() {
    IconCanvas c(96, 96);
    // The radii run from 44 down to 9 in steps of 5: the centre lies under all eight faint discs,
    // the rim under one, and so the glow fades outwards.
    for (int i = 0; i < 8; ++i)
        c.Circle({48.0f, 48.0f}, 44.0f - 5.0f * static_cast<float>(i), Color(1.0f, 1.0f, 1.0f, 0.12f), 6.0f);
    return c.ToTexture("StoreShine");
}

}  // namespace

std::shared_ptr<Engine::Texture> PaintStoreSprite(std::string_view name) {
    if (name == "StoreRounded") return Rounded();
    if (name == "StoreButton") return Button();
    if (name == "StoreDot") return Dot();
    if (name == "StoreLock") return Lock();
    if (name == "StoreCoin") return Coin();
    if (name == "StoreVideo") return Video();
    if (name == "StoreGift") return Gift();
    if (name == "StoreDice") return Dice();
    if (name == "StoreClose") return Close();
    if (name == "StoreShine") return Shine();
    return nullptr;
}

void RegisterStoreSprites() {
    // Names the library already has are skipped, so a repeated call adds nothing. The callback
    // keeps a string_view, which stays valid because it points at a string literal; a name built
    // at run time would have to be captured as a std::string.
    for (std::string_view name : Names)
        if (!Engine::SpriteLibrary::Has(name))
            Engine::SpriteLibrary::Register(std::string(name), [name] { return PaintStoreSprite(name); });
}

}  // namespace Quorvane::Content
