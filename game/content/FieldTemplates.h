#pragma once

#include <memory>
#include <string_view>

namespace Engine {
class Material;
}

namespace Quorvane::Content {

inline constexpr std::string_view HexagonTemplate = "Hexagon";
/// The outline where a hidden tile will rise again.
inline constexpr std::string_view HexagonGhostTemplate = "HexagonGhost";
/// The vertical texture offset every resting tile starts its colour change from.
inline constexpr float TileRestOffset = 0.9f;

/// Registers the floor tile.
void RegisterFieldTemplates();

/// The material all resting tiles share.
std::shared_ptr<Engine::Material> TileMaterial();

}  // namespace Quorvane::Content
