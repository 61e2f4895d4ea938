#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"
#include "game/match/MatchFixture.h"
#include "game/sdk/Haptics.h"

namespace Quorvane::Testing {
namespace {

/// Steers the player's car hard, once per physics step, as the game screen does.
class HardSteering : public Engine::Component {
public:
    Core::Game* game = nullptr;
    bool on = true;
    /// Hard steps sent since it was last switched on.
    int steps = 0;
    void FixedUpdate() override {
        if (!game || !on) return;
        ++steps;
        game->TurnPlayerCar(1.0f);
    }
};

class HapticsTest : public MatchTest {
protected:
    struct Rumble {
        long step;
        float durationSeconds;
        bool playerInAir;
        /// The hard step of the steering during which it came (0 before any).
        int steeringStep;
    };
    void StartWithPad() {
        Build([](nlohmann::ordered_json& json) {
            json["driftVibrationPause"] = 0.15;
            json["minTurnOffsetForVibration"] = 0.8;
        });
        Engine::Input::InjectGamepadConnected(true);
        Engine::Input::SetRumbleHandler([this](float, float, float seconds) {
            rumbles.push_back({std::lround(Engine::Time::GameTime() / Engine::Time::FixedDeltaTime()), seconds,
                               game->PlayerInAir(), steering ? steering->steps : 0});
            return true;
        });
        // A jump needs more than minJumpInterval since the last one, counted from time 0.
        RunSeconds(config->MinJumpInterval() + 0.1);
        StartMatch(1);
        // The bot out of reach, so that nothing hits the player by chance.
        Bot(0).StopMotion();
        Bot(0).GetTransform().SetPosition({0.0f, config->FieldHeight() + 20.0f, 200.0f});
        app->RunFrame();
        rumbles.clear();
    }
    HardSteering& SteerHard() {
        steering = &app->GetScene().CreateObject("Steering").AddComponent<HardSteering>();
        steering->game = game.get();
        return *steering;
    }
    std::vector<Rumble> rumbles;
    HardSteering* steering = nullptr;
};

TEST_F(HapticsTest, AHardTurnTapsAtOnceThenAfterEachPause) {
    StartWithPad();
    HardSteering& steering = SteerHard();
    RunSeconds(1.0);
    ASSERT_FALSE(rumbles.empty());
    EXPECT_EQ(rumbles[0].steeringStep, 1) << "the first hard step taps";
    ASSERT_GE(rumbles.size(), 3u);
    for (const Rumble& r : rumbles)
        EXPECT_FLOAT_EQ(r.durationSeconds, Sdk::Haptics::LightTapDurationMs / 1000.0f) << "light taps of 20 ms";
    // Tap, two steps to end the tap, then the pause of 0.15 s counted in steps of 0.02 s.
    for (std::size_t i = 1; i < rumbles.size(); ++i) EXPECT_EQ(rumbles[i].step - rumbles[i - 1].step, 12);

    // Letting go and steering again taps at the first hard step.
    steering.on = false;
    RunSeconds(0.1);
    game->PlayerStopTurn();
    rumbles.clear();
    steering.steps = 0;
    steering.on = true;
    RunSeconds(0.1);
    ASSERT_EQ(rumbles.size(), 1u);
    EXPECT_EQ(rumbles[0].steeringStep, 1);
}

TEST_F(HapticsTest, NoTurnTapWhileTheCarIsInTheAirAndAHeavyTapOnAHit) {
    StartWithPad();
    game->TapOnScreen();
    ASSERT_TRUE(RunUntil([&] { return game->PlayerInAir(); }, 1.0)) << "the jump leaves the floor";
    HardSteering& steering = SteerHard();
    ASSERT_TRUE(RunUntil([&] { return !game->PlayerInAir(); }, 3.0)) << "and lands again";
    RunSeconds(0.1);
    steering.on = false;
    ASSERT_FALSE(rumbles.empty()) << "the first hard step on the floor taps";
    for (const Rumble& r : rumbles) EXPECT_FALSE(r.playerInAir) << "no tap starts in the air";

    rumbles.clear();
    ASSERT_TRUE(Player().HitWithRocket);
    Player().HitWithRocket();
    ASSERT_EQ(rumbles.size(), 1u);
    EXPECT_FLOAT_EQ(rumbles[0].durationSeconds, Sdk::Haptics::HeavyTapDurationMs / 1000.0f);
}

TEST(HapticsWithoutPadTest, TapsWithoutAPadDoNothing) {
    Engine::Input::Reset();
    int calls = 0;
    Engine::Input::SetRumbleHandler([&](float, float, float) {
        ++calls;
        return true;
    });
    Sdk::Haptics::LightTap();
    Sdk::Haptics::HeavyTap();
    EXPECT_EQ(calls, 0);
    Engine::Input::Reset();
}

}  // namespace
}  // namespace Quorvane::Testing
