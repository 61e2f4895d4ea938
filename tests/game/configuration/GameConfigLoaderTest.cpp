/*
 * Checks both stages of loading the tuning asset: Parse, which judges the data alone and lists the
 * template names it refers to, and Resolve, which turns those names into registered templates and
 * may run a check on the skins. Most cases take the shipped asset with its template names prefixed
 * by "Test", break one thing and compare the whole error message. Templates live in a library
 * shared by the tests of one process, so a test registers what it needs before Resolve and must
 * not reuse a name that another test expects to be absent.
 */
#include "game/configuration/GameConfigLoader.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/configuration/ConfigError.h"
#include "game/configuration/ConfigTestSupport.h"

namespace Quorvane::Configuration {
namespace {

using Json = nlohmann::ordered_json;
using Testing::TestGameConfigJson;

// Turns a refused load into its message so that cases can compare plain text. Only ConfigError is
// caught: another exception leaves the helper and fails the test, and a load that succeeds gives
// "(no error)", which matches no refusal.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ConfigError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(GameConfigLoaderTest, ShippedAssetParsesWithoutTemplatesAndResolvesWithThem) {
    const std::string text = Testing::ReadText(Testing::AssetPath("game_config.json"));
    // The data alone is checked before any template exists.
    GameConfigLoader::Parsed parsed = GameConfigLoader::Parse(text);
    // A lower bound, not an exact count, so the asset can gain content without a change here.
    EXPECT_GT(parsed.References.size(), 30u);

