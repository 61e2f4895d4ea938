/*
 * Checks how a loaded GameConfig answers lookups by place, level, layer and mission type, and how
 * it derives values from the figures it was loaded with. Each test loads its config into a const
 * local, so no state passes between tests and their order does not matter. Where an answer depends
 * on particular figures, a lambda sets them in the JSON before the load, which keeps the inputs
 * beside the expected results.
 */
#include "game/configuration/GameConfig.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "game/configuration/ConfigTestSupport.h"

namespace Quorvane::Configuration {
namespace {

using Json = nlohmann::ordered_json;
using Model::MissionType;

TEST(GameConfigTest, MoneyPrizeClampsThePlaceToTheTable) {
    // Places count from 1 and the table from 0, so place 4 reads index 3. Place 7 is held at that
    // last entry, while 0 and -3 are held at the first.
    const GameConfig config = Testing::LoadEditedGameConfig([](Json& j) { j["moneyPrizes"] = {45, 30, 30, 15}; });
    const std::pair<int, int> placeAndPrize[] = {{1, 45}, {2, 30}, {3, 30}, {4, 15}, {7, 15}, {0, 45}, {-3, 45}};
    for (auto [place, prize] : placeAndPrize) EXPECT_EQ(config.GetMoneyPrize(place), prize) << "place " << place;
}

TEST(GameConfigTest, SessionRulesForALevelAndAMatchCount) {
    const GameConfig config = Testing::LoadEditedGameConfig([](Json& j) {
        j["botsCount"] = 3;
        j["botsCountAfterIncrease"] = 5;
        j["botsCountIncreaseAfterLevel"] = 4;
        j["levelsWithEasierBots"] = 4;
        j["easierBotsTargetSpawnFieldPercent"] = 0.5;
        j["targetSpawnFieldPercent"] = 1.0;
    });
    // The threshold level itself keeps the lower count: level 4 still has 3 bots, and the change
    // comes at 5.
    EXPECT_EQ(config.BotsCountFor(4), 3);
    EXPECT_EQ(config.BotsCountFor(5), 5);
    EXPECT_FLOAT_EQ(config.TargetSpawnFieldPercentFor(0), 0.5f);
    // Two of the four easier matches are over, so the value is halfway: 0.5 + (1.0 - 0.5) * 2 / 4
    // = 0.75.
    EXPECT_FLOAT_EQ(config.TargetSpawnFieldPercentFor(2), 0.75f);
    EXPECT_FLOAT_EQ(config.TargetSpawnFieldPercentFor(9), 1.0f) << "capped once the easier matches are over";
    const int perStage = config.MaxLevelsInStage();
    const auto blocks = static_cast<int>(config.Levels().size());
    // Comparing addresses shows that the lookup returns the config's own block, not an equal copy.
    // Levels count from 1: with 5 levels in a stage and 2 blocks, level 6 would open the second
    // block and level 11 the first again.
    EXPECT_EQ(&config.LevelBlockFor(1), &config.Levels()[0]);
    EXPECT_EQ(&config.LevelBlockFor(perStage + 1), &config.Levels()[blocks > 1 ? 1 : 0]);
    EXPECT_EQ(&config.LevelBlockFor(perStage * blocks + 1), &config.Levels()[0]) << "the blocks cycle";
}

TEST(GameConfigTest, CongratsTextIsBoundedByThePrizesAndPutsEachWordOnALine) {
    // More congratulations than prizes: the prize table sets the bound, so place 9 reads the 4th.
    const GameConfig config = Testing::LoadEditedGameConfig([](Json& j) {
        j["moneyPrizes"] = {45, 30, 30, 15};
        j["congratsForPlace"] = {"You won", "Second", "Third place", "Keep on driving", "Fifth never shown"};
    });
    EXPECT_EQ(config.GetCongratsText(1), "You\r\nwon");
    EXPECT_EQ(config.GetCongratsText(2), "Second");
    EXPECT_EQ(config.GetCongratsText(9), "Keep\r\non\r\ndriving");
    EXPECT_EQ(config.GetCongratsText(0), "You\r\nwon");
}

TEST(GameConfigTest, IsLayerCarMatchesOnlyTheOneBitOfTheMask) {
    const GameConfig config = Testing::LoadEditedGameConfig([](Json& j) { j["carLayerMask"] = 1 << 8; });
    EXPECT_TRUE(config.IsLayerCar(8));
    EXPECT_FALSE(config.IsLayerCar(9));
    EXPECT_FALSE(config.IsLayerCar(0));
    EXPECT_TRUE(config.IsLayerCar(40)) << "the layer is taken modulo 32";
    // The literal is unsigned because bit 31 does not fit a signed int. Layer -1 has its low five
    // bits set, which is 31 modulo 32.
    const GameConfig top = Testing::LoadEditedGameConfig([](Json& j) { j["carLayerMask"] = 1u << 31; });
    EXPECT_TRUE(top.IsLayerCar(31));
    EXPECT_TRUE(top.IsLayerCar(-1));
}

TEST(GameConfigTest, MissionConfigOfEachType) {
    const GameConfig config = Testing::LoadGameConfig(Testing::TestGameConfigJson());
    for (MissionType type : Model::AllMissionTypes) EXPECT_EQ(config.GetMissionConfig(type).Type(), type);
    EXPECT_EQ(config.GetMissionConfig(MissionType::Jump).Title(), "Jump");
    EXPECT_EQ(config.GetMissionConfig(MissionType::Jump).Target(), 30);
    // No kind has the value 4; a stored mission of that value has no config.
    EXPECT_THROW(config.GetMissionConfig(static_cast<MissionType>(4)), std::out_of_range);
}

TEST(GameConfigTest, DerivedValues) {
    const GameConfig config = Testing::LoadEditedGameConfig([](Json& j) {
        j["hexagonRadius"] = 1;
        j["maxVelocity"] = 3;
        j["targetReachDistance"] = 1.5;
        j["jumpForce"] = 5.5;
        j["xMotionCurve"] = Json::parse(R"([{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                                            {"time": 1.25, "value": 2, "inTangent": 0, "outTangent": 0}])");
    });
    // The width is the radius times the square root of 3, the distance between two opposite sides.
    EXPECT_FLOAT_EQ(config.HexagonWidth(), 1.7320508f);
    EXPECT_FLOAT_EQ(config.MaxVelocitySqr(), 9.0f);
    EXPECT_FLOAT_EQ(config.TargetReachDistanceSqr(), 2.25f);
    EXPECT_EQ(config.JumpForce(), glm::vec3(0.0f, 5.5f, 0.0f));
    // The duration is not set anywhere above: it is the time of the curve's last key.
    EXPECT_FLOAT_EQ(config.StoreCameraMotionDuration(), 1.25f);
    EXPECT_FLOAT_EQ(config.XMotionCurve().Evaluate(1.25f), 2.0f);
}

TEST(GameConfigTest, WithoutSpecialPacksTheFullListsAreTheOrdinaryOnes) {
    const GameConfig config = Testing::LoadEditedGameConfig([](Json& j) {
        j["christmasSkins"] = Json::array();
        j["christmasTrails"] = Json::array();
    });
    EXPECT_EQ(config.Skins(), config.OrdinarySkins());
    // The loop below indexes both lists with one counter, so a difference in length has to end the
    // test here.
    ASSERT_EQ(config.AllTrails().size(), config.Trails().size());
    for (std::size_t i = 0; i < config.Trails().size(); ++i)
        EXPECT_EQ(config.AllTrails()[i].Trail(), config.Trails()[i].Trail());
}

}  // namespace
}  // namespace Quorvane::Configuration
