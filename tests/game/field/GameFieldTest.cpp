#include <cmath>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "game/arena/Arena.h"
#include "game/arena/Ticker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameField.h"
#include "game/core/Hexagon.h"

namespace Quorvane::Core {
namespace {

using Testing::Arena;

/// A field of `size` × `size` tiles, ticked every frame as the match controller does.
struct FieldScene {
    explicit FieldScene(int size, const Arena::Tuning& extra = {})
        : arena([size, extra](nlohmann::ordered_json& json) {
              json["fieldSize"] = size;
              if (extra) extra(json);
          }),
          field(arena.Scene(), arena.config) {
        field.GenerateField();
        ticker = &arena.Scene().CreateObject("Ticker").AddComponent<Testing::Ticker>();
        ticker->OnUpdate = [this] {
            if (ticking) field.UpdateHexagons();
        };
    }

    Hexagon& Tile(std::size_t index) { return *field.HexagonAt(index); }
    void Touch(std::size_t index) { field.CarOnTouchedHexagon(Tile(index).GetGameObject()); }
    float Height(std::size_t index) { return Tile(index).GetTransform().Position().y; }
    float Offset(std::size_t index) { return Tile(index).Material().MainTextureOffset().y; }
    void Frame() { arena.app.RunFrame(); }

