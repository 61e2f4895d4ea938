/*
 * Turns the text of the tuning asset into a GameConfig. Parse walks the JSON field by field,
 * stores plain values at once and, for each template name, queues a TemplateReference holding the
 * field's path, the name and a callback that stores the template. Resolve then runs those
 * callbacks on the same config, checks the skins and builds the derived lists, so it has to come
 * after Parse and before the config is used. The callbacks address their targets by member pointer
 * and index, which means the lists must keep their size and order between the two steps. The first
 * failure ends the load with an exception.
 */
#include "game/configuration/GameConfigLoader.h"

#include <bit>
#include <map>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "game/configuration/AssetValue.h"
#include "game/configuration/BotNames.h"
#include "game/configuration/ConfigError.h"

namespace Quorvane::Configuration {
namespace {

// The default upper bound of `integer`, for counts and prices that have a minimum but no natural
// maximum.
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
// Layers are bit positions in a 32-bit mask, so the highest index is 31.
constexpr std::int32_t LastLayer = 31;

// Prints a name as a JSON string for messages: a"b comes out as "a\"b". The replace handler
// matters because dump would otherwise throw its own exception on invalid UTF-8 and hide the error
// being reported.
std::string Quoted(const std::string& name) { return nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// Names that must be unique within one list (skins, trails), with where each was first seen.
class NameSet {
public:
    explicit NameSet(std::string what) : what(std::move(what)) {}

    // emplace leaves an existing entry alone, so on a duplicate `it` still points at the first use
    // and the message can name both places. If /skins/0 and /christmasSkins/1 hold the same name,
    // the failure is raised at the second and mentions the path of the first.
    void Add(const std::string& name, const AssetValue& where) {
        auto [it, added] = firstSeen.emplace(name, where.Path());
        if (!added) where.Fail(fmt::format("the same name as {}; {} names must be unique", it->second, what));
    }
    bool Contains(const std::string& name) const { return firstSeen.contains(name); }
    // Counts distinct names, which equals the number of entries added as long as no Add has
    // failed.
    std::size_t Size() const { return firstSeen.size(); }

private:
    // The kind of name, used only in the wording of the message.
    std::string what;
    // Maps each name to the path where it was first met.
    std::map<std::string, std::string> firstSeen;
};

}  // namespace

// Checks fields in the order of the code, not of the file, so with several mistakes the one read
// first here is reported. Some checks use values read earlier, which limits how the blocks can be
// reordered.
GameConfigLoader::Parsed GameConfigLoader::Parse(std::string_view text, std::string fileName) {
    const nlohmann::ordered_json document = AssetValue::Parse(text, fileName);
    Parsed parsed{fileName, GameConfig(), {}};
    GameConfig& c = parsed.Config;
    // 64-bit FNV-1a over the re-serialized document rather than the raw text. Changes in spacing
    // therefore leave the hash alone, while reordering keys alters the hashed text because
    // ordered_json keeps the file's order. The cast to unsigned char stops bytes above 127 from
    // being sign-extended where char is signed, which would give another hash on other platforms.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char ch : document.dump()) hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    c.sourceHash = hash;
    AssetObject root = AssetValue::Root(document, fileName).AsObject();

    // Each template field keeps its name and a way to store the template once it is found.
    auto templateName = [&parsed](const AssetValue& value, std::function<void(GameConfig&, Engine::TemplatePtr)> assign) {
        std::string name = value.AsNonEmptyString();
        // The path is stored with the name because Resolve no longer has the JSON and still has to
        // say which field was wrong. The callback receives the config as an argument instead of
        // capturing it, since `parsed` is moved to another object before the callback runs.
        parsed.References.push_back({value.Path(), name, std::move(assign)});
        return name;
    };
    // The member pointer is captured by value, so the queued callback stays valid after Parse and
    // its local helpers are gone.
    auto templateField = [&](std::string_view key, Engine::TemplatePtr GameConfig::*member) {
        return templateName(root.Field(key), [member](GameConfig& config, Engine::TemplatePtr t) { config.*member = std::move(t); });
    };
    auto integer = [&](std::string_view key, std::int32_t min, std::int32_t max = IntMax) { return root.Field(key).AsInt(min, max); };
    // Sets no range, for quantities where the sign carries meaning, such as a rotation or a
    // height.
    auto number = [&](std::string_view key) { return root.Field(key).AsFloat(); };
    auto nonNegative = [&](std::string_view key) { return root.Field(key).AsFloat(0.0f); };
    auto fraction = [&](std::string_view key) { return root.Field(key).AsFloat(0.0f, 1.0f); };
    auto angle = [&](std::string_view key) { return root.Field(key).AsFloat(0.0f, 180.0f); };
    auto nonEmptyText = [&](std::string_view key) { return root.Field(key).AsNonEmptyString(); };
    auto curve = [&](std::string_view key) { return root.Field(key).AsCurve(); };
    // Reads one trail entry in two parts: the sprite name is stored right away, the template is
    // left null until Resolve. `slot` finds the entry's final place in whichever config it is
    // given, because the local `trail` built here is moved away long before the template is known.
    auto trailConfig = [&](const AssetValue& value, std::function<TrailConfig&(GameConfig&)> slot) {
        AssetObject object = value.AsObject();
        // Its private fields can be set here because TrailConfig names GameConfigLoader as a
        // friend.
        TrailConfig trail;
        AssetValue trailValue = object.Field("trail");
        std::string name = templateName(trailValue, [slot](GameConfig& config, Engine::TemplatePtr t) {
            slot(config).trail = std::move(t);
        });
        trail.trailSprite = object.Field("trailSprite").AsNonEmptyString();
        object.Finish();
        // The "trail" field itself is returned too, so that the caller can report a duplicate or
        // unlisted name at that field and not at the whole entry.
        return std::tuple{std::move(trail), std::move(name), std::move(trailValue)};
    };

    // Checked before the other fields, so an asset of another version is reported as such and not
    // as a missing or unknown field.
    const AssetValue version = root.Field("version");
    if (version.AsInt() != SupportedVersion) version.Fail(fmt::format("this build reads version {}", SupportedVersion));

    // Economy and advertising pacing.
    c.bannerHeight = nonNegative("bannerHeight");
    c.updateInGameTimerPeriod = integer("updateInGameTimerPeriod", 1);
    // The prizes are appended below, so whatever a default GameConfig holds has to go first.
    c.moneyPrizes.clear();
    // At least one prize is required, and a prize may be 0. The number of entries is used again
    // further down as the minimum for congratsForPlace.
    for (const AssetValue& prize : root.Field("moneyPrizes").AsArray(1)) c.moneyPrizes.push_back(prize.AsInt(0));
    c.rewardedVideoPrize = integer("rewardedVideoPrize", 0);
    c.rewardedVideoShopPrize = integer("rewardedVideoShopPrize", 0);
    c.showInterstitialAfterAfkSec = nonNegative("showInterstitialAfterAfkSec");
    c.globalInterstitialShowCooldown = nonNegative("globalInterstitialShowCooldown");
    c.canShowAdAfterGames = integer("canShowAdAfterGames", 0);

    // Cars and their look. Skins are stored in the profile by name, so names must be unique.
    templateField("carPrefab", &GameConfig::carPrefab);
    const AssetValue defaultSkinValue = root.Field("defaultPlayerSkin");
    const std::string defaultSkin = templateName(defaultSkinValue, [](GameConfig& config, Engine::TemplatePtr t) {
        config.defaultPlayerSkin = std::move(t);
    });
    // One set serves both lists, so a Christmas skin may not share its name with a regular one
    // either.
    NameSet skinNames("skin");
    for (auto [key, list] : {std::pair{"skins", &GameConfig::skins}, std::pair{"christmasSkins", &GameConfig::christmasSkins}}) {
        const std::vector<AssetValue> entries = root.Field(key).AsArray();
        (c.*list).resize(entries.size());
        // The list already has its final size here, with null templates, because the callbacks
        // assign by index and do not grow it. Entry i of the file always fills slot i.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // An init-capture, not a capture of the binding: older compilers (the fuzzing build's
            // clang) cannot capture a structured binding.
            const std::string name = templateName(entries[i], [member = list, i](GameConfig& config, Engine::TemplatePtr t) {
                (config.*member)[i] = std::move(t);
            });
            skinNames.Add(name, entries[i]);
        }
    }
    // A new profile owns and drives the default skin; the store shows owned skins from the lists.
    if (!skinNames.Contains(defaultSkin)) defaultSkinValue.Fail("must be one of /skins or /christmasSkins");
    templateField("botCarPrefab", &GameConfig::botCarPrefab);

