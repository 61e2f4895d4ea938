#include "game/content/FieldTemplates.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/content/Content.h"
#include "game/content/ContentAssets.h"
#include "game/core/Hexagon.h"

namespace Quorvane::Content {

namespace {

// The tile: a hexagonal prism whose top face is the tile's origin, so that a car standing at
// `fieldHeight` stands on it. The collider has the full radius (neighbours touch edge to edge and
// a car rolls over the seams); the model is a little smaller, so that the seams show.
constexpr float TileRadius = 1.0f;
constexpr float TileThickness = 0.5f;
constexpr float TileModelRadius = 0.95f;
constexpr float TileBevel = 0.06f;

/// The tile's colour strip, sampled at one height given by the texture offset: the resting colour
/// at the rest offset, warming up to the touched colour at 0.1, where the tile starts to sink.
std::shared_ptr<Engine::Texture> TileTexture() {
    static const std::shared_ptr<Engine::Texture> texture = [] {
        constexpr int Rows = 32;
        auto made = std::make_shared<Engine::Texture>("TileStrip", 1, Rows);
        const Engine::Color rest = Engine::Color::FromHex(0x7fd6e8);
        const Engine::Color warm = Engine::Color::FromHex(0xffd166);
        const Engine::Color hot = Engine::Color::FromHex(0xef476f);
        for (int row = 0; row < Rows; ++row) {
            const float v = (static_cast<float>(row) + 0.5f) / Rows;
            // 0.1 (hot) ... 0.5 (warm) ... the rest offset and above (rest).
            const float t = Engine::Mathf::InverseLerp(0.1f, TileRestOffset, v);
            const Engine::Color c = t < 0.5f ? Engine::Color::Lerp(hot, warm, t * 2.0f) : Engine::Color::Lerp(warm, rest, (t - 0.5f) * 2.0f);
            made->SetPixel(0, row, c);
        }
        made->SetWrap(Engine::TextureWrap::Clamp);
        made->SetMipmaps(false);
        return made;
    }();
    return texture;
}

/// Hexagon corners on ±x in the tile's own space: the field turns every tile 90 degrees about y,
/// which puts them on ±z, as the offset rows need.
std::vector<glm::vec3> HullPoints() {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.0f * Engine::Mathf::Deg2Rad;
        const glm::vec3 corner(std::cos(a) * TileRadius, 0.0f, std::sin(a) * TileRadius);
        points.push_back(corner);
        points.push_back(corner - glm::vec3(0.0f, TileThickness, 0.0f));
    }
    return points;
}

std::shared_ptr<Engine::Mesh> TileMesh() {
    return ContentAssets::Mesh("Tile", [] {
        auto mesh = Engine::Mesh::HexagonPrism(TileModelRadius, TileThickness, TileBevel);
        // The builder puts corners on ±z and centres the prism; turn it to match the hull (corners
        // on ±x) and lower it so that its top is the origin.
        const glm::quat turn = Engine::Rotation::AngleAxis(90.0f, glm::vec3(0, 1, 0));
        std::vector<glm::vec3> positions = mesh->Positions();
        std::vector<glm::vec3> normals = mesh->Normals();
        for (auto& p : positions) p = turn * p - glm::vec3(0.0f, TileThickness / 2.0f, 0.0f);
        for (auto& n : normals) n = turn * n;
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->RecalculateBounds();
        return mesh;
    });
}

struct SceneryStyle {
    std::string_view name;
    Engine::Color ground;
    Engine::Color props;
    Engine::Color accents;
};

const std::vector<SceneryStyle>& Sceneries() {
    static const std::vector<SceneryStyle> styles = {
        {"SceneryMeadow", Engine::Color::FromHex(0x6fbf5b), Engine::Color::FromHex(0x2e7d32), Engine::Color::FromHex(0x8d6e63)},
        {"SceneryDesert", Engine::Color::FromHex(0xe8c48a), Engine::Color::FromHex(0x5a8f3c), Engine::Color::FromHex(0xc1793b)},
        {"SceneryWinter", Engine::Color::FromHex(0xe9f3fb), Engine::Color::FromHex(0x2f5d50), Engine::Color::FromHex(0x9fb8c8)},
        {"SceneryVolcano", Engine::Color::FromHex(0x4a3b36), Engine::Color::FromHex(0x2b2523), Engine::Color::FromHex(0xff5722)},
    };
    return styles;
}

void BuildScenery(Engine::GameObject& root, const SceneryStyle& style) {
    // The ground far below the field: touching it puts a car out.
    Engine::GameObject& ground = root.GetScene().CreateObject("Ground", &root.GetTransform());
    ground.SetLayer(GroundLayer);
    ground.AddComponent<Engine::PlaneCollider>();
    ContentAssets::AddModel(ground, "GroundModel",
                            ContentAssets::Mesh("GroundSlab", [] { return Engine::Mesh::Box({400.0f, 0.2f, 400.0f}); }),
                            ContentAssets::Material(std::string(style.name) + "/Ground", style.ground), {0.0f, -0.1f, 0.0f});
    // A ring of props around the field, well clear of where cars fall.
    const auto props = ContentAssets::Material(std::string(style.name) + "/Props", style.props);
    const auto accents = ContentAssets::Material(std::string(style.name) + "/Accents", style.accents);
    const auto trunk = ContentAssets::Mesh("PropTrunk", [] { return Engine::Mesh::Cylinder(0.4f, 3.0f, 10); });
    const auto crown = ContentAssets::Mesh("PropCrown", [] { return Engine::Mesh::Sphere(1.8f, 12, 8); });
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 22.5f * Engine::Mathf::Deg2Rad;
        const float distance = 24.0f + static_cast<float>(i % 3) * 6.0f;
        const glm::vec3 at(std::sin(a) * distance, 0.0f, std::cos(a) * distance);
        Engine::GameObject& prop = root.GetScene().CreateObject("Prop" + std::to_string(i), &root.GetTransform());
        prop.GetTransform().SetLocalPosition(at);
        ContentAssets::AddModel(prop, "Trunk", trunk, accents, {0.0f, 1.5f, 0.0f});
        ContentAssets::AddModel(prop, "Crown", crown, props, {0.0f, 4.0f, 0.0f});
    }
}

}  // namespace

