/*
 * Registers a scene builder with the application under the name "DemoScene", and builds that scene
 * entirely in code. Build lays out a field of tiles that start with one mesh and one material
 * between them, and hands their renderers to a TileCycler on the parent object. Each frame the
 * cycler runs its picked tiles through a timed sequence and returns them to the shared material
 * and their rest height. The boxes are independent of the field: each carries its own Circler,
 * which recomputes position and heading from an angle.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"

namespace Quorvane::Demo {
namespace {

constexpr float TileRadius = 1.0f;
constexpr float TileHeight = 0.8f;

/// Colours a tile runs through when touched, bottom to top of a 1 x 4 ramp.
std::shared_ptr<Engine::Texture> MakeRamp() {
    auto ramp = std::make_shared<Engine::Texture>("Tile ramp", 1, 4);
    const Engine::Color colours[4] = {Engine::Color::FromHex(0x58b4e8), Engine::Color::FromHex(0xffe066),
                                      Engine::Color::FromHex(0xff9f43), Engine::Color::FromHex(0xff5e7e)};
    for (int y = 0; y < 4; ++y) ramp->SetPixel(0, y, colours[y]);
    // Point filtering without mipmaps keeps the four colours as hard steps, so a tile shows one
    // flat colour and not a blend of two neighbours.
    ramp->SetFilter(Engine::TextureFilter::Point);
    ramp->SetMipmaps(false);
    return ramp;
}

/// Picks a tile now and then and runs it through colour, sink, hide and rise.
class TileCycler : public Engine::Component {
public:
    // Plain pointers, not owned: the renderers must live as long as this component. Build makes
    // the tiles children of the object that carries it.
    std::vector<Engine::MeshRenderer*> Tiles;
    std::shared_ptr<Engine::Material> Shared;

    void Update() override {
        const float dt = Engine::Time::DeltaTime();
        // The timer starts at zero, so the first update already picks a tile. It is reset, not
        // topped up, so a long frame still picks only one. With a pick every 0.08 s and 4 s per
        // run, at most about 50 tiles are under way.
        spawnTimer -= dt;
        if (spawnTimer <= 0.0f && !Tiles.empty()) {
            spawnTimer = 0.08f;
            Engine::MeshRenderer* tile = Tiles[static_cast<std::size_t>(Engine::Random::Index(static_cast<int>(Tiles.size())))];
            bool busy = false;
            for (const Active& a : active) busy = busy || a.Tile == tile;
            // A tile already under way is skipped and the pick is lost until the next interval.
            // Adding it twice would record a height in mid-fall as its RestY, and it would never
            // return to its true place.
            if (!busy) active.push_back({tile, 0.0f, tile->GetTransform().LocalPosition().y});
        }
        // The index moves on only when the entry stays, because a finished entry is replaced in
        // its slot.
        for (std::size_t i = 0; i < active.size();) {
            Active& a = active[i];
            a.Age += dt;
            Engine::Transform& t = a.Tile->GetTransform();
            glm::vec3 p = t.LocalPosition();
            if (a.Age < 0.6f) {
                // Steps through the three upper texels of the ramp, sampling each at its centre.
                // At Age 0.3 the floor gives 1, so the offset is 2 * 0.25 + 0.125 = 0.625, the
                // third texel.
                a.Tile->GetMaterial()->SetMainTextureOffset({0.0f, (std::floor(a.Age / 0.6f * 3.0f) + 1.0f) * 0.25f + 0.125f});
            } else if (a.Age < 2.0f) {
                // An accelerating fall from the rest height: at the end of this phase 1.4 * 1.4 *
                // 6 gives a depth of about 11.8.
                p.y = a.RestY - (a.Age - 0.6f) * (a.Age - 0.6f) * 6.0f;
            } else if (a.Age < 4.0f) {
                // Rises at a steady 6 units per second from 12 below, so after its 2 seconds it
                // meets RestY exactly.
                p.y = a.RestY - 12.0f + (a.Age - 2.0f) * 6.0f;
                // The colour is dropped while the tile is far down, so it comes up looking like
                // the untouched ones.
                if (a.Tile->HasPrivateMaterial()) a.Tile->SetSharedMaterial(Shared);
            } else {
                p.y = a.RestY;
                t.SetLocalPosition(p);
                // Order does not matter here, so the last entry fills the gap. The loop continues
                // without advancing, so the moved entry still gets its update this frame.
                active[i] = active.back();
                active.pop_back();
                continue;
            }
            t.SetLocalPosition(p);
            ++i;
        }
    }

private:
    struct Active {
        Engine::MeshRenderer* Tile;
        float Age;
        // Local height at the moment of picking; every later height is computed from it, so no
        // error builds up.
        float RestY;
    };
    std::vector<Active> active;
    float spawnTimer = 0.0f;
};

/// Drives a box round a circle over the field.
class Circler : public Engine::Component {
public:
    glm::vec3 Centre{0.0f};
    float Radius = 8.0f;
    float DegreesPerSecond = 40.0f;
    // Degrees; the starting value sets where on the circle the box begins.
    float Phase = 0.0f;

    void Update() override {
        Phase += DegreesPerSecond * Engine::Time::DeltaTime();
        const float a = glm::radians(Phase);
        const glm::vec3 p = Centre + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * Radius;
        // The extra 90 degrees turn the box's long side along its path: at Phase 0 it stands on
        // the +z side of the centre, where the circle runs along x.
        GetTransform().SetPositionAndRotation(p, Engine::Rotation::Euler(0.0f, Phase + 90.0f, 0.0f));
    }
};

void Build(Engine::Scene& scene) {
    auto& world = scene.System<Engine::RenderWorld>();
    world.SetAmbientColor({0.42f, 0.45f, 0.55f});
    world.SetFogEnabled(true);
    world.SetFogColor(Engine::Color::FromHex(0xbfe3ff));
    world.SetFogDistances(35.0f, 90.0f);

    // Spacing of hexagons that stand on a corner: sqrt(3) radii between neighbours in a row, 1.5
    // radii between rows.
    const float dx = std::sqrt(3.0f) * TileRadius;
    const float dz = 1.5f * TileRadius;
    const int n = DemoFieldSize;
    // Centres the unshifted grid on the origin: with 30 tiles a side the first centre lies at
    // about x = -25.1, z = -21.75.
    const glm::vec3 origin(-dx * (n - 1) * 0.5f, 0.0f, -dz * (n - 1) * 0.5f);

    // Slightly smaller than the spacing assumes, which leaves a narrow gap between neighbouring
    // tiles.
    auto tileMesh = Engine::Mesh::HexagonPrism(TileRadius * 0.97f, TileHeight, 0.12f);
    auto tileMaterial = std::make_shared<Engine::Material>("Tile", Engine::Color::White());
    tileMaterial->SetMainTexture(MakeRamp());
    // A vertical scale of zero makes the whole tile sample one height of the ramp, chosen by the
    // offset alone; 0.125 is the centre of the bottom texel.
    tileMaterial->SetMainTextureScale({1.0f, 0.0f});
    tileMaterial->SetMainTextureOffset({0.0f, 0.125f});

    auto& field = scene.CreateObject("Field");
    auto& cycler = field.AddComponent<TileCycler>();
    cycler.Shared = tileMaterial;
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column) {
            auto& tile = scene.CreateObject("Tile", &field.GetTransform());
            // Odd rows move half a tile sideways so that they fit into the notches of the rows
            // beside them.
            const float shift = (row % 2) ? dx * 0.5f : 0.0f;
            tile.GetTransform().SetLocalPosition(origin + glm::vec3(column * dx + shift, -TileHeight * 0.5f, row * dz));
            auto& renderer = tile.AddComponent<Engine::MeshRenderer>();
            renderer.SetMesh(tileMesh);
            renderer.SetSharedMaterial(tileMaterial);
            renderer.SetCastShadows(false);
            cycler.Tiles.push_back(&renderer);
        }

    auto boxMesh = Engine::Mesh::Box({1.0f, 0.6f, 1.6f});
    // Both arrays need one entry per car. A raised DemoCarCount without a new name would leave a
    // null pointer, which the string concatenation below cannot take.
    const std::uint32_t colours[DemoCarCount] = {0xff4d6d, 0x4dabf7, 0x69db7c, 0xffd43b, 0xb197fc, 0xff922b};
    const char* names[DemoCarCount] = {"You", "Mia", "김민준", "佐藤", "Lukas", "王芳"};
    for (int i = 0; i < DemoCarCount; ++i) {
        auto& car = scene.CreateObject(std::string("Car ") + names[i]);
        auto& circler = car.AddComponent<Circler>();
        // Rings 2.5 apart keep the boxes, 1 wide, from meeting. Car 0 circles at radius 4 with +50
        // degrees per second, car 5 at 16.5 with -30.
        circler.Radius = 4.0f + 2.5f * static_cast<float>(i);
        circler.Phase = 60.0f * static_cast<float>(i);
        circler.DegreesPerSecond = (i % 2 ? -1.0f : 1.0f) * (50.0f - 4.0f * static_cast<float>(i));
        circler.Centre = {0.0f, 0.3f, 0.0f};
        auto& renderer = car.AddComponent<Engine::MeshRenderer>();
        renderer.SetMesh(boxMesh);
        renderer.SetSharedMaterial(std::make_shared<Engine::Material>("Car", Engine::Color::FromHex(colours[i])));
        auto& plate = scene.CreateObject("Name", &car.GetTransform());
        plate.GetTransform().SetLocalPosition({0.0f, 1.1f, 0.0f});
        auto& label = plate.AddComponent<Engine::TextLabel>();
        label.SetText(names[i]);
        label.SetSize(0.6f);
        if (i == 0) {
            auto& trail = scene.CreateObject("Trail", &car.GetTransform());
            trail.GetTransform().SetLocalPosition({0.0f, -0.2f, -0.8f});
            auto& particles = trail.AddComponent<Engine::ParticleSystem>();
            auto& s = particles.Settings();
            // World space leaves the particles where they were emitted, so they string out behind
            // the moving car instead of travelling with it.
            s.Space = Engine::SimulationSpace::World;
            s.RateOverTime = 40.0f;
            s.StartLifetime = {0.6f, 0.9f};
            s.StartSpeed = {0.2f, 0.6f};
            s.StartSize = {0.3f, 0.5f};
            s.StartColor = Engine::Color::FromHex(0xffd6e0);
            s.ColorOverLifetime = Engine::Gradient::TwoColors(Engine::Color::White(), Engine::Color(1, 1, 1, 0));
            // Room to spare: 40 particles a second living at most 0.9 s make about 36 at once.
            s.MaxParticles = 64;
        }
    }

    auto& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetRotation(Engine::Rotation::Euler(55.0f, -35.0f, 0.0f));
    sun.AddComponent<Engine::Light>().SetColor({1.0f, 0.97f, 0.9f});

    auto& eye = scene.CreateObject("Camera");
    eye.GetTransform().SetPosition({0.0f, 20.0f, -26.0f});
    eye.GetTransform().LookAt({0.0f, 0.0f, -2.0f});
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(60.0f);
    camera.SetClearColor(Engine::Color::FromHex(0x5aa9f0));
    // Well beyond the fog's end at 90, so distant things fade out before they could be clipped.
    camera.SetFarClipPlane(200.0f);
}

} // namespace

void RegisterDemoScene() { Engine::Application::RegisterScene("DemoScene", Build); }

} // namespace Quorvane::Demo
