#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Template.h"
#include "engine/math/Curve.h"
#include "game/configuration/LevelInfo.h"
#include "game/configuration/MissionConfig.h"
#include "game/configuration/TrailConfig.h"
#include "game/core/MissionType.h"

namespace Quorvane::Configuration {

class GameConfigLoader;

/// The tuning asset: every value the game is tuned with. Made once at start-up by
/// `GameConfigLoader` from assets/game_config.json, shared by reference and never changed after.
/// Templates are resolved (never null) once loaded; sprites are given by name.
///
/// Each field has a read-only property under its name with the first letter in upper case;
/// `moneyPrizes`, `congratsForPlace` and `missionConfigs` are read through the operations.
class GameConfig {
public:
    /// Holds the defaults below; every other value is zero or empty until the loader fills it.
    GameConfig() = default;

    // ---- Economy and advertising pacing ----
    float BannerHeight() const { return bannerHeight; }
    /// Seconds per tick of the play-time counter.
    std::int32_t UpdateInGameTimerPeriod() const { return updateInGameTimerPeriod; }
    std::int32_t RewardedVideoPrize() const { return rewardedVideoPrize; }
    std::int32_t RewardedVideoShopPrize() const { return rewardedVideoShopPrize; }
    float ShowInterstitialAfterAfkSec() const { return showInterstitialAfterAfkSec; }
    float GlobalInterstitialShowCooldown() const { return globalInterstitialShowCooldown; }
    std::int32_t CanShowAdAfterGames() const { return canShowAdAfterGames; }

    // ---- Cars and their look ----
    const Engine::TemplatePtr& CarPrefab() const { return carPrefab; }
    const Engine::TemplatePtr& DefaultPlayerSkin() const { return defaultPlayerSkin; }
    /// Every skin: the ordinary ones followed by the special ones.
    const std::vector<Engine::TemplatePtr>& Skins() const { return allSkins; }
    const std::vector<Engine::TemplatePtr>& OrdinarySkins() const { return skins; }
    const std::vector<Engine::TemplatePtr>& ChristmasSkins() const { return christmasSkins; }
    const Engine::TemplatePtr& BotCarPrefab() const { return botCarPrefab; }

    // ---- Car motion (degrees; per physics step where noted) ----
    /// Largest yaw speed, degrees per physics step.
    float Yaw() const { return yaw; }
    float YawAcceleration() const { return yawAcceleration; }
    float YawDeceleration() const { return yawDeceleration; }
    float Roll() const { return roll; }
    float RollDeadZone() const { return rollDeadZone; }
    float RollDeceleration() const { return rollDeceleration; }
    float MaxAllowedRoll() const { return maxAllowedRoll; }
    float WheelsMaxAngle() const { return wheelsMaxAngle; }
    float Force() const { return force; }
    /// Units per second.
    float MaxVelocity() const { return maxVelocity; }
    float MaxVelocitySqr() const { return maxVelocity * maxVelocity; }
    /// The world up vector scaled by the jump force.
    glm::vec3 JumpForce() const { return glm::vec3(0.0f, jumpForce, 0.0f); }
    float MinJumpInterval() const { return minJumpInterval; }
    float CollisionForce() const { return collisionForce; }
    float ReboundFromGlovesForce() const { return reboundFromGlovesForce; }
    float ReboundFromGlovesJumpHeight() const { return reboundFromGlovesJumpHeight; }
    float SideDrag() const { return sideDrag; }
    float DriftSlowdown() const { return driftSlowdown; }
    /// Bit mask naming the one layer cars are on.
    std::uint32_t CarLayerMask() const { return carLayerMask; }
    const Engine::TemplatePtr& JumpEffect() const { return jumpEffect; }
    const Engine::TemplatePtr& FallOutEffect() const { return fallOutEffect; }
    const Engine::TemplatePtr& WinEffect() const { return winEffect; }
    const Engine::Curve& SteeringCarAnimation() const { return steeringCarAnimation; }

    // ---- Trails ----
    const TrailConfig& DefaultTrail() const { return defaultTrail; }
    /// The ordinary trails only.
    const std::vector<TrailConfig>& Trails() const { return trails; }
    const std::vector<TrailConfig>& ChristmasTrails() const { return christmasTrails; }
    /// The ordinary trails followed by the special ones.
    const std::vector<TrailConfig>& AllTrails() const { return allTrails; }