std::shared_ptr<Engine::Material> TileMaterial() {
    static const std::shared_ptr<Engine::Material> material = [] {
        auto made = std::make_shared<Engine::Material>("Tile", Engine::Color::White(), Engine::Shading::Lit);
        made->SetMainTexture(TileTexture());
        // The whole top samples one height of the strip: the offset alone picks the colour.
        made->SetMainTextureScale({1.0f, 0.0f});
        made->SetMainTextureOffset({0.0f, TileRestOffset});
        return made;
    }();
    return material;
}

const std::vector<std::string_view>& SceneryNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const SceneryStyle& style : Sceneries()) all.push_back(style.name);
        return all;
    }();
    return names;
}

void RegisterFieldTemplates() {
    if (!Engine::TemplateLibrary::Find(HexagonTemplate))
        Engine::TemplateLibrary::Make(std::string(HexagonTemplate), [](Engine::GameObject& root) {
            root.SetLayer(HexagonLayer);
            // Kinematic, so that a sinking tile carries its speed into the contact: a car on it
            // sinks with it instead of hopping down after it. At rest it sleeps and costs nothing.
            auto& body = root.AddComponent<Engine::Rigidbody>();
            body.SetIsKinematic(true);
            body.SetUseGravity(false);
            auto& collider = root.AddComponent<Engine::ConvexHullCollider>();
            collider.SetPoints(HullPoints());
            auto& renderer = root.AddComponent<Engine::MeshRenderer>();
            renderer.SetMesh(TileMesh());
            renderer.SetSharedMaterial(TileMaterial());
            root.AddComponent<Core::Hexagon>().renderer = renderer;
        });
    for (const SceneryStyle& style : Sceneries()) {
        if (Engine::TemplateLibrary::Find(style.name)) continue;
        const SceneryStyle copy = style;
        
            Engine::TemplateLibrary::Make(std::string(style.name), [copy](Engine::GameObject& root) { BuildScenery(root, copy); });
    }
}

}  // namespace Quorvane::Content
