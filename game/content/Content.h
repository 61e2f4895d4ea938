#pragma once

#include <string>

namespace Engine {
class Template;
}

/// Everything an editor would author for the match: the templates of the tile, the cars and their
/// skins, the trails, the glove, the rocket, the effects, the level scenery and the sound player,
/// and the game's physics layers, and the sprites the tuning asset names. All made in code: merged
/// vertex-coloured meshes, particles with painted shapes, pictures painted pixel by pixel.
namespace Quorvane::Content {

// The game's layers. The tuning asset names the same numbers (`carLayerMask` = 1 << CarLayer,
// `hexagonLayer`, `safeIslandLayer`, `groundLayer`); a test keeps them in step.
inline constexpr int CarLayer = 8;
inline constexpr int HexagonLayer = 9;
inline constexpr int SafeIslandLayer = 10;
inline constexpr int GroundLayer = 11;
/// Fired rockets: they meet cars only.
inline constexpr int RocketLayer = 12;

/// Names the layers, sets which layers meet, and registers every template with
/// Engine::TemplateLibrary. Safe to call again: templates already registered are kept.
void RegisterAll();

/// For the tuning asset's loader: "" when `skin` is a usable skin (its tree carries a car view
/// with a body mesh), else what it lacks.
std::string CheckSkin(const Engine::Template& skin);

}  // namespace Quorvane::Content
