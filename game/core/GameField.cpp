/*
 * Builds a grid of floor tiles and runs the cycle of the ones a car has touched. GenerateField
 * must come first: it fills the handle map and gives each tile one index that `tiles`,
 * `touchedHexagons` and `ghostOf` share. CarOnTouchedHexagon turns a scene object into that index
 * and links the tile into the list in motion. UpdateHexagons walks the list, lets Advance change
 * state, height and texture offset, then puts up or takes down outlines and unlinks tiles that
 * came to rest. ResetField empties the same list at once.
 */
#include "game/core/GameField.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/configuration/GameConfig.h"

namespace Quorvane::Core {

namespace {

/// The tile's texture stops scrolling here; below it the tile starts to sink.
constexpr float ColoredOffset = 0.1f;

void SetHeight(Engine::Transform& transform, float y) {
    glm::vec3 p = transform.Position();
    p.y = y;
    transform.SetPosition(p);
}

/// The same for a tile whose world position `p` was just read: a moving tile reads it once a frame.
void SetHeight(Engine::Transform& transform, glm::vec3 p, float y) {
    p.y = y;
    transform.SetPosition(p);
}

}  // namespace

GameField::GameField(Engine::Scene& scene, const Configuration::GameConfig& config) : scene(scene), config(config) {}

void GameField::GenerateField() {
    const std::int32_t n = config.FieldSize();
    const float radius = config.HexagonRadius();
    const float width = config.HexagonWidth();
    // Integer division truncating toward zero, then taken as a float: N = 3 gives -1 like N = 2.
    const float a = static_cast<float>(-(n / 2));

    Engine::GameObject& parent = scene.CreateObject("Hexagons");
    root = parent;
    // Both factors are widened before the product, so it is not computed in 32-bit signed
    // arithmetic.
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    hexagons.reserve(count);
    tiles.reserve(count);
    touchedHexagons.assign(count, Link{});

    const glm::quat rotation = Engine::Rotation::Euler(0.0f, 90.0f, 0.0f);
    // Rows lie 1.5 radii apart so that their hexagons interlock. With N = 5 and radius 1, `a` is
    // -2 and the rows stand at z = -2, -0.5, 1, 2.5 and 4.
    float z = radius + 1.5f * radius * a;
    for (std::int32_t i = 0; i < n; ++i) {
        // With width 2 and `a` = -2, even rows start at x = -4 and odd rows at -3.
        float x = width * a + (i % 2 == 0 ? 0.0f : width / 2.0f);
        for (std::int32_t j = 0; j < n; ++j) {
            Engine::GameObject& tile = scene.Instantiate(*config.HexagonPrefab(), glm::vec3(x, config.FieldHeight(), z),
                                                         rotation, &parent.GetTransform());
            Hexagon* hexagon = tile.GetComponent<Hexagon>();
            if (hexagon == nullptr) throw std::logic_error("the tile template " + config.HexagonPrefab()->Name() +
                                                           " carries no Hexagon");
            // The size before the insertion is the slot the tile is about to take, so this must
            // precede the `emplace_back`. For N = 3, the last tile of the second row gets 1 * 3 +
            // 2 = 5.
            hexagons.emplace(tile.Handle().Packed(), static_cast<std::int32_t>(tiles.size()));
            tiles.emplace_back(hexagon);
            x += width;
        }
        z += 1.5f * radius;
    }
    // All tiles come from one template, so the first one's material stands for the rest. A field
    // of size 0 has no tile to ask.
    if (!tiles.empty()) PrepareMaterialCopies(tiles.front()->GetGameObject(), count);
}

void GameField::PrepareMaterialCopies(Engine::GameObject& tile, std::size_t tileCount) {
    // A touched tile colours through a private copy of its material until it vanishes: copies for
    // as many tiles as colour at once at the most (a few cars eating a row each) are made now, as
    // the level loads, instead of at the touches in play.
    const auto* renderer = tile.GetComponent<Engine::MeshRenderer>();
    // The cap bounds the copies: a 10 × 10 field asks for 100, a 20 × 20 field for 256 rather than
    // 400.
    if (renderer && renderer->SharedMaterial())
        Engine::MeshRenderer::PrepareMaterialCopies(*renderer->SharedMaterial(), std::min<std::size_t>(tileCount, 256));
}

void GameField::ResetField() {
    // The loop has no step of its own: Remove clears the node's links and hands back the follower,
    // so reading `next` afterwards would end the walk early.
    for (std::int32_t index = touchedHead; index != None;) {
        Hexagon& hexagon = *tiles[static_cast<std::size_t>(index)];
        hexagon.ResetMaterial();
        hexagon.State = HexagonState::Default;
        // HideTime stays: a tile reset while hidden reappears that much sooner next time.
        SetHeight(hexagon.GetTransform(), config.FieldHeight());
        hexagon.GetGameObject().SetActive(true);
        // Does nothing for a tile that has no outline up.
        HideGhost(index);
        index = Remove(index);
    }
}

void GameField::ShowGhost(std::int32_t index) {
    Hexagon& hexagon = *tiles[static_cast<std::size_t>(index)];
    if (!hexagon.ghostPrefab) return;
    // Grown at the first outline to one slot per tile. Without an outline template it stays empty,
    // which HideGhost's range test allows for.
    if (ghostOf.size() < tiles.size()) ghostOf.resize(tiles.size());
    Engine::GameObject* ghost = nullptr;
    // A pooled reference may turn out empty; such entries are dropped until a live object is found
    // or the pool runs out.
    while (!ghost && !freeGhosts.empty()) {
        ghost = freeGhosts.back().Get();
        freeGhosts.pop_back();
    }
    if (!ghost) ghost = &scene.Instantiate(*hexagon.ghostPrefab, glm::vec3(0.0f), Engine::Rotation::Identity(),
                                           root ? &root->GetTransform() : nullptr);
    const glm::vec3 at = hexagon.GetTransform().Position();
    // Only x and z come from the tile: it has sunk below zero by now, while the outline belongs at
    // rest height.
    ghost->GetTransform().SetPositionAndRotation({at.x, config.FieldHeight(), at.z}, hexagon.GetTransform().Rotation());
    ghost->SetActive(true);
    ghostOf[static_cast<std::size_t>(index)] = ghost;
}

void GameField::HideGhost(std::int32_t index) {
    if (static_cast<std::size_t>(index) >= ghostOf.size()) return;
    Engine::Ref<Engine::GameObject>& shown = ghostOf[static_cast<std::size_t>(index)];
    if (Engine::GameObject* ghost = shown.Get()) {
        ghost->SetActive(false);
        // `shown` refers to the slot itself, so it is pooled before the reset below empties it.
        freeGhosts.push_back(shown);
    }
    shown.Reset();
}

void GameField::UpdateHexagons() {
    const float deltaSeconds = Engine::Time::DeltaTime();
    for (std::int32_t index = touchedHead; index != None;) {
        // Take the next node first: the current one may leave the list.
        const std::int32_t next = touchedHexagons[static_cast<std::size_t>(index)].next;
        Hexagon& hexagon = *tiles[static_cast<std::size_t>(index)];
        // Kept because Advance overwrites the state: the outline calls must happen only on the
        // frame that enters or leaves Hidden.
        const HexagonState before = hexagon.State;
        if (Advance(hexagon, deltaSeconds)) Remove(index);
        if (hexagon.State == HexagonState::Hidden && before != HexagonState::Hidden) ShowGhost(index);
        if (before == HexagonState::Hidden && hexagon.State != HexagonState::Hidden) HideGhost(index);
        index = next;
    }
}

bool GameField::Advance(Hexagon& hexagon, float deltaSeconds) const {
    Engine::Transform& transform = hexagon.GetTransform();
    switch (hexagon.State) {
    case HexagonState::Coloring: {
        Engine::Material& material = hexagon.Material();
        glm::vec2 offset = material.MainTextureOffset();
        // The offset counts down. At speed 0.5 and 0.02 s a frame it falls by 0.01, so 0.105
        // becomes 0.095, is clamped to 0.1, and the tile goes on to Drop.
        offset.y -= config.ColoringSpeed() * deltaSeconds;
        if (offset.y < ColoredOffset) {
            offset.y = ColoredOffset;
            hexagon.State = HexagonState::Drop;
        }
        material.SetMainTextureOffset(offset);
        // Must follow the offset write above, which still carries the old horizontal value and
        // would undo the new state's pattern.
        if (hexagon.State == HexagonState::Drop) hexagon.ShowStateCue();
        return false;
    }
    case HexagonState::Drop: {
        const glm::vec3 position = transform.Position();
        const float y = position.y - config.DropLiftSpeed() * deltaSeconds;
        SetHeight(transform, position, y);
        // World height zero, wherever the field floats.
        if (y < 0.0f) {
            hexagon.ResetMaterial();
            hexagon.GetGameObject().SetActive(false);
            hexagon.State = HexagonState::Hidden;
        }
        return false;
    }
    case HexagonState::Hidden:
        hexagon.HideTime += deltaSeconds;
        if (hexagon.HideTime > config.HideTime()) {
            hexagon.HideTime = 0.0f;
            // Solid and visible again at the low point where it vanished; it rises from there.
            hexagon.GetGameObject().SetActive(true);
            hexagon.State = HexagonState::Lift;
            // The private material was given up on vanishing, so this makes a new copy, which
            // starts from the shared material's vertical offset.
            hexagon.ShowStateCue();
        }
        return false;
    case HexagonState::Lift: {
        const glm::vec3 position = transform.Position();
        float y = position.y + config.DropLiftSpeed() * deltaSeconds;
        // Strictly above: a tile landing exactly on the field height stays in Lift for one more
        // frame. Any overshoot is cut back, so 1.03 over a height of 1 becomes 1.
        const bool arrived = y > config.FieldHeight();
        if (arrived) {
            y = config.FieldHeight();
            hexagon.State = HexagonState::Default;
            // At rest again: back on the material all resting tiles share.
            hexagon.ResetMaterial();
        }
        SetHeight(transform, position, y);
        return arrived;
    }
    case HexagonState::Default:
        throw std::out_of_range("state: Default state unsupported.");
    }
    // Reached only by a value that is none of the enumerators, since every case above returns or
    // throws.
    throw std::out_of_range("state: " + std::to_string(static_cast<std::int32_t>(hexagon.State)));
}

void GameField::CarOnTouchedHexagon(Engine::GameObject& hexagonGO) {
    const auto found = hexagons.find(hexagonGO.Handle().Packed());
    if (found == hexagons.end()) {
        Engine::Log::Error("{} touched as a floor tile but is not one of the field's", hexagonGO.Name());
        return;
    }
    Hexagon& hexagon = *tiles[static_cast<std::size_t>(found->second)];
    // A tile already colouring, sinking, hidden or rising is not restarted.
    if (hexagon.State != HexagonState::Default) return;
    // Set before the cue, which picks its pattern by state and returns at once for Default.
    hexagon.State = HexagonState::Coloring;
    hexagon.ShowStateCue();
    Append(found->second);
}

Hexagon* GameField::FindHexagon(const Engine::GameObject& hexagonGO) const {
    const auto found = hexagons.find(hexagonGO.Handle().Packed());
    return found == hexagons.end() ? nullptr : tiles[static_cast<std::size_t>(found->second)].Get();
}

std::vector<Hexagon*> GameField::TouchedHexagons() const {
    std::vector<Hexagon*> result;
    result.reserve(touchedCount);
    for (std::int32_t index = touchedHead; index != None; index = touchedHexagons[static_cast<std::size_t>(index)].next)
        result.push_back(tiles[static_cast<std::size_t>(index)].Get());
    return result;
}

// Tile 7 on an empty list becomes both head and tail; tile 3 after it gets `previous` = 7, tile 7
// gets `next` = 3, and the tail moves to 3.
void GameField::Append(std::int32_t index) {
    Link& link = touchedHexagons[static_cast<std::size_t>(index)];
    link.previous = touchedTail;
    link.next = None;
    if (touchedTail != None)
        touchedHexagons[static_cast<std::size_t>(touchedTail)].next = index;
    else
        touchedHead = index;
    touchedTail = index;
    ++touchedCount;
}

// Taking 3 out of 7, 3, 5 joins 7 to 5 and returns 5; taking out the last tile returns None. The
// tile must be in the list: an unlinked one has None on both sides, so head and tail would be
// cleared and the others lost.
std::int32_t GameField::Remove(std::int32_t index) {
    Link& link = touchedHexagons[static_cast<std::size_t>(index)];
    const std::int32_t next = link.next;
    if (link.previous != None)
        touchedHexagons[static_cast<std::size_t>(link.previous)].next = next;
    else
        touchedHead = next;
    if (next != None)
        touchedHexagons[static_cast<std::size_t>(next)].previous = link.previous;
    else
        touchedTail = link.previous;
    // Cleared last, since the relinking above still reads `link.previous`.
    link = Link{};
    --touchedCount;
    return next;
}

}  // namespace Quorvane::Core
