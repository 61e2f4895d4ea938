#include "game/content/CarTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/content/Content.h"
#include "game/content/ContentAssets.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"
#include "game/core/CarView.h"

namespace Quorvane::Content {

namespace {

// ---- The car's physics ----
// Mass 1: the tuning asset's impulses then read as changes of speed (a jump of 5.5 m/s hops
// about 1.5 units, a bump of 6 m/s shoves a rival a car length), and its forces as accelerations.
constexpr float CarMassKilograms = 1.0f;
// A little air drag, so that a car coasting at top speed slows just enough for the push to come
// back: the speed hovers at the top speed instead of riding on it.
constexpr float CarDragPerSecond = 0.3f;
// The driving and the grip are the arcade model's work, so the body slides almost freely on the
// tiles and never catches on the seams between them.
constexpr float CarFriction = 0.02f;
// A rounded body: a capsule along the car, standing on the car's origin (the bottom of the wheels),
// as wide and as high as the model. The round bottom rolls over the seams between tiles with a
// bump of a few centimetres at most (a thinner one bumps twice as much).
constexpr float BodyRadius = 0.45f;
constexpr float BodyLength = 1.4f;
// The floor sensor: a thin box across the car's bottom, a little narrower than the body so that a
// car driving along a row does not count the tiles beside it. It reaches 0.15 below the wheels.
constexpr glm::vec3 SensorSize{0.6f, 0.3f, 1.0f};
constexpr float NamePlateHeight = 1.35f;

enum class Extra { None, Spoiler, TaxiSign, PoliceLights, RoofRack, RollBar, Cargo, Chrome, Snowman, Antlers, Runners, Icing };

struct SkinStyle {
    std::string_view name;
    Engine::Color body;
    Engine::Color cabin;
    Engine::Color accent;
    /// Width, height and length of the body box.
    glm::vec3 bodySize;
    float wheelRadius;
    Extra extra;
    bool reverseWheelsRotation;
};

const std::vector<SkinStyle>& Styles() {
    static const std::vector<SkinStyle> styles = {
        {"SkinClassic", Engine::Color::FromHex(0x2f7de1), Engine::Color::FromHex(0xdfeaf7), Engine::Color::FromHex(0xffffff), {0.9f, 0.32f, 1.5f}, 0.22f, Extra::None, false},
        {"SkinRacer", Engine::Color::FromHex(0xe33b2e), Engine::Color::FromHex(0x222222), Engine::Color::FromHex(0xffd23f), {0.95f, 0.24f, 1.6f}, 0.2f, Extra::Spoiler, false},
        {"SkinTaxi", Engine::Color::FromHex(0xf7c52b), Engine::Color::FromHex(0x333333), Engine::Color::FromHex(0x111111), {0.9f, 0.34f, 1.5f}, 0.22f, Extra::TaxiSign, false},
        {"SkinPolice", Engine::Color::FromHex(0xf2f2f2), Engine::Color::FromHex(0x1b2a4a), Engine::Color::FromHex(0x2255ff), {0.9f, 0.34f, 1.55f}, 0.22f, Extra::PoliceLights, false},
        {"SkinJeep", Engine::Color::FromHex(0x5d7a3a), Engine::Color::FromHex(0x3b4a26), Engine::Color::FromHex(0x222222), {0.95f, 0.42f, 1.4f}, 0.27f, Extra::RoofRack, false},
        {"SkinBuggy", Engine::Color::FromHex(0xff7a1a), Engine::Color::FromHex(0x333333), Engine::Color::FromHex(0x999999), {0.85f, 0.22f, 1.3f}, 0.28f, Extra::RollBar, true},
        {"SkinTruck", Engine::Color::FromHex(0x8a8f99), Engine::Color::FromHex(0xc43c3c), Engine::Color::FromHex(0x6b4f2a), {0.95f, 0.4f, 1.65f}, 0.25f, Extra::Cargo, false},
        {"SkinRetro", Engine::Color::FromHex(0x48c9b0), Engine::Color::FromHex(0xfdf6e3), Engine::Color::FromHex(0xd0d0d0), {0.9f, 0.36f, 1.45f}, 0.21f, Extra::Chrome, false},
        {"SkinSnowman", Engine::Color::FromHex(0xffffff), Engine::Color::FromHex(0xe8f1ff), Engine::Color::FromHex(0xff8c1a), {0.9f, 0.34f, 1.45f}, 0.22f, Extra::Snowman, false},
        {"SkinReindeer", Engine::Color::FromHex(0x8b5a2b), Engine::Color::FromHex(0x5c3a1a), Engine::Color::FromHex(0xd9b382), {0.9f, 0.32f, 1.5f}, 0.22f, Extra::Antlers, false},
        {"SkinSleigh", Engine::Color::FromHex(0xc0392b), Engine::Color::FromHex(0xf1c40f), Engine::Color::FromHex(0xf1c40f), {0.9f, 0.3f, 1.6f}, 0.2f, Extra::Runners, false},
        {"SkinGingerbread", Engine::Color::FromHex(0xb5651d), Engine::Color::FromHex(0x8b4513), Engine::Color::FromHex(0xffffff), {0.9f, 0.34f, 1.5f}, 0.22f, Extra::Icing, false},
    };
    return styles;
}

/// `mesh` with its vertices and normals turned by `rotation` (a fresh mesh).
std::shared_ptr<Engine::Mesh> Turned(const std::shared_ptr<Engine::Mesh>& mesh, const glm::quat& rotation) {
    std::vector<glm::vec3> positions = mesh->Positions();
    std::vector<glm::vec3> normals = mesh->Normals();
    for (auto& p : positions) p = rotation * p;
    for (auto& n : normals) n = rotation * n;
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Engine::Mesh> BoxMesh(const glm::vec3& size) {
    const std::string key = "Box" + std::to_string(size.x) + "x" + std::to_string(size.y) + "x" + std::to_string(size.z);
    return ContentAssets::Mesh(key, [size] { return Engine::Mesh::Box(size); });
}

std::shared_ptr<Engine::Mesh> SphereMesh(float radius) {
    return ContentAssets::Mesh("Sphere" + std::to_string(radius), [radius] { return Engine::Mesh::Sphere(radius, 16, 10); });
}

/// A wheel: a cylinder lying along x.
std::shared_ptr<Engine::Mesh> WheelMesh(float radius) {
    return ContentAssets::Mesh("Wheel" + std::to_string(radius), [radius] {
        return Turned(Engine::Mesh::Cylinder(radius, 0.16f, 16), Engine::Rotation::AngleAxis(90.0f, glm::vec3(0, 0, 1)));
    });
}

std::shared_ptr<Engine::Material> Paint(std::string_view skin, std::string_view part, const Engine::Color& color) {
    return ContentAssets::Material(std::string(skin) + "/" + std::string(part), color);
}

Engine::GameObject& Empty(Engine::GameObject& parent, std::string name, const glm::vec3& localPosition) {
    Engine::GameObject& child = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
    child.GetTransform().SetLocalPosition(localPosition);
    return child;
}

void AddExtras(Engine::GameObject& root, const SkinStyle& style, float roofY) {
    const auto accent = Paint(style.name, "Accent", style.accent);
    const float l = style.bodySize.z;
    const float w = style.bodySize.x;
    auto box = [&](const char* name, const glm::vec3& size, const glm::vec3& at, const std::shared_ptr<Engine::Material>& m) {
        ContentAssets::AddModel(root, name, BoxMesh(size), m, at);
    };
    switch (style.extra) {
    case Extra::None: break;
    case Extra::Spoiler: box("Spoiler", {w, 0.04f, 0.2f}, {0, roofY + 0.05f, -l / 2 + 0.1f}, accent); break;
    case Extra::TaxiSign: box("TaxiSign", {0.3f, 0.1f, 0.14f}, {0, roofY + 0.27f, -0.1f}, accent); break;
    case Extra::PoliceLights:
        box("LightBlue", {0.16f, 0.08f, 0.12f}, {-0.1f, roofY + 0.26f, -0.1f}, accent);
        box("LightRed", {0.16f, 0.08f, 0.12f}, {0.1f, roofY + 0.26f, -0.1f}, Paint(style.name, "Red", Engine::Color::FromHex(0xff2222)));
        break;
    case Extra::RoofRack: box("RoofRack", {0.6f, 0.05f, 0.6f}, {0, roofY + 0.26f, -0.15f}, accent); break;
    case Extra::RollBar: box("RollBar", {0.7f, 0.3f, 0.06f}, {0, roofY + 0.1f, -0.2f}, accent); break;
    case Extra::Cargo: box("Cargo", {w - 0.05f, 0.3f, 0.7f}, {0, roofY + 0.15f, -l / 2 + 0.4f}, accent); break;
    case Extra::Chrome: box("Bumper", {w + 0.04f, 0.08f, 0.1f}, {0, roofY - 0.25f, l / 2}, accent); break;
    case Extra::Snowman:
        ContentAssets::AddModel(root, "Head", SphereMesh(0.18f), Paint(style.name, "Snow", Engine::Color::White()), {0, roofY + 0.4f, -0.1f});
        box("Nose", {0.05f, 0.05f, 0.15f}, {0, roofY + 0.4f, 0.1f}, accent);
        break;
    case Extra::Antlers:
        box("AntlerLeft", {0.04f, 0.3f, 0.04f}, {-0.18f, roofY + 0.35f, -0.1f}, accent);
        box("AntlerRight", {0.04f, 0.3f, 0.04f}, {0.18f, roofY + 0.35f, -0.1f}, accent);
        ContentAssets::AddModel(root, "Nose", SphereMesh(0.07f), Paint(style.name, "Red", Engine::Color::FromHex(0xff2222)), {0, roofY - 0.12f, l / 2 + 0.03f});
        break;
    case Extra::Runners:
        box("RunnerLeft", {0.05f, 0.05f, l + 0.2f}, {-w / 2, 0.05f, 0}, accent);
        box("RunnerRight", {0.05f, 0.05f, l + 0.2f}, {w / 2, 0.05f, 0}, accent);
        break;
    case Extra::Icing:
        box("IcingFront", {w + 0.02f, 0.04f, 0.04f}, {0, roofY - 0.02f, l / 2}, accent);
        box("IcingBack", {w + 0.02f, 0.04f, 0.04f}, {0, roofY - 0.02f, -l / 2}, accent);
        break;
    }
}

void BuildStyle(Engine::GameObject& root, const SkinStyle& style) {
    auto& view = root.AddComponent<Core::CarView>();
    const glm::vec3 size = style.bodySize;
    const float r = style.wheelRadius;
    const float bodyBottom = r * 0.9f;
    const float bodyCenterY = bodyBottom + size.y / 2.0f;
    view.carBodyMesh = ContentAssets::AddModel(root, "Body", BoxMesh(size), Paint(style.name, "Body", style.body),
                                               {0.0f, bodyCenterY, 0.0f});
    const float roofY = bodyBottom + size.y;
    const glm::vec3 cabin{size.x * 0.8f, 0.24f, size.z * 0.45f};
    ContentAssets::AddModel(root, "Cabin", BoxMesh(cabin), Paint(style.name, "Cabin", style.cabin),
                            {0.0f, roofY + cabin.y / 2.0f, -size.z * 0.08f});
    AddExtras(root, style, roofY);

    const auto tyre = ContentAssets::Material("Tyre", Engine::Color::FromHex(0x1e1e1e));
    const float wheelX = size.x / 2.0f;
    const float axleZ = size.z * 0.32f;
    struct Corner { const char* name; float x; float z; bool front; };
    const Corner corners[] = {{"FrontLeft", -wheelX, axleZ, true}, {"FrontRight", wheelX, axleZ, true},
                              {"RearLeft", -wheelX, -axleZ, false}, {"RearRight", wheelX, -axleZ, false}};
    for (const Corner& c : corners) {
        // Front wheels hang under a steering knuckle, so steering (about y) and spinning (about x)
        // never fight over one rotation.
        Engine::GameObject& mount = Empty(root, std::string("Steer") + c.name, {c.x, r, c.z});
        if (c.front) view.wheels.emplace_back(mount.GetTransform());
        Engine::MeshRenderer& wheel = ContentAssets::AddModel(mount, std::string("Wheel") + c.name, WheelMesh(r), tyre);
        view.spinningWheels.emplace_back(wheel.GetTransform());
    }
    view.reverseWheelsRotation = style.reverseWheelsRotation;
    view.trailPositions.emplace_back(Empty(root, "TrailLeft", {-wheelX + 0.08f, 0.05f, -size.z / 2.0f}).GetTransform());
    view.trailPositions.emplace_back(Empty(root, "TrailRight", {wheelX - 0.08f, 0.05f, -size.z / 2.0f}).GetTransform());
}

/// The parts both car templates share: the body, the floor sensor, the rolling mesh holder with its
/// placeholder skin. `car` is the car component, already added to `root`.
void BuildCar(Engine::GameObject& root, Core::Car& car) {
    root.SetLayer(CarLayer);

    auto& body = root.AddComponent<Engine::Rigidbody>();
    body.SetMass(CarMassKilograms);
    body.SetDrag(CarDragPerSecond);
    // The car turns by its own rotation and never tips; bumps push it, they do not spin it.
    body.SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    // Still in the menu until the match starts (StartMotion makes it dynamic).
    body.SetIsKinematic(true);
    body.SetSleepingAllowed(false);
    // The bot's floor probe starts inside the car: its own colliders must not answer.
    body.SetExcludeFromQueries(true);
    car.rigidBody = body;

    auto& hull = root.AddComponent<Engine::CapsuleCollider>();
    hull.SetDirection(2);
    hull.SetRadius(BodyRadius);
    hull.SetHeight(BodyLength);
    hull.SetCenter({0.0f, BodyRadius, 0.0f});
    hull.SetFriction(CarFriction);

    auto& sensor = root.AddComponent<Engine::BoxCollider>();
    sensor.SetIsTrigger(true);
    sensor.SetSize(SensorSize);
    sensor.SetCenter({0.0f, 0.0f, 0.0f});
    sensor.SetEnabled(false);
    car.triggerCollider = sensor;

    Engine::GameObject& mesh = Empty(root, "Mesh", glm::vec3(0.0f));
    mesh.SetLayer(CarLayer);
    car.meshTransform = mesh.GetTransform();
    Engine::GameObject& skin = Empty(mesh, std::string(PlaceholderSkin), glm::vec3(0.0f));
    BuildSkin(skin, PlaceholderSkin);
    skin.SetLayerRecursively(CarLayer);
    car.skinObject = skin;
}

}  // namespace

const std::vector<std::string_view>& SkinNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const SkinStyle& style : Styles()) all.push_back(style.name);
        return all;
    }();
    return names;
}