    // Car motion.
    c.yaw = nonNegative("yaw");
    c.yawAcceleration = fraction("yawAcceleration");
    c.yawDeceleration = fraction("yawDeceleration");
    c.roll = nonNegative("roll");
    c.rollDeadZone = fraction("rollDeadZone");
    c.rollDeceleration = fraction("rollDeceleration");
    c.maxAllowedRoll = angle("maxAllowedRoll");
    c.wheelsMaxAngle = angle("wheelsMaxAngle");
    c.force = nonNegative("force");
    c.maxVelocity = nonNegative("maxVelocity");
    c.jumpForce = nonNegative("jumpForce");
    c.minJumpInterval = nonNegative("minJumpInterval");
    c.collisionForce = nonNegative("collisionForce");
    c.reboundFromGlovesForce = nonNegative("reboundFromGlovesForce");
    c.reboundFromGlovesJumpHeight = nonNegative("reboundFromGlovesJumpHeight");
    c.sideDrag = nonNegative("sideDrag");
    c.driftSlowdown = nonNegative("driftSlowdown");
    const AssetValue carLayerMask = root.Field("carLayerMask");
    // Holds the bit and not the layer's index: 8 (binary 1000) passes, while 12 has two bits and 0
    // has none, so both fail the check below.
    c.carLayerMask = carLayerMask.AsUInt32();
    if (std::popcount(c.carLayerMask) != 1) carLayerMask.Fail("must name exactly one layer: a single bit");
    templateField("jumpEffect", &GameConfig::jumpEffect);
    templateField("fallOutEffect", &GameConfig::fallOutEffect);
    templateField("winEffect", &GameConfig::winEffect);
    c.steeringCarAnimation = curve("steeringCarAnimation");