    // ---- Gloves booster ----
    const Engine::TemplatePtr& GlovePrefab() const { return glovePrefab; }
    std::int32_t GlovesCount() const { return glovesCount; }
    glm::vec3 AuraCenterPosition() const { return auraCenterPosition; }
    float GlovesAuraRadius() const { return glovesAuraRadius; }
    /// Degrees per second about the vertical axis.
    float GlovesRotationSpeed() const { return glovesRotationSpeed; }

    // ---- Rocket booster ----
    glm::vec3 RocketOffsetOfCarCenter() const { return rocketOffsetOfCarCenter; }
    float RocketAutoTargetWatchingAngle() const { return rocketAutoTargetWatchingAngle; }
    float RocketShotTimeout() const { return rocketShotTimeout; }
    float RocketReloadTime() const { return rocketReloadTime; }
    const Engine::TemplatePtr& PrefabRocketSpawnVFX() const { return prefabRocketSpawnVFX; }
    float DelayBeforeRocketSpawn() const { return delayBeforeRocketSpawn; }
    const Engine::TemplatePtr& RocketPrefab() const { return rocketPrefab; }
    std::int32_t RocketBonusStartWithMatch() const { return rocketBonusStartWithMatch; }
    float RocketRotationSpeed() const { return rocketRotationSpeed; }
    float RocketSpeed() const { return rocketSpeed; }
    float RocketDestructionTime() const { return rocketDestructionTime; }
    float ForcePushRocketHit() const { return forcePushRocketHit; }
    float HeightJumpRocketHit() const { return heightJumpRocketHit; }
    float RocketFlingYMin() const { return rocketFlingYMin; }

    // ---- Match camera ----
    float CameraStickiness() const { return cameraStickiness; }
    const Engine::Curve& CameraChasingCurve() const { return cameraChasingCurve; }
    float CameraRotationStickiness() const { return cameraRotationStickiness; }
    float CameraChasingRotationStickiness() const { return cameraChasingRotationStickiness; }
    float CameraAdditionalVerticalRotation() const { return cameraAdditionalVerticalRotation; }
    float CameraMoveToNewTargetDelay() const { return cameraMoveToNewTargetDelay; }

    // ---- The field and the world ----
    const Engine::TemplatePtr& HexagonPrefab() const { return hexagonPrefab; }
    std::int32_t HexagonLayer() const { return hexagonLayer; }
    std::int32_t SafeIslandLayer() const { return safeIslandLayer; }
    std::int32_t GroundLayer() const { return groundLayer; }
    /// The largest field the game plays: its tiles are built before the first frame and each is
    /// a physics body, so a larger one would keep the player waiting (and run out of memory).
    static constexpr std::int32_t MaxFieldSize = 100;
    /// Rows, and tiles per row, from 1 to MaxFieldSize.
    std::int32_t FieldSize() const { return fieldSize; }
    float HexagonRadius() const { return hexagonRadius; }
    /// Distance between the centres of two neighbouring tiles in a row: radius × √3.
    float HexagonWidth() const { return hexagonRadius * 1.7320508f; }
    float FieldHeight() const { return fieldHeight; }
    float ColoringSpeed() const { return coloringSpeed; }
    float DropLiftSpeed() const { return dropLiftSpeed; }
    float HideTime() const { return hideTime; }

    // ---- Bots ----
    std::int32_t BotsCount() const { return botsCount; }
    std::int32_t BotsCountAfterIncrease() const { return botsCountAfterIncrease; }
    std::int32_t BotsCountIncreaseAfterLevel() const { return botsCountIncreaseAfterLevel; }
    float BotsSpawnRadius() const { return botsSpawnRadius; }
    float TargetReachDistance() const { return targetReachDistance; }
    float TargetReachDistanceSqr() const { return targetReachDistance * targetReachDistance; }
    float TargetSpawnFieldPercent() const { return targetSpawnFieldPercent; }
    float AngleToStopAiming() const { return angleToStopAiming; }
    float AngleToStartAiming() const { return angleToStartAiming; }
    float ChangeDirectionPeriod() const { return changeDirectionPeriod; }
    float HasGlovesChance() const { return hasGlovesChance; }
    float GlovesBotPercent() const { return glovesBotPercent; }
    float HasRocketChance() const { return hasRocketChance; }
    float RocketBotPercent() const { return rocketBotPercent; }
    std::int32_t LevelsWithEasierBots() const { return levelsWithEasierBots; }
    float EasierBotsTargetSpawnFieldPercent() const { return easierBotsTargetSpawnFieldPercent; }
    float BotJumpTriggerHeight() const { return botJumpTriggerHeight; }

