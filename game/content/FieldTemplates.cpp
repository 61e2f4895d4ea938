#include "game/content/FieldTemplates.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/content/Content.h"
#include "game/content/ContentAssets.h"
#include "game/content/MeshKit.h"
#include "game/content/TilePalettes.h"
#include "game/core/Hexagon.h"

namespace Quorvane::Content {

namespace {

// The tile: a hexagonal slab whose top face is the tile's origin, so that a car standing at
// `fieldHeight` stands on it. The collider has the full radius (neighbours touch edge to edge and
// a car rolls over the seams); the model is a little smaller, so that the seams show.
constexpr float TileRadius = 1.0f;
constexpr float TileThickness = 0.5f;
constexpr float TileModelRadius = 0.95f;
constexpr float TileBevel = 0.08f;

// The tile's colour table (TilePalettes): a block of columns per visible state, a top and a bevel
// column per wedge of the top and one for the sides, read at one height given by the material's
// vertical offset. Resting tiles sit at the rest offset; a touched tile's offset scrolls down to
// 0.1 through the palette's warming colours, where it starts to sink. The horizontal offset picks
// the state's block, which marks some wedges: each state draws its own pattern.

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

/// The tile's model: corners on ±x like the hull, the top at the origin, the top edge bevelled.
/// The bevel is painted rather than cut: the top is six triangles from its middle, each banded
/// along its edge as if cut `TileBevel` in and down (a cut bevel would take twelve thin triangles
/// more, which a software rasterizer pays for dearly along every tile's rim). No bottom: the
/// camera is always above the field. The ramp's columns colour the parts; the material's offset
/// alone gives v.
std::shared_ptr<Engine::Mesh> TileMesh() {
    return ContentAssets::Mesh("Tile", [] {
        MeshKit kit;
        std::vector<glm::vec3> top, bottom;
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * 60.0f * Engine::Mathf::Deg2Rad;
            const glm::vec3 d(std::cos(a), 0.0f, std::sin(a));
            top.push_back(d * TileModelRadius);
            bottom.push_back(d * TileModelRadius - glm::vec3(0.0f, TileThickness, 0.0f));
        }
        const Engine::Color white = Engine::Color::White();
        // Cut in by `TileBevel` at the corners is cut in by this much across each edge; the bevel
        // reads the column beside its wedge's.
        Engine::EdgeBand band;
        band.Width = TileBevel * std::cos(30.0f * Engine::Mathf::Deg2Rad);
        band.UvShift = {TileColumnU, 0.0f};
        kit.BandedPolygon(top, {0, 1, 0}, white, {WedgeColumnU(0), 0.5f}, band, TileBevel);
        for (std::size_t i = 0; i < 6; ++i) {
            const std::size_t j = (i + 1) % 6;
            kit.Polygon({top[i], top[j], bottom[j], bottom[i]}, top[i] + top[j], white,
                        std::vector<glm::vec2>(4, {SideColumnU(), 0.5f}));
        }
        auto mesh = kit.Build("Tile");
        // The top's six wedges (three corners each, made first, from corner i to corner i + 1)
        // each read a column of their own, so that a state can mark some of them.
        std::vector<glm::vec2> uvs = mesh->Uvs();
        for (int wedge = 0; wedge < 6; ++wedge)
            for (int k = 0; k < 3; ++k) uvs[static_cast<std::size_t>(3 * wedge + k)].x = WedgeColumnU(wedge);
        mesh->SetUvs(std::move(uvs));
        return mesh;
    });
}

}  // namespace

std::shared_ptr<Engine::Material> TileMaterial() {
    static const std::shared_ptr<Engine::Material> material = [] {
        auto made = std::make_shared<Engine::Material>("Tile", Engine::Color::White(), Engine::Shading::Lit);
        made->SetMainTexture(TileTable(CurrentTilePalette()));
        // Each part samples one column at one height of the ramp: the offset alone picks the colour.
        made->SetMainTextureScale({1.0f, 0.0f});
        made->SetMainTextureOffset({0.0f, TileRestOffset});
        return made;
    }();
    return material;
}

/// The outline where a hidden tile will rise again: a thin hexagonal ring a hair above the rest
/// height, the tile's corners on ±x like the tile's own.
static std::shared_ptr<Engine::Mesh> GhostMesh() {
    return ContentAssets::Mesh("TileGhost", [] {
        MeshKit kit;
        constexpr float Outer = TileModelRadius - 0.02f;
        constexpr float Inner = TileModelRadius - 0.11f;
        const glm::vec3 lift(0.0f, 0.02f, 0.0f);
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * 60.0f * Engine::Mathf::Deg2Rad;
            const float b = static_cast<float>(i + 1) * 60.0f * Engine::Mathf::Deg2Rad;
            const glm::vec3 da(std::cos(a), 0.0f, std::sin(a)), db(std::cos(b), 0.0f, std::sin(b));
            kit.Polygon({da * Outer + lift, db * Outer + lift, db * Inner + lift, da * Inner + lift}, {0, 1, 0},
                        Engine::Color::White());
        }
        return kit.Build("TileGhost");
    });
}

void RegisterFieldTemplates() {
    if (Engine::TemplateLibrary::Find(HexagonTemplate)) return;
    Engine::TemplateLibrary::Make(std::string(HexagonGhostTemplate), [](Engine::GameObject& root) {
        auto& renderer = root.AddComponent<Engine::MeshRenderer>();
        renderer.SetMesh(GhostMesh());
        renderer.SetSharedMaterial(GhostMaterial());
        renderer.SetCastShadows(false);
    });
    Engine::TemplateLibrary::Make(std::string(HexagonTemplate), [](Engine::GameObject& root) {
        root.SetLayer(HexagonLayer);
        // Kinematic, so that a sinking tile carries its speed into the contact: a car on it sinks
        // with it instead of hopping down after it. At rest it sleeps and costs nothing.
        auto& body = root.AddComponent<Engine::Rigidbody>();
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        auto& collider = root.AddComponent<Engine::ConvexHullCollider>();
        collider.SetPoints(HullPoints());
        auto& renderer = root.AddComponent<Engine::MeshRenderer>();
        renderer.SetMesh(TileMesh());
        renderer.SetSharedMaterial(TileMaterial());
        // A field of tiles drops no blobs: only cars do.
        renderer.SetCastShadows(false);
        auto& hexagon = root.AddComponent<Core::Hexagon>();
        hexagon.renderer = renderer;
        hexagon.ghostPrefab = Engine::TemplateLibrary::Find(HexagonGhostTemplate);
        for (const Core::HexagonState state : {Core::HexagonState::Coloring, Core::HexagonState::Drop, Core::HexagonState::Lift})
            hexagon.stateCueOffsets[static_cast<std::size_t>(state)] = StateCueOffset(state);
    });
}

}  // namespace Quorvane::Content
