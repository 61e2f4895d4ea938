#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/sdk/AdDisplay.h"
#include "game/sdk/AdMediationTypes.h"

namespace Quorvane::Sdk {

/// How the ad mediation stand-in behaves. The defaults are those of a player somewhere the
/// consent dialog does not apply, on a good connection.
struct AdMediationStandInSettings {
    Sdk::ConsentDialogState ConsentDialogState = Sdk::ConsentDialogState::DoesNotApply;
    /// The consent dialog applies by the country, as a real mediation SDK decides it: where the
    /// law asks for consent (the European Economic Area, the United Kingdom, Switzerland) it
    /// applies, elsewhere it does not; `ConsentDialogState` is then not read.
    bool ConsentByRegion = false;
    /// Empty: the country of the system locale (LC_ALL, LC_MESSAGES or LANG).
    std::string CountryCode;
    /// Real seconds from `Initialize` to the end-of-initialisation callback.
    float InitializationSeconds = 0.5f;
    /// Real seconds a load takes, successful or not.
    float LoadSeconds = 1.0f;
    /// How long a shown ad runs.
    float RewardedSeconds = 5.0f;
    float InterstitialSeconds = 3.0f;
    /// Real seconds between two banner refreshes (each one a banner load and a revenue report).
    float BannerRefreshSeconds = 30.0f;
    /// US dollars reported per impression; negative reports an unknown revenue.
    double RevenuePerImpression = 0.002;
    /// Every load fails ("No fill"), every show fails to display.
    bool FailLoads = false;
    bool FailDisplays = false;
    std::string NetworkName = "House";
};

/// Our stand-in for the ad mediation SDK: started with an SDK key, it answers a configuration
/// (consent-dialog state, country), loads rewarded videos and interstitials per ad unit after a
/// delay, keeps a banner loaded and refreshed once created, shows a full-screen ad by handing it
/// to an `AdDisplay`, and reports revenue per impression.
///
/// Every callback event is raised on the main thread, from the frame loop, never inside the call
/// that caused it (a show that fails reports so on a later tick, after the show call returned).
/// A rewarded ad reports its reward before its close. Main thread only.
class AdMediationSdk {
public:
    static AdMediationSdk& Instance();

    // ---- Stand-in controls. ----
    void SetSettings(AdMediationStandInSettings value) { settings = std::move(value); }
    const AdMediationStandInSettings& Settings() const { return settings; }
    AdMediationStandInSettings& MutableSettings() { return settings; }
    /// Where full-screen ads go; null brings back the self-playing display.
    void SetDisplay(std::shared_ptr<AdDisplay> display);
    /// Keeps the user's consent in this JSON file from now on (reading it now); nullopt keeps it
    /// in memory only, the default.
    void SetStateFile(std::optional<std::filesystem::path> file);
    /// "ad_mediation.json" in the user's data folder.
    static std::filesystem::path DefaultStateFile();
    /// Back to a fresh, uninitialised SDK with default settings; callbacks still on their way are
    /// dropped (tests).
    void Reset();

    // ---- Operations the game uses. ----
    void SetSdkKey(std::string key) { sdkKey = std::move(key); }
    /// Starts initialisation; `Initialized` follows after `InitializationSeconds`.
    void Initialize();
    bool IsInitialized() const { return initialized; }
    /// The configuration now (meaningful once initialised).
    AdMediationConfiguration Configuration() const;

    void LoadRewarded(const std::string& adUnitId);
    bool IsRewardedReady(const std::string& adUnitId) const;
    void ShowRewarded(const std::string& adUnitId);
    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId);
    /// Creates the banner of an ad unit; it loads, and then refreshes on its own.
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void ShowBanner(const std::string& adUnitId);
    bool IsBannerVisible(const std::string& adUnitId) const;

    void SetHasUserConsent(bool value);
    bool HasUserConsent() const { return hasUserConsent; }

    // ---- Callbacks. ----
    Engine::Event<const AdMediationConfiguration&> Initialized;