    // ---- Flow timing (seconds) ----
    float SkipAdDelay() const { return skipAdDelay; }
    float GameOverDelay() const { return gameOverDelay; }
    float UpdateResultsDelay() const { return updateResultsDelay; }

    // ---- Texts and presentation ----
    const std::string& MoveTutorialDescription() const { return moveTutorialDescription; }
    const std::string& JumpTutorialDescription() const { return jumpTutorialDescription; }
    const std::string& SwitchTutorialText() const { return switchTutorialText; }
    const std::string& CloseTutorialText() const { return closeTutorialText; }
    const Engine::Curve& CoinsBounceCurve() const { return coinsBounceCurve; }
    float CoinsRecountTime() const { return coinsRecountTime; }
    glm::vec3 NearPosition() const { return nearPosition; }
    const Engine::Curve& XMotionCurve() const { return xMotionCurve; }
    const Engine::Curve& YMotionCurve() const { return yMotionCurve; }
    const Engine::Curve& ZMotionCurve() const { return zMotionCurve; }
    /// Seconds: the time of the last key of the x motion curve.
    float StoreCameraMotionDuration() const { return xMotionCurve.Length(); }

    // ---- Rate-us prompt ----
    std::int32_t MatchesToFirstShowRateUs() const { return matchesToFirstShowRateUs; }
    std::int32_t MinHoursToRepeatRateUs() const { return minHoursToRepeatRateUs; }
    std::int32_t MaxDeclineCountForRateUs() const { return maxDeclineCountForRateUs; }
    std::int32_t MatchesCountToShowAfterDecline() const { return matchesCountToShowAfterDecline; }

    // ---- Levels, sound, haptics, missions, links and store ----
    std::int32_t MaxLevelsInStage() const { return maxLevelsInStage; }
    /// The level blocks, never empty.
    const std::vector<LevelInfo>& Levels() const { return levels; }
    const std::string& SoundOn() const { return soundOn; }
    const std::string& SoundOff() const { return soundOff; }
    float DriftVibrationPause() const { return driftVibrationPause; }
    float MinTurnOffsetForVibration() const { return minTurnOffsetForVibration; }
    std::int32_t MatchesCountToViewMissions() const { return matchesCountToViewMissions; }
    std::int32_t MissionsReissueHour() const { return missionsReissueHour; }
    std::int32_t MissionsCount() const { return missionsCount; }
    float TimeToScoreKnockout() const { return timeToScoreKnockout; }
    std::int32_t MissionsReward() const { return missionsReward; }
    const std::string& PrivacyPolicyLink() const { return privacyPolicyLink; }
    const std::string& TermsOfServiceLink() const { return termsOfServiceLink; }
    const std::string& TermsAndPrivacyLink() const { return termsAndPrivacyLink; }
    const std::string& LevelLabelText() const { return levelLabelText; }
    std::int32_t OpenCarSkinPrice() const { return openCarSkinPrice; }
    std::int32_t OpenCarChristmasSkinPrice() const { return openCarChristmasSkinPrice; }
    std::int32_t OpenCarTrailPrice() const { return openCarTrailPrice; }
    std::int32_t OpenCarChristmasTrailPrice() const { return openCarChristmasTrailPrice; }
    std::int32_t CarSkinsPerPage() const { return carSkinsPerPage; }
    std::int32_t TrailsPerPage() const { return trailsPerPage; }
    glm::vec4 ActiveDotColor() const { return activeDotColor; }
    glm::vec4 InactiveDotColor() const { return inactiveDotColor; }
    float SwipeDuration() const { return swipeDuration; }
    glm::vec2 ActiveSize() const { return activeSize; }
    glm::vec2 InactiveSize() const { return inactiveSize; }