    // Trails. Bots draw their trails from those other than the default and the player's own, so
    // at least two besides the default must exist.
    const AssetValue defaultTrailValue = root.Field("defaultTrail");
    // The explicit TrailConfig& return type is needed: without it the lambda would return a copy
    // and the template would not reach the config.
    auto [defaultTrail, defaultTrailName, defaultTrailField] =
        trailConfig(defaultTrailValue, [](GameConfig& config) -> TrailConfig& { return config.defaultTrail; });
    c.defaultTrail = std::move(defaultTrail);
    NameSet trailNames("trail");
    for (auto [key, list] : {std::pair{"trails", &GameConfig::trails}, std::pair{"christmasTrails", &GameConfig::christmasTrails}}) {
        const std::vector<AssetValue> entries = root.Field(key).AsArray();
        // The callback looks the trail up by i, so each entry must land at the index it has in the
        // file. Skipping or sorting entries in this loop would attach templates to the wrong
        // trails.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            auto [trail, name, field] =
                trailConfig(entries[i], [member = list, i](GameConfig& config) -> TrailConfig& { return (config.*member)[i]; });
            (c.*list).push_back(std::move(trail));
            trailNames.Add(name, field);
        }
    }
    if (!trailNames.Contains(defaultTrailName)) defaultTrailField.Fail("must be one of the trails of /trails or /christmasTrails");
    // The check above ensures that the default's name is in the set, so Size() is at least 1 and
    // the unsigned subtraction cannot wrap. Two regular trails and one Christmas trail give 3 - 1
    // = 2 and pass; two trails in all give 1 and fail.
    if (const std::size_t others = trailNames.Size() - 1; others < 2)
        throw ConfigError(fmt::format("{}: /trails and /christmasTrails hold {} trail(s) besides the default one "
                                      "(at least 2 are needed)",
                                      fileName, others));

    // Gloves booster.
    templateField("glovePrefab", &GameConfig::glovePrefab);
    c.glovesCount = integer("glovesCount", 1, 360);
    c.auraCenterPosition = root.Field("auraCenterPosition").AsVector3();
    c.glovesAuraRadius = nonNegative("glovesAuraRadius");
    c.glovesRotationSpeed = number("glovesRotationSpeed");

