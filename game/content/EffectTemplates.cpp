#include "game/content/EffectTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/math/Rotation.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/Content.h"
#include "game/content/ContentAssets.h"
#include "game/core/bonuses/Rocket.h"

namespace Quorvane::Content {

namespace {

/// The rocket's trigger: big enough to hit a car it passes close to, small enough to start clear
/// of its own car's roof.
constexpr float RocketHitRadius = 0.1f;

struct TrailStyle {
    std::string_view name;
    Engine::Color start;
    Engine::Color end;
    float size;
    float lifetime;
    float rate;
    /// Negative rises.
    float gravity;
    Engine::Shading shading;
};

const std::vector<TrailStyle>& TrailStyles() {
    static const std::vector<TrailStyle> styles = {
        {"TrailDefault", Engine::Color(1, 1, 1, 0.7f), Engine::Color(1, 1, 1, 0), 0.22f, 0.5f, 40, 0, Engine::Shading::Transparent},
        {"TrailFire", Engine::Color::FromHex(0xffc400), Engine::Color(1, 0.2f, 0, 0), 0.3f, 0.45f, 60, -0.4f, Engine::Shading::Additive},
        {"TrailRainbow", Engine::Color::FromHex(0xff3b3b), Engine::Color(0.3f, 0.3f, 1, 0), 0.25f, 0.8f, 50, 0, Engine::Shading::Transparent},
        {"TrailSmoke", Engine::Color(0.5f, 0.5f, 0.5f, 0.6f), Engine::Color(0.3f, 0.3f, 0.3f, 0), 0.45f, 0.9f, 30, -0.15f, Engine::Shading::Transparent},
        {"TrailSparkle", Engine::Color::FromHex(0xfff59d), Engine::Color(1, 1, 1, 0), 0.12f, 0.6f, 70, 0.1f, Engine::Shading::Additive},
        {"TrailBubbles", Engine::Color(0.6f, 0.9f, 1, 0.7f), Engine::Color(0.8f, 1, 1, 0), 0.2f, 1.0f, 25, -0.3f, Engine::Shading::Transparent},
        {"TrailSnowflakes", Engine::Color(1, 1, 1, 0.9f), Engine::Color(0.8f, 0.9f, 1, 0), 0.15f, 1.0f, 40, 0.05f, Engine::Shading::Transparent},
        {"TrailCandy", Engine::Color::FromHex(0xff77aa), Engine::Color(1, 1, 1, 0), 0.22f, 0.7f, 45, 0, Engine::Shading::Transparent},
        {"TrailStars", Engine::Color::FromHex(0xffe066), Engine::Color(1, 0.8f, 0.2f, 0), 0.18f, 0.7f, 40, 0, Engine::Shading::Additive},
    };
    return styles;
}

void BuildTrail(Engine::GameObject& root, const TrailStyle& style) {
    Engine::ParticleSettings settings;
    settings.Looping = true;
    // A trail starts emitting as soon as it is made: bots' trails are never started explicitly.
    settings.PlayOnAwake = true;
    settings.StartLifetime = {style.lifetime * 0.8f, style.lifetime};
    settings.StartSpeed = {0.0f, 0.2f};
    settings.StartSize = {style.size * 0.8f, style.size};
    settings.StartColor = style.start;
    settings.GravityModifier = style.gravity;
    settings.RateOverTime = style.rate;
    settings.Shape = Engine::ParticleShape::Sphere;
    settings.ShapeRadius = 0.05f;
    // Left behind where they were emitted, so they draw the car's path.
    settings.Space = Engine::SimulationSpace::World;
    settings.MaxParticles = 128;
    settings.ColorOverLifetime = Engine::Gradient::TwoColors(Engine::Color::White(), style.end);
    settings.SizeOverLifetime = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
    auto& particles = root.AddComponent<Engine::ParticleSystem>();
    particles.Settings() = settings;
    particles.SetMaterial(ContentAssets::Material(std::string(style.name), Engine::Color::White(), style.shading));
}

/// A one-shot burst: `count` particles at once, then nothing; the object is destroyed by whoever
/// spawned it.
Engine::ParticleSettings Burst(int count, const Engine::Color& color, float speed, float size, float lifetime,
                               float gravity, Engine::ParticleShape shape) {
    Engine::ParticleSettings settings;
    settings.Duration = lifetime;
    settings.Looping = false;
    settings.PlayOnAwake = true;
    settings.StartLifetime = {lifetime * 0.6f, lifetime};
    settings.StartSpeed = {speed * 0.5f, speed};
    settings.StartSize = {size * 0.6f, size};
    settings.StartColor = color;
    settings.GravityModifier = gravity;
    settings.RateOverTime = 0.0f;
    settings.Bursts = {{0.0f, count}};
    settings.Shape = shape;
    settings.ShapeRadius = 0.3f;
    settings.ConeAngle = 35.0f;
    settings.Space = Engine::SimulationSpace::World;
    settings.MaxParticles = count;
    settings.ColorOverLifetime = Engine::Gradient::TwoColors(Engine::Color::White(), color.WithAlpha(0.0f));
    settings.SizeOverLifetime = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.3f);
    return settings;
}

void RegisterEffect(std::string_view name, Engine::ParticleSettings settings, const glm::quat& rotation,
                    Engine::Shading shading = Engine::Shading::Transparent) {
    if (Engine::TemplateLibrary::Find(name)) return;
    const std::string key(name);
    Engine::TemplateLibrary::Make(key, [key, settings, rotation, shading](Engine::GameObject& root) {
        // The effect's own rotation, kept wherever it is spawned.
        root.GetTransform().SetLocalRotation(rotation);
        auto& particles = root.AddComponent<Engine::ParticleSystem>();
        particles.Settings() = settings;
        particles.SetMaterial(ContentAssets::Material(key, Engine::Color::White(), shading));
    });
}

void BuildGlove(Engine::GameObject& root) {
    const auto red = ContentAssets::Material("Glove/Leather", Engine::Color::FromHex(0xd62828));
    const auto white = ContentAssets::Material("Glove/Cuff", Engine::Color::FromHex(0xf1f1f1));
    ContentAssets::AddModel(root, "Fist", ContentAssets::Mesh("GloveFist", [] { return Engine::Mesh::Sphere(0.2f, 14, 10); }), red);
    ContentAssets::AddModel(root, "Thumb", ContentAssets::Mesh("GloveThumb", [] { return Engine::Mesh::Sphere(0.08f, 10, 8); }), red,
                            {0.0f, 0.1f, 0.12f});
    ContentAssets::AddModel(root, "Cuff", ContentAssets::Mesh("GloveCuff", [] { return Engine::Mesh::Cylinder(0.13f, 0.12f, 12); }),
                            white, {0.0f, -0.2f, 0.0f});
}

void BuildRocket(Engine::GameObject& root) {
    root.SetLayer(RocketLayer);
    auto& rocket = root.AddComponent<Core::Bonuses::Rocket>();
    auto& collider = root.AddComponent<Engine::SphereCollider>();
    collider.SetRadius(RocketHitRadius);
    collider.SetIsTrigger(true);
    // Armed at launch only.
    collider.SetEnabled(false);
    rocket.hitCollider = collider;

    const auto shell = ContentAssets::Material("Rocket/Shell", Engine::Color::FromHex(0xeeeeee));
    const auto tip = ContentAssets::Material("Rocket/Tip", Engine::Color::FromHex(0xe63946));
    ContentAssets::AddModel(root, "Tube", ContentAssets::Mesh("RocketTube", [] {
        auto mesh = Engine::Mesh::Cylinder(0.06f, 0.36f, 10);
        // Lie along z, the rocket's forward direction.
        const glm::quat turn = Engine::Rotation::AngleAxis(90.0f, glm::vec3(1, 0, 0));
        std::vector<glm::vec3> positions = mesh->Positions();
        std::vector<glm::vec3> normals = mesh->Normals();
        for (auto& p : positions) p = turn * p;
        for (auto& n : normals) n = turn * n;
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->RecalculateBounds();
        return mesh;
    }), shell);
    ContentAssets::AddModel(root, "Tip", ContentAssets::Mesh("RocketTip", [] { return Engine::Mesh::Sphere(0.065f, 10, 8); }), tip,
                            {0.0f, 0.0f, 0.18f});

    Engine::ParticleSettings smoke;
    smoke.Looping = true;
    smoke.PlayOnAwake = false;
    smoke.StartLifetime = {0.3f, 0.5f};
    smoke.StartSpeed = {0.0f, 0.3f};
    smoke.StartSize = {0.12f, 0.2f};
    smoke.StartColor = Engine::Color(0.9f, 0.9f, 0.9f, 0.7f);
    smoke.RateOverTime = 60.0f;
    smoke.Shape = Engine::ParticleShape::Point;
    smoke.Space = Engine::SimulationSpace::World;
    smoke.MaxParticles = 64;
    smoke.ColorOverLifetime = Engine::Gradient::TwoColors(Engine::Color::White(), Engine::Color(0.5f, 0.5f, 0.5f, 0.0f));
    auto& trail = ContentAssets::AddParticles(root, "Trail", smoke,
                                              ContentAssets::Material("Rocket/Smoke", Engine::Color::White(), Engine::Shading::Transparent));
    trail.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.2f});
    rocket.trail = trail;

    Engine::ParticleSettings hit = Burst(40, Engine::Color::FromHex(0xff9f1c), 4.0f, 0.35f, 0.7f, 0.3f, Engine::ParticleShape::Sphere);
    hit.PlayOnAwake = false;
    rocket.hitVFX = ContentAssets::AddParticles(root, "HitVFX", hit,
                                                ContentAssets::Material("Rocket/Blast", Engine::Color::White(), Engine::Shading::Additive));
    rocket.durationHitVFX = 1.0f;
    Engine::ParticleSettings air = Burst(30, Engine::Color(0.8f, 0.8f, 0.8f, 1.0f), 2.5f, 0.4f, 0.9f, 0.0f, Engine::ParticleShape::Sphere);
    air.PlayOnAwake = false;
    rocket.outsideExplosionVFX = ContentAssets::AddParticles(
        root, "AirExplosion", air, ContentAssets::Material("Rocket/Puff", Engine::Color::White(), Engine::Shading::Transparent));
    rocket.durationOutsideExplosionVFX = 1.2f;
}

}  // namespace

