#pragma once

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/core/HexagonState.h"

namespace Engine {
class Material;
class MeshRenderer;
}  // namespace Engine

namespace Quorvane::Core {

/// One floor tile of the field (the component on the tile template "hexagonPrefab"). The field
/// (`GameField`) runs its cycle: at rest, colouring, sinking, hidden, rising. The colour change
/// scrolls the vertical texture offset of the tile's own copy of the material; at rest every tile
/// shares one material again, so the resting field draws as one batch.
class Hexagon : public Engine::Component {
public:
    /// The tile's renderer, set by the template.
    Engine::Ref<Engine::MeshRenderer> renderer;

    HexagonState State = HexagonState::Default;
    /// Seconds spent hidden so far in the current (or an interrupted) wait.
    float HideTime = 0.0f;

    /// The horizontal texture offset of each state's pattern, by `HexagonState` (set by the
    /// template; all 0: no patterns). The vertical offset stays the colour change's.
    std::array<float, 5> stateCueOffsets{};
    /// What stands where a hidden tile will rise again (an outline at rest height; set by the
    /// template; none: nothing shows there). No collider: cars fall through it.
    Engine::TemplatePtr ghostPrefab;
    /// Shows the current state's pattern: a tile in motion gets its own material with the state's
    /// horizontal offset. The field calls it as a tile starts colouring, sinking and rising; at
    /// rest and hidden the tile shares the common material.
    void ShowStateCue();

    /// The renderer's material for this tile alone: the first read after a reset makes a private
    /// copy of the shared material.
    Engine::Material& Material();
    /// Gives the renderer the shared material back, discarding the tile's private copy.
    void ResetMaterial();
    /// The material all resting tiles share, captured when the tile was created.
    const std::shared_ptr<Engine::Material>& SharedMaterial() const { return sharedMaterial; }

    void Awake() override;

private:
    std::shared_ptr<Engine::Material> sharedMaterial;
};

}  // namespace Quorvane::Core
