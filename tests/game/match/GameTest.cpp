/*
 * Plays short matches against the real controller, physics and tuning asset, and checks places,
 * prizes, input, knock-outs, bot equipment and the player's look. The match tests follow one path:
 * Build makes the world, SetupBots and Start begin the match, cars are moved onto the ground
 * outside the field to put them out, and RunUntil steps frames until the controller reacts.
 * Outcomes are read from OutOfPlayCars, from what meta recorded and from the controller's events.
 * Tests that loop over cases reset game and then app before the next Build, because the controller
 * must go before the scene that holds its cars.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"
#include "game/core/FollowCamera.h"
#include "game/match/MatchFixture.h"

namespace Quorvane::Testing {
namespace {

using Model::MissionType;

/// Counts the events the screens listen to.
struct Listener {
    // The handlers capture this, and nothing here unsubscribes them, so a Listener must stay where
    // it was built and outlive the frames that raise the events. Built after StartMatch, it
    // records nothing of the set-up.
    explicit Listener(Core::Game& game) {
        game.BotFallOut.Subscribe([this](const std::string& name) { fallen.push_back(name); });
        game.UpdateRaceResults.Subscribe([this](const std::vector<UI::RacerInfo>& rows) { sizes.push_back(rows.size()); });
    }
    std::vector<std::string> fallen;
    // One entry per UpdateRaceResults, holding the row count at that moment: {1, 2} means two
    // updates, the second with one row more, and no repeats.
    std::vector<std::size_t> sizes;
};

using PlacesTest = MatchTest;

// Six cars start, so places are handed out from 6 downwards: the first bot to fall gets 6 and the
// player, falling next, gets 5. Four bots are still in play then, so no winner is declared and the
// results hold just the two cars that are out.
TEST_F(PlacesTest, FiveBotsGetPlacesAsTheyFallAndTheCameraChasesTheFirstBot) {
    Build();
    StartMatch(5);
    Listener listener(*game);
    // The name is copied while the bot is in play: a fallen bot leaves Bots(), and Bot(2) then
    // means another car.
    const std::string first = Bot(2).BotName();

    DropOnGround(Bot(2));
    ASSERT_TRUE(RunUntil([&] { return game->OutOfPlayCars().size() == 1; }, 2.0));
    EXPECT_EQ(game->OutOfPlayCars()[0], UI::RacerInfo(first, 6, config->GetMoneyPrize(6)));
    EXPECT_EQ(listener.fallen, std::vector<std::string>{first});
    EXPECT_EQ(game->Bots().size(), 4u);
    EXPECT_TRUE(meta->finishes.empty());

    DropOnGround(Player());
    ASSERT_TRUE(RunUntil([&] { return !meta->finishes.empty(); }, 2.0));
    // Read in the frame where the finish is first seen, this is the zero point for the camera
    // delay measured below.
    const double out = Engine::Time::GameTime();
    EXPECT_EQ(meta->finishes.size(), 1u);
    EXPECT_EQ(meta->finishes[0].place, 5);
    EXPECT_EQ(game->OutOfPlayCars().back(), UI::RacerInfo("Player", 5, config->GetMoneyPrize(5)));
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_EQ(listener.sizes, (std::vector<std::size_t>{1, 2}));

    // The camera stays on the empty spot for the delay, then flies to the first bot in play.
    Core::BotCar& chased = Bot(0);
    ASSERT_TRUE(RunUntil([&] { return camera->TargetTransform() == &chased.GetTransform(); }, 3.0));
    // RunUntil looks once per frame, so both ends of the measured delay can be late by about a
    // frame; the 0.1 s tolerance allows for that.
    EXPECT_NEAR(Engine::Time::GameTime() - out, config->CameraMoveToNewTargetDelay(), 0.1);
    EXPECT_TRUE(camera->MoveToNewTargetInProgress());
    EXPECT_EQ(meta->finishes.size(), 1u) << "the session hears of the player's end once";
}

// With two cars the player's fall gives place 2 and decides the match, but the bot's row comes
// only after UpdateResultsDelay. Both halves are checked: the freeze and the waiting flag at once,
// then the first-place row when the delay is over.
TEST_F(PlacesTest, PlayerOutWithOneBotLeftFreezesItAndDeclaresItAfterTheDelay) {
    Build();
    StartMatch(1);
    Listener listener(*game);
    Core::BotCar& bot = Bot(0);
    const std::string name = bot.BotName();

    DropOnGround(Player());
    ASSERT_TRUE(RunUntil([&] { return !meta->finishes.empty(); }, 2.0));
    const double out = Engine::Time::GameTime();
    EXPECT_EQ(meta->finishes[0].place, 2);
    EXPECT_EQ(game->OutOfPlayCars().back(), UI::RacerInfo("Player", 2, config->GetMoneyPrize(2)));
    EXPECT_FALSE(bot.RaceStarted()) << "the last bot stops at once";
    EXPECT_TRUE(bot.RigidBody()->IsKinematic());
    EXPECT_TRUE(game->WaitForDelayedResultsUpdate());

    // The limit exceeds the delay by a second, so a slightly late row still reaches the precise
    // timing check below instead of ending the test here.
    ASSERT_TRUE(RunUntil([&] { return game->OutOfPlayCars().size() == 2; }, config->UpdateResultsDelay() + 1.0));
    EXPECT_NEAR(Engine::Time::GameTime() - out, config->UpdateResultsDelay(), 0.1);
    EXPECT_EQ(game->OutOfPlayCars().back(), UI::RacerInfo(name, 1, config->GetMoneyPrize(1)));
    EXPECT_TRUE(listener.fallen.empty());
    EXPECT_EQ(listener.sizes, (std::vector<std::size_t>{1, 2}));
    // The spawned effect is found in the scene by the name of its template.
    Engine::GameObject* effect = app->GetScene().Find(config->WinEffect()->Name());
    ASSERT_NE(effect, nullptr) << "the win effect plays above the winner";
    EXPECT_NEAR(effect->GetTransform().Position().y, bot.GetTransform().Position().y + 3.0f, 1e-3f);

    // Another full delay and a second pass, long enough for a repeated declaration to show up as a
    // third row.
    RunSeconds(config->UpdateResultsDelay() + 1.0);
    EXPECT_EQ(game->OutOfPlayCars().size(), 2u) << "the winner is declared once";
}

// The match ends the other way round here: the last bot takes place 2, and the player is given
// place 1 without falling. The bot's row comes before the player's, so the list runs from the
// worst place to the best.
TEST_F(PlacesTest, LastBotFallingWhileThePlayerPlaysMakesThePlayerWinOnce) {
    Build();
    StartMatch(1);
    Listener listener(*game);
    const std::string name = Bot(0).BotName();

    DropOnGround(Bot(0));
    ASSERT_TRUE(RunUntil([&] { return !meta->finishes.empty(); }, 2.0));
    EXPECT_NE(app->GetScene().Find(config->WinEffect()->Name()), nullptr) << "the win effect plays";
    // The extra time lets a repeated finish be recorded, so the size check below covers more than
    // the first frame.
    RunSeconds(3.0);
    ASSERT_EQ(meta->finishes.size(), 1u);
    EXPECT_EQ(meta->finishes[0].place, 1);
    EXPECT_EQ(game->OutOfPlayCars(), (std::vector<UI::RacerInfo>{{name, 2, config->GetMoneyPrize(2)},
                                                                  {"Player", 1, config->GetMoneyPrize(1)}}));
    EXPECT_TRUE(listener.fallen.empty()) << "no BotFallOut for the last bot";
    ASSERT_NE(game->PlayerCar(), nullptr);
    EXPECT_FALSE(Player().RaceStarted()) << "the winner stops";
}

// The last two bots touch the ground in the same step: the second is frozen as the winner by the
// first one's fall and then falls itself. It keeps the first place it fell with; nothing is
// declared twice and nothing waits for a winner that has gone.
TEST_F(PlacesTest, TheLastBotFallingInTheStepItIsFrozenKeepsFirstPlaceOnce) {
    Build();
    StartMatch(2);
    const std::string a = Bot(0).BotName();
    const std::string b = Bot(1).BotName();
    // The player goes out first with place 3, which leaves places 2 and 1 to the two bots.
    DropOnGround(Player());
    ASSERT_TRUE(RunUntil([&] { return !meta->finishes.empty(); }, 2.0));
    EXPECT_EQ(meta->finishes[0].place, 3);

    // Both cars get the same height and downward speed, so they reach the ground together; the 6
    // units between them along x keep them apart.
    DropOnGround(Bot(0), 0.0f);
    DropOnGround(Bot(1), 6.0f);
    ASSERT_TRUE(RunUntil([&] { return game->Bots().empty(); }, 2.0));
    EXPECT_FALSE(game->WaitForDelayedResultsUpdate());
    RunSeconds(config->UpdateResultsDelay() + 1.0);

    const auto& rows = game->OutOfPlayCars();
    ASSERT_EQ(rows.size(), 3u);
    // A set drops duplicates, so with three rows, equality with {1, 2, 3} proves that each place
    // was given exactly once.
    std::set<int> places;
    for (const auto& row : rows) places.insert(row.Place());
    EXPECT_EQ(places, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(rows[1].Place(), 2);
    EXPECT_EQ(rows[2], UI::RacerInfo(rows[2].Name(), 1, config->GetMoneyPrize(1)));
    // The test does not fix which bot is reported first, so the names are compared as a set, and
    // the check above takes the name from the row itself.
    EXPECT_EQ((std::set<std::string>{rows[1].Name(), rows[2].Name()}), (std::set<std::string>{a, b}));
    EXPECT_EQ(meta->finishes.size(), 1u);
}

// The player and the last bot touch the ground in the same step: one of them is first, the other
// second, and the session hears of the player's end once. The order of the two reports follows
// the order in which the cars were made, so both orders are played.
TEST_F(PlacesTest, PlayerAndLastBotFallingTogetherShareNoPlace) {
    for (bool playerMadeLast : {false, true}) {
        SCOPED_TRACE(playerMadeLast ? "the bot's fall is reported first" : "the player's fall is reported first");
        game.reset();
        app.reset();
        Build();
        // StartMatch cannot be used here, because the second Setup has to come between SetupBots
        // and Start.
        game->SetupBots(1, config->TargetSpawnFieldPercent());
        // A second set-up makes a new player car, after the bot.
        if (playerMadeLast) game->Setup(config->Levels().front());
        game->Start();
        app->RunFrames(2);
        DropOnGround(Player(), 0.0f);
        DropOnGround(Bot(0), 6.0f);
        // Either report ends the wait, since which one comes first depends on the order being
        // played. The run that follows leaves time for the other report and for a delayed winner.
        ASSERT_TRUE(RunUntil([&] { return game->Bots().empty() || !meta->finishes.empty(); }, 2.0));
        RunSeconds(config->UpdateResultsDelay() + 1.0);
        ASSERT_EQ(meta->finishes.size(), 1u);
        const auto& rows = game->OutOfPlayCars();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ((std::set<int>{rows[0].Place(), rows[1].Place()}), (std::set<int>{1, 2}));
        const UI::RacerInfo* player = Row("Player");
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->Place(), meta->finishes[0].place);
        // Whoever is reported first takes place 2. With the player made last, the bot's fall comes
        // first and the player is left with 1; in the other order the player gets 2.
        EXPECT_EQ(player->Place(), playerMadeLast ? 1 : 2);
        EXPECT_FALSE(game->WaitForDelayedResultsUpdate());
    }
}

using InputTest = MatchTest;

// Covers a match that is set up, running and won. The running part shows that the same calls do
// have an effect, so the checks before and after it cannot pass just because input never reaches
// the car.
TEST_F(InputTest, TapsAndStopsAreIgnoredOutsideAMatch) {
    Build();
    game->SetupBots(1, 0.0f);
    game->TapOnScreen();
    EXPECT_FALSE(Player().WaitForJump()) << "no jump is queued before the start";
    game->TurnPlayerCar(1.0f);
    EXPECT_EQ(Player().YawSpeed(), 0.0f) << "the standing car ignores steering";

    // A jump needs more than minJumpInterval since the last one, counted from time 0.
    RunSeconds(config->MinJumpInterval() + 0.1);
    game->Start();
    app->RunFrames(2);
    for (int i = 0; i < 5; ++i) game->TurnPlayerCar(1.0f);
    const float turning = Player().YawSpeed();
    ASSERT_NE(turning, 0.0f);
    game->TapOnScreen();
    // Either sign proves that the tap was taken: the jump is still queued, or it was already made
    // and left its time.
    EXPECT_TRUE(Player().WaitForJump() || Player().LastJumpTime() > 0.0f);

    DropOnGround(Bot(0));
    ASSERT_TRUE(RunUntil([&] { return !game->IsPlaying(); }, 2.0));
    // Both values are taken once the match is over, so the checks below show that neither a second
    // of frames nor the two calls change them.
    const float afterWin = Player().YawSpeed();
    const float lastJump = Player().LastJumpTime();
    RunSeconds(1.0);
    game->PlayerStopTurn();
    game->TapOnScreen();
    EXPECT_EQ(Player().YawSpeed(), afterWin) << "stopping the turn does nothing after the match";
    EXPECT_FALSE(Player().WaitForJump());
    EXPECT_EQ(Player().LastJumpTime(), lastJump);
}

/// Holds a car off the field, frozen, until the test lets it fall.
void Park(Core::Car& car, const glm::vec3& where) {
    car.StopMotion();
    car.GetTransform().SetPosition(where);
}

using KnockOutTest = MatchTest;

// With the window set to 1.0 s, a fall 0.5 s after the player's hit counts, one after 1.5 s does
// not, and another bot's hit does not count even at 0.5 s. Each case stages a real collision,
// parks the victim, waits out the time and only then lets it fall.
TEST_F(KnockOutTest, AFallSoonAfterThePlayersHitIsAKnockOut) {
    struct Case {
        const char* name;
        double fallAfterSeconds;
        bool hitByPlayer;
        int expectedKnockOuts;
    };
    const std::vector<Case> cases = {
        {"0.5 s after the player's hit", 0.5, true, 1},
        {"1.5 s after the player's hit", 1.5, true, 0},
        {"0.5 s after another bot's hit", 0.5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        app.reset();
        Build([](nlohmann::ordered_json& json) { json["timeToScoreKnockout"] = 1.0; });
        // Two bots let Bot(1) be the hitter in the last case, and keep the victim's fall from
        // ending the match.
        StartMatch(2);
        Core::Car& hitter = c.hitByPlayer ? static_cast<Core::Car&>(Player()) : Bot(1);
        Core::BotCar& victim = Bot(0);
        // With the player 200 units away, no contact of its own can add a Collide report or a
        // knock-out to the other bot's hit.
        if (!c.hitByPlayer) Park(Player(), {0.0f, config->FieldHeight() + 20.0f, 200.0f});
        // The victim stands across the hitter's path, just ahead of it.
        const glm::vec3 ahead = hitter.GetTransform().Position() + hitter.GetTransform().Forward() * 1.8f;
        Park(victim, ahead);
        victim.StartMotion();
        // A negative value means no contact yet. The first contact with the hitter, through either
        // event, sets the time and later ones leave it alone, so the wait is counted from the
        // first hit.
        double hitTime = -1.0;
        victim.Hit.Subscribe([&](Core::Car&, Core::Car& other) {
            if (&other == &hitter && hitTime < 0.0) hitTime = Engine::Time::GameTime();
        });
        victim.HitWithGloves.Subscribe([&](Core::Car&, Core::Car& other) {
            if (&other == &hitter && hitTime < 0.0) hitTime = Engine::Time::GameTime();
        });
        ASSERT_TRUE(RunUntil([&] { return hitTime >= 0.0; }, 3.0)) << "the cars meet";
        // Out of everybody's way until its fall.
        Park(victim, {-200.0f, config->FieldHeight() + 20.0f, 0.0f});
        ASSERT_TRUE(RunUntil([&] { return Engine::Time::GameTime() >= hitTime + c.fallAfterSeconds; }, 3.0));
        // The car has to be released before DropOnGround, as a frozen body would not fall. From a
        // height of 0.6 at 2 units per second it needs at most about 0.3 s, so the 0.5 s case ends
        // near 0.8 s, still inside the window of 1.0 s.
        victim.StartMotion();
        const std::string name = victim.BotName();
        DropOnGround(victim);
        ASSERT_TRUE(RunUntil([&] { return Row(name) != nullptr; }, 1.0));
        EXPECT_EQ(meta->Count(MissionType::KnockOut), c.expectedKnockOuts);
        EXPECT_EQ(meta->Count(MissionType::Collide) > 0, c.hitByPlayer) << "only the player's hits are reported";
    }
}

using BotSetupTest = MatchTest;

// For each bot count, 60 seeded set-ups are tallied by how many bots show a trail. With four bots,
// a quota of 3 and a chance of 3/4, a set-up reaches 3 when at least three of four draws succeed:
// 189/256, about 0.74, or some 44 of 60, well above the bound of 20.
TEST_F(BotSetupTest, TrailQuotaWithOneAndFourBots) {
    Build();
    const std::string defaultTrail = config->DefaultTrail().Trail()->Name();
    const std::string playerTrail = Player().CarTrail()->Trail()->Name();
    for (int bots : {1, 4}) {
        // The index is the number of bots with a trail, 0 to 4, so five slots are enough only
        // while Bots() holds no more than four cars.
        std::vector<int> histogram(5, 0);
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            // A fixed seed per round makes the draws repeatable, so the tally does not vary from
            // run to run.
            Engine::Random::Seed(seed);
            game->SetupBots(bots, 0.5f);
            int withTrail = 0;
            for (const auto& bot : game->Bots()) {
                if (const auto* trail = bot->CarTrail()) {
                    ++withTrail;
                    EXPECT_NE(trail->Trail()->Name(), defaultTrail) << "bots never show the default trail";
                    EXPECT_NE(trail->Trail()->Name(), playerTrail) << "bots never share the player's trail";
                }
            }
            ++histogram[static_cast<std::size_t>(withTrail)];
            game->FinishGameForBots();
            app->RunFrame();
        }
        if (bots == 1) {
            EXPECT_EQ(histogram[1], 60) << "the only bot always gets a trail";
        } else {
            EXPECT_EQ(histogram[4], 0) << "at most 3 of 4 bots get a trail";
            EXPECT_GT(histogram[3], 20) << "each gets one with probability 3/4 while the quota lasts";
        }
    }
}

TEST_F(BotSetupTest, RocketAndGlovesCandidatesRoundHalvesToEven) {
    struct Case {
        const char* name;
        int matchesBefore;  // relative to rocketBonusStartWithMatch - 1
        double rocketChance;
        int expectedRockets;
    };
    // Five bots and half of them candidates: 2.5 rounds to 2.
    const std::vector<Case> cases = {
        {"the first rocket match arms every candidate whatever the chance", 0, 0.0, 2},
        {"before it no bot carries a rocket", -1, 1.0, 0},
        {"later the chance decides: never", 1, 0.0, 0},
        {"later the chance decides: always", 1, 1.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        app.reset();
        Build([&](nlohmann::ordered_json& json) {
            json["rocketBotPercent"] = 0.5;
            json["hasRocketChance"] = c.rocketChance;
            json["glovesBotPercent"] = 0.7;  // 3.5 rounds to 4
            json["hasGlovesChance"] = 1.0;
        });
        // With a start match of 5, for example, the offsets 0, -1 and 1 give counts of 4, 3 and 5:
        // the first rocket match, the one before it and a later one.
        profile->MatchesCount = config->RocketBonusStartWithMatch() - 1 + c.matchesBefore;
        // Two seeds show that the counts do not hang on one particular draw.
        for (std::uint64_t seed : {3u, 11u}) {
            Engine::Random::Seed(seed);
            game->SetupBots(5, 0.5f);
            int rockets = 0, gloves = 0;
            for (const auto& bot : game->Bots()) {
                rockets += bot->HasRocket() ? 1 : 0;
                gloves += bot->HasGloves() ? 1 : 0;
            }
            EXPECT_EQ(rockets, c.expectedRockets);
            EXPECT_EQ(gloves, 4);
            game->FinishGameForBots();
            app->RunFrame();
        }
    }
}

// Three bots and the player share four equal slots, with angle 0 left for the player. For a radius
// R, the x and z of the pivots are (R, 0) for Bot(0) at 90 degrees, (0, R) for Bot(1) at 180 and
// (-R, 0) for Bot(2) at 270.
TEST_F(BotSetupTest, BotsStandOnOneCircleWithThePlayerFacingTheCentre) {
    Build();
    game->SetupBots(3, 0.5f);
    app->RunFrames(2);
    const float radius = config->BotsSpawnRadius();
    for (std::size_t i = 0; i < 3; ++i) {
        // The car stands one unit behind its pivot, which keeps the spawn point.
        const Engine::Transform& pivot = Bot(i).DummyPivotObject()->GetTransform();
        const float angle = 2.0f * Engine::Mathf::Pi / 4.0f * static_cast<float>(i + 1);
        EXPECT_NEAR(pivot.Position().x, std::sin(angle) * radius, 1e-3f);
        EXPECT_NEAR(pivot.Position().z, -std::cos(angle) * radius, 1e-3f);
        // The height is left out, so this is the level direction to the centre; a dot product of 1
        // means the pivot looks exactly along it.
        const glm::vec3 toCentre = glm::normalize(glm::vec3(-pivot.Position().x, 0.0f, -pivot.Position().z));
        EXPECT_NEAR(glm::dot(pivot.Forward(), toCentre), 1.0f, 1e-4f);
    }
    std::set<std::string> names;
    for (const auto& bot : game->Bots()) names.insert(bot->BotName());
    EXPECT_EQ(names.size(), 3u) << "every bot has its own name";
}

using StoreTest = MatchTest;

TEST_F(StoreTest, SkinAndTrailChoicesAreKeptOrRefusedWithTheirMessages) {
    Build();
    Engine::LogCapture log;
    const std::string skinBefore = profile->Skin;
    game->SetPlayerSkin("NoSuchSkin");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Skin with name NoSuchSkin is not exist"));
    EXPECT_EQ(profile->Skin, skinBefore);

    const std::string other = config->Skins().back()->Name();
    game->SetPlayerSkin(other);
    EXPECT_EQ(profile->Skin, other);
    EXPECT_EQ(Player().skinObject->Name(), other);
    // The stored record is searched as text, so this check relies on JSON written without spaces
    // around the colon.
    EXPECT_NE(store->Get("PlayerData").find("\"Skin\":\"" + other + "\""), std::string::npos) << "saved";

    const Configuration::TrailConfig stranger = config->AllTrails().back();  // a copy: not the configured one
    const std::string trailBefore = profile->Trail;
    // The copy bears the same name as the trail accepted below and is still refused: a trail is
    // recognised by being the configuration's own object, not by its name.
    game->SetPlayerTrail(stranger);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Trails with name " + stranger.Trail()->Name() + " is not exist"));
    EXPECT_EQ(profile->Trail, trailBefore);

    const Configuration::TrailConfig& chosen = config->AllTrails().back();
    game->SetPlayerTrail(chosen);
    EXPECT_EQ(profile->Trail, chosen.Trail()->Name());
    // The car points at the configuration's entry itself, so config must outlive the car.
    EXPECT_EQ(Player().CarTrail(), &chosen);
    EXPECT_TRUE(Player().IsSteering()) << "the preview circle runs";
    EXPECT_EQ(Player().skinObject->Name(), other) << "the skin stays";
}

}  // namespace
}  // namespace Quorvane::Testing
