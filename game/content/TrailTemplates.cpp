/*
 * Holds a table of particle trails and turns each entry into two things: a template that emits
 * particles behind a moving object, and a store picture of the same effect. Both take their
 * settings from SettingsOf, which lays an entry's changes over TrailBase, and their pictures from
 * ParticleShape, so a change to an entry shows in both. RegisterTrailTemplates gives the template
 * library a builder per entry, while PaintTrailIcon works out the particles by hand on an
 * IconCanvas. The table is static and built on first use; the builders point into it, so it must
 * stay unchanged afterwards.
 */
#include "game/content/TrailTemplates.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/math/Mathf.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/content/ContentAssets.h"
#include "game/content/IconCanvas.h"

namespace Quorvane::Content {

namespace {

using Engine::Color;

constexpr int ShapePixels = 64;

// ---- Particle shapes: white (the particle's colour tints them) unless they carry their own. ----

std::shared_ptr<Engine::Texture> MakeShape(std::string_view name) {
    // At 64 pixels the centre and the radius both come to 32. The shapes are sized in fractions of
    // r, so they keep their proportions if ShapePixels changes.
    const glm::vec2 c(ShapePixels * 0.5f);
    const float r = ShapePixels * 0.5f;
    // The empty pixels are transparent white rather than transparent black, so a softened edge has
    // no dark colour to pick up.
    IconCanvas canvas(ShapePixels, ShapePixels, Color(1, 1, 1, 0));
    const Color white = Color::White();
    if (name == "Puff") {
        // The renderer's own soft disc: full in the middle, fading out from 40 % of the radius.
        for (float k = 1.0f; k > 0.0f; k -= 0.05f) canvas.Circle(c, r * (0.4f + 0.6f * k), white.WithAlpha(0.05f), 1.0f);
        // Twenty overlapping layers at alpha 0.05 reach only about 1 - 0.95^20 = 0.64, so this
        // solid disc brings the middle to full white.
        canvas.Circle(c, r * 0.4f, white, 2.0f);
    } else if (name == "Star") {
        canvas.Circle(c, r * 0.9f, white.WithAlpha(0.18f), r * 0.5f);
        canvas.Star(c, 5, r * 0.86f, r * 0.38f, white);
    } else if (name == "Sparkle") {
        canvas.Circle(c, r * 0.5f, white.WithAlpha(0.35f), r * 0.45f);
        canvas.Star(c, 4, r * 0.95f, r * 0.16f, white);
        // The shorter star is turned by 45 degrees, so its points fill the gaps between the four
        // long ones.
        canvas.Star(c, 4, r * 0.5f, r * 0.12f, white, 45.0f);
    } else if (name == "Bubble") {
        canvas.Circle(c, r * 0.8f, white.WithAlpha(0.18f));
        canvas.Ring(c, r * 0.8f, r * 0.12f, white.WithAlpha(0.95f));
        canvas.Circle(c + glm::vec2(-r * 0.3f, -r * 0.32f), r * 0.16f, white);
    } else if (name == "Snowflake") {
        for (int arm = 0; arm < 6; ++arm) {
            const float a = static_cast<float>(arm) * 60.0f * Engine::Mathf::Deg2Rad;
            // Angle 0 points straight up, since y grows downwards on the canvas; side is d turned
            // by a quarter.
            const glm::vec2 d(std::sin(a), -std::cos(a));
            const glm::vec2 side(-d.y, d.x);
            canvas.Line(c, c + d * (r * 0.85f), r * 0.13f, white);
            for (float at : {0.45f, 0.68f}) {
                const glm::vec2 base = c + d * (r * at);
                // The twigs get shorter towards the tip: 0.36 r at 0.45 and about 0.18 r at 0.68.
                // They stand at 45 degrees to the arm; d + side is 1.41 long, so the factor 0.7
                // brings a twig back to about len.
                const float len = r * (0.9f - at) * 0.8f;
                canvas.Line(base, base + (d + side) * (len * 0.7f), r * 0.1f, white);
                canvas.Line(base, base + (d - side) * (len * 0.7f), r * 0.1f, white);
            }
        }
        canvas.Circle(c, r * 0.16f, white);
    } else if (name == "Candy") {
        // A peppermint: white with red wedges and a red rim.
        canvas.Circle(c, r * 0.86f, Color::FromHex(0xd81b43));
        // Leaves 0.12 r of the red disc, nearly 4 pixels, showing as the rim.
        canvas.Circle(c, r * 0.74f, white);
        for (int i = 0; i < 6; ++i) {
            const float a0 = static_cast<float>(i) * 60.0f * Engine::Mathf::Deg2Rad;
            // A wedge covers about 28 of its 60 degrees, which leaves slightly more white than
            // red.
            const float a1 = a0 + 28.0f * Engine::Mathf::Deg2Rad;
            const float am = (a0 + a1) * 0.5f + 0.25f;
            canvas.Polygon({c, c + glm::vec2(std::sin(a0), -std::cos(a0)) * (r * 0.74f),
                            c + glm::vec2(std::sin(am), -std::cos(am)) * (r * 0.76f),
                            c + glm::vec2(std::sin(a1), -std::cos(a1)) * (r * 0.74f)},
                           Color::FromHex(0xff3b6b));
        }
        canvas.Circle(c + glm::vec2(-r * 0.28f, -r * 0.3f), r * 0.14f, white.WithAlpha(0.85f));
    } else if (name == "Flame") {
        // A wide faint glow goes under a smaller core. Both are white, so the colour keys of
        // TrailFire can tint them from yellow to red.
        canvas.Circle(c, r * 0.75f, white.WithAlpha(0.35f), r * 0.6f);
        canvas.Circle(c, r * 0.42f, white, r * 0.4f);
    } else if (name == "Shard") {
        canvas.Polygon({c + glm::vec2(0, -r * 0.8f), c + glm::vec2(r * 0.5f, r * 0.1f), c + glm::vec2(-r * 0.1f, r * 0.75f),
                        c + glm::vec2(-r * 0.55f, -r * 0.1f)},
                       white);
    } else {
        return nullptr;
    }
    auto texture = canvas.ToTexture("Particle/" + std::string(name));
    return texture;
}

// ---- The trails ----

struct TrailStyle {
    // Names the template and the material too, and starts the name of the icon's texture. It must
    // be unique, because FindStyle stops at the first match.
    std::string_view name;
    /// "" draws the renderer's soft disc.
    std::string_view shape;
    // Used twice: for the material, and to choose how PaintTrailIcon blends its stamps.
    Engine::Shading shading;
    // Runs on the result of TrailBase, so it sets only what differs from the base.
    std::function<void(Engine::ParticleSettings&)> tune;
    /// The store picture's card, top and bottom.
    Color cardTop;
    Color cardBottom;
};

Engine::Gradient Keys(std::initializer_list<Engine::GradientKey> keys) { return Engine::Gradient(std::vector<Engine::GradientKey>(keys)); }

/// The settings every trail starts from: left behind in the world as the car moves, by distance
/// only (a car standing in the menu leaves no heap, and a trail waiting out of sight has no
/// particles to draw), emitting from the moment it is made (bots' trails are never started by
/// hand).
Engine::ParticleSettings TrailBase() {
    Engine::ParticleSettings s;
    s.Looping = true;
    s.PlayOnAwake = true;
    s.Space = Engine::SimulationSpace::World;
    s.Shape = Engine::ParticleShape::Sphere;
    s.ShapeRadius = 0.06f;
    s.StartSpeed = {0.0f, 0.2f};
    s.RateOverTime = 0.0f;
    // One particle about every 0.14 units travelled.
    s.RateOverDistance = 7.0f;
    // A car going flat out moves a fifth of a unit a frame; a trail taken from its hiding place to
    // the car at the start moves metres, and must not draw a line on the way.
    s.MaxDistancePerFrame = 2.0f;
    s.MaxParticles = 96;
    return s;
}

// The order here is the order of TrailNames, so the default trail must stay first. Each entry's
// colour gradient ends at alpha 0, so particles fade away before they die instead of popping out.
const std::vector<TrailStyle>& TrailStyles() {
    static const std::vector<TrailStyle> styles = {
        {"TrailDefault", "", Engine::Shading::Transparent,
         [](Engine::ParticleSettings& s) {
             s.StartLifetime = {0.45f, 0.6f};
             s.StartSize = {0.32f, 0.42f};
             s.StartColor = Color(1, 1, 1, 0.8f);
             // Negative gravity makes the particles float upwards.
             s.GravityModifier = -0.02f;
             s.ColorOverLifetime = Engine::Gradient::TwoColors(Color::White(), Color(0.85f, 0.92f, 1.0f, 0.0f));
             s.SizeOverLifetime = Engine::Curve::Linear(0.0f, 0.6f, 1.0f, 1.3f);
         },
         Color::FromHex(0x6aa7f0), Color::FromHex(0x3f74c9)},
        {"TrailFire", "Flame", Engine::Shading::Transparent,
         [](Engine::ParticleSettings& s) {
             s.StartLifetime = {0.4f, 0.55f};
             s.StartSize = {0.4f, 0.52f};
             // The strongest lift in the table: after half a second a flame has risen 0.5 * 0.25 *
             // 9.81 * 0.25, about 0.31 units, while the size curve narrows it to a tip.
             s.GravityModifier = -0.25f;
             s.RateOverDistance = 10.0f;
             s.ColorOverLifetime = Keys({{0.0f, Color(1, 0.95f, 0.45f, 1)}, {0.25f, Color(1, 0.6f, 0.1f, 1)},
                                         {0.6f, Color(0.92f, 0.2f, 0.05f, 0.85f)}, {1.0f, Color(0.35f, 0.28f, 0.3f, 0.0f)}});
             s.SizeOverLifetime = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.35f);
         },
         Color::FromHex(0x4a2a6b), Color::FromHex(0x2a1740)},
        {"TrailRainbow", "", Engine::Shading::Transparent,
         [](Engine::ParticleSettings& s) {
             s.StartLifetime = {0.9f, 1.0f};
             s.StartSize = {0.3f, 0.34f};
             // Colour follows a particle's age, and age follows its distance behind the car.
             // Nearly equal lifetimes and hardly any speed of their own keep particles of one
             // colour together, so the trail shows bands.
             s.StartSpeed = {0.0f, 0.05f};
             s.RateOverDistance = 12.0f;
             // At 12 particles a unit the base limit of 96 would cover only 8 units of trail; 128
             // covers more than 10.
             s.MaxParticles = 128;
             s.ColorOverLifetime = Keys({{0.0f, Color::FromHex(0xff3b3b)}, {0.2f, Color::FromHex(0xff9f1c)},
                                         {0.4f, Color::FromHex(0xffe14d)}, {0.6f, Color::FromHex(0x4cd964)},
                                         {0.8f, Color::FromHex(0x3b8cff)}, {1.0f, Color(0.6f, 0.3f, 1.0f, 0.0f)}});
             s.SizeOverLifetime = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.8f);
         },
         Color::FromHex(0x7ec8f5), Color::FromHex(0x4d8fe0)},
        {"TrailSmoke", "", Engine::Shading::Transparent,
         [](Engine::ParticleSettings& s) {
             s.StartLifetime = {1.0f, 1.3f};
             s.StartSize = {0.34f, 0.44f};
             s.StartSpeed = {0.1f, 0.35f};
             // The gradient starts at white, so this grey shows unchanged at first. The puffs then
             // swell to 2.2 times their start size, at most about 0.97 units.
             s.StartColor = Color(0.42f, 0.44f, 0.5f, 0.75f);
             s.GravityModifier = -0.05f;
             s.ColorOverLifetime = Engine::Gradient::TwoColors(Color::White(), Color(0.8f, 0.8f, 0.85f, 0.0f));
             s.SizeOverLifetime = Engine::Curve::Linear(0.0f, 0.6f, 1.0f, 2.2f);
         },
         Color::FromHex(0xf2b26b), Color::FromHex(0xd9844a)},
        {"TrailSparkle", "Sparkle", Engine::Shading::Transparent,
         [](Engine::ParticleSettings& s) {
             s.StartLifetime = {0.6f, 0.9f};
             s.StartSize = {0.4f, 0.56f};
             s.StartSpeed = {0.3f, 0.9f};
             s.ShapeRadius = 0.15f;
             // The start colour is multiplied by the gradient, so the pink drifts to violet: at
             // half its life a particle is (0.65, 0.45 * 0.7, 0.9), about (0.65, 0.32, 0.9).
             s.StartColor = Color(1.0f, 0.45f, 0.9f, 1.0f);
             s.GravityModifier = 0.12f;
             s.ColorOverLifetime = Keys({{0.0f, Color::White()}, {0.5f, Color(0.65f, 0.7f, 1.0f, 1.0f)}, {1.0f, Color(0.3f, 1.0f, 1.0f, 0.0f)}});
             s.SizeOverLifetime = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
         },
         Color::FromHex(0x3a3f9e), Color::FromHex(0x20245e)},
        {"TrailBubbles", "Bubble", Engine::Shading::Transparent,
         [](Engine::ParticleSettings& s) {
             s.StartLifetime = {1.0f, 1.4f};
             s.StartSize = {0.2f, 0.44f};
             s.StartSpeed = {0.2f, 0.5f};
             s.ShapeRadius = 0.15f;
             s.StartColor = Color(0.8f, 0.97f, 1.0f, 1.0f);
             s.GravityModifier = -0.06f;
             s.RateOverDistance = 5.0f;
             // Bubbles stay at full strength for 0.8 of their life; with a lifetime of 1 second
             // the fade takes the last 0.2.
             s.ColorOverLifetime = Keys({{0.0f, Color::White()}, {0.8f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}});
             s.SizeOverLifetime = Engine::Curve::Linear(0.0f, 0.7f, 1.0f, 1.2f);
         },
         Color::FromHex(0x2f9fd8), Color::FromHex(0x1c6fb0)},
        {"TrailSnowflakes", "Snowflake", Engine::Shading::Transparent,
         [](Engine::ParticleSettings& s) {
             s.StartLifetime = {1.0f, 1.3f};
             s.StartSize = {0.28f, 0.42f};
             s.StartSpeed = {0.1f, 0.45f};
             s.ShapeRadius = 0.12f;
             s.StartColor = Color(0.96f, 0.99f, 1.0f, 1.0f);
             s.GravityModifier = 0.03f;
             s.RateOverDistance = 6.0f;
             s.ColorOverLifetime = Keys({{0.0f, Color::White()}, {0.75f, Color(0.85f, 0.95f, 1.0f, 1.0f)}, {1.0f, Color(0.8f, 0.9f, 1, 0)}});
         },
         Color::FromHex(0x5c8fd6), Color::FromHex(0x2f5ca8)},
        {"TrailCandy", "Candy", Engine::Shading::Transparent,
         [](Engine::ParticleSettings& s) {
             s.StartLifetime = {0.8f, 1.0f};
             s.StartSize = {0.28f, 0.36f};
             s.StartSpeed = {0.0f, 0.3f};
             s.GravityModifier = 0.08f;
             s.RateOverDistance = 6.0f;
             // White keys leave the red and white of the peppermint picture untinted until it
             // fades.
             s.ColorOverLifetime = Keys({{0.0f, Color::White()}, {0.8f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}});
             s.SizeOverLifetime = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.6f);
         },
         Color::FromHex(0x8fe3c0), Color::FromHex(0x45b88f)},
        {"TrailStars", "Star", Engine::Shading::Transparent,
         [](Engine::ParticleSettings& s) {
             s.StartLifetime = {0.6f, 0.9f};
             s.StartSize = {0.32f, 0.44f};
             s.StartSpeed = {0.2f, 0.55f};
             s.ShapeRadius = 0.1f;
             // Gold times the middle key gives about (1, 0.66, 0.04), so the stars turn orange as
             // they age.
             s.StartColor = Color(1.0f, 0.82f, 0.1f, 1.0f);
             s.GravityModifier = 0.05f;
             s.RateOverDistance = 6.0f;
             s.ColorOverLifetime = Keys({{0.0f, Color::White()}, {0.6f, Color(1.0f, 0.8f, 0.4f, 0.9f)}, {1.0f, Color(1.0f, 0.4f, 0.1f, 0.0f)}});
             s.SizeOverLifetime = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.5f);
         },
         Color::FromHex(0x2a3f7a), Color::FromHex(0x16224a)},
    };
    return styles;
}

