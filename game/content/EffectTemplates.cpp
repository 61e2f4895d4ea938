#include "game/content/EffectTemplates.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/math/Rotation.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/Content.h"
#include "game/content/ContentAssets.h"
#include "game/content/MeshKit.h"
#include "game/content/TrailTemplates.h"
#include "game/core/bonuses/Rocket.h"

namespace Quorvane::Content {

namespace {

using Engine::Color;

/// The rocket's trigger: big enough to hit a car it passes close to, small enough to start clear
/// of its own car's roof.
constexpr float RocketHitRadius = 0.1f;

Engine::Gradient Keys(std::initializer_list<Engine::GradientKey> keys) { return Engine::Gradient(std::vector<Engine::GradientKey>(keys)); }

/// One look of a one-shot burst.
struct BurstLook {
    int count = 20;
    Color color = Color::White();
    Engine::FloatRange speed{1.0f, 2.0f};
    Engine::FloatRange size{0.2f, 0.3f};
    Engine::FloatRange lifetime{0.5f, 0.8f};
    float gravity = 0.0f;
    Engine::ParticleShape shape = Engine::ParticleShape::Sphere;
    float shapeRadius = 0.3f;
    float coneAngle = 35.0f;
    Engine::Gradient fade;
    Engine::Curve grow;
};

/// `count` particles at once, then nothing; the object is destroyed by whoever spawned it.
Engine::ParticleSettings Burst(const BurstLook& look) {
    Engine::ParticleSettings s;
    s.Duration = look.lifetime.Max;
    s.Looping = false;
    s.PlayOnAwake = true;
    s.StartLifetime = look.lifetime;
    s.StartSpeed = look.speed;
    s.StartSize = look.size;
    s.StartColor = look.color;
    s.GravityModifier = look.gravity;
    s.RateOverTime = 0.0f;
    s.Bursts = {{0.0f, look.count}};
    s.Shape = look.shape;
    s.ShapeRadius = look.shapeRadius;
    s.ConeAngle = look.coneAngle;
    s.Space = Engine::SimulationSpace::World;
    s.MaxParticles = look.count;
    s.ColorOverLifetime = look.fade.Empty() ? Engine::Gradient::TwoColors(Color::White(), Color(1, 1, 1, 0)) : look.fade;
    s.SizeOverLifetime = look.grow.KeyCount() > 0 ? look.grow : Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.3f);
    return s;
}

std::shared_ptr<Engine::Material> EffectMaterial(std::string name, Engine::Shading shading, std::string_view shape) {
    return ContentAssets::Material(name, Color::White(), shading, shape.empty() ? nullptr : ParticleShape(shape));
}

/// One particle layer of an effect.
struct Layer {
    std::string name;
    Engine::ParticleSettings settings;
    Engine::Shading shading;
    std::string_view shape;
};

/// Instances of an effect alive at once that take no new memory (a spawned effect stays 3 s).
constexpr int EffectsAtOnce = 8;
/// Jumps come thickest: every car of a match may jump twice in 3 s.
constexpr int JumpsAtOnce = 16;

/// An effect template of one or more layers; the first is on the root, the others are children.
/// Effects are made all through a match (dust at every jump), so what every instance shares is
/// prepared once: the layers' settings, their materials' names, and the materials themselves
/// (looked up at the first build, when the content's pictures exist).
void RegisterEffect(std::string_view name, std::vector<Layer> layers, const glm::quat& rotation,
                    int atOnce = EffectsAtOnce) {
    if (Engine::TemplateLibrary::Find(name) || layers.empty()) return;
    struct Prepared {
        std::string name;
        std::shared_ptr<const Engine::ParticleSettings> settings;
        std::string materialName;
        Engine::Shading shading;
        std::string_view shape;
        std::shared_ptr<Engine::Material> material;
    };
    auto prepared = std::make_shared<std::vector<Prepared>>();
    const std::string key(name);
    for (Layer& layer : layers) {
        Engine::ParticleSystem::PrepareBuffers(layer.settings.MaxParticles, atOnce);
        prepared->push_back({layer.name, std::make_shared<const Engine::ParticleSettings>(std::move(layer.settings)),
                             key + "/" + layer.name, layer.shading, layer.shape, nullptr});
    }
    Engine::TemplateLibrary::Make(key, [prepared, rotation](Engine::GameObject& root) {
        // The effect's own rotation, kept wherever it is spawned.
        root.GetTransform().SetLocalRotation(rotation);
        for (std::size_t i = 0; i < prepared->size(); ++i) {
            Prepared& layer = (*prepared)[i];
            if (!layer.material) layer.material = EffectMaterial(layer.materialName, layer.shading, layer.shape);
            if (i == 0) {
                auto& particles = root.AddComponent<Engine::ParticleSystem>();
                particles.ShareSettings(layer.settings);
                particles.SetMaterial(layer.material);
            } else {
                ContentAssets::AddParticles(root, layer.name, layer.settings, layer.material);
            }
        }
    });
}

void BuildGlove(Engine::GameObject& root) {
    // The ring turns each glove to face out along its own +x: the fist points away from the car.
    const auto mesh = ContentAssets::Mesh("Glove", [] {
        MeshKit kit;
        const Color leather = Color::FromHex(0xe53935);
        const Color cuff = Color::FromHex(0xf7f8fb);
        kit.Sphere(Place({0.06f, 0.0f, 0.0f}), {0.19f, 0.16f, 0.17f}, leather, 12, 8);
        kit.Sphere(Place({0.14f, 0.02f, 0.0f}), {0.1f, 0.13f, 0.15f}, Shade(leather, -0.08f), 10, 6);
        kit.Sphere(Place({0.02f, 0.08f, 0.13f}, Engine::Rotation::AngleAxis(-30.0f, {1, 0, 0})), {0.11f, 0.06f, 0.06f}, leather, 8, 5);
        const glm::quat alongX = Engine::Rotation::FromToRotation({0, 1, 0}, {-1, 0, 0});
        kit.Cylinder(Place({-0.08f, 0.0f, 0.0f}, alongX), 0.13f, 0.12f, 0.14f, cuff, 12);
        kit.Cylinder(Place({-0.1f, 0.0f, 0.0f}, alongX), 0.135f, 0.135f, 0.03f, Color::FromHex(0xffcb3d), 12, false, false);
        kit.Sphere(Place({0.1f, 0.09f, -0.07f}), glm::vec3(0.035f), Shade(leather, 0.55f), 5, 3);
        return kit.Build("Glove");
    });
    ContentAssets::AddModel(root, "Model", mesh, ContentAssets::Material("VertexPaint", Color::White())).SetCastShadows(false);
}

struct RocketEffects {
    std::shared_ptr<const Engine::ParticleSettings> smoke, hit, air;
    std::shared_ptr<Engine::Material> smokeMaterial, hitMaterial, airMaterial;
};

const RocketEffects& SharedRocketEffects() {
    static const RocketEffects effects = [] {
        RocketEffects made;
        Engine::ParticleSettings smoke;
        smoke.Looping = true;
        smoke.PlayOnAwake = false;
        smoke.StartLifetime = {0.35f, 0.55f};
        smoke.StartSpeed = {0.0f, 0.3f};
        smoke.StartSize = {0.14f, 0.22f};
        smoke.StartColor = Color(1.0f, 1.0f, 1.0f, 0.85f);
        smoke.RateOverTime = 50.0f;
        smoke.RateOverDistance = 8.0f;
        smoke.Shape = Engine::ParticleShape::Point;
        smoke.Space = Engine::SimulationSpace::World;
        smoke.MaxParticles = 64;
        smoke.ColorOverLifetime = Keys({{0.0f, Color(1.0f, 0.85f, 0.4f, 1.0f)}, {0.15f, Color(1, 1, 1, 0.9f)}, {1.0f, Color(0.7f, 0.72f, 0.78f, 0.0f)}});
        smoke.SizeOverLifetime = Engine::Curve::Linear(0.0f, 0.6f, 1.0f, 1.8f);
        made.smoke = std::make_shared<const Engine::ParticleSettings>(std::move(smoke));
        made.smokeMaterial = EffectMaterial("Rocket/Smoke", Engine::Shading::Transparent, "");

        BurstLook blast;
        blast.count = 36;
        blast.color = Color(1.0f, 0.8f, 0.35f, 1.0f);
        blast.speed = {1.5f, 4.5f};
        blast.size = {0.45f, 0.8f};
        blast.lifetime = {0.45f, 0.8f};
        blast.gravity = -0.15f;
        blast.fade = Keys({{0.0f, Color(1, 1, 0.9f, 1)}, {0.25f, Color(1, 0.6f, 0.15f, 1)}, {0.7f, Color(0.8f, 0.2f, 0.05f, 0.6f)},
                           {1.0f, Color(0.3f, 0.1f, 0.05f, 0)}});
        blast.grow = Engine::Curve::Linear(0.0f, 0.6f, 1.0f, 1.2f);
        Engine::ParticleSettings hit = Burst(blast);
        hit.PlayOnAwake = false;
        made.hit = std::make_shared<const Engine::ParticleSettings>(std::move(hit));
        made.hitMaterial = EffectMaterial("Rocket/Blast", Engine::Shading::Transparent, "Flame");

        BurstLook puff;
        puff.count = 28;
        puff.color = Color(1.0f, 1.0f, 1.0f, 0.9f);
        puff.speed = {1.0f, 2.6f};
        puff.size = {0.4f, 0.6f};
        puff.lifetime = {0.7f, 1.0f};
        puff.fade = Keys({{0.0f, Color(1.0f, 0.8f, 0.4f, 1)}, {0.2f, Color(0.95f, 0.95f, 0.95f, 0.9f)}, {1.0f, Color(0.6f, 0.62f, 0.7f, 0)}});
        puff.grow = Engine::Curve::Linear(0.0f, 0.5f, 1.0f, 1.6f);
        Engine::ParticleSettings air = Burst(puff);
        air.PlayOnAwake = false;
        made.air = std::make_shared<const Engine::ParticleSettings>(std::move(air));
        made.airMaterial = EffectMaterial("Rocket/Puff", Engine::Shading::Transparent, "");
        return made;
    }();
    return effects;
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

    // Along +z, the rocket's forward direction: a white body, a red nose, red fins, a blue band.
    const auto mesh = ContentAssets::Mesh("Rocket", [] {
        MeshKit kit;
        const Color shell = Color::FromHex(0xf4f6fa);
        const Color red = Color::FromHex(0xe53935);
        const glm::quat forward = Engine::Rotation::FromToRotation({0, 1, 0}, {0, 0, 1});
        kit.Cylinder(Place({0.0f, 0.0f, -0.2f}, forward), 0.07f, 0.075f, 0.28f, shell, 10);
        kit.Cylinder(Place({0.0f, 0.0f, 0.08f}, forward), 0.075f, 0.0f, 0.15f, red, 10);
        kit.Cylinder(Place({0.0f, 0.0f, 0.0f}, forward), 0.077f, 0.077f, 0.04f, Color::FromHex(0x2d7bff), 10, false, false);
        kit.Cylinder(Place({0.0f, 0.0f, -0.24f}, forward), 0.05f, 0.065f, 0.04f, Color::FromHex(0x5a5f69), 8);
        for (int i = 0; i < 4; ++i) {
            const glm::quat fin = Engine::Rotation::AngleAxis(45.0f + 90.0f * static_cast<float>(i), {0, 0, 1});
            kit.Extrude(Place(fin * glm::vec3(0.0f, 0.07f, 0.0f), fin),
                        {{-0.2f, -0.02f}, {-0.06f, -0.02f}, {-0.16f, 0.08f}, {-0.22f, 0.08f}}, 0.02f, red);
        }
        return kit.Build("Rocket");
    });
    ContentAssets::AddModel(root, "Model", mesh, ContentAssets::Material("VertexPaint", Color::White())).SetCastShadows(false);

    // The rocket's three effects are the same for every rocket, and rockets are reloaded all
    // through a match: their settings and materials are made once and shared.
    const RocketEffects& effects = SharedRocketEffects();
    auto& trail = ContentAssets::AddParticles(root, "Trail", effects.smoke, effects.smokeMaterial);
    trail.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.26f});
    rocket.trail = trail;
    rocket.hitVFX = ContentAssets::AddParticles(root, "HitVFX", effects.hit, effects.hitMaterial);
    rocket.durationHitVFX = 1.0f;
    rocket.outsideExplosionVFX = ContentAssets::AddParticles(root, "AirExplosion", effects.air, effects.airMaterial);
    rocket.durationOutsideExplosionVFX = 1.2f;
}

