// Hostile asset files: nested too deep, too long, numbers no double holds, syntax errors next to
// secrets. Each must stop the load with one message naming the file and the JSON path, never
// crash and never quote a value of the settings.

#include <string>

#include <gtest/gtest.h>

#include "game/configuration/AssetValue.h"
#include "game/configuration/ConfigError.h"
#include "game/configuration/ConfigTestSupport.h"
#include "game/configuration/DeploymentSettings.h"
#include "game/configuration/GameConfigLoader.h"

namespace Quorvane::Configuration {
namespace {

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string Repeated(const std::string& part, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += part;
    return text;
}

template <typename F>
std::string MessageOf(F&& load) {
    try {
        load();
    } catch (const ConfigError& error) {
        return error.what();
    }
    return "(no error)";
}

std::string SettingsText() { return Testing::ReadText(Testing::AssetPath("settings.json")); }
std::string GameConfigText() { return Testing::ReadText(Testing::AssetPath("game_config.json")); }

// `text` with `insert` put right after the document's opening brace.
std::string WithFirstField(const std::string& text, const std::string& insert) {
    const std::size_t brace = text.find('{');
    return text.substr(0, brace + 1) + insert + text.substr(brace + 1);
}

struct LimitCase {
    const char* name;
    std::string text;
    std::string expected;
};

class AssetLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(AssetLimitTest, StopsWithTheFileAndThePath) {
    EXPECT_EQ(MessageOf([&] { AssetValue::Parse(GetParam().text, "game_config.json"); }), GetParam().expected);
}

const std::string DeepestAllowed = Nested(AssetValue::MaxDepth);

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetLimitTest,
    ::testing::Values(
        // 100,000 levels used to overflow the stack; the sixty-fifth level is refused where it opens.
        LimitCase{"HundredThousandLevels", R"({"a":[{"b":)" + Nested(100000) + "}]}",
                  "game_config.json: /a/0/b" + Repeated("/0", 61) + " is nested deeper than 64 levels"},
        LimitCase{"OneLevelTooDeep", "[" + DeepestAllowed + "]",
                  "game_config.json: " + Repeated("/0", AssetValue::MaxDepth) + " is nested deeper than 64 levels"},
        LimitCase{"NumberBeyondADoubleInAnObject", R"({"camera":{"fov":60,"speed":1e999}})",
                  "game_config.json: /camera/speed holds a number too large to read"},
        LimitCase{"NumberBeyondADoubleInAList", R"({"moneyPrizes":[45,30,-1e400]})",
                  "game_config.json: /moneyPrizes/2 holds a number too large to read"},
        LimitCase{"NumberAfterANestedList", R"({"a":[[1],{"k/~":2e999}]})",
                  "game_config.json: /a/1/k~1~0 holds a number too large to read"},
        LimitCase{"TooLong", std::string(AssetValue::MaxFileBytes + 1, ' '),
                  "game_config.json: / is " + std::to_string(AssetValue::MaxFileBytes + 1) + " bytes long (must be at most " +
                      std::to_string(AssetValue::MaxFileBytes) + ")"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetLimitsTest, TheDeepestAllowedNestingStillReads) {
    EXPECT_NO_THROW(AssetValue::Parse(DeepestAllowed, "game_config.json"));
}

// Both real files reach the same limits through their loaders (the simulator writes the
// document out again, which recursed once per level).
TEST(AssetLimitsTest, BothAssetFilesRefuseADeepNestingAndAHugeNumber) {
    const std::string deep = R"("deep":)" + Nested(100000) + ",";
    EXPECT_EQ(MessageOf([&] { GameConfigLoader::Parse(WithFirstField(GameConfigText(), deep)); })
                  .rfind("game_config.json: /deep/0/0/0", 0),
              0u);
    EXPECT_EQ(MessageOf([&] { DeploymentSettings::Parse(WithFirstField(SettingsText(), deep)); })
                  .rfind("settings.json: /deep/0/0/0", 0),
              0u);
    EXPECT_EQ(MessageOf([&] { GameConfigLoader::Parse(WithFirstField(GameConfigText(), R"("huge":1e999,)")); }),
              "game_config.json: /huge holds a number too large to read");
}

// The parser quotes what it read last; in the settings file that is the SDK key itself.
TEST(AssetLimitsTest, ASyntaxErrorInTheSettingsNeverQuotesTheFile) {
    const DeploymentSettings settings = DeploymentSettings::LoadFile(Testing::AssetPath("settings.json"));
    const std::string key = settings.SdkKey();
    std::string text = SettingsText();
    // The key without its quotes: a literal the parser reads to its end and then refuses.
    const std::size_t at = text.find("\"" + key + "\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, key.size() + 2, key);
    const std::string message = MessageOf([&] { DeploymentSettings::Parse(text); });
    EXPECT_EQ(message.rfind("settings.json: not valid JSON (", 0), 0u) << message;
    EXPECT_NE(message.find("line "), std::string::npos) << "says where: " << message;
    EXPECT_EQ(message.find(key.substr(0, 8)), std::string::npos) << message;
}

}  // namespace
}  // namespace Quorvane::Configuration