    // Rocket booster.
    c.rocketOffsetOfCarCenter = root.Field("rocketOffsetOfCarCenter").AsVector3();
    c.rocketAutoTargetWatchingAngle = angle("rocketAutoTargetWatchingAngle");
    c.rocketShotTimeout = nonNegative("rocketShotTimeout");
    c.rocketReloadTime = nonNegative("rocketReloadTime");
    templateField("prefabRocketSpawnVFX", &GameConfig::prefabRocketSpawnVFX);
    c.delayBeforeRocketSpawn = nonNegative("delayBeforeRocketSpawn");
    templateField("rocketPrefab", &GameConfig::rocketPrefab);
    c.rocketBonusStartWithMatch = integer("rocketBonusStartWithMatch", 0);
    c.rocketRotationSpeed = nonNegative("rocketRotationSpeed");
    c.rocketSpeed = nonNegative("rocketSpeed");
    c.rocketDestructionTime = nonNegative("rocketDestructionTime");
    c.forcePushRocketHit = nonNegative("forcePushRocketHit");
    c.heightJumpRocketHit = nonNegative("heightJumpRocketHit");
    c.rocketFlingYMin = number("rocketFlingYMin");

    // Match camera.
    c.cameraStickiness = nonNegative("cameraStickiness");
    c.cameraChasingCurve = curve("cameraChasingCurve");
    c.cameraRotationStickiness = fraction("cameraRotationStickiness");
    c.cameraChasingRotationStickiness = nonNegative("cameraChasingRotationStickiness");
    c.cameraAdditionalVerticalRotation = number("cameraAdditionalVerticalRotation");
    c.cameraMoveToNewTargetDelay = nonNegative("cameraMoveToNewTargetDelay");

    // The field and the world.
    templateField("hexagonPrefab", &GameConfig::hexagonPrefab);
    // These three are layer indices, unlike carLayerMask, which is a bit: index 3 here corresponds
    // to the mask value 8 there.
    c.hexagonLayer = integer("hexagonLayer", 0, LastLayer);
    c.safeIslandLayer = integer("safeIslandLayer", 0, LastLayer);
    c.groundLayer = integer("groundLayer", 0, LastLayer);
    c.fieldSize = integer("fieldSize", 1, GameConfig::MaxFieldSize);
    c.hexagonRadius = root.Field("hexagonRadius").AsPositiveFloat();
    c.fieldHeight = number("fieldHeight");
    c.coloringSpeed = nonNegative("coloringSpeed");
    c.dropLiftSpeed = nonNegative("dropLiftSpeed");
    c.hideTime = nonNegative("hideTime");

    // Bots. Each bot of a match takes a different name from the table.
    const auto maxBots = static_cast<std::int32_t>(BotNames::Count);
    c.botsCount = integer("botsCount", 0, maxBots);
    c.botsCountAfterIncrease = integer("botsCountAfterIncrease", 0, maxBots);
    c.botsCountIncreaseAfterLevel = integer("botsCountIncreaseAfterLevel", 0);
    c.botsSpawnRadius = nonNegative("botsSpawnRadius");
    c.targetReachDistance = nonNegative("targetReachDistance");
    c.targetSpawnFieldPercent = fraction("targetSpawnFieldPercent");
    c.angleToStopAiming = angle("angleToStopAiming");
    c.angleToStartAiming = angle("angleToStartAiming");
    c.changeDirectionPeriod = nonNegative("changeDirectionPeriod");
    c.hasGlovesChance = fraction("hasGlovesChance");
    c.glovesBotPercent = fraction("glovesBotPercent");
    c.hasRocketChance = fraction("hasRocketChance");
    c.rocketBotPercent = fraction("rocketBotPercent");
    c.levelsWithEasierBots = integer("levelsWithEasierBots", 1);
    c.easierBotsTargetSpawnFieldPercent = fraction("easierBotsTargetSpawnFieldPercent");
    c.botJumpTriggerHeight = nonNegative("botJumpTriggerHeight");