void RegisterJump() {
    // A ring of dust kicked up flat along the floor. One layer: effects are drawn a call each.
    BurstLook dust;
    dust.count = 18;
    dust.color = Color(1, 1, 1, 0.9f);
    dust.speed = {2.0f, 3.0f};
    dust.size = {0.3f, 0.42f};
    dust.lifetime = {0.35f, 0.5f};
    dust.shape = Engine::ParticleShape::Circle;
    dust.shapeRadius = 0.35f;
    dust.grow = Engine::Curve::Linear(0.0f, 0.7f, 1.0f, 1.4f);
    RegisterEffect(JumpEffectTemplate, {{"Dust", Burst(dust), Engine::Shading::Transparent, ""}}, Engine::Rotation::Identity(),
                   JumpsAtOnce);
}

void RegisterFallOut() {
    // A cartoon "poof" where a car meets the ground far below, big enough to read from the field
    // above.
    const glm::quat up = Engine::Rotation::AngleAxis(-90.0f, {1, 0, 0});
    BurstLook cloud;
    cloud.count = 36;
    cloud.color = Color(1.0f, 0.97f, 0.9f, 0.95f);
    cloud.speed = {3.0f, 6.5f};
    cloud.size = {1.0f, 1.6f};
    cloud.lifetime = {0.9f, 1.4f};
    cloud.gravity = 0.25f;
    cloud.shape = Engine::ParticleShape::Cone;
    cloud.coneAngle = 70.0f;
    cloud.shapeRadius = 0.6f;
    cloud.grow = Engine::Curve::Linear(0.0f, 0.6f, 1.0f, 1.5f);
    RegisterEffect(FallOutEffectTemplate, {{"Cloud", Burst(cloud), Engine::Shading::Transparent, ""}}, up);
}

