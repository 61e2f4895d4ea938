#include "game/content/CarTemplates.h"

#include <map>
#include <optional>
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
#include "game/content/SkinModels.h"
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
constexpr float NamePlateHeight = 1.5f;

/// A skin's meshes, made once per run and shared by every car wearing the skin: the whole model
/// (body and top in one mesh, one draw per skin), and the body alone, whose box places the
/// rocket launcher.
struct SkinMeshes {
    std::shared_ptr<Engine::Mesh> model;
    std::shared_ptr<Engine::Mesh> body;
    SkinModel parts;
};

const SkinMeshes* FindSkinMeshes(std::string_view name) {
    static std::map<std::string, SkinMeshes, std::less<>> made;
    if (auto found = made.find(name); found != made.end()) return &found->second;
    std::optional<SkinModel> model = MakeSkinModel(name);
    if (!model) return nullptr;
    SkinMeshes meshes;
    const std::string key(name);
    meshes.body = ContentAssets::Mesh(key + "/Body", [&] { return model->Body.Build(key + "/Body"); });
    meshes.model = ContentAssets::Mesh(key + "/Model", [&] {
        MeshKit whole = model->Body;
        whole.Add(model->Top);
        return whole.Build(key + "/Model");
    });
    meshes.parts = std::move(*model);
    return &made.emplace(key, std::move(meshes)).first->second;
}

/// Every skin paints with its vertices: one white material for all of them.
std::shared_ptr<Engine::Material> CarPaint() { return ContentAssets::Material("CarPaint", Engine::Color::White()); }

std::shared_ptr<Engine::Mesh> WheelMesh() {
    return ContentAssets::Mesh("Wheel", [] { return MakeWheel().Build("Wheel"); });
}

Engine::GameObject& Empty(Engine::GameObject& parent, std::string name, const glm::vec3& localPosition) {
    Engine::GameObject& child = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
    child.GetTransform().SetLocalPosition(localPosition);
    return child;
}

void BuildSkinObjects(Engine::GameObject& root, std::string_view name, const SkinMeshes& meshes) {
    auto& view = root.AddComponent<Core::CarView>();
    const SkinModel& model = meshes.parts;
    // The whole skin draws in one call and drops the car's one blob.
    ContentAssets::AddModel(root, "Model", meshes.model, CarPaint());
    // The body below the belt line is the car view's body mesh: its box puts the rocket launcher
    // on the bonnet, not up at the roof. It is drawn as part of the model above, so its own
    // renderer stays off.
    Engine::MeshRenderer& body = ContentAssets::AddModel(root, "Body", meshes.body, CarPaint());
    body.SetCastShadows(false);
    body.SetEnabled(false);
    view.carBodyMesh = body;

    // All wheels share one mesh and batch together; the skin's material tints the hubs.
    const auto hub = ContentAssets::Material(std::string(name) + "/Wheel", model.Hub);
    struct Corner { const char* name; float side; bool front; };
    const Corner corners[] = {{"FrontLeft", -1.0f, true}, {"FrontRight", 1.0f, true}, {"RearLeft", -1.0f, false},
                              {"RearRight", 1.0f, false}};
    for (const Corner& c : corners) {
        const Axle& axle = c.front ? model.Front : model.Rear;
        // Front wheels hang under a steering knuckle, so steering (about y) and spinning (about x)
        // never fight over one rotation.
        Engine::GameObject& mount = Empty(root, std::string("Steer") + c.name, {c.side * axle.HalfTrack, axle.Radius, axle.Z});
        if (c.front) view.wheels.emplace_back(mount.GetTransform());
        Engine::MeshRenderer& wheel = ContentAssets::AddModel(mount, std::string("Wheel") + c.name, WheelMesh(), hub);
        wheel.SetCastShadows(false);
        wheel.GetTransform().SetLocalScale({axle.Width, axle.Radius, axle.Radius});
        view.spinningWheels.emplace_back(wheel.GetTransform());
    }
    view.reverseWheelsRotation = model.ReverseWheelsRotation;
    // The trails come off the rear tyres where they meet the ground.
    const float trailZ = model.Rear.Z - 0.5f * model.Rear.Radius;
    view.trailPositions.emplace_back(Empty(root, "TrailLeft", {-model.Rear.HalfTrack, 0.05f, trailZ}).GetTransform());
    view.trailPositions.emplace_back(Empty(root, "TrailRight", {model.Rear.HalfTrack, 0.05f, trailZ}).GetTransform());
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

const std::vector<std::string_view>& SkinNames() { return SkinModelNames(); }

bool BuildSkin(Engine::GameObject& root, std::string_view skinName) {
    const SkinMeshes* meshes = FindSkinMeshes(skinName);
    if (meshes == nullptr) return false;
    BuildSkinObjects(root, skinName, *meshes);
    return true;
}

void RegisterCarTemplates() {
    for (std::string_view name : SkinNames()) {
        if (Engine::TemplateLibrary::Find(name)) continue;
        const std::string key(name);
        Engine::TemplateLibrary::Make(key, [key](Engine::GameObject& root) { BuildSkin(root, key); });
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
            // Dark ink over the bright field reads at a glance on a small screen; a line of text
            // about half a car wide.
            label.SetSize(0.4f);
            label.SetColor(Engine::Color::FromHex(0x1b2b4b));
            label.SetAnchor(Engine::TextAnchor::Bottom);
            bot.carName = label;
        });
}

}  // namespace Quorvane::Content
