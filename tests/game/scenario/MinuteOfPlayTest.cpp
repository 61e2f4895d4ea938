#include <cmath>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "game/arena/Arena.h"
#include "game/arena/Ticker.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"
#include "game/core/GameField.h"
#include "game/core/Hexagon.h"

namespace Quorvane::Core {
namespace {

/// The match without its rules: the field, the player's car driven straight ahead from its start
/// point and one bot from the opposite side, ticked as the session ticks the match controller.
TEST(MinuteOfPlayTest, TheCarEatsATrailOfTilesAndTheBotWandersJumpsAndFallsOut) {
    Testing::Arena arena;
    const auto& config = arena.config;
    arena.AddGround();
    GameField field(arena.Scene(), config);
    field.GenerateField();

    const float radius = config.BotsSpawnRadius();
    Engine::GameObject& playerObject = arena.Scene().Instantiate(
        *config.CarPrefab(), glm::vec3(0.0f, config.FieldHeight(), -radius), Engine::Rotation::Identity());
    Car& player = *playerObject.GetComponent<Car>();
    player.Setup(config, false, nullptr, &config.DefaultTrail());

    const float angle = 2.0f * Engine::Mathf::Pi / 2.0f;
    Engine::GameObject& botObject = arena.Scene().Instantiate(
        *config.BotCarPrefab(), glm::vec3(std::sin(angle) * radius, config.FieldHeight(), -std::cos(angle) * radius),
        Engine::Rotation::Euler(0.0f, -angle * 57.29578f, 0.0f));
    BotCar& bot = *botObject.GetComponent<BotCar>();
    bot.Setup(config, false, nullptr, &config.AllTrails()[1]);
    bot.SetName("Rival");
    bot.SetTargetSpawnFieldPercent(config.TargetSpawnFieldPercent());

    // What happens to the tiles the player's car starts: the states each one went through.
    std::map<Hexagon*, std::vector<HexagonState>> playerTiles;
    int playerFallOuts = 0, botFallOuts = 0, botJumps = 0, botTouches = 0;
    double botOutAt = -1.0, playerOutAt = -1.0, lastBotJumpAt = -1.0;
    player.TouchedHexagon.Subscribe([&](Engine::GameObject& tile) {
        Hexagon* hexagon = field.FindHexagon(tile);
        const bool resting = hexagon->State == HexagonState::Default;
        field.CarOnTouchedHexagon(tile);
        if (resting) playerTiles.try_emplace(hexagon);
    });
    bot.TouchedHexagon.Subscribe([&](Engine::GameObject& tile) {
        ++botTouches;
        field.CarOnTouchedHexagon(tile);
    });
    // Out: the car is removed with its trails, as the match controller does.
    player.FallOut.Subscribe([&](Car& car) {
        ++playerFallOuts;
        playerOutAt = Engine::Time::GameTime();
        car.DeleteParticles();
        arena.Scene().Destroy(car.GetGameObject());
    });
    bot.FallOut.Subscribe([&](Car& car) {
        ++botFallOuts;
        botOutAt = Engine::Time::GameTime();
        car.DeleteParticles();
        arena.Scene().Destroy(car.GetGameObject());
    });
    bot.Jumped.Subscribe([&] {
        ++botJumps;
        lastBotJumpAt = Engine::Time::GameTime();
    });

    Engine::Ref<BotCar> botRef = bot;
    auto& ticker = arena.Scene().CreateObject("Match").AddComponent<Testing::Ticker>();
    ticker.OnUpdate = [&] {
        field.UpdateHexagons();
        for (auto& [tile, states] : playerTiles)
            if (states.empty() || states.back() != tile->State) states.push_back(tile->State);
    };
    ticker.OnFixedUpdate = [&] {
        if (BotCar* b = botRef.Get()) b->UpdateSteering();
    };

    arena.app.RunFrame();
    player.StartMotion();
    bot.StartMotion();
    // A minute of play, and longer if the bot is still in it: it falls sooner or later.
    arena.RunSeconds(60.0f);
    ASSERT_TRUE(arena.app.RunUntil([&] { return botFallOuts > 0; }, 60 * 240));
    std::printf("bot out at %.1f s after %d jumps\n", botOutAt, botJumps);
    // Long enough for the last tiles it ate to come back.
    arena.RunSeconds(15.0f);

    // The player's car drove straight over the field and off its far edge.
    EXPECT_EQ(playerFallOuts, 1);
    EXPECT_GT(playerOutAt, 2.0);
    EXPECT_GE(playerTiles.size(), 8u);
    // Every tile it touched went through the whole cycle and is back at rest, in place.
    const std::vector<HexagonState> cycle = {HexagonState::Coloring, HexagonState::Drop, HexagonState::Hidden,
                                             HexagonState::Lift, HexagonState::Default};
    for (const auto& [tile, states] : playerTiles) {
        ASSERT_GE(states.size(), cycle.size());
        EXPECT_TRUE(std::equal(cycle.begin(), cycle.end(), states.begin())) << tile->GetTransform().Position().z;
    }
    EXPECT_EQ(field.TouchedCount(), 0u);

    // The bot wandered over the field, jumped over holes, and fell out once.
    EXPECT_GT(botTouches, 10);
    EXPECT_GE(botJumps, 1);
    EXPECT_EQ(botFallOuts, 1);
    EXPECT_GT(botOutAt, lastBotJumpAt);
    EXPECT_FALSE(botRef);
}

}  // namespace
}  // namespace Quorvane::Core
