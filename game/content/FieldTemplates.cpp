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

// The tile's colour ramp: one column per part of the tile (top, bevel, sides), read at one
// height given by the material's vertical offset. Resting tiles sit at the rest offset; a touched
// tile's offset scrolls down to 0.1, brightening, then warming through yellow and orange to a
// hot pink, where it starts to sink. The colours are the surface's own: the sun high above
// brightens a flat top by about a third.
constexpr int RampRows = 32;
constexpr int RampColumns = 4;
constexpr float TopColumn = 0.5f / RampColumns;
constexpr float BevelColumn = 1.5f / RampColumns;
constexpr float SideColumn = 2.5f / RampColumns;

/// The top's colour at `heat` 0 (resting) .. 1 (about to sink).
Engine::Color RampColor(float heat) {
    struct Key {
        float at;
        std::uint32_t rgb;
    };
    static constexpr Key keys[] = {{0.0f, 0x52abcc}, {0.15f, 0x8fd0dc}, {0.35f, 0xdcc23a}, {0.65f, 0xdb8632}, {1.0f, 0xd63c5e}};
    for (std::size_t i = 1; i < std::size(keys); ++i)
        if (heat <= keys[i].at)
            return Engine::Color::Lerp(Engine::Color::FromHex(keys[i - 1].rgb), Engine::Color::FromHex(keys[i].rgb),
                                       (heat - keys[i - 1].at) / (keys[i].at - keys[i - 1].at));
    return Engine::Color::FromHex(keys[std::size(keys) - 1].rgb);
}

std::shared_ptr<Engine::Texture> TileTexture() {
    static const std::shared_ptr<Engine::Texture> texture = [] {
        auto made = std::make_shared<Engine::Texture>("TileRamp", RampColumns, RampRows);
        for (int row = 0; row < RampRows; ++row) {
            const float v = (static_cast<float>(row) + 0.5f) / RampRows;
            // 0 from a row below the rest offset up (so that sampling between rows there still
            // reads the resting colour), 1 at 0.1 and below.
            const float heat = 1.0f - Engine::Mathf::InverseLerp(0.1f, TileRestOffset - 1.0f / RampRows, v);
            const Engine::Color top = RampColor(heat);
            made->SetPixel(0, row, top);
            made->SetPixel(1, row, Shade(top, 0.35f));
            made->SetPixel(2, row, Shade(Engine::Color(top.r * 0.72f, top.g * 0.8f, top.b * 0.95f), -0.12f));
            made->SetPixel(3, row, Shade(top, -0.4f));
        }
        made->SetWrap(Engine::TextureWrap::Clamp);
        made->SetMipmaps(false);
        // Each face reads one colour of it: the renderer looks it up at the corners.
        made->SetColorTable(true);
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
        // Cut in by `TileBevel` at the corners is cut in by this much across each edge.
        Engine::EdgeBand band;
        band.Width = TileBevel * std::cos(30.0f * Engine::Mathf::Deg2Rad);
        band.UvShift = {BevelColumn - TopColumn, 0.0f};
        kit.BandedPolygon(top, {0, 1, 0}, white, {TopColumn, 0.5f}, band, TileBevel);
        for (std::size_t i = 0; i < 6; ++i) {
            const std::size_t j = (i + 1) % 6;
            kit.Polygon({top[i], top[j], bottom[j], bottom[i]}, top[i] + top[j], white,
                        std::vector<glm::vec2>(4, {SideColumn, 0.5f}));
        }
        return kit.Build("Tile");
    });
}

}  // namespace

std::shared_ptr<Engine::Material> TileMaterial() {
    static const std::shared_ptr<Engine::Material> material = [] {
        auto made = std::make_shared<Engine::Material>("Tile", Engine::Color::White(), Engine::Shading::Lit);
        made->SetMainTexture(TileTexture());
        // Each part samples one column at one height of the ramp: the offset alone picks the colour.
        made->SetMainTextureScale({1.0f, 0.0f});
        made->SetMainTextureOffset({0.0f, TileRestOffset});
        return made;
    }();
    return material;
}

void RegisterFieldTemplates() {
    if (Engine::TemplateLibrary::Find(HexagonTemplate)) return;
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
        root.AddComponent<Core::Hexagon>().renderer = renderer;
    });
}

}  // namespace Quorvane::Content
