// Each state of a tile shows its own cue: the field gives a tile in motion its own material with
// the state's block of the colour table, puts an outline where a hidden tile will rise again,
// and gives a tile back at rest the shared material again.

#include <gtest/gtest.h>

#include "game/arena/Arena.h"
#include "game/arena/Ticker.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "game/content/FieldTemplates.h"
#include "game/content/TilePalettes.h"
#include "game/core/GameField.h"
#include "game/core/Hexagon.h"

namespace Quorvane::Core {
namespace {

TEST(TileCueTest, EveryStateInMotionShowsItsPatternAndRestSharesTheMaterial) {
    Testing::Arena arena([](nlohmann::ordered_json& json) { json["fieldSize"] = 2; });
    GameField field(arena.Scene(), arena.config);
    field.GenerateField();
    arena.Scene().CreateObject("Ticker").AddComponent<Testing::Ticker>().OnUpdate = [&] { field.UpdateHexagons(); };
    Hexagon& tile = *field.HexagonAt(0);

    field.CarOnTouchedHexagon(tile.GetGameObject());
    // Each state the tile passes through, with the pattern it shows there (checked once the
    // state is reached, and on every frame in it).
    const HexagonState cycle[] = {HexagonState::Coloring, HexagonState::Drop, HexagonState::Hidden, HexagonState::Lift};
    for (const HexagonState state : cycle) {
        SCOPED_TRACE(static_cast<int>(state));
        ASSERT_EQ(tile.State, state);
        int frames = 0;
        while (tile.State == state && frames++ < 2000) {
            // Where a hidden tile will rise again its outline stands, at rest height.
            Engine::GameObject* ghost = nullptr;
            for (const Engine::Transform* child : field.Root()->GetTransform().Children()) {
                Engine::GameObject& object = child->GetGameObject();
                if (object.Name() == Content::HexagonGhostTemplate && object.ActiveSelf()) ghost = &object;
            }
            EXPECT_EQ(ghost != nullptr, state == HexagonState::Hidden);
            if (state == HexagonState::Hidden) {
                EXPECT_FALSE(tile.renderer->HasPrivateMaterial());
                if (ghost) {
                    EXPECT_FLOAT_EQ(ghost->GetTransform().Position().y, arena.config.FieldHeight());
                    EXPECT_FLOAT_EQ(ghost->GetTransform().Position().x, tile.GetTransform().Position().x);
                }
            } else {
                ASSERT_TRUE(tile.renderer->HasPrivateMaterial());
                EXPECT_FLOAT_EQ(tile.Material().MainTextureOffset().x, Content::StateCueOffset(state));
            }
            arena.app.RunFrame();
        }
    }
    ASSERT_EQ(tile.State, HexagonState::Default);
    EXPECT_FALSE(tile.renderer->HasPrivateMaterial()) << "a tile back at rest shares the common material again";
    EXPECT_EQ(tile.renderer->SharedMaterial()->MainTextureOffset().x, 0.0f);
    EXPECT_NE(Content::StateCueOffset(HexagonState::Coloring), Content::StateCueOffset(HexagonState::Default));
}

}  // namespace
}  // namespace Quorvane::Core