bool BuildSkin(Engine::GameObject& root, std::string_view skinName) {
    for (const SkinStyle& style : Styles()) {
        if (style.name != skinName) continue;
        BuildStyle(root, style);
        return true;
    }
    return false;
}

void RegisterCarTemplates() {
    for (const SkinStyle& style : Styles()) {
        if (Engine::TemplateLibrary::Find(style.name)) continue;
        const SkinStyle copy = style;
        
            Engine::TemplateLibrary::Make(std::string(style.name), [copy](Engine::GameObject& root) { BuildStyle(root, copy); });
    }
    if (!Engine::TemplateLibrary::Find(PlayerCarTemplate))
        Engine::TemplateLibrary::Make(std::string(PlayerCarTemplate), [](Engine::GameObject& root) {
            BuildCar(root, root.AddComponent<Core::Car>());
        });
    if (!Engine::TemplateLibrary::Find(BotCarTemplate))
        Engine::TemplateLibrary::Make(std::string(BotCarTemplate), [](Engine::GameObject& root) {
            auto& bot = root.AddComponent<Core::BotCar>();
            BuildCar(root, bot);
            Engine::GameObject& plate = Empty(root, "NamePlate", {0.0f, NamePlateHeight, 0.0f});
            auto& label = plate.AddComponent<Engine::TextLabel>();
            label.SetSize(0.35f);
            label.SetAnchor(Engine::TextAnchor::Bottom);
            bot.carName = label;
        });
}

}  // namespace Quorvane::Content
