#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvane::Configuration {

/// What a build is deployed with (assets/settings.json): the ad mediation account, the
/// connectivity probes, the store page and the cloud analytics provider name. Keys live here and
/// never in code; none of these values is ever written to a log, and the loader's messages name
/// a broken field by its path only.
class DeploymentSettings {
public:
    static constexpr std::string_view FileName = "settings.json";
    /// The "version" of the file this build reads.
    static constexpr std::int32_t SupportedVersion = 1;

    /// Checks `text` as the file `fileName`. Throws ConfigError naming the file and the field.
    static DeploymentSettings Parse(std::string_view text, std::string fileName = std::string(FileName));
    static DeploymentSettings LoadFile(const std::filesystem::path& file);

    /// The mediation SDK key: 86 letters, digits, hyphens or underscores.
    const std::string& SdkKey() const { return sdkKey; }
    /// Ad unit ids: 16 lowercase hexadecimal digits each.
    const std::string& RewardedAdUnitId() const { return rewardedAdUnitId; }
    const std::string& InterstitialAdUnitId() const { return interstitialAdUnitId; }
    const std::string& BannerAdUnitId() const { return bannerAdUnitId; }
    /// The connectivity probe addresses: none (the build has no connectivity gate), or two, the
    /// first over http, the second over https.
    const std::vector<std::string>& EchoServers() const { return echoServers; }
    /// The game's page in the app store (https).
    const std::string& StorePageLink() const { return storePageLink; }
    /// The sign-up method reported to the cloud analytics back-end.
    const std::string& CloudAnalyticsProvider() const { return cloudAnalyticsProvider; }

private:
    std::string sdkKey;
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;
    std::string bannerAdUnitId;
    std::vector<std::string> echoServers;
    std::string storePageLink;
    std::string cloudAnalyticsProvider;
};

}  // namespace Quorvane::Configuration
