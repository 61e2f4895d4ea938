#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextLabel.h"
#include "game/arena/Arena.h"
#include "game/arena/Ticker.h"
#include "game/core/BotCar.h"
#include "game/core/GameField.h"

namespace Quorvane::Core {
namespace {

using Testing::Arena;

/// The match controller's part: the driver runs every physics step.
void Drive(Arena& arena, BotCar& bot) {
    auto& ticker = arena.Scene().CreateObject("Driver").AddComponent<Testing::Ticker>();
    Engine::Ref<BotCar> ref = bot;
    ticker.OnFixedUpdate = [ref] {
        if (BotCar* b = ref.Get()) b->UpdateSteering();
    };
}

TEST(BotSideTest, LeftOrRightOfTheHeadingInTheHorizontalPlane) {
    struct Case {
        glm::vec3 forward;
        glm::vec3 target;
        bool left;
    };
    const glm::vec3 p{1.0f, 10.0f, 1.0f};
    for (const Case& c : std::vector<Case>{
             {{0, 0, 1}, {-2, 10, 5}, true},    // heading +z, target towards -x: left
             {{0, 0, 1}, {4, 10, 5}, false},
             {{1, 0, 0}, {5, 10, 3}, true},     // heading +x, target towards +z: left
             {{1, 0, 0}, {5, 10, -3}, false},
             {{1, 0, 0}, {5, 12, 1}, true},     // on the heading line, forward.x > 0: left
             {{-1, 0, 0}, {-5, 10, 1}, false},  // on the line, forward.x < 0: right
             {{0, 0, 1}, {1, 10, 9}, false},    // on the line, forward.x == 0: right
         })
        EXPECT_EQ(BotCar::IsTargetOnLeft(p, c.forward, c.target), c.left)
            << c.forward.x << "," << c.forward.z << " -> " << c.target.x << "," << c.target.z;
}

TEST(BotTargetTest, TargetsLieInTheFractionOfTheFieldAtFieldHeight) {
    Arena arena;
    const auto& config = arena.config;
    BotCar& bot = arena.AddBot({0.0f, 10.0f, 0.0f});
    // Set up with the fraction still 0: the first target is the centre.
    EXPECT_EQ(bot.Target(), glm::vec3(0.0f, config.FieldHeight(), 0.0f));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(bot.GenerateTarget(), glm::vec3(0.0f, config.FieldHeight(), 0.0f));

    bot.SetTargetSpawnFieldPercent(1.0f);
    const float half = config.HexagonRadius() * static_cast<float>(config.FieldSize()) * 4.0f / 3.0f / 2.0f;
    float widest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        const glm::vec3 t = bot.GenerateTarget();
        EXPECT_EQ(t.y, config.FieldHeight());
        EXPECT_LE(std::abs(t.x), half);
        EXPECT_LE(std::abs(t.z), half);
        widest = std::max({widest, std::abs(t.x), std::abs(t.z)});
    }
    EXPECT_GT(widest, half * 0.9f);
}

TEST(BotTargetTest, ABotWithFractionZeroDrivesToTheCentreAgainAndAgain) {
    Arena arena;
    arena.AddGround();
    GameField field(arena.Scene(), arena.config);
    field.GenerateField();
    BotCar& bot = arena.AddBot({0.0f, 10.0f, -6.0f});
    Drive(arena, bot);
    bot.StartMotion();
    float closest = 100.0f;
    for (int frame = 0; frame < 120; ++frame) {
        arena.app.RunFrame();
        EXPECT_EQ(bot.Target(), glm::vec3(0.0f, 10.0f, 0.0f));
        const glm::vec3 p = bot.GetTransform().Position();
        closest = std::min(closest, glm::length(glm::vec2(p.x, p.z)));
    }
    EXPECT_LT(closest, arena.config.TargetReachDistance());
}

TEST(BotAimTest, StraightAheadTheBotStopsTurningUntilTheTargetIsWellOff) {
    Arena arena([](nlohmann::ordered_json& json) {
        json["angleToStopAiming"] = 5;
        json["angleToStartAiming"] = 20;
    });
    BotCar& bot = arena.AddBot({0.0f, 50.0f, 0.0f});
    bot.StartMotion();
    bot.RigidBody()->SetIsKinematic(true);  // turning, not driving
    const glm::vec3 p = bot.GetTransform().Position();
    auto aimAt = [&](float degrees) {
        const float a = degrees * 3.14159265f / 180.0f;
        bot.SetTarget(p + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * 30.0f);
    };
    aimAt(0.0f);
    bot.UpdateSteering();
    EXPECT_TRUE(bot.Aimed());
    EXPECT_FLOAT_EQ(bot.YawSpeed(), 0.0f);

    // Between the two angles the aimed bot keeps driving straight.
    aimAt(15.0f);
    bot.UpdateSteering();
    EXPECT_TRUE(bot.Aimed());
    EXPECT_FLOAT_EQ(bot.YawSpeed(), 0.0f);
    // Beyond the start angle it turns again.
    aimAt(25.0f);
    bot.UpdateSteering();
    EXPECT_FALSE(bot.Aimed());
    EXPECT_NE(bot.YawSpeed(), 0.0f);
    // And an unaimed bot keeps turning until the target is within the stop angle.
    aimAt(-15.0f - Engine::Vec::Angle(bot.GetTransform().Forward(), Engine::Vec::Forward));
    bot.UpdateSteering();
    EXPECT_FALSE(bot.Aimed());
}

TEST(BotAimTest, TheSideIsDecidedOnlyEveryPeriodAndUntilThenTheBotTurnsRight) {
    Arena arena([](nlohmann::ordered_json& json) { json["changeDirectionPeriod"] = 0.1; });
    BotCar& bot = arena.AddBot({0.0f, 50.0f, 0.0f});
    bot.StartMotion();
    bot.RigidBody()->SetIsKinematic(true);
    // A target far to the left: still, until the first decision, the bot turns right.
    bot.SetTarget(bot.GetTransform().Position() + glm::vec3(-30.0f, 0.0f, 1.0f));
    Drive(arena, bot);
    arena.RunSteps(4);
    EXPECT_FALSE(bot.LastDirection());
    EXPECT_GT(bot.YawSpeed(), 0.0f);
    // The timer reaches the period at the fifth or sixth step (0.02 s each): left it is, and the
    // timer started over.
    arena.RunSteps(2);
    EXPECT_TRUE(bot.LastDirection());
    EXPECT_LT(bot.ChangeDirTimer(), 0.03f);
    EXPECT_LT(bot.YawSpeed(), arena.config.Yaw());
}

TEST(BotAimTest, APeriodOfZeroDecidesTheSideEveryStep) {
    Arena arena([](nlohmann::ordered_json& json) { json["changeDirectionPeriod"] = 0; });
    BotCar& bot = arena.AddBot({0.0f, 50.0f, 0.0f});
    bot.StartMotion();
    bot.RigidBody()->SetIsKinematic(true);
    const glm::vec3 p = bot.GetTransform().Position();
    bot.SetTarget(p + glm::vec3(-30.0f, 0.0f, 1.0f));
    bot.UpdateSteering();
    EXPECT_TRUE(bot.LastDirection());
    EXPECT_FLOAT_EQ(bot.ChangeDirTimer(), 0.0f);
    bot.SetTarget(p + glm::vec3(30.0f, 0.0f, 1.0f));
    bot.UpdateSteering();
    EXPECT_FALSE(bot.LastDirection());
    EXPECT_GT(bot.YawSpeed(), -arena.config.Yaw());
}

TEST(BotJumpTest, OnTheFloorNoJumpOverAHoleAJumpAndHighAboveNone) {
    Arena arena;
    const auto& config = arena.config;
    arena.AddTile({0.0f, config.FieldHeight(), 0.0f});
    BotCar& onFloor = arena.AddBot({0.0f, config.FieldHeight(), 1.0f});
    BotCar& overHole = arena.AddBot({20.0f, config.FieldHeight(), 1.0f});
    BotCar& high = arena.AddBot({40.0f, config.FieldHeight() + config.BotJumpTriggerHeight() + 0.01f, 1.0f});
    // The probe starts inside the bot's own body: it must see the tile below, not the bot.
    EXPECT_FALSE(onFloor.NeedToJump());
    EXPECT_TRUE(overHole.NeedToJump());
    EXPECT_FALSE(high.NeedToJump());
    // A tile deeper than the probe's reach counts as a hole.
    Engine::GameObject& deep = arena.AddTile({20.0f, config.FieldHeight() - 1.6f - config.BotJumpTriggerHeight(), 0.0f});
    arena.app.RunFrame();
    EXPECT_TRUE(overHole.NeedToJump());
    deep.GetTransform().SetPosition({20.0f, config.FieldHeight() - 1.4f, 0.0f});
    arena.app.RunFrame();
    EXPECT_FALSE(overHole.NeedToJump());
}

TEST(BotJumpTest, OverAHoleTheBotAsksEveryStepAndJumpsOncePerInterval) {
    Arena arena;
    const auto& config = arena.config;
    BotCar& bot = arena.AddBot({0.0f, config.FieldHeight(), 0.0f});
    // Hovering in place over nothing: motion on, but held still, so that it keeps asking.
    bot.StartMotion();
    bot.RigidBody()->SetIsKinematic(true);
    std::vector<double> jumps;
    bot.Jumped.Subscribe([&] { jumps.push_back(Engine::Time::GameTime()); });
    Drive(arena, bot);
    arena.RunSeconds(3.0f);
    ASSERT_EQ(jumps.size(), 3u);
    for (std::size_t i = 1; i < jumps.size(); ++i) {
        EXPECT_GT(jumps[i] - jumps[i - 1], config.MinJumpInterval());
        EXPECT_LT(jumps[i] - jumps[i - 1], config.MinJumpInterval() + 0.05);
    }
}

TEST(BotJumpTest, ABotAboveTheJumpHeightNeverJumps) {
    Arena arena;
    const auto& config = arena.config;
    BotCar& bot = arena.AddBot({0.0f, config.FieldHeight() + config.BotJumpTriggerHeight() + 0.2f, 0.0f});
    bot.StartMotion();
    bot.RigidBody()->SetIsKinematic(true);
    int jumps = 0;
    bot.Jumped.Subscribe([&] { ++jumps; });
    Drive(arena, bot);
    arena.RunSeconds(3.0f);
    EXPECT_EQ(jumps, 0);
}

TEST(BotJumpTest, ARequestBeforeTheStartIsAppliedWhenTheMotionStarts) {
    Arena arena;
    BotCar& bot = arena.AddBot({0.0f, 10.0f, 0.0f});
    int jumps = 0;
    bot.Jumped.Subscribe([&] { ++jumps; });
    Drive(arena, bot);
    arena.RunSeconds(1.5f);  // the driver runs before the match: over nothing, it asks to jump
    EXPECT_EQ(jumps, 0);
    EXPECT_TRUE(bot.WaitForJump());
    bot.StartMotion();
    arena.RunSteps(2);
    EXPECT_EQ(jumps, 1);
}

TEST(BotNameTest, TheNamePlateShowsTheNickname) {
    Arena arena;
    BotCar& bot = arena.AddBot({0.0f, 10.0f, 0.0f});
    bot.SetName("Kéké_99");
    EXPECT_EQ(bot.BotName(), "Kéké_99");
    ASSERT_TRUE(bot.carName);
    EXPECT_EQ(bot.carName->Text(), "Kéké_99");
}

}  // namespace
}  // namespace Quorvane::Core