    const GameConfig config = Testing::LoadGameConfig(TestGameConfigJson());
    EXPECT_EQ(config.CarPrefab()->Name(), "TestPlayerCar");
    EXPECT_EQ(config.DefaultPlayerSkin()->Name(), "TestSkinClassic");
    EXPECT_EQ(config.DefaultTrail().Trail()->Name(), "TestTrailDefault");
    // Skins() is expected to hold the ordinary skins first and the Christmas ones after them. The
    // sum of the sizes rules out lost or repeated entries, and the first and last elements pin the
    // order; AllTrails() is held to the same total and the same end.
    ASSERT_EQ(config.Skins().size(), config.OrdinarySkins().size() + config.ChristmasSkins().size());
    EXPECT_EQ(config.Skins().front(), config.OrdinarySkins().front());
    EXPECT_EQ(config.Skins().back(), config.ChristmasSkins().back());
    ASSERT_EQ(config.AllTrails().size(), config.Trails().size() + config.ChristmasTrails().size());
    EXPECT_EQ(config.AllTrails().back().Trail(), config.ChristmasTrails().back().Trail());
    for (const LevelInfo& level : config.Levels()) EXPECT_TRUE(level.Environment);
    // Values whose defaults the game documents.
    EXPECT_EQ(config.RewardedVideoPrize(), 75);
    EXPECT_EQ(config.RewardedVideoShopPrize(), 150);
    EXPECT_EQ(config.MaxLevelsInStage(), 10);
    EXPECT_EQ(config.MatchesToFirstShowRateUs(), 4);
    EXPECT_EQ(config.MinHoursToRepeatRateUs(), 24);
    EXPECT_EQ(config.MaxDeclineCountForRateUs(), 3);
    EXPECT_EQ(config.MatchesCountToShowAfterDecline(), 2);
}

// One edit of the shipped asset and the message it must give.
struct BrokenAsset {
    const char* name;
    std::function<void(Json&)> edit;
    const char* message;
};

// Writing through a JSON pointer creates an object key that does not exist yet. UnknownNestedField
// relies on this to add /levels/1/Music, but a mistyped pointer in a new case adds a stray field
// too instead of failing here.
void Set(Json& json, const char* pointer, Json value) { json[Json::json_pointer(pointer)] = std::move(value); }
// Erases through the parent, since a value cannot remove itself: /congratsForPlace/3 splits into
// the list and the index 3, while /hexagonRadius has the whole document as its parent. Erasing
// from a list moves the later entries down by one.
void Remove(Json& json, const char* pointer) {
    const Json::json_pointer path(pointer);
    Json& parent = json[path.parent_pointer()];
    if (parent.is_array()) parent.erase(std::stoul(path.back()));
    else parent.erase(path.back());
}

// Numbers sit just past a limit where there is one: 101 tiles against 100, 159 bots against 158
// names, layer 32 against 31. The mask 768 is 256 + 512, two bits, and 0 has none, so neither
// names a single layer. 3000000000 is above 2147483647, the largest signed 32-bit value. Messages
// quote the value as compact JSON; the two long lists here are cut after 60 characters and end in
// "...". A repeated name or type is reported at the later entry, with the path of the earlier one.
const BrokenAsset BrokenAssets[] = {
    {"ZeroFieldSize", [](Json& j) { Set(j, "/fieldSize", 0); }, "game_config.json: /fieldSize = 0 (must be from 1 to 100)"},
    // Every tile is a body built before the first frame: a field past this is not playable.
    {"UnplayableFieldSize", [](Json& j) { Set(j, "/fieldSize", 101); },
     "game_config.json: /fieldSize = 101 (must be from 1 to 100)"},
    {"TextForInteger", [](Json& j) { Set(j, "/fieldSize", "ten"); },
     "game_config.json: /fieldSize = \"ten\" (expected an integer)"},
    {"FractionForInteger", [](Json& j) { Set(j, "/fieldSize", 3.5); },
     "game_config.json: /fieldSize = 3.5 (expected an integer)"},
    {"MissingField", [](Json& j) { Remove(j, "/hexagonRadius"); },
     "game_config.json: /hexagonRadius is missing (expected a number)"},
    {"UnknownField", [](Json& j) { j["fieldSise"] = 13; }, "game_config.json: /fieldSise is not a known field"},
    {"UnknownNestedField", [](Json& j) { Set(j, "/levels/1/Music", "x"); },
     "game_config.json: /levels/1/Music is not a known field"},
    {"OtherVersion", [](Json& j) { Set(j, "/version", 2); }, "game_config.json: /version = 2 (this build reads version 1)"},
    {"MissingVersion", [](Json& j) { Remove(j, "/version"); },
     "game_config.json: /version is missing (expected an integer)"},
    {"FractionAboveOne", [](Json& j) { Set(j, "/yawAcceleration", 1.5); },
     "game_config.json: /yawAcceleration = 1.5 (must be from 0 to 1)"},
    {"NegativeTime", [](Json& j) { Set(j, "/hideTime", -1); }, "game_config.json: /hideTime = -1 (must be at least 0)"},
    {"ZeroRadius", [](Json& j) { Set(j, "/hexagonRadius", 0); },
     "game_config.json: /hexagonRadius = 0 (must be greater than 0)"},
    {"IntegerBeyond32Bits", [](Json& j) { Set(j, "/rewardedVideoPrize", 3000000000u); },
     "game_config.json: /rewardedVideoPrize = 3000000000 (expected a 32-bit integer)"},
    {"ZeroLevelsInStage", [](Json& j) { Set(j, "/maxLevelsInStage", 0); },
     "game_config.json: /maxLevelsInStage = 0 (must be at least 1)"},
    {"ZeroLevelsWithEasierBots", [](Json& j) { Set(j, "/levelsWithEasierBots", 0); },
     "game_config.json: /levelsWithEasierBots = 0 (must be at least 1)"},
    {"NoLevels", [](Json& j) { Set(j, "/levels", Json::array()); },
     "game_config.json: /levels = [] (must hold at least 1 entry)"},
    {"NoPrizes", [](Json& j) { Set(j, "/moneyPrizes", Json::array()); },
     "game_config.json: /moneyPrizes = [] (must hold at least 1 entry)"},
    {"TooFewCongrats", [](Json& j) { Remove(j, "/congratsForPlace/3"); },
     "game_config.json: /congratsForPlace = [\"You are the champion\",\"Great second place\",\"Strong third "
     "p... (must hold at least 4 texts, one per entry of /moneyPrizes)"},
    {"NoGloves", [](Json& j) { Set(j, "/glovesCount", 0); }, "game_config.json: /glovesCount = 0 (must be from 1 to 360)"},
    {"NoSkinsPerPage", [](Json& j) { Set(j, "/carSkinsPerPage", 0); },
     "game_config.json: /carSkinsPerPage = 0 (must be at least 1)"},
    {"MoreBotsThanNames", [](Json& j) { Set(j, "/botsCountAfterIncrease", 159); },
     "game_config.json: /botsCountAfterIncrease = 159 (must be from 0 to 158)"},
    {"LayerOutOfRange", [](Json& j) { Set(j, "/hexagonLayer", 32); },
     "game_config.json: /hexagonLayer = 32 (must be from 0 to 31)"},
    {"TwoCarLayers", [](Json& j) { Set(j, "/carLayerMask", 768); },
     "game_config.json: /carLayerMask = 768 (must name exactly one layer: a single bit)"},
    {"NoCarLayer", [](Json& j) { Set(j, "/carLayerMask", 0); },
     "game_config.json: /carLayerMask = 0 (must name exactly one layer: a single bit)"},
    {"EmptyTemplateName", [](Json& j) { Set(j, "/carPrefab", ""); },
     "game_config.json: /carPrefab = \"\" (must not be empty)"},
    {"RepeatedSkin", [](Json& j) { Set(j, "/christmasSkins/1", "TestSkinClassic"); },
     "game_config.json: /christmasSkins/1 = \"TestSkinClassic\" (the same name as /skins/0; skin names must be "
     "unique)"},
    {"RepeatedTrail", [](Json& j) { Set(j, "/christmasTrails/0/trail", "TestTrailFire"); },
     "game_config.json: /christmasTrails/0/trail = \"TestTrailFire\" (the same name as /trails/1/trail; trail names "
     "must be unique)"},
    {"DefaultSkinInNoList", [](Json& j) { Set(j, "/defaultPlayerSkin", "TestSkinGolden"); },
     "game_config.json: /defaultPlayerSkin = \"TestSkinGolden\" (must be one of /skins or /christmasSkins)"},
    {"DefaultTrailInNoList", [](Json& j) { Set(j, "/defaultTrail/trail", "TestTrailGolden"); },
     "game_config.json: /defaultTrail/trail = \"TestTrailGolden\" (must be one of the trails of /trails or "
     "/christmasTrails)"},
    {"OneTrailBesidesDefault",
     [](Json& j) {
         // Keeps the first two trails, one of which is the default, so 2 - 1 = 1 is left where 2
         // are needed. The new list is built from copies before Set replaces the old one.
         Set(j, "/trails", Json::array({j["trails"][0], j["trails"][1]}));
         // The rule counts both lists together, so the Christmas trails must go too or they would
         // make up the number.
         Set(j, "/christmasTrails", Json::array());
     },
     "game_config.json: /trails and /christmasTrails hold 1 trail(s) besides the default one (at least 2 are needed)"},
    {"MissionTypeTwice", [](Json& j) { Set(j, "/missionConfigs/6/type", "Collide"); },
     "game_config.json: /missionConfigs/6/type = \"Collide\" (the same type as /missionConfigs/1/type; one entry "
     "per mission type)"},
    {"MissionTypeMissing", [](Json& j) { Remove(j, "/missionConfigs/2"); },
     "game_config.json: /missionConfigs = [{\"type\":\"CompleteLevels\",\"title\":\"Win levels\",\"target\":3},{... "
     "(has no entry of the type \"KnockOut\"; one entry per mission type is needed)"},
    {"UnknownMissionType", [](Json& j) { Set(j, "/missionConfigs/0/type", "Fly"); },
     "game_config.json: /missionConfigs/0/type = \"Fly\" (expected the name of a mission type, such as "
     "\"CompleteLevels\")"},
    {"ColourAboveOne", [](Json& j) { Set(j, "/levels/0/TrailColor/3", 1.5); },
     "game_config.json: /levels/0/TrailColor/3 = 1.5 (must be from 0 to 1)"},
    {"ColourWithThreeParts", [](Json& j) { Set(j, "/activeDotColor", Json::array({1, 1, 1})); },
     "game_config.json: /activeDotColor = [1,1,1] (expected [r, g, b, a])"},
    {"CurveWithoutKeys", [](Json& j) { Set(j, "/xMotionCurve", Json::array()); },
     "game_config.json: /xMotionCurve = [] (must hold at least 1 entry)"},
    {"CurveKeyWithoutTangent", [](Json& j) { Remove(j, "/cameraChasingCurve/1/outTangent"); },
     "game_config.json: /cameraChasingCurve/1/outTangent is missing (expected a number)"},
    {"LinkThatIsNoWebAddress", [](Json& j) { Set(j, "/privacyPolicyLink", "file:///etc/passwd"); },
     "game_config.json: /privacyPolicyLink = \"file:///etc/passwd\" (expected an http:// or https:// web address)"},
    {"LinkWithSpace", [](Json& j) { Set(j, "/termsOfServiceLink", "https://example.com/a b"); },
     "game_config.json: /termsOfServiceLink = \"https://example.com/a b\" (expected an http:// or https:// web "
     "address with a host and no spaces)"},
    {"ObjectExpected", [](Json& j) { Set(j, "/defaultTrail", "TestTrailDefault"); },
     "game_config.json: /defaultTrail = \"TestTrailDefault\" (expected an object)"},
};

class GameConfigValidationTest : public ::testing::TestWithParam<BrokenAsset> {};

TEST_P(GameConfigValidationTest, NamesTheFileTheFieldAndWhatWasExpected) {
    Json json = TestGameConfigJson();
    GetParam().edit(json);
    // Parse is enough here: these faults are found in the data alone, so no template has to be
    // registered.
    EXPECT_EQ(MessageOf([&] { GameConfigLoader::Parse(json.dump()); }), GetParam().message);
}

// The case name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GameConfigValidationTest, ::testing::ValuesIn(BrokenAssets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameConfigLoaderTest, FileThatIsNotAnAssetStopsTheLoad) {
    EXPECT_EQ(MessageOf([] { GameConfigLoader::Parse("[1, 2]"); }), "game_config.json: / = [1,2] (expected an object)");
    // Both values are the same, which shows that the repeated key itself is refused and not a
    // conflict between values.
    EXPECT_EQ(MessageOf([] { GameConfigLoader::Parse(R"({"version": 1, "version": 1})"); }),
              "game_config.json: the key \"version\" appears twice in one object");
    const std::string notJson = MessageOf([] { GameConfigLoader::Parse("{\"version\": 1,"); });
    // Only the start is compared, because the text inside the parentheses describes the syntax
    // error and may change with the parser.
    EXPECT_EQ(notJson.rfind("game_config.json: not valid JSON (", 0), 0u) << notJson;

