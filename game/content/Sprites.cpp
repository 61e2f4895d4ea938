/*
 * Paints icons in code and registers them by name with the sprite library. Registration stores
 * only a maker for each icon, which paints on a canvas and returns a texture when it is called.
 * Level icons share one round frame, and each scenery passes in its colours and a function that
 * draws the emblem. Positions and widths are fractions of the icon's size, with y growing
 * downwards, so a picture keeps its proportions at any size.
 */
#include "game/content/Sprites.h"

#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/render/SpriteLibrary.h"
#include "game/content/UiSprites.h"
#include "game/content/IconCanvas.h"
#include "game/content/MeshKit.h"
#include "game/content/TrailTemplates.h"

namespace Quorvane::Content {

namespace {

using Engine::Color;

Color Hex(std::uint32_t rgb) { return Color::FromHex(rgb); }

/// A round badge: a sky, the block's ground as a hill, a white rim. `paint` adds the emblem.
template <typename Paint>
std::shared_ptr<Engine::Texture> Badge(std::string name, int size, const Color& skyTop, const Color& skyBottom, const Color& ground,
                                       Paint&& paint) {
    // The emblem painter receives this same value, so its fractions match the frame's.
    const float s = static_cast<float>(size);
    const glm::vec2 c(s * 0.5f);
    IconCanvas canvas(size, size);
    canvas.Circle(c, s * 0.47f, Color::White());
    // The sky: horizontal bands inside the badge, lighter towards the horizon.
    for (int band = 0; band < 8; ++band) {
        // The eighth band reaches t = 1, which is exactly the lower sky colour.
        const float t = static_cast<float>(band) / 7.0f;
        // Bands start 0.07 apart but are 0.08 high, so they overlap by 0.01 and leave no gaps. The
        // last ends at 0.67, below the hill's outline, and the ground then covers its lower edge.
        const float y = s * (0.1f + 0.07f * static_cast<float>(band));
        canvas.Polygon({{s * 0.08f, y}, {s * 0.92f, y}, {s * 0.92f, y + s * 0.08f}, {s * 0.08f, y + s * 0.08f}},
                       Color::Lerp(skyTop, skyBottom, t), 0.5f);
    }
    canvas.Polygon({{0, s * 0.66f}, {s * 0.3f, s * 0.6f}, {s * 0.62f, s * 0.63f}, {s, s * 0.58f}, {s, s}, {0, s}}, ground);
    // The emblem goes on after the ground, so it stands in front, and before the trimming, so
    // parts reaching past the circle are cut off.
    paint(canvas, s);
    // Trim everything outside the badge and ring it in white.
    IconCanvas out(size, size);
    // The same centre and radius as the white disc above, used as a mask.
    out.Circle(c, s * 0.47f, Color::White());
    // The name is copied here because the finished texture takes it by move at the end.
    auto picture = canvas.ToTexture(name);
    auto mask = out.ToTexture("");
    std::vector<std::uint8_t> rgba = picture->Pixels();
    // Starting at 3 and stepping by 4 touches only the alpha bytes. Both canvases have the same
    // size, so one index means the same pixel in each. The product is scaled back to a byte: 200
    // under a mask of 128 becomes 100.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = static_cast<std::uint8_t>(rgba[i] * mask->Pixels()[i] / 255);
    picture->SetPixels(size, size, std::move(rgba));
    IconCanvas rim(size, size);
    rim.Stamp(*picture, c, s, Color::White());
    // The rim is drawn after the trimming, over the cut edge, so the mask can't eat into it.
    rim.Ring(c, s * 0.455f, s * 0.05f, Color::White());
    return rim.ToTexture(std::move(name));
}

// Draws a white loudspeaker, with two sound waves when `on` and a cross otherwise.
std::shared_ptr<Engine::Texture> SoundGlyph(std::string name, bool on, int size) {
    const float s = static_cast<float>(size);
    IconCanvas canvas(size, size);
    const Color white = Color::White();
    canvas.RoundedRect({s * 0.16f, s * 0.38f}, {s * 0.34f, s * 0.62f}, s * 0.03f, white);
    // The cone begins at 0.3 while the box runs to 0.34, so the two overlap without a seam.
    canvas.Polygon({{s * 0.3f, s * 0.38f}, {s * 0.52f, s * 0.2f}, {s * 0.52f, s * 0.8f}, {s * 0.3f, s * 0.62f}}, white);
    if (on) {
        for (float r : {0.14f, 0.26f}) {
            std::vector<glm::vec2> arc;
            // Nine points from -48 to 48 degrees in steps of 12, joined by eight short lines,
            // stand in for a curve. The middle point of the larger arc lies at 0.54 + 0.26 = 0.8
            // of the width.
            for (int k = -4; k <= 4; ++k) {
                const float a = static_cast<float>(k) * 12.0f * Engine::Mathf::Deg2Rad;
                arc.emplace_back(s * 0.54f + std::cos(a) * s * r, s * 0.5f + std::sin(a) * s * r);
            }
            for (std::size_t i = 0; i + 1 < arc.size(); ++i) canvas.Line(arc[i], arc[i + 1], s * 0.07f, white);
        }
    } else {
        // The two strokes cross at (0.74, 0.5), level with the middle of the speaker.
        canvas.Line({s * 0.62f, s * 0.36f}, {s * 0.86f, s * 0.64f}, s * 0.08f, white);
        canvas.Line({s * 0.62f, s * 0.64f}, {s * 0.86f, s * 0.36f}, s * 0.08f, white);
    }
    return canvas.ToTexture(std::move(name));
}

// The point (x, y) is the foot of the trunk, and the tree grows upwards by subtracting from y. The
// crown spans 0.3 to 0.94 of `h`, so it hides the top of the trunk at 0.4.
void Tree(IconCanvas& c, float s, float x, float y, float h, const Color& leaves) {
    c.Line({x, y}, {x, y - h * 0.4f}, h * 0.12f, Hex(0x8d6e63));
    c.Circle({x, y - h * 0.62f}, h * 0.32f, leaves);
    c.Circle({x - h * 0.1f, y - h * 0.7f}, h * 0.14f, Shade(leaves, 0.2f));
    (void)s;
}

// As with the tree, (x, y) is the foot. The top tier ends at 1.03 of `h`, slightly above the
// nominal height.
void Pine(IconCanvas& c, float x, float y, float h, const Color& needles, const Color& snow) {
    c.Line({x, y}, {x, y - h * 0.2f}, h * 0.1f, Hex(0x6d4c41));
    for (int tier = 0; tier < 3; ++tier) {
        // Tiers start at 0.15, 0.4 and 0.65 of `h` and are each 0.38 high, so each one begins
        // below the tip of the one beneath. They must be drawn from the bottom up.
        const float base = y - h * (0.15f + 0.25f * static_cast<float>(tier));
        const float w = h * (0.36f - 0.08f * static_cast<float>(tier));
        c.Polygon({{x - w, base}, {x + w, base}, {x, base - h * 0.38f}}, needles);
        // At 0.25 of the tier's 0.38 height the slope has narrowed to about 0.34 of its base, so a
        // cap of 0.35 follows the sides closely.
        c.Polygon({{x - w * 0.35f, base - h * 0.25f}, {x + w * 0.35f, base - h * 0.25f}, {x, base - h * 0.38f}}, snow);
    }
}

}  // namespace

// Matches the full scenery name and returns null for any other, so callers must handle null.
std::shared_ptr<Engine::Texture> PaintLevelIcon(std::string_view scenery, int size) {
    // The prefix is seven characters long: "SceneryMeadow" gives "LevelIconMeadow". A name without
    // it is kept whole.
    const std::string name = "LevelIcon" + std::string(scenery.substr(scenery.starts_with("Scenery") ? 7 : 0));
    if (scenery == "SceneryMeadow")
        return Badge(name, size, Hex(0x4aa8ff), Hex(0xcdeeff), Hex(0x7ed957), [](IconCanvas& c, float s) {
            c.Circle({s * 0.7f, s * 0.3f}, s * 0.1f, Hex(0xffe14d));
            c.Circle({s * 0.3f, s * 0.3f}, s * 0.07f, Color::White());
            c.Circle({s * 0.38f, s * 0.27f}, s * 0.08f, Color::White());
            Tree(c, s, s * 0.36f, s * 0.68f, s * 0.34f, Hex(0x43a047));
            Tree(c, s, s * 0.64f, s * 0.66f, s * 0.26f, Hex(0x66bb6a));
        });
    if (scenery == "SceneryDesert")
        return Badge(name, size, Hex(0x59aef0), Hex(0xffe6bf), Hex(0xf2cf8a), [](IconCanvas& c, float s) {
            c.Circle({s * 0.68f, s * 0.3f}, s * 0.12f, Hex(0xffd54f));
            c.Polygon({{s * 0.08f, s * 0.62f}, {s * 0.14f, s * 0.42f}, {s * 0.36f, s * 0.42f}, {s * 0.42f, s * 0.62f}}, Hex(0xd9774a));
            const Color cactus = Hex(0x4f9a3c);
            // The trunk comes first, then each arm as two lines, outwards and up, that share their
            // elbow point.
            c.Line({s * 0.6f, s * 0.72f}, {s * 0.6f, s * 0.36f}, s * 0.09f, cactus);
            c.Line({s * 0.6f, s * 0.56f}, {s * 0.7f, s * 0.56f}, s * 0.06f, cactus);
            c.Line({s * 0.7f, s * 0.56f}, {s * 0.7f, s * 0.46f}, s * 0.06f, cactus);
            c.Line({s * 0.6f, s * 0.6f}, {s * 0.51f, s * 0.6f}, s * 0.06f, cactus);
            c.Line({s * 0.51f, s * 0.6f}, {s * 0.51f, s * 0.5f}, s * 0.06f, cactus);
        });
    if (scenery == "SceneryWinter")
        return Badge(name, size, Hex(0x6fa8e8), Hex(0xe6f0fb), Hex(0xf3f8ff), [](IconCanvas& c, float s) {
            // The remainder runs 0, 3, 2, 1, 0, 3, 2, which scatters the flakes over four heights
            // from 0.22 to 0.4 while they step evenly across.
            for (int i = 0; i < 7; ++i)
                c.Circle({s * (0.2f + 0.1f * static_cast<float>(i)), s * (0.22f + 0.06f * static_cast<float>((i * 3) % 4))}, s * 0.018f,
                         Color::White());
            Pine(c, s * 0.38f, s * 0.7f, s * 0.44f, Hex(0x2e7d5b), Color::White());
            Pine(c, s * 0.64f, s * 0.68f, s * 0.32f, Hex(0x2e7d5b), Color::White());
        });
    if (scenery == "SceneryVolcano")
        return Badge(name, size, Hex(0x5b3a8a), Hex(0xf59a72), Hex(0x5a4640), [](IconCanvas& c, float s) {
            // The smoke is painted before the mountain, so the cone would cover it wherever they
            // met.
            c.Circle({s * 0.5f, s * 0.22f}, s * 0.08f, Hex(0x8a7a86).WithAlpha(0.9f));
            c.Circle({s * 0.6f, s * 0.16f}, s * 0.06f, Hex(0x8a7a86).WithAlpha(0.8f));
            c.Polygon({{s * 0.16f, s * 0.66f}, {s * 0.42f, s * 0.32f}, {s * 0.58f, s * 0.32f}, {s * 0.84f, s * 0.66f}}, Hex(0x4a3532));
            // The lava shares the two crater corners with the mountain's top edge, so it fills the
            // rim exactly. The stream below starts from its notch at (0.5, 0.36).
            c.Polygon({{s * 0.42f, s * 0.32f}, {s * 0.58f, s * 0.32f}, {s * 0.55f, s * 0.4f}, {s * 0.5f, s * 0.36f}, {s * 0.45f, s * 0.42f}},
                      Hex(0xff7a1a));
            c.Line({s * 0.5f, s * 0.36f}, {s * 0.44f, s * 0.6f}, s * 0.04f, Hex(0xffa030));
        });
    return nullptr;
}

void RegisterSprites() {
    // Painted when first shown: start-up pays for none of them.
    const auto add = [](const std::string& name, Engine::SpriteLibrary::Maker paint) {
        // An existing sprite of the same name wins, so these names can be registered again without
        // replacing anything.
        if (!Engine::SpriteLibrary::Has(name)) Engine::SpriteLibrary::Register(name, std::move(paint));
    };
    // The maker captures a view, not a copy, so the characters of the trail names must still exist
    // when the icon is painted.
    for (std::string_view trail : TrailNames())
        add(std::string(trail) + "Icon", [trail] { return PaintTrailIcon(trail); });
    // These views point at string literals, which live as long as the program. The key is built
    // the same way as the texture's name in `PaintLevelIcon`, so change both together.
    for (std::string_view scenery : {"SceneryMeadow", "SceneryDesert", "SceneryWinter", "SceneryVolcano"})
        add("LevelIcon" + std::string(scenery.substr(7)), [scenery] { return PaintLevelIcon(scenery); });
    add("SoundOnIcon", [] { return SoundGlyph("SoundOnIcon", true, 96); });
    add("SoundOffIcon", [] { return SoundGlyph("SoundOffIcon", false, 96); });
    RegisterUiSprites();
}

}  // namespace Quorvane::Content