// The pointer leads into the static table and stays valid for the rest of the run; it is null for
// an unknown name.
const TrailStyle* FindStyle(std::string_view name) {
    for (const TrailStyle& style : TrailStyles())
        if (style.name == name) return &style;
    return nullptr;
}

// The base must come first, or it would overwrite the entry's own values. Each call returns a
// fresh copy.
Engine::ParticleSettings SettingsOf(const TrailStyle& style) {
    Engine::ParticleSettings s = TrailBase();
    style.tune(s);
    return s;
}

// The white tint leaves the colours of shape and particle alone. A style without a shape gets no
// texture, which leaves the soft disc to the renderer.
std::shared_ptr<Engine::Material> MaterialOf(const TrailStyle& style) {
    return ContentAssets::Material(style.name, Color::White(), style.shading, style.shape.empty() ? nullptr : ParticleShape(style.shape));
}

void BuildTrail(Engine::GameObject& root, const TrailStyle& style) {
    auto& particles = root.AddComponent<Engine::ParticleSystem>();
    particles.Settings() = SettingsOf(style);
    particles.SetMaterial(MaterialOf(style));
}

/// The little car at the head of a store picture's trail, seen from above, its nose along `heading`.
void PaintCar(IconCanvas& canvas, const glm::vec2& at, const glm::vec2& heading, float length) {
    // The heading must not be zero, as normalising it would divide by zero. f points to the nose
    // and r to the car's right.
    const glm::vec2 f = glm::normalize(heading);
    const glm::vec2 r(-f.y, f.x);
    // Local points are in car lengths, x across and y towards the nose. With a length of 100 and
    // the nose straight up, (0.32, 0.5) lands 32 pixels to the right of the centre and 50 above
    // it.
    const auto shape = [&](std::initializer_list<glm::vec2> local) {
        std::vector<glm::vec2> corners;
        for (const glm::vec2& p : local) corners.push_back(at + f * (p.y * length) + r * (p.x * length));
        return corners;
    };
    const float w = 0.32f;
    const Color tyre = Color::FromHex(0x24262c);
    // The wheels are centred on the body's edge and painted first, so the body hides their inner
    // halves.
    for (float side : {-1.0f, 1.0f})
        for (float z : {-0.28f, 0.26f}) {
            const glm::vec2 c = at + f * (z * length) + r * (side * w * length);
            canvas.Line(c - f * (0.09f * length), c + f * (0.09f * length), 0.13f * length, tyre);
        }
    canvas.Polygon(shape({{-w, -0.48f}, {w, -0.48f}, {w, 0.34f}, {w * 0.75f, 0.5f}, {-w * 0.75f, 0.5f}, {-w, 0.34f}}),
                   Color::FromHex(0xe53935));
    // The dark glass goes over the body and the smaller white roof over the glass, which leaves a
    // band of window all round.
    canvas.Polygon(shape({{-w * 0.78f, -0.3f}, {w * 0.78f, -0.3f}, {w * 0.7f, 0.2f}, {-w * 0.7f, 0.2f}}), Color::FromHex(0x26364f));
    canvas.Polygon(shape({{-w * 0.66f, -0.2f}, {w * 0.66f, -0.2f}, {w * 0.62f, 0.08f}, {-w * 0.62f, 0.08f}}), Color::FromHex(0xf7f8fb));
}

}  // namespace