void RegisterWin() {
    // Gold stars and confetti, thrown up above the winner and raining down.
    const glm::quat up = Engine::Rotation::AngleAxis(-90.0f, {1, 0, 0});
    BurstLook gold;
    gold.count = 30;
    gold.color = Color(1.0f, 0.8f, 0.1f, 1.0f);
    gold.speed = {5.0f, 9.0f};
    gold.size = {0.4f, 0.6f};
    gold.lifetime = {1.4f, 2.2f};
    gold.gravity = 0.45f;
    gold.shape = Engine::ParticleShape::Cone;
    gold.coneAngle = 40.0f;
    gold.fade = Keys({{0.0f, Color::White()}, {0.8f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}});
    gold.grow = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.7f);
    BurstLook bits = gold;
    bits.count = 60;
    bits.size = {0.26f, 0.38f};
    bits.speed = {4.0f, 8.5f};
    bits.gravity = 0.35f;
    bits.coneAngle = 50.0f;
    bits.color = Color::White();
    // One layer of confetti in every colour: the colour runs through the hues over each bit's
    // life, and lives differ, so at any moment the bits show different colours (and twinkle).
    std::vector<Engine::GradientKey> hues;
    const Color cycle[] = {Color::FromHex(0xff4d6d), Color::FromHex(0x3b8cff), Color::FromHex(0x4cd964), Color::FromHex(0xffe14d)};
    for (int i = 0; i <= 12; ++i) hues.push_back({static_cast<float>(i) / 12.0f, cycle[i % 4]});
    hues.back().color.a = 0.0f;
    bits.fade = Engine::Gradient(std::move(hues));
    RegisterEffect(WinEffectTemplate,
                   {{"Stars", Burst(gold), Engine::Shading::Transparent, "Star"}, {"Confetti", Burst(bits), Engine::Shading::Transparent, "Shard"}},
                   up, 1);
}

