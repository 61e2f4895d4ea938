/*
 * Turns the text of the deployment settings into a checked DeploymentSettings object. LoadFile
 * reads the file and hands its text to Parse, which walks the JSON from the root down and stores
 * each value only after a type or pattern check. The result is a local returned at the end, so a
 * check that throws leaves the caller with no half-filled settings.
 */
#include "game/configuration/DeploymentSettings.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/configuration/AssetValue.h"

namespace Quorvane::Configuration {
namespace {

constexpr std::size_t SdkKeyLength = 86;
constexpr std::size_t AdUnitIdLength = 16;

// The length test also turns away an empty text, for which all_of alone would be true.
bool IsSdkKey(std::string_view text) {
    return text.size() == SdkKeyLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_';
           });
}

// Upper-case A to F fails here: an id in capitals is refused, not converted.
bool IsAdUnitId(std::string_view text) {
    return text.size() == AdUnitIdLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

DeploymentSettings DeploymentSettings::Parse(std::string_view text, std::string fileName) {
    const nlohmann::ordered_json document = AssetValue::Parse(text, fileName);
    // Every value is read as a secret: a broken one is reported by its path alone.
    AssetObject root = AssetValue::Root(document, fileName).Secret().AsObject();
    DeploymentSettings settings;

    const AssetValue version = root.Field("version");
    // Checked before the other fields, so a file of another version is reported as such and not as
    // having a broken field.
    if (version.AsInt() != SupportedVersion) version.Fail(fmt::format("this build reads version {}", SupportedVersion));

    AssetObject ads = root.Field("ads").AsObject();
    settings.sdkKey = ads.Field("sdkKey").AsString(IsSdkKey, "86 letters, digits, hyphens or underscores");
    const char* adUnitId = "16 lowercase hexadecimal digits";
    settings.rewardedAdUnitId = ads.Field("rewardedAdUnitId").AsString(IsAdUnitId, adUnitId);
    settings.interstitialAdUnitId = ads.Field("interstitialAdUnitId").AsString(IsAdUnitId, adUnitId);
    settings.bannerAdUnitId = ads.Field("bannerAdUnitId").AsString(IsAdUnitId, adUnitId);
    ads.Finish();

    // The connectivity check asks the first address without encryption and the second with it;
    // a build with no addresses has no connectivity gate.
    AssetObject connectivity = root.Field("connectivity").AsObject();
    const AssetValue probes = connectivity.Field("echoServers");
    const auto entries = probes.AsArray();
    if (!entries.empty()) {
        // A single address is refused just as three are. The indexing below relies on Fail not
        // returning.
        if (entries.size() != 2)
            probes.Fail("expected two addresses, an http:// one and an https:// one, or none (no connectivity gate)");
        settings.echoServers.push_back(entries[0].AsWebAddress(AssetValue::Scheme::Http));
        settings.echoServers.push_back(entries[1].AsWebAddress(AssetValue::Scheme::Https));
    }
    connectivity.Finish();

    settings.storePageLink = root.Field("storePageLink").AsWebAddress(AssetValue::Scheme::Https);
    settings.cloudAnalyticsProvider = root.Field("cloudAnalyticsProvider").AsNonEmptyString();
    root.Finish();
    return settings;
}

// Only the last path component goes into messages: assets/settings.json is reported as
// settings.json.
DeploymentSettings DeploymentSettings::LoadFile(const std::filesystem::path& file) {
    return Parse(AssetValue::ReadFile(file), file.filename().string());
}

}  // namespace Quorvane::Configuration