    // Flow timing.
    c.skipAdDelay = nonNegative("skipAdDelay");
    c.gameOverDelay = nonNegative("gameOverDelay");
    c.updateResultsDelay = nonNegative("updateResultsDelay");

    // Texts and presentation. Every paid place has its congratulation.
    const AssetValue congrats = root.Field("congratsForPlace");
    for (const AssetValue& entry : congrats.AsArray()) c.congratsForPlace.push_back(entry.AsNonEmptyString());
    // Depends on moneyPrizes having been read already. With three prizes, two texts fail, while
    // three or more pass; surplus texts are accepted.
    if (c.congratsForPlace.size() < c.moneyPrizes.size())
        congrats.Fail(fmt::format("must hold at least {} texts, one per entry of /moneyPrizes", c.moneyPrizes.size()));
    c.moveTutorialDescription = nonEmptyText("moveTutorialDescription");
    c.jumpTutorialDescription = nonEmptyText("jumpTutorialDescription");
    c.switchTutorialText = nonEmptyText("switchTutorialText");
    c.closeTutorialText = nonEmptyText("closeTutorialText");
    c.coinsBounceCurve = curve("coinsBounceCurve");
    c.coinsRecountTime = nonNegative("coinsRecountTime");
    c.nearPosition = root.Field("nearPosition").AsVector3();
    c.xMotionCurve = curve("xMotionCurve");
    c.yMotionCurve = curve("yMotionCurve");
    c.zMotionCurve = curve("zMotionCurve");

    // Rate-us prompt.
    c.matchesToFirstShowRateUs = integer("matchesToFirstShowRateUs", 0);
    c.minHoursToRepeatRateUs = integer("minHoursToRepeatRateUs", 0);
    c.maxDeclineCountForRateUs = integer("maxDeclineCountForRateUs", 0);
    c.matchesCountToShowAfterDecline = integer("matchesCountToShowAfterDecline", 0);

    // Levels, sound, haptics, missions, links and store.
    c.maxLevelsInStage = integer("maxLevelsInStage", 1);
    // At least one level is required. The list is sized before the loop for the same reason as the
    // skins: the callbacks assign by index.
    const std::vector<AssetValue> levels = root.Field("levels").AsArray(1);
    c.levels.resize(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        AssetObject level = levels[i].AsObject();
        // The returned name is dropped because environments need not be unique; several levels may
        // use the same scenery.
        templateName(level.Field("Environment"),
                     [i](GameConfig& config, Engine::TemplatePtr t) { config.levels[i].Environment = std::move(t); });
        c.levels[i].LevelIcon = level.Field("LevelIcon").AsNonEmptyString();
        c.levels[i].TrailColor = level.Field("TrailColor").AsColor();
        level.Finish();
    }
    c.soundOn = nonEmptyText("soundOn");
    c.soundOff = nonEmptyText("soundOff");
    c.driftVibrationPause = nonNegative("driftVibrationPause");
    c.minTurnOffsetForVibration = fraction("minTurnOffsetForVibration");
    c.matchesCountToViewMissions = integer("matchesCountToViewMissions", 0);
    c.missionsReissueHour = integer("missionsReissueHour", 0, 23);
    c.missionsCount = integer("missionsCount", 0, static_cast<std::int32_t>(Model::AllMissionTypes.size()));
    // Exactly one entry per mission kind: the profile may hold missions of any kind.
    const AssetValue missionConfigs = root.Field("missionConfigs");
    // Remembers where each type was configured. It serves twice: to reject a second entry of a
    // type, and after the loop to find types with no entry at all.
    std::map<Model::MissionType, std::string> seenTypes;
    for (const AssetValue& entry : missionConfigs.AsArray()) {
        AssetObject mission = entry.AsObject();
        const AssetValue typeValue = mission.Field("type");
        const auto type = Model::MissionTypeFromString(typeValue.AsNonEmptyString());
        // Fail must not return here, since *type is read on the next line.
        if (!type) typeValue.Fail("expected the name of a mission type, such as \"CompleteLevels\"");
        if (auto [it, added] = seenTypes.emplace(*type, typeValue.Path()); !added)
            typeValue.Fail(fmt::format("the same type as {}; one entry per mission type", it->second));
        std::string title = mission.Field("title").AsNonEmptyString();
        const std::int32_t target = mission.Field("target").AsInt(1);
        mission.Finish();
        c.missionConfigs.emplace_back(*type, std::move(title), target);
    }
    // Duplicates were rejected in the loop, so once this pass succeeds there is exactly one entry
    // per type. The entries keep the file's order, not that of AllMissionTypes.
    for (Model::MissionType type : Model::AllMissionTypes)
        if (!seenTypes.contains(type))
            missionConfigs.Fail(fmt::format("has no entry of the type \"{}\"; one entry per mission type is needed",
                                            Model::ToString(type)));
    c.timeToScoreKnockout = nonNegative("timeToScoreKnockout");
    c.missionsReward = integer("missionsReward", 0);
    c.privacyPolicyLink = root.Field("privacyPolicyLink").AsWebAddress();
    c.termsOfServiceLink = root.Field("termsOfServiceLink").AsWebAddress();
    c.termsAndPrivacyLink = root.Field("termsAndPrivacyLink").AsWebAddress();
    c.levelLabelText = nonEmptyText("levelLabelText");
    c.openCarSkinPrice = integer("openCarSkinPrice", 0);
    c.openCarChristmasSkinPrice = integer("openCarChristmasSkinPrice", 0);
    c.openCarTrailPrice = integer("openCarTrailPrice", 0);
    c.openCarChristmasTrailPrice = integer("openCarChristmasTrailPrice", 0);
    c.carSkinsPerPage = integer("carSkinsPerPage", 1);
    c.trailsPerPage = integer("trailsPerPage", 1);
    c.activeDotColor = root.Field("activeDotColor").AsColor();
    c.inactiveDotColor = root.Field("inactiveDotColor").AsColor();
    c.swipeDuration = nonNegative("swipeDuration");
    c.activeSize = root.Field("activeSize").AsVector2(0.0f);
    c.inactiveSize = root.Field("inactiveSize").AsVector2(0.0f);