void RegisterRocketSpawn() {
    // Sparks drawn in to the tube while the new rocket is made.
    BurstLook gather;
    gather.count = 10;
    gather.color = Color(0.2f, 0.75f, 1.0f, 1.0f);
    gather.speed = {-1.4f, -0.8f};
    gather.size = {0.12f, 0.2f};
    gather.lifetime = {0.3f, 0.45f};
    gather.shapeRadius = 0.4f;
    gather.fade = Keys({{0.0f, Color(1, 1, 1, 0.2f)}, {0.5f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}});
    gather.grow = Engine::Curve::Linear(0.0f, 1.2f, 1.0f, 0.3f);
    Engine::ParticleSettings s = Burst(gather);
    // Keeps gathering for the half second before the rocket appears.
    s.Duration = 0.5f;
    s.RateOverTime = 36.0f;
    s.MaxParticles = 40;
    RegisterEffect(RocketSpawnEffectTemplate, {{"Gather", s, Engine::Shading::Transparent, "Sparkle"}}, Engine::Rotation::Identity());
}

}  // namespace

void RegisterEffectTemplates() {
    RegisterTrailTemplates();
    if (!Engine::TemplateLibrary::Find(GloveTemplate)) Engine::TemplateLibrary::Make(std::string(GloveTemplate), BuildGlove);
    if (!Engine::TemplateLibrary::Find(RocketTemplate)) {
        Engine::TemplateLibrary::Make(std::string(RocketTemplate), BuildRocket);
        // Rockets are reloaded all through a match: their effects' buffers are ready beforehand.
        const RocketEffects& effects = SharedRocketEffects();
        for (const auto* settings : {effects.smoke.get(), effects.hit.get(), effects.air.get()})
            Engine::ParticleSystem::PrepareBuffers(settings->MaxParticles, EffectsAtOnce);
    }
    RegisterJump();
    RegisterFallOut();
    RegisterWin();
    RegisterRocketSpawn();
}

}  // namespace Quorvane::Content