    Arena arena;
    GameField field;
    Testing::Ticker* ticker = nullptr;
    bool ticking = true;
};

TEST(GameFieldLayoutTest, RowsAlongXOddRowsShiftedHalfATile) {
    const float w = 1.7320508f;
    struct Case {
        int size;
        glm::vec2 first;  // x, z of tile 0
        glm::vec2 second;  // tile 1
        glm::vec2 rowOneFirst;  // first tile of row 1 (when there is one)
        glm::vec2 last;
    };
    const std::vector<Case> cases = {
        {1, {0.0f, 1.0f}, {}, {}, {0.0f, 1.0f}},
        {2, {-w, -0.5f}, {0.0f, -0.5f}, {-w / 2, 1.0f}, {w / 2, 1.0f}},
        {3, {-w, -0.5f}, {0.0f, -0.5f}, {-w / 2, 1.0f}, {w, 2.5f}},
        {10, {-8.660254f, -6.5f}, {-6.928203f, -6.5f}, {-7.794229f, -5.0f}, {7.794229f, 7.0f}},
    };
    for (const Case& c : cases) {
        FieldScene scene(c.size);
        const auto n = static_cast<std::size_t>(c.size);
        ASSERT_EQ(scene.field.HexagonCount(), n * n) << "size " << c.size;
        auto at = [&](std::size_t i) {
            const glm::vec3 p = scene.Tile(i).GetTransform().Position();
            return glm::vec2(p.x, p.z);
        };
        EXPECT_NEAR(at(0).x, c.first.x, 1e-4f) << "size " << c.size;
        EXPECT_NEAR(at(0).y, c.first.y, 1e-4f) << "size " << c.size;
        if (n > 1) {
            EXPECT_NEAR(at(1).x, c.second.x, 1e-4f) << "size " << c.size;
            EXPECT_NEAR(at(1).y, c.second.y, 1e-4f) << "size " << c.size;
            EXPECT_NEAR(at(n).x, c.rowOneFirst.x, 1e-4f) << "size " << c.size;
            EXPECT_NEAR(at(n).y, c.rowOneFirst.y, 1e-4f) << "size " << c.size;
        }
        EXPECT_NEAR(at(n * n - 1).x, c.last.x, 1e-4f) << "size " << c.size;
        EXPECT_NEAR(at(n * n - 1).y, c.last.y, 1e-4f) << "size " << c.size;

        Engine::GameObject* root = scene.field.Root();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Name(), "Hexagons");
        for (std::size_t i = 0; i < n * n; ++i) {
            const Engine::Transform& t = scene.Tile(i).GetTransform();
            EXPECT_EQ(t.Parent(), &root->GetTransform());
            EXPECT_FLOAT_EQ(t.Position().y, scene.arena.config.FieldHeight());
            EXPECT_NEAR(t.EulerAngles().y, 90.0f, 1e-3f);
            EXPECT_EQ(scene.field.FindHexagon(t.GetGameObject()), &scene.Tile(i));
            EXPECT_EQ(scene.Tile(i).State, HexagonState::Default);
        }
        EXPECT_EQ(scene.field.TouchedCount(), 0u);
    }
}

TEST(GameFieldLayoutTest, NeighbouringTilesMeetEdgeToEdge) {
    // Centres of neighbours in a row are √3 R apart, and a row's tiles nest into the next row's:
    // the nearest tile of the next row is as far as a neighbour in the row.
    FieldScene scene(4);
    const glm::vec3 a = scene.Tile(5).GetTransform().Position();
    const glm::vec3 right = scene.Tile(6).GetTransform().Position();
    const glm::vec3 above = scene.Tile(9).GetTransform().Position();
    EXPECT_NEAR(glm::distance(a, right), 1.7320508f, 1e-4f);
    EXPECT_NEAR(glm::distance(a, above), 1.7320508f, 1e-4f);
}

TEST(GameFieldTest, TouchStartsARestingTileOnceAndKeepsTouchOrder) {
    FieldScene scene(3);
    scene.Touch(4);
    scene.Touch(4);  // the second car in the same step
    scene.Touch(1);
    EXPECT_EQ(scene.Tile(4).State, HexagonState::Coloring);
    EXPECT_EQ(scene.Tile(1).State, HexagonState::Coloring);
    ASSERT_EQ(scene.field.TouchedCount(), 2u);
    EXPECT_EQ(scene.field.TouchedHexagons(), (std::vector<Hexagon*>{&scene.Tile(4), &scene.Tile(1)}));
}

TEST(GameFieldTest, TileCycleColoursSinksHidesAndRisesBack) {
    FieldScene scene(2);
    const auto& config = scene.arena.config;
    const float startOffset = scene.Tile(0).SharedMaterial()->MainTextureOffset().y;
    ASSERT_GT(startOffset, 0.1f);
    scene.Touch(0);

    scene.Frame();
    EXPECT_EQ(scene.Tile(0).State, HexagonState::Coloring);
    EXPECT_NEAR(scene.Offset(0), startOffset - config.ColoringSpeed() / 60.0f, 1e-4f);
    // Only the tile's own copy scrolls; the resting tiles keep the shared material.
    EXPECT_FLOAT_EQ(scene.Tile(1).SharedMaterial()->MainTextureOffset().y, startOffset);
    EXPECT_FALSE(scene.Tile(1).renderer->HasPrivateMaterial());

    while (scene.Tile(0).State == HexagonState::Coloring) scene.Frame();
    EXPECT_EQ(scene.Tile(0).State, HexagonState::Drop);
    EXPECT_FLOAT_EQ(scene.Offset(0), 0.1f);
    // The drop starts in the frame after the colour change ended.
    EXPECT_FLOAT_EQ(scene.Height(0), config.FieldHeight());

    int dropFrames = 0;
    while (scene.Tile(0).State == HexagonState::Drop) {
        scene.Frame();
        ++dropFrames;
    }
    EXPECT_EQ(scene.Tile(0).State, HexagonState::Hidden);
    EXPECT_LT(scene.Height(0), 0.0f);
    EXPECT_FALSE(scene.Tile(0).GetGameObject().ActiveSelf());
    EXPECT_FALSE(scene.Tile(0).renderer->HasPrivateMaterial());
    EXPECT_NEAR(dropFrames, std::ceil(config.FieldHeight() / config.DropLiftSpeed() * 60.0f), 1.0f);

    const float lowPoint = scene.Height(0);
    int hiddenFrames = 0;
    while (scene.Tile(0).State == HexagonState::Hidden) {
        scene.Frame();
        ++hiddenFrames;
    }
    EXPECT_EQ(scene.Tile(0).State, HexagonState::Lift);
    EXPECT_NEAR(hiddenFrames, config.HideTime() * 60.0f, 1.5f);
    // Back, solid and visible, at the low point where it vanished.
    EXPECT_TRUE(scene.Tile(0).GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(scene.Height(0), lowPoint);
    EXPECT_FLOAT_EQ(scene.Tile(0).HideTime, 0.0f);

    while (scene.Tile(0).State == HexagonState::Lift) scene.Frame();
    EXPECT_EQ(scene.Tile(0).State, HexagonState::Default);
    EXPECT_FLOAT_EQ(scene.Height(0), config.FieldHeight());
    EXPECT_EQ(scene.field.TouchedCount(), 0u);
    const glm::vec3 p = scene.Tile(0).GetTransform().Position();
    EXPECT_NEAR(p.x, -1.7320508f, 1e-4f);
    EXPECT_NEAR(p.z, -0.5f, 1e-4f);
}

TEST(GameFieldTest, TouchingATileInMotionDoesNotRestartIt) {
    FieldScene scene(2, [](nlohmann::ordered_json& json) { json["hideTime"] = 0.05; });
    scene.Touch(0);
    while (scene.Tile(0).State != HexagonState::Lift) scene.Frame();
    scene.Frame();
    const float rising = scene.Height(0);
    scene.Touch(0);
    EXPECT_EQ(scene.Tile(0).State, HexagonState::Lift);
    EXPECT_EQ(scene.field.TouchedCount(), 1u);
    scene.Frame();
    EXPECT_GT(scene.Height(0), rising);

    while (scene.Tile(0).State != HexagonState::Default) scene.Frame();
    scene.Touch(0);
    EXPECT_EQ(scene.Tile(0).State, HexagonState::Coloring);
    EXPECT_EQ(scene.field.TouchedCount(), 1u);
}

TEST(GameFieldTest, AHugeFrameMovesATileByOneStateOnly) {
    // Speeds so high that one frame's worth overshoots every threshold by far.
    FieldScene scene(2, [](nlohmann::ordered_json& json) {
        json["coloringSpeed"] = 10000;
        json["dropLiftSpeed"] = 10000;
        json["hideTime"] = 0.01;
    });
    const float fieldHeight = scene.arena.config.FieldHeight();
    scene.Touch(0);
    scene.Frame();
    EXPECT_EQ(scene.Tile(0).State, HexagonState::Drop);
    EXPECT_FLOAT_EQ(scene.Offset(0), 0.1f);
    EXPECT_FLOAT_EQ(scene.Height(0), fieldHeight);
    scene.Frame();
    EXPECT_EQ(scene.Tile(0).State, HexagonState::Hidden);
    scene.Frame();
    EXPECT_EQ(scene.Tile(0).State, HexagonState::Lift);
    // The rise covers the whole way back within a frame or two (the last step may land exactly on
    // the rest height, which is not above it), and stops exactly at the rest height.
    for (int frame = 0; frame < 2 && scene.Tile(0).State == HexagonState::Lift; ++frame) scene.Frame();
    EXPECT_EQ(scene.Tile(0).State, HexagonState::Default);
    EXPECT_FLOAT_EQ(scene.Height(0), fieldHeight);
    EXPECT_EQ(scene.field.TouchedCount(), 0u);
}

TEST(GameFieldTest, ResetFieldPutsEveryTileInMotionBackAtOnce) {
    FieldScene scene(3, [](nlohmann::ordered_json& json) { json["hideTime"] = 100; });
    const auto shared = scene.Tile(0).SharedMaterial();
    for (std::size_t i : {0u, 1u, 2u}) scene.Touch(i);
    while (scene.Tile(0).State != HexagonState::Hidden) scene.Frame();
    scene.arena.RunSeconds(0.5f);  // hidden for a while
    scene.Touch(3);
    scene.Frame();  // tile 3 is colouring, with its own material
    ASSERT_TRUE(scene.Tile(3).renderer->HasPrivateMaterial());
    const float waited = scene.Tile(0).HideTime;
    ASSERT_GT(waited, 0.0f);
    scene.Touch(4);  // tile 4 has not run a frame yet

    scene.field.ResetField();
    EXPECT_EQ(scene.field.TouchedCount(), 0u);
    for (std::size_t i = 0; i < scene.field.HexagonCount(); ++i) {
        Hexagon& tile = scene.Tile(i);
        EXPECT_EQ(tile.State, HexagonState::Default) << i;
        EXPECT_FLOAT_EQ(scene.Height(i), scene.arena.config.FieldHeight()) << i;
        EXPECT_TRUE(tile.GetGameObject().ActiveSelf()) << i;
        EXPECT_FALSE(tile.renderer->HasPrivateMaterial()) << i;
        EXPECT_EQ(tile.renderer->SharedMaterial(), shared) << i;
    }
    // A tile reset while hidden keeps what it waited: it will reappear that much sooner.
    EXPECT_FLOAT_EQ(scene.Tile(0).HideTime, waited);
    // Resting tiles stand still: frames change nothing.
    scene.arena.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(scene.Height(0), scene.arena.config.FieldHeight());
    // A fresh touch starts from the shared offset again.
    scene.Touch(3);
    EXPECT_FLOAT_EQ(scene.Offset(3), shared->MainTextureOffset().y);
}

TEST(GameFieldTest, AnObjectThatIsNoTileIsLoggedAndIgnored) {
    FieldScene scene(2);
    Engine::LogCapture log;
    Engine::GameObject& stray = scene.arena.AddTile({50.0f, 10.0f, 50.0f});
    scene.field.CarOnTouchedHexagon(stray);
    EXPECT_EQ(scene.field.TouchedCount(), 0u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace Quorvane::Core