    Engine::Event<const std::string&, const AdInfo&> RewardedLoaded;
    Engine::Event<const std::string&, const AdErrorInfo&> RewardedLoadFailed;
    Engine::Event<const std::string&, const AdErrorInfo&, const AdInfo&> RewardedDisplayFailed;
    Engine::Event<const std::string&, const AdInfo&> RewardedDisplayed;
    Engine::Event<const std::string&, const AdInfo&> RewardedClicked;
    Engine::Event<const std::string&, const AdInfo&> RewardedHidden;
    Engine::Event<const std::string&, const AdReward&, const AdInfo&> RewardedRewardReceived;
    Engine::Event<const std::string&, const AdInfo&> RewardedRevenuePaid;

    Engine::Event<const std::string&, const AdInfo&> InterstitialLoaded;
    Engine::Event<const std::string&, const AdErrorInfo&> InterstitialLoadFailed;
    Engine::Event<const std::string&, const AdInfo&> InterstitialDisplayed;
    Engine::Event<const std::string&, const AdErrorInfo&, const AdInfo&> InterstitialDisplayFailed;
    Engine::Event<const std::string&, const AdInfo&> InterstitialHidden;
    Engine::Event<const std::string&, const AdInfo&> InterstitialClicked;
    Engine::Event<const std::string&, const AdInfo&> InterstitialRevenuePaid;

    Engine::Event<const std::string&, const AdInfo&> BannerLoaded;
    Engine::Event<const std::string&, const AdInfo&> BannerRevenuePaid;

    // ---- What happened, for tests and for trying things by hand. ----
    struct Request {
        AdFormat Format;
        std::string AdUnitIdentifier;
        /// Game time of the request.
        double GameTime;
    };
    const std::vector<Request>& LoadRequests() const { return loadRequests; }
    const std::vector<Request>& ShowRequests() const { return showRequests; }
    /// The full-screen ad on screen now, or null.
    std::shared_ptr<AdPlayback> CurrentAd() const { return currentAd; }

private:
    AdMediationSdk();

    struct Unit {
        AdFormat format = AdFormat::Rewarded;
        bool loading = false;
        bool loaded = false;
        bool bannerCreated = false;
        bool bannerVisible = false;
        std::int32_t served = 0;
    };

    /// Raises a callback from the frame loop (on the next routine pass), unless the SDK was reset
    /// in between.
    void Deliver(std::function<void()> callback);
    void Load(AdFormat format, const std::string& adUnitId);
    void FinishLoad(AdFormat format, const std::string& adUnitId);
    void Show(AdFormat format, const std::string& adUnitId);
    void OnPlaybackStep(AdFormat format, const AdInfo& info, AdPlayback::Step step, const std::string& message);
    AdInfo MakeInfo(const std::string& adUnitId, Unit& unit) const;
    void LoadState();
    void SaveState() const;
    Unit& UnitOf(const std::string& adUnitId, AdFormat format);

    AdMediationStandInSettings settings;
    std::shared_ptr<AdDisplay> display;
    std::optional<std::filesystem::path> stateFile;
    std::string sdkKey;
    bool initializing = false;
    bool initialized = false;
    bool hasUserConsent = false;
    /// Grows on every Reset; work started before it does nothing.
    std::uint64_t generation = 1;
    std::map<std::string, Unit> units;
    std::shared_ptr<AdPlayback> currentAd;
    std::vector<Request> loadRequests;
    std::vector<Request> showRequests;
};

/// Whether the consent dialog applies to players of this country (two upper-case letters).
bool IsConsentRegion(std::string_view countryCode);
/// The two upper-case letters of the territory in a locale name such as "de_DE.UTF-8", or empty.
std::string CountryOfLocale(std::string_view localeName);
/// The country of the process's locale environment (LC_ALL, then LC_MESSAGES, then LANG).
std::string SystemCountryCode();

}  // namespace Quorvane::Sdk