    // ---- Operations ----
    /// The level block a player on `level` (1-based) plays: blocks of `maxLevelsInStage` levels,
    /// cycling through `levels`.
    const LevelInfo& LevelBlockFor(std::int32_t level) const;
    /// Bots in a match at `level`: `botsCountAfterIncrease` past `botsCountIncreaseAfterLevel`,
    /// else `botsCount`.
    std::int32_t BotsCountFor(std::int32_t level) const;
    /// How far out the bots' targets may lie after `matchesCount` matches: from the easier
    /// fraction to the full one over `levelsWithEasierBots` matches (float division).
    float TargetSpawnFieldPercentFor(std::int32_t matchesCount) const;
    /// Coins for finishing in `place` (1 is the winner): places past the table pay its last entry,
    /// place 0 or less its first.
    std::int32_t GetMoneyPrize(std::int32_t place) const;
    /// The congratulation for `place` (index bounded by the prize table as for GetMoneyPrize),
    /// with every space turned into "\r\n" so that each word stands on its own line.
    std::string GetCongratsText(std::int32_t place) const;
    /// The configured mission of this kind. Throws std::out_of_range when the table has no entry
    /// of the kind or more than one.
    const MissionConfig& GetMissionConfig(Model::MissionType missionType) const;
    /// True when the car layer mask is exactly the bit of `layer` (taken modulo 32).
    bool IsLayerCar(std::int32_t layer) const;

    /// Live tuning in a developer build: takes every value of `fresh` (the asset loaded again and
    /// checked) but keeps this configuration's own lists of skins, trails, levels and missions,
    /// whose entries cars, the session and the store point at; what those lists hold changes at
    /// the next start only.
    void TakeValuesFrom(GameConfig&& fresh);

    /// A 64-bit FNV-1a hash of the asset as loaded (its JSON, compact, keys in the file's order):
    /// replays name the tuning they were played with. 0 for a configuration built in code.
    std::uint64_t SourceHash() const { return sourceHash; }

private:
    friend class GameConfigLoader;
    std::uint64_t sourceHash = 0;

    /// Fills allSkins and allTrails from the ordinary and special lists.
    void BuildDerivedLists();

    float bannerHeight = 0.0f;
    std::int32_t updateInGameTimerPeriod = 0;
    std::vector<std::int32_t> moneyPrizes{45, 30, 30, 15};
    std::int32_t rewardedVideoPrize = 75;
    std::int32_t rewardedVideoShopPrize = 150;
    float showInterstitialAfterAfkSec = 0.0f;
    float globalInterstitialShowCooldown = 0.0f;
    std::int32_t canShowAdAfterGames = 0;

    Engine::TemplatePtr carPrefab;
    Engine::TemplatePtr defaultPlayerSkin;
    std::vector<Engine::TemplatePtr> skins;
    std::vector<Engine::TemplatePtr> christmasSkins;
    Engine::TemplatePtr botCarPrefab;

    float yaw = 0.0f;
    float yawAcceleration = 0.0f;
    float yawDeceleration = 0.0f;
    float roll = 0.0f;
    float rollDeadZone = 0.0f;
    float rollDeceleration = 0.0f;
    float maxAllowedRoll = 0.0f;
    float wheelsMaxAngle = 0.0f;
    float force = 0.0f;
    float maxVelocity = 0.0f;
    float jumpForce = 0.0f;
    float minJumpInterval = 0.0f;
    float collisionForce = 0.0f;
    float reboundFromGlovesForce = 0.0f;
    float reboundFromGlovesJumpHeight = 0.0f;
    float sideDrag = 0.0f;
    float driftSlowdown = 0.0f;
    std::uint32_t carLayerMask = 0;
    Engine::TemplatePtr jumpEffect;
    Engine::TemplatePtr fallOutEffect;
    Engine::TemplatePtr winEffect;
    Engine::Curve steeringCarAnimation;

    TrailConfig defaultTrail;
    std::vector<TrailConfig> trails;
    std::vector<TrailConfig> christmasTrails;

    Engine::TemplatePtr glovePrefab;
    std::int32_t glovesCount = 0;
    glm::vec3 auraCenterPosition{0.0f};
    float glovesAuraRadius = 0.0f;
    float glovesRotationSpeed = 0.0f;

