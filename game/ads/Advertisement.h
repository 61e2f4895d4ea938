#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/tasks/Task.h"
#include "game/ads/AdsPlacement.h"
#include "game/ads/AdsStatus.h"
#include "game/ads/AdsType.h"
#include "game/sdk/AdMediationTypes.h"

namespace Quorvane::Configuration {
class DeploymentSettings;
}

namespace Quorvane::AdsSystems {

/// The ad service between the game and the ad mediation SDK. It starts the SDK, keeps one
/// rewarded video, one interstitial and one banner loaded (retrying failed loads after 1, 2, 4,
/// 8, 16 and then 32 seconds of game time, without end), shows a full-screen ad for a placement
/// on request, turns the SDK's callbacks into `AdsStatus` steps on `OnRewardedVideo` and
/// `OnInterstitial`, reports each step to analytics and passes ad revenue to the cloud analytics
/// bridge. Screens call the show operations and listen to the two events; they never talk to the
/// SDK. Static, main thread only.
///
/// What subscribers see for one show: nothing loaded: `NotAvailable` (inside the show call); the
/// display fails: `FailedToStart`; a rewarded video watched to its reward: `Started`, [`Clicked`],
/// `Watched`, `Canceled`; closed before the reward, or an interstitial: `Started`, [`Clicked`],
/// `Canceled`. `Available` comes with every successful load, also the reload during a show.
class Advertisement {
public:
    Advertisement() = delete;

    /// The mediation account: SDK key and the three ad unit ids.
    struct AccountSettings {
        std::string SdkKey;
        std::string RewardedAdUnitId;
        std::string InterstitialAdUnitId;
        std::string BannerAdUnitId;
    };
    /// Takes the account from the deployment settings. Call before `Init`.
    static void Configure(const Configuration::DeploymentSettings& settings);
    static void Configure(AccountSettings settings);

    static const std::string& SDK_KEY() { return account.SdkKey; }
    static const std::string& REWARDED_AD_UNIT_ID() { return account.RewardedAdUnitId; }
    static const std::string& INTERSTITIAL_AD_UNIT_ID() { return account.InterstitialAdUnitId; }
    static const std::string& BANNER_AD_UNIT_ID() { return account.BannerAdUnitId; }

    /// The SDK finished initialising and the first loads were requested.
    static inline Engine::Event<> Initialized;
    /// The SDK says the consent dialog applies to this user.
    static inline Engine::Event<> GpdrShowRequest;
    static inline Engine::Event<AdsStatus> OnRewardedVideo;
    static inline Engine::Event<AdsStatus> OnInterstitial;
    /// The banner reloaded while `CanShowBanner` held, and was shown again.
    static inline Engine::Event<> BannerShown;

    /// Whether the banner is shown again when it reloads; the session controller sets it.
    static bool CanShowBanner() { return canShowBanner; }
    static void SetCanShowBanner(bool value) { canShowBanner = value; }

    /// Starts the cloud analytics bridge and the SDK, and registers every SDK handler. Once per
    /// process, when the main scene starts; a second call is ignored.
    static void Init();
    /// Shows the loaded rewarded video, or raises `NotAvailable` before returning.
    static void ShowRewardedVideo(AdsPlacement placement);
    /// Shows the loaded interstitial, or raises `NotAvailable` before returning.
    static void ShowInterstitial(AdsPlacement placement);
    static void ShowBanner();
    /// Records the user's consent in the SDK. There is no way back.
    static void SetGDPRAccepted();
    /// The app went to the background: a loaded interstitial counts as watched now.
    static void ApplicationPaused();

    /// Unregisters from the SDK and forgets all state and every subscriber (tests).
    static void Reset();

private:
    static bool IsRewardedVideoReady(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void LoadRewardedVideo();
    static void LoadInterstitial();
    static void LoadBanner();
    static void OnSdkInitialized(const Sdk::AdMediationConfiguration& configuration);
    static void TryShowGDPR(const Sdk::AdMediationConfiguration& configuration);
    /// Waits out the back-off of a failed load, then loads again unless a load succeeded meanwhile.
    static Engine::Task<> RetryLoad(AdsType type);

    static void OnRewardedVideoLoaded(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    static void OnRewardedVideoLoadFailed(const std::string& adUnitId, const Sdk::AdErrorInfo& errorInfo);
    static void OnRewardedVideoFailedToStart(const std::string& adUnitId, const Sdk::AdErrorInfo& errorInfo,
                                             const Sdk::AdInfo& adInfo);
    static void OnRewardedVideoStarted(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    static void OnRewardedVideoClicked(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    static void OnRewardedVideoWatched(const std::string& adUnitId, const Sdk::AdReward& reward,
                                       const Sdk::AdInfo& adInfo);
    static void OnRewardedVideoCanceled(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    static void OnInterstitialLoaded(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    static void OnInterstitialFailed(const std::string& adUnitId, const Sdk::AdErrorInfo& errorInfo);
    static void OnInterstitialStarted(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    static void OnInterstitialFailedToStart(const std::string& adUnitId, const Sdk::AdErrorInfo& errorInfo,
                                            const Sdk::AdInfo& adInfo);
    static void OnInterstitialClicked(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    static void OnInterstitialCanceled(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    static void OnBannerAdLoaded(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    static void OnAdRevenuePaidEvent(const std::string& adUnitId, const Sdk::AdInfo& adInfo);
    static Engine::Task<> LogRevenue(Sdk::AdInfo adInfo);

    static inline AccountSettings account;
    static inline bool started = false;
    static inline int rewardedLoadRetryAttempt = 0;
    static inline int interstitialLoadRetryAttempt = 0;
    static inline bool rewardedReady = false;
    static inline bool rewardedClicked = false;
    static inline bool interstitialReady = false;
    static inline bool canShowBanner = false;
    static inline AdsPlacement lastRewardedAdsPlacement = AdsPlacement::Inactivity;
    static inline AdsPlacement lastInterstitialPlacement = AdsPlacement::Inactivity;
    /// The SDK handlers, dropped by Reset.
    static inline std::vector<Engine::Subscription> sdkHandlers;
};

}  // namespace Quorvane::AdsSystems