std::shared_ptr<Engine::Texture> ParticleShape(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Engine::Texture>, std::less<>> made;
    // std::less<> lets the map be searched with a string_view, without building a string. An
    // unknown name is not stored, so it is tried again at the next call.
    if (auto found = made.find(name); found != made.end()) return found->second;
    auto texture = MakeShape(name);
    if (texture) made.emplace(std::string(name), texture);
    return texture;
}

const std::vector<std::string_view>& TrailNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const TrailStyle& style : TrailStyles()) all.push_back(style.name);
        return all;
    }();
    return names;
}

void RegisterTrailTemplates() {
    for (const TrailStyle& style : TrailStyles()) {
        // A name already in the library is left alone, so a second call adds nothing and an
        // earlier template of that name is kept.
        if (Engine::TemplateLibrary::Find(style.name)) continue;
        // The builder keeps a pointer into the static table, which is still there whenever the
        // builder runs.
        const TrailStyle* kept = &style;
        Engine::TemplateLibrary::Make(std::string(style.name), [kept](Engine::GameObject& root) { BuildTrail(root, *kept); });
    }
}

std::shared_ptr<Engine::Texture> PaintTrailIcon(std::string_view trailName, int size) {
    const TrailStyle* style = FindStyle(trailName);
    if (style == nullptr) return nullptr;
    const Engine::ParticleSettings s = SettingsOf(*style);
    const float px = static_cast<float>(size);
    IconCanvas canvas(size, size);
    canvas.GradientCard({px * 0.03f, px * 0.03f}, {px * 0.97f, px * 0.97f}, px * 0.16f, style->cardTop, style->cardBottom);

    // The car drives a gentle S from the bottom left to the top right; the trail's particles lie
    // behind it, older the further back, as the renderer would show them a moment later.
    const auto path = [&](float t) {
        // The sine is zero at both ends: t = 0 gives (0.16, 0.84) and t = 1 gives (0.66, 0.34) of
        // the picture, the point where trail and car meet.
        const float x = 0.16f + 0.5f * t;
        const float y = 0.84f - 0.5f * t + 0.07f * std::sin(t * Engine::Mathf::Pi * 2.0f);
        return glm::vec2(x, y) * px;
    };
    // Stamping needs a real texture, so a style that leaves its disc to the renderer takes the
    // Puff here. The result is dereferenced in the loop, so a style's shape must be a name
    // MakeShape knows.
    const std::shared_ptr<Engine::Texture> shape = ParticleShape(style->shape.empty() ? "Puff" : style->shape);
    const IconCanvas::Blend blend = style->shading == Engine::Shading::Additive ? IconCanvas::Blend::Add : IconCanvas::Blend::Over;
    // One world unit is 0.28 of the picture, about 36 pixels at size 128.
    const float unitPixels = px * 0.28f;
    const float lifetime = 0.5f * (s.StartLifetime.Min + s.StartLifetime.Max);
    // Seeding from the name scatters a trail's particles the same way each time it is painted.
    std::mt19937 random(static_cast<unsigned>(std::hash<std::string_view>{}(trailName) & 0xffffffffu));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    constexpr int Count = 34;
    // The oldest particle comes first, so the younger ones near the car are stamped over it. Index
    // 33 has age 1 and t = 0.08; index 0 has age 0 and sits at the car's end of the path.
    for (int i = Count - 1; i >= 0; --i) {
        const float age01 = static_cast<float>(i) / static_cast<float>(Count - 1);
        const float age = age01 * lifetime;
        const float t = 1.0f - age01 * 0.92f;
        // Each pass draws angle, speed and size in this order; one more draw would shift all later
        // ones and change the pictures.
        const float angle = unit(random) * 2.0f * Engine::Mathf::Pi;
        const float speed = s.StartSpeed.Min + (s.StartSpeed.Max - s.StartSpeed.Min) * unit(random);
        glm::vec2 at = path(t) + glm::vec2(std::cos(angle), std::sin(angle)) * (speed * age * unitPixels);
        // Positive gravity adds to y, which is downwards here. The oldest smoke puff, at age 1.15
        // and gravity -0.05, moves by -0.32 units, about 12 pixels up at size 128.
        at.y += 0.5f * s.GravityModifier * 9.81f * age * age * unitPixels;
        const float startSize = s.StartSize.Min + (s.StartSize.Max - s.StartSize.Min) * unit(random);
        // Without a size curve the factor is 1, so the particle keeps its start size.
        const float grow = s.SizeOverLifetime.KeyCount() > 0 ? s.SizeOverLifetime.Evaluate(age01) : 1.0f;
        Color color = s.StartColor;
        if (!s.ColorOverLifetime.Empty()) color = color * s.ColorOverLifetime.Evaluate(age01);
        canvas.Stamp(*shape, at, startSize * grow * unitPixels * 1.6f, color, blend);
    }
    // Taken over the last fifth of the path, this points right and about 18 degrees upwards.
    const glm::vec2 heading = glm::normalize(path(1.0f) - path(0.8f));
    const float carLength = px * 0.3f;
    // The car's centre moves 0.45 lengths ahead and its body reaches 0.48 back, so the tail just
    // covers the end of the trail. It is painted last to lie over the particles.
    PaintCar(canvas, path(1.0f) + heading * (carLength * 0.45f), heading, carLength);
    return canvas.ToTexture(std::string(trailName) + "Icon");
}

}  // namespace Quorvane::Content
