#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class Material;
}

namespace Quorvane::Content {

inline constexpr std::string_view HexagonTemplate = "Hexagon";
/// The vertical texture offset every resting tile starts its colour change from.
inline constexpr float TileRestOffset = 0.9f;

/// The scenery of each level block, in the order of the tuning asset's `levels`.
const std::vector<std::string_view>& SceneryNames();

/// Registers the floor tile and the level sceneries (each with the ground far below the field).
void RegisterFieldTemplates();

/// The material all resting tiles share.
std::shared_ptr<Engine::Material> TileMaterial();

}  // namespace Quorvane::Content
