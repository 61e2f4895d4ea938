#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Hexagon.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
}

namespace Quorvane::Core {

/// The floor of the arena: every tile, and the tiles in motion. The match controller (`Game`)
/// owns one for the whole run of the app and calls its four operations: `GenerateField` once,
/// `ResetField` before each new scene setup, `UpdateHexagons` every frame while cars are in play,
/// and `CarOnTouchedHexagon` from every car's `TouchedHexagon` event.
///
/// Tiles at rest cost nothing per frame: only the tiles in `touchedHexagons` are visited, and a
/// touch finds its tile with one hash look-up by scene object. Nothing is allocated per frame: the
/// linked list of tiles in motion is threaded through arrays sized once for the whole field.
class GameField {
public:
    /// Builds nothing yet; the tiles go into `scene` when `GenerateField` runs.
    GameField(Engine::Scene& scene, const Configuration::GameConfig& config);
    GameField(const GameField&) = delete;
    GameField& operator=(const GameField&) = delete;

    /// Creates the "Hexagons" object and the fieldSize × fieldSize tiles under it, row by row
    /// along z, tile by tile along x, odd rows shifted by half a tile. Called once.
    void GenerateField();
    /// Puts every tile in motion back at rest at once: shared material, full height, active.
    void ResetField();
    /// One frame of the tile cycle (frame time `Engine::Time::DeltaTime()`), for the tiles in
    /// motion only; each tile moves by at most one state per call. Throws std::out_of_range naming
    /// "state" if a tile at rest is found in motion (an internal error; unreachable).
    void UpdateHexagons();
    /// A car's trigger volume entered `hexagonGO`, a tile's object: a tile at rest starts colouring
    /// and joins the tiles in motion; a tile already in motion is left alone. An object that is not
    /// a tile of this field is an error of the scene: it is logged and ignored.
    void CarOnTouchedHexagon(Engine::GameObject& hexagonGO);

    // ---- Read access (the match controller, screens and tests) ----
    /// Every tile, in creation order (row by row).
    std::size_t HexagonCount() const { return tiles.size(); }
    Hexagon* HexagonAt(std::size_t index) const { return tiles[index].Get(); }
    /// The tile on `hexagonGO`, or nullptr when it is not one of the field's.
    Hexagon* FindHexagon(const Engine::GameObject& hexagonGO) const;
    /// The tiles in motion, in the order they were touched (a new vector; not for per-frame use).
    std::vector<Hexagon*> TouchedHexagons() const;
    std::size_t TouchedCount() const { return touchedCount; }
    /// The "Hexagons" object that holds the tiles (nullptr before `GenerateField`).
    Engine::GameObject* Root() const { return root.Get(); }

private:
    static void PrepareMaterialCopies(Engine::GameObject& tile, std::size_t tileCount);
    static constexpr std::int32_t None = -1;

    /// Threads tile `index` onto the end of the list of tiles in motion.
    void Append(std::int32_t index);
    /// Unthreads tile `index`; returns the index that followed it.
    std::int32_t Remove(std::int32_t index);
    /// Runs one frame of `hexagon`'s state; true when it came to rest and must leave the list.
    bool Advance(Hexagon& hexagon, float deltaSeconds) const;

    /// The outline standing where hidden tile `index` will rise again: taken from the free ones
    /// (made the first time more are hidden at once than ever before) and given back as it rises.
    void ShowGhost(std::int32_t index);
    void HideGhost(std::int32_t index);

    Engine::Scene& scene;
    const Configuration::GameConfig& config;
    Engine::Ref<Engine::GameObject> root;
    std::vector<Engine::Ref<Engine::GameObject>> ghostOf;
    std::vector<Engine::Ref<Engine::GameObject>> freeGhosts;

    /// Every tile of the field, by the packed handle of its scene object.
    std::unordered_map<std::uint64_t, std::int32_t> hexagons;
    std::vector<Engine::Ref<Hexagon>> tiles;

    /// The doubly linked list of tiles in motion (`touchedHexagons`), in touch order: a tile is in
    /// it exactly when its state is not Default.
    struct Link {
        std::int32_t previous = None;
        std::int32_t next = None;
    };
    std::vector<Link> touchedHexagons;
    std::int32_t touchedHead = None;
    std::int32_t touchedTail = None;
    std::size_t touchedCount = 0;
};

}  // namespace Quorvane::Core