const std::vector<std::string_view>& TrailNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const TrailStyle& style : TrailStyles()) all.push_back(style.name);
        return all;
    }();
    return names;
}

void RegisterEffectTemplates() {
    for (const TrailStyle& style : TrailStyles()) {
        if (Engine::TemplateLibrary::Find(style.name)) continue;
        const TrailStyle copy = style;
        
            Engine::TemplateLibrary::Make(std::string(style.name), [copy](Engine::GameObject& root) { BuildTrail(root, copy); });
    }
    if (!Engine::TemplateLibrary::Find(GloveTemplate))
        Engine::TemplateLibrary::Make(std::string(GloveTemplate), BuildGlove);
    if (!Engine::TemplateLibrary::Find(RocketTemplate))
        Engine::TemplateLibrary::Make(std::string(RocketTemplate), BuildRocket);

    const glm::quat up = Engine::Rotation::AngleAxis(-90.0f, glm::vec3(1, 0, 0));
    RegisterEffect(JumpEffectTemplate, Burst(16, Engine::Color(1, 1, 1, 0.8f), 2.0f, 0.3f, 0.6f, 0.0f, Engine::ParticleShape::Circle),
                   Engine::Rotation::Identity());
    RegisterEffect(FallOutEffectTemplate, Burst(60, Engine::Color::FromHex(0xc8a27a), 6.0f, 0.6f, 1.5f, 0.5f, Engine::ParticleShape::Cone), up);
    RegisterEffect(WinEffectTemplate, Burst(80, Engine::Color::FromHex(0xffd23f), 7.0f, 0.25f, 2.0f, 0.6f, Engine::ParticleShape::Cone), up,
                   Engine::Shading::Additive);
    RegisterEffect(RocketSpawnEffectTemplate, Burst(20, Engine::Color::FromHex(0x4cc9f0), 1.0f, 0.15f, 0.5f, 0.0f, Engine::ParticleShape::Sphere),
                   Engine::Rotation::Identity(), Engine::Shading::Additive);
}

}  // namespace Quorvane::Content