    // The folder is missing as well as the file, so a game_config.json that happens to lie in the
    // temporary directory cannot make this load succeed.
    const std::filesystem::path missing = std::filesystem::temp_directory_path() / "no-such-folder" / "game_config.json";
    EXPECT_EQ(MessageOf([&] { GameConfigLoader::LoadFile(missing, {}); }),
              "game_config.json: cannot read \"" + missing.string() + "\" (No such file or directory)");
}

TEST(GameConfigLoaderTest, MissingTemplateNamesTheField) {
    Json json = TestGameConfigJson();
    // This name must stay unregistered in the whole process. Parse still accepts it, as it is
    // neither empty nor a repeat, and the fault appears only in Resolve.
    json["skins"][3] = "TestSkinNobodyMade";
    auto parsed = GameConfigLoader::Parse(json.dump());
    // Registers the names of the unedited asset, not those of `parsed`: doing it for `parsed`
    // would create the very template that has to be missing. With the others in place, /skins/3 is
    // the one name that cannot be found.
    Testing::RegisterTemplatesFor(GameConfigLoader::Parse(TestGameConfigJson().dump()));
    EXPECT_EQ(MessageOf([&] { GameConfigLoader::Resolve(std::move(parsed), {}); }),
              "game_config.json: /skins/3 = \"TestSkinNobodyMade\" (no template has this name)");
}