    glm::vec3 rocketOffsetOfCarCenter{0.0f};
    float rocketAutoTargetWatchingAngle = 0.0f;
    float rocketShotTimeout = 0.0f;
    float rocketReloadTime = 0.0f;
    Engine::TemplatePtr prefabRocketSpawnVFX;
    float delayBeforeRocketSpawn = 0.0f;
    Engine::TemplatePtr rocketPrefab;
    std::int32_t rocketBonusStartWithMatch = 0;
    float rocketRotationSpeed = 0.0f;
    float rocketSpeed = 0.0f;
    float rocketDestructionTime = 0.0f;
    float forcePushRocketHit = 0.0f;
    float heightJumpRocketHit = 0.0f;
    float rocketFlingYMin = 0.0f;

    float cameraStickiness = 0.0f;
    Engine::Curve cameraChasingCurve;
    float cameraRotationStickiness = 0.0f;
    float cameraChasingRotationStickiness = 0.0f;
    float cameraAdditionalVerticalRotation = 0.0f;
    float cameraMoveToNewTargetDelay = 0.0f;

    Engine::TemplatePtr hexagonPrefab;
    std::int32_t hexagonLayer = 0;
    std::int32_t safeIslandLayer = 0;
    std::int32_t groundLayer = 0;
    std::int32_t fieldSize = 0;
    float hexagonRadius = 0.0f;
    float fieldHeight = 0.0f;
    float coloringSpeed = 0.0f;
    float dropLiftSpeed = 0.0f;
    float hideTime = 0.0f;

    std::int32_t botsCount = 0;
    std::int32_t botsCountAfterIncrease = 0;
    std::int32_t botsCountIncreaseAfterLevel = 0;
    float botsSpawnRadius = 0.0f;
    float targetReachDistance = 0.0f;
    float targetSpawnFieldPercent = 0.0f;
    float angleToStopAiming = 0.0f;
    float angleToStartAiming = 0.0f;
    float changeDirectionPeriod = 0.0f;
    float hasGlovesChance = 0.0f;
    float glovesBotPercent = 0.0f;
    float hasRocketChance = 0.0f;
    float rocketBotPercent = 0.0f;
    std::int32_t levelsWithEasierBots = 0;
    float easierBotsTargetSpawnFieldPercent = 0.0f;
    float botJumpTriggerHeight = 0.0f;

    float skipAdDelay = 0.0f;
    float gameOverDelay = 0.0f;
    float updateResultsDelay = 0.0f;

    std::vector<std::string> congratsForPlace;
    std::string moveTutorialDescription;
    std::string jumpTutorialDescription;
    std::string switchTutorialText;
    std::string closeTutorialText;
    Engine::Curve coinsBounceCurve;
    float coinsRecountTime = 0.0f;
    glm::vec3 nearPosition{0.0f};
    Engine::Curve xMotionCurve;
    Engine::Curve yMotionCurve;
    Engine::Curve zMotionCurve;

    std::int32_t matchesToFirstShowRateUs = 4;
    std::int32_t minHoursToRepeatRateUs = 24;
    std::int32_t maxDeclineCountForRateUs = 3;
    std::int32_t matchesCountToShowAfterDecline = 2;

    std::int32_t maxLevelsInStage = 10;
    std::vector<LevelInfo> levels;
    std::string soundOn;
    std::string soundOff;
    float driftVibrationPause = 0.0f;
    float minTurnOffsetForVibration = 0.0f;
    std::int32_t matchesCountToViewMissions = 0;
    std::int32_t missionsReissueHour = 0;
    std::int32_t missionsCount = 0;
    std::vector<MissionConfig> missionConfigs;
    float timeToScoreKnockout = 0.0f;
    std::int32_t missionsReward = 0;
    std::string privacyPolicyLink;
    std::string termsOfServiceLink;
    std::string termsAndPrivacyLink;
    std::string levelLabelText;
    std::int32_t openCarSkinPrice = 0;
    std::int32_t openCarChristmasSkinPrice = 0;
    std::int32_t openCarTrailPrice = 0;
    std::int32_t openCarChristmasTrailPrice = 0;
    std::int32_t carSkinsPerPage = 0;
    std::int32_t trailsPerPage = 0;
    glm::vec4 activeDotColor{1.0f};
    glm::vec4 inactiveDotColor{1.0f};
    float swipeDuration = 0.0f;
    glm::vec2 activeSize{0.0f};
    glm::vec2 inactiveSize{0.0f};

    // Derived when loaded.
    std::vector<Engine::TemplatePtr> allSkins;
    std::vector<TrailConfig> allTrails;
};

}  // namespace Quorvane::Configuration