    // Has to stay after the last read from `root`; a new field belongs above this line.
    root.Finish();
    return parsed;
}

// Takes `parsed` by value, so a failure halfway leaves no partly filled config with the caller,
// who can pass a temporary or move one in.
GameConfig GameConfigLoader::Resolve(Parsed parsed, const SkinCheck& skinCheck) {
    GameConfig& config = parsed.Config;
    // Fills every queued field or throws at the first name that is not found, so the code after
    // this loop can count on each of these templates being set.
    for (const TemplateReference& reference : parsed.References) {
        Engine::TemplatePtr found = Engine::TemplateLibrary::Find(reference.Name);
        if (!found)
            throw ConfigError(fmt::format("{}: {} = {} (no template has this name)", parsed.FileName, reference.Path,
                                          Quoted(reference.Name)));
        reference.Assign(config, std::move(found));
    }
    // The default skin needs no check of its own, as Parse has made sure that its name is in one
    // of these two lists.
    if (skinCheck) {
        for (auto [key, list] : {std::pair{"skins", &config.skins}, std::pair{"christmasSkins", &config.christmasSkins}}) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const Engine::Template& skin = *(*list)[i];
                // An empty reason means the skin is accepted. Otherwise the message rebuilds the
                // field's path from the list's key and the zero-based index, so the third regular
                // skin appears as /skins/2.
                if (std::string reason = skinCheck(skin); !reason.empty())
                    throw ConfigError(fmt::format("{}: /{}/{} = {} ({})", parsed.FileName, key, i, Quoted(skin.Name()),
                                                  reason));
            }
        }
    }
    // Runs last, when the lists and their templates are complete.
    config.BuildDerivedLists();
    // The move is needed because `config` is a reference into `parsed`; returning it plainly would
    // copy the whole configuration.
    return std::move(config);
}

GameConfig GameConfigLoader::LoadFile(const std::filesystem::path& file, const SkinCheck& skinCheck) {
    // Only the last part of the path goes into messages, without its directories. The text that
    // was read lives until the full expression ends, so the string_view given to Parse stays valid
    // throughout.
    return Resolve(Parse(AssetValue::ReadFile(file), file.filename().string()), skinCheck);
}

}  // namespace Quorvane::Configuration
