/*
 * Checks how the deployment settings are read: the shipped file must load, the probe list may hold
 * two addresses or none, and each broken copy must be refused with one exact message. A broken
 * copy is made by parsing the shipped JSON, applying one edit from a table and handing the result
 * to the loader, so a case fails for its own edit alone. The expected messages name the field and
 * the rule but leave out the refused value.
 */
#include "game/configuration/DeploymentSettings.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/configuration/ConfigError.h"
#include "game/configuration/ConfigTestSupport.h"

namespace Quorvane::Configuration {
namespace {

using Json = nlohmann::ordered_json;

TEST(DeploymentSettingsTest, ShippedSettingsLoad) {
    const DeploymentSettings settings = DeploymentSettings::LoadFile(Testing::AssetPath("settings.json"));
    EXPECT_EQ(settings.SdkKey().size(), 86u);
    EXPECT_EQ(settings.RewardedAdUnitId().size(), 16u);
    // The desktop build is an offline one: no probes, no connectivity gate.
    EXPECT_TRUE(settings.EchoServers().empty());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(settings.StorePageLink().rfind("https://", 0), 0u);
    EXPECT_FALSE(settings.CloudAnalyticsProvider().empty());
}

struct BrokenSettings {
    const char* name;
    // Changes a fresh copy of the shipped settings in place, so cases cannot affect one another.
    std::function<void(Json&)> edit;
    const char* message;
};

const BrokenSettings Broken[] = {
    {"ShortSdkKey", [](Json& j) { j["ads"]["sdkKey"] = "secret-key-123"; },
     "settings.json: /ads/sdkKey (expected 86 letters, digits, hyphens or underscores)"},
    {"UpperCaseAdUnit", [](Json& j) { j["ads"]["bannerAdUnitId"] = "A1A288C37BC6E4EE"; },
     "settings.json: /ads/bannerAdUnitId (expected 16 lowercase hexadecimal digits)"},
    {"MissingAdUnit", [](Json& j) { j["ads"].erase("rewardedAdUnitId"); },
     "settings.json: /ads/rewardedAdUnitId is missing (expected a text)"},
    {"StrayAdsKey", [](Json& j) { j["ads"]["appKey"] = "zz-stray"; }, "settings.json: /ads/appKey is not a known field"},
    {"OneProbe", [](Json& j) { j["connectivity"]["echoServers"] = {"http://example.com/"}; },
     "settings.json: /connectivity/echoServers (expected two addresses, an http:// one and an https:// one, or none "
     "(no connectivity gate))"},
    {"EncryptedFirstProbe",
     [](Json& j) { j["connectivity"]["echoServers"] = {"https://example.com/", "https://example.org/"}; },
     "settings.json: /connectivity/echoServers/0 (expected an http:// web address)"},
    {"PlainStorePage", [](Json& j) { j["storePageLink"] = "http://example.com/store"; },
     "settings.json: /storePageLink (expected an https:// web address)"},
    {"EmptyProvider", [](Json& j) { j["cloudAnalyticsProvider"] = ""; },
     "settings.json: /cloudAnalyticsProvider (must not be empty)"},
    {"OtherVersion", [](Json& j) { j["version"] = 7; }, "settings.json: /version (this build reads version 1)"},
};

TEST(DeploymentSettingsTest, ProbesAreTwoAddressesOrNone) {
    Json json = Json::parse(Testing::ReadText(Testing::AssetPath("settings.json")));
    // A braced list of two strings becomes a JSON array; nlohmann makes an object only when every
    // element is itself a pair led by a string. The plain address comes first and the encrypted
    // one second.
    json["connectivity"]["echoServers"] = {"http://127.0.0.1:8080/", "https://127.0.0.1:8443/"};
    const DeploymentSettings online = DeploymentSettings::Parse(json.dump());
    ASSERT_EQ(online.EchoServers().size(), 2u);
    EXPECT_EQ(online.EchoServers()[1], "https://127.0.0.1:8443/");
    json["connectivity"]["echoServers"] = Json::array();
    EXPECT_TRUE(DeploymentSettings::Parse(json.dump()).EchoServers().empty());
}

class DeploymentSettingsValidationTest : public ::testing::TestWithParam<BrokenSettings> {};

// Every value of the settings is kept out of messages, not only the keys: none is ever written out.
TEST_P(DeploymentSettingsValidationTest, NamesTheFieldButNeverShowsAValue) {
    Json json = Json::parse(Testing::ReadText(Testing::AssetPath("settings.json")));
    GetParam().edit(json);
    // Stays as it is when Parse accepts the edit, so a broken copy that loads fails the comparison
    // below.
    std::string message = "(no error)";
    try {
        DeploymentSettings::Parse(json.dump());
    } catch (const ConfigError& error) {
        message = error.what();
    }
    EXPECT_EQ(message, GetParam().message);
    EXPECT_EQ(message.find(" = "), std::string::npos) << "the message shows a value";
    // The loop reads the edited JSON, so it also looks for the bad value itself, such as the short
    // key of the first case.
    for (const auto& [key, value] : json["ads"].items()) {
        // Empty texts are skipped because find with an empty text matches at 0 in every message.
        if (value.is_string() && !value.get<std::string>().empty()) {
            EXPECT_EQ(message.find(value.get<std::string>()), std::string::npos) << "the message shows /ads/" << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeploymentSettingsValidationTest, ::testing::ValuesIn(Broken),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quorvane::Configuration