// What a skin check looks like: build the skin in a scratch scene and look for its car view.
struct TestCarView : Engine::Component {
    // True unless a builder clears it, so a skin with a plain car view passes the check.
    bool hasBodyMesh = true;
};

// The library outlives a single test, so a repeated run in the same process finds the name already
// there and keeps the first builder.
void MakeOnce(const char* name, Engine::Template::Builder build) {
    if (!Engine::TemplateLibrary::Find(name)) Engine::TemplateLibrary::Make(name, std::move(build));
}

TEST(GameConfigLoaderTest, SkinCheckNamesTheSkinThatFailsIt) {
    // These four must be registered before onlyChecked runs: RegisterTemplatesFor gives an empty
    // template to a name it does not find, and an empty skin has no car view, so even the good
    // ones would be refused.
    MakeOnce("TestSkinCheckedGood", [](Engine::GameObject& root) { root.AddComponent<TestCarView>(); });
    MakeOnce("TestSkinCheckedGood2", [](Engine::GameObject& root) { root.AddComponent<TestCarView>(); });
    MakeOnce("TestSkinCheckedNoView", [](Engine::GameObject&) {});
    MakeOnce("TestSkinCheckedNoMesh",
                                  [](Engine::GameObject& root) { root.AddComponent<TestCarView>().hasBodyMesh = false; });
    // The check returns an empty text to accept a skin, or the reason that Resolve puts in
    // parentheses after the path and the name. The view belongs to the scratch scene, so the
    // pointer is used only while that scene exists.
    const GameConfigLoader::SkinCheck check = [](const Engine::Template& skin) -> std::string {
        Engine::Scene scratch;
        auto* view = scratch.Instantiate(skin).GetComponentInChildren<TestCarView>(true);
        // Has to come before the mesh test, which reads through the pointer.
        if (!view) return "the skin has no car view";
        if (!view->hasBodyMesh) return "the car view has no body mesh";
        return "";
    };
    Json json = TestGameConfigJson();
    // Builds a parsed asset whose only skins are one good ordinary skin and the given Christmas
    // ones, so that a refusal can come only from a skin named in the call. An empty list gives an
    // empty JSON array, which is accepted.
    auto onlyChecked = [&](std::vector<const char*> names) {
        Json edited = json;
        edited["skins"] = Json::array({"TestSkinCheckedGood"});
        // The default skin must be in one of the two lists; keeping the shipped default would make
        // Parse refuse the asset before any skin is checked.
        edited["defaultPlayerSkin"] = "TestSkinCheckedGood";
        edited["christmasSkins"] = names;
        auto parsed = GameConfigLoader::Parse(edited.dump());
        // Covers the car, the trails and the other references, which Resolve needs as well; the
        // skins registered above keep their builders.
        Testing::RegisterTemplatesFor(parsed);
        return parsed;
    };
    EXPECT_EQ(MessageOf([&] { GameConfigLoader::Resolve(onlyChecked({"TestSkinCheckedNoView"}), check); }),
              "game_config.json: /christmasSkins/0 = \"TestSkinCheckedNoView\" (the skin has no car view)");
    // The good skin in front shows that checking goes on past a skin that passes and that the path
    // carries the index of the failing one. It needs a second name because skin names must be
    // unique across both lists.
    EXPECT_EQ(MessageOf([&] {
                  GameConfigLoader::Resolve(onlyChecked({"TestSkinCheckedGood2", "TestSkinCheckedNoMesh"}), check);
              }),
              "game_config.json: /christmasSkins/1 = \"TestSkinCheckedNoMesh\" (the car view has no body mesh)");
    // With only the good skin left the same check lets the load finish, so the two refusals above
    // come from the skins and not from the edited asset.
    EXPECT_EQ(MessageOf([&] { GameConfigLoader::Resolve(onlyChecked({}), check); }), "(no error)");
}

}  // namespace
}  // namespace Quorvane::Configuration
