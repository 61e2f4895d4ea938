/*
 * Runs the rewarded, interstitial and banner ads of the mediation SDK and passes their steps on to
 * analytics and to the game's own events. Init attaches the handlers; the SDK's initialized event
 * then starts the first loads. After that a closed ad or a failed display asks for the next load,
 * while a failed load is retried after a growing wait. The show methods remember the placement,
 * which the later callbacks put in their reports. The ready flags are raised by a load and used up
 * by a final report, so one load leads to at most one such report.
 */
#include "game/ads/Advertisement.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tasks/Awaitables.h"
#include "game/analytics/Analytics.h"
#include "game/analytics/CloudAnalyticsWrapper.h"
#include "game/configuration/DeploymentSettings.h"
#include "game/sdk/AdMediationSdk.h"

namespace Quorvane::AdsSystems {
namespace {

using AnalyticsSystems::Analytics;

// Shares its name with the Sdk namespace. Before a :: only namespaces and types are looked up, so
// Sdk::ToString and Sdk() work side by side.
Sdk::AdMediationSdk& Sdk() { return Sdk::AdMediationSdk::Instance(); }

/// The back-off after a failed load: 2 to the power min(5, failures so far) seconds.
int RetryWaitMilliseconds(int failures) {
    // Gives 1 s with no failures so far, 8 s after 3, and 32 s from 5 on. The cap also keeps the
    // shift within the range of int.
    const int seconds = 1 << std::min(5, failures);
    return seconds * 1000;
}

}  // namespace

void Advertisement::Configure(const Configuration::DeploymentSettings& settings) {
    Configure(AccountSettings{settings.SdkKey(), settings.RewardedAdUnitId(), settings.InterstitialAdUnitId(),
                              settings.BannerAdUnitId()});
}

// Only stores the values; nothing is sent to the SDK here.
void Advertisement::Configure(AccountSettings settings) { account = std::move(settings); }

// Brings the static state back to what Init expects. The game's listeners are dropped too and must
// subscribe again, while the account settings stay as configured.
void Advertisement::Reset() {
    // Goes first, so that the SDK's events no longer reach the handlers while the rest is cleared.
    sdkHandlers.clear();
    started = false;
    rewardedLoadRetryAttempt = 0;
    interstitialLoadRetryAttempt = 0;
    rewardedReady = false;
    rewardedClicked = false;
    interstitialReady = false;
    canShowBanner = false;
    lastRewardedAdsPlacement = AdsPlacement::Inactivity;
    lastInterstitialPlacement = AdsPlacement::Inactivity;
    Initialized.Clear();
    GpdrShowRequest.Clear();
    OnRewardedVideo.Clear();
    OnInterstitial.Clear();
    BannerShown.Clear();
}

void Advertisement::Init() {
    // A second run would attach each handler again, and every SDK event would then be handled
    // twice.
    if (started) {
        Engine::Log::Warning("The ad service is already started");
        return;
    }
    started = true;
    AnalyticsSystems::CloudAnalyticsWrapper::Init();

    auto& sdk = Sdk();
    // Scoped subscriptions last only as long as they are held, so they are moved into a static
    // container that lives until Reset.
    auto keep = [](Engine::Subscription s) { sdkHandlers.push_back(std::move(s)); };
    // Attached before Initialize is called, so the event is not missed even if it is raised during
    // that call.
    keep(sdk.Initialized.SubscribeScoped(&OnSdkInitialized));
    sdk.SetSdkKey(SDK_KEY());
    sdk.Initialize();

    keep(sdk.RewardedLoaded.SubscribeScoped(&OnRewardedVideoLoaded));
    keep(sdk.RewardedLoadFailed.SubscribeScoped(&OnRewardedVideoLoadFailed));
    keep(sdk.RewardedDisplayFailed.SubscribeScoped(&OnRewardedVideoFailedToStart));
    keep(sdk.RewardedDisplayed.SubscribeScoped(&OnRewardedVideoStarted));
    keep(sdk.RewardedClicked.SubscribeScoped(&OnRewardedVideoClicked));
    keep(sdk.RewardedHidden.SubscribeScoped(&OnRewardedVideoCanceled));
    keep(sdk.RewardedRewardReceived.SubscribeScoped(&OnRewardedVideoWatched));
    keep(sdk.RewardedRevenuePaid.SubscribeScoped(&OnAdRevenuePaidEvent));

    keep(sdk.InterstitialLoaded.SubscribeScoped(&OnInterstitialLoaded));
    keep(sdk.InterstitialLoadFailed.SubscribeScoped(&OnInterstitialFailed));
    keep(sdk.InterstitialDisplayed.SubscribeScoped(&OnInterstitialStarted));
    keep(sdk.InterstitialDisplayFailed.SubscribeScoped(&OnInterstitialFailedToStart));
    keep(sdk.InterstitialHidden.SubscribeScoped(&OnInterstitialCanceled));
    keep(sdk.InterstitialClicked.SubscribeScoped(&OnInterstitialClicked));
    keep(sdk.InterstitialRevenuePaid.SubscribeScoped(&OnAdRevenuePaidEvent));

    keep(sdk.BannerLoaded.SubscribeScoped(&OnBannerAdLoaded));
    keep(sdk.BannerRevenuePaid.SubscribeScoped(&OnAdRevenuePaidEvent));
}

// The consent request is raised first, but the loads do not wait for its answer. Initialized comes
// last, so its listeners run when all three formats have been asked for.
void Advertisement::OnSdkInitialized(const Sdk::AdMediationConfiguration& configuration) {
    Engine::Log::Info("Ad mediation SDK initialized");
    TryShowGDPR(configuration);
    LoadBanner();
    LoadInterstitial();
    LoadRewardedVideo();
    ShowBanner();
    Initialized.Raise();
}

void Advertisement::TryShowGDPR(const Sdk::AdMediationConfiguration& configuration) {
    Engine::Log::Info("GDPR consent dialog state = {}", Sdk::ToString(configuration.ConsentDialogState));
    // Any other dialog state is logged and asks nothing of the player.
    if (configuration.ConsentDialogState == Sdk::ConsentDialogState::Applies) GpdrShowRequest.Raise();
}

bool Advertisement::IsRewardedVideoReady(const std::string& adUnitId) { return Sdk().IsRewardedReady(adUnitId); }
bool Advertisement::IsInterstitialReady(const std::string& adUnitId) { return Sdk().IsInterstitialReady(adUnitId); }
void Advertisement::LoadRewardedVideo() { Sdk().LoadRewarded(REWARDED_AD_UNIT_ID()); }
void Advertisement::LoadInterstitial() { Sdk().LoadInterstitial(INTERSTITIAL_AD_UNIT_ID()); }
void Advertisement::LoadBanner() { Sdk().CreateBanner(BANNER_AD_UNIT_ID(), Sdk::BannerPosition::BottomCenter); }
void Advertisement::ShowBanner() { Sdk().ShowBanner(BANNER_AD_UNIT_ID()); }

void Advertisement::SetGDPRAccepted() {
    Engine::Log::Info("Set user consent to TRUE");
    Sdk().SetHasUserConsent(true);
}

// Waits out the back-off and then loads again. Its callers forget the task, so exceptions are
// caught and logged here, where they would otherwise have no one to handle them.
Engine::Task<> Advertisement::RetryLoad(AdsType type) {
    try {
        // A reference, not a copy: the check after the wait must see what other callbacks did to
        // the shared count meanwhile.
        int& attempts = type == AdsType::Rewarded ? rewardedLoadRetryAttempt : interstitialLoadRetryAttempt;
        const int waitMilliseconds = RetryWaitMilliseconds(attempts);
        // Raised before the wait, so the next failure waits longer (1 s, then 2 s, then 4 s) and a
        // count of 0 after the wait can only mean it was reset.
        ++attempts;
        co_await Engine::WaitSeconds(static_cast<float>(waitMilliseconds) / 1000.0f);
        // A load that succeeded meanwhile set the count back to 0: nothing to retry then.
        if (attempts > 0) {
            if (type == AdsType::Rewarded)
                LoadRewardedVideo();
            else
                LoadInterstitial();
        }
    } catch (const std::exception& e) {
        Engine::Log::Error("Ad load retry failed: {}", e.what());
    }
}

void Advertisement::ShowRewardedVideo(AdsPlacement placement) {
    // Readiness is asked of the SDK; rewardedReady serves the reports, not this choice.
    if (IsRewardedVideoReady(REWARDED_AD_UNIT_ID())) {
        Sdk().ShowRewarded(REWARDED_AD_UNIT_ID());
        Analytics::ReportAdsVideoAvailable(placement, AdsStatus::Available, AdsType::Rewarded);
        lastRewardedAdsPlacement = placement;
    } else {
        Analytics::ReportAdsVideoAvailable(placement, AdsStatus::NotAvailable, AdsType::Rewarded);
        // A caller waiting on the event gets an answer even though no ad will open.
        OnRewardedVideo.Raise(AdsStatus::NotAvailable);
    }
}

void Advertisement::ShowInterstitial(AdsPlacement placement) {
    if (IsInterstitialReady(INTERSTITIAL_AD_UNIT_ID())) {
        Sdk().ShowInterstitial(INTERSTITIAL_AD_UNIT_ID());
        Analytics::ReportAdsVideoAvailable(placement, AdsStatus::Available, AdsType::Interstitial);
        // Kept apart from the rewarded placement, so showing one format doesn't change what the
        // other reports.
        lastInterstitialPlacement = placement;
    } else {
        Analytics::ReportAdsVideoAvailable(placement, AdsStatus::NotAvailable, AdsType::Interstitial);
        OnInterstitial.Raise(AdsStatus::NotAvailable);
    }
}

// ---- Rewarded video callbacks. ----

void Advertisement::OnRewardedVideoLoaded(const std::string&, const Sdk::AdInfo&) {
    // Stays up until the reward or the close is reported.
    rewardedReady = true;
    OnRewardedVideo.Raise(AdsStatus::Available);
    // Makes a retry that is still waiting give up, and starts the next back-off at 1 s again.
    rewardedLoadRetryAttempt = 0;
}

void Advertisement::OnRewardedVideoLoadFailed(const std::string&, const Sdk::AdErrorInfo&) {
    RetryLoad(AdsType::Rewarded).Forget();
}

void Advertisement::OnRewardedVideoStarted(const std::string&, const Sdk::AdInfo&) {
    Analytics::ReportAdsVideoStarted(lastRewardedAdsPlacement, AdsStatus::Started, AdsType::Rewarded);
    OnRewardedVideo.Raise(AdsStatus::Started);
}

void Advertisement::OnRewardedVideoFailedToStart(const std::string&, const Sdk::AdErrorInfo&, const Sdk::AdInfo&) {
    Analytics::ReportAdsVideoStarted(lastRewardedAdsPlacement, AdsStatus::FailedToStart, AdsType::Rewarded);
    // A failed display asks for a new ad at once; the back-off is for failed loads only.
    LoadRewardedVideo();
    OnRewardedVideo.Raise(AdsStatus::FailedToStart);
}

void Advertisement::OnRewardedVideoClicked(const std::string&, const Sdk::AdInfo&) {
    // Remembered for the reward callback, which picks its report by it.
    rewardedClicked = true;
    Analytics::ReportAdsVideoWatched(lastRewardedAdsPlacement, AdsStatus::Clicked, AdsType::Rewarded);
    OnRewardedVideo.Raise(AdsStatus::Clicked);
}

// Reports Clicked if the ad was clicked before the reward came, otherwise Watched. Using up the
// ready flag keeps a following close from being reported as Canceled while no new ad has loaded.
// Listeners get Watched whatever the flag says.
void Advertisement::OnRewardedVideoWatched(const std::string&, const Sdk::AdReward&, const Sdk::AdInfo&) {
    if (rewardedReady) {
        if (rewardedClicked) {
            Analytics::ReportAdsVideoWatched(lastRewardedAdsPlacement, AdsStatus::Clicked, AdsType::Rewarded);
            rewardedClicked = false;
        } else {
            Analytics::ReportAdsVideoWatched(lastRewardedAdsPlacement, AdsStatus::Watched, AdsType::Rewarded);
        }
        rewardedReady = false;
    }
    OnRewardedVideo.Raise(AdsStatus::Watched);
    LoadRewardedVideo();
}

void Advertisement::OnRewardedVideoCanceled(const std::string&, const Sdk::AdInfo&) {
    // A flag still up means no reward was handled since the load, so the close counts as a cancel.
    // The event and the next load follow in either case.
    if (rewardedReady) {
        rewardedReady = false;
        rewardedClicked = false;
        Analytics::ReportAdsVideoWatched(lastRewardedAdsPlacement, AdsStatus::Canceled, AdsType::Rewarded);
    }
    OnRewardedVideo.Raise(AdsStatus::Canceled);
    LoadRewardedVideo();
}

// ---- Interstitial callbacks. ----

void Advertisement::OnInterstitialLoaded(const std::string&, const Sdk::AdInfo&) {
    interstitialReady = true;
    OnInterstitial.Raise(AdsStatus::Available);
    interstitialLoadRetryAttempt = 0;
}

// Each failed load starts its own retry, with a count separate from the rewarded one.
void Advertisement::OnInterstitialFailed(const std::string&, const Sdk::AdErrorInfo&) {
    RetryLoad(AdsType::Interstitial).Forget();
}

void Advertisement::OnInterstitialStarted(const std::string&, const Sdk::AdInfo&) {
    Analytics::ReportAdsVideoStarted(lastInterstitialPlacement, AdsStatus::Started, AdsType::Interstitial);
    OnInterstitial.Raise(AdsStatus::Started);
}

void Advertisement::OnInterstitialFailedToStart(const std::string&, const Sdk::AdErrorInfo&, const Sdk::AdInfo&) {
    Analytics::ReportAdsVideoStarted(lastInterstitialPlacement, AdsStatus::FailedToStart, AdsType::Interstitial);
    LoadInterstitial();
    OnInterstitial.Raise(AdsStatus::FailedToStart);
}

void Advertisement::OnInterstitialClicked(const std::string&, const Sdk::AdInfo&) {
    // An interstitial has no reward callback, so a click already counts as watched. Taking the
    // flag down stops the close from reporting the same ad again.
    if (interstitialReady) {
        interstitialReady = false;
        Analytics::ReportAdsVideoWatched(lastInterstitialPlacement, AdsStatus::Watched, AdsType::Interstitial);
    }
    OnInterstitial.Raise(AdsStatus::Clicked);
}

void Advertisement::OnInterstitialCanceled(const std::string&, const Sdk::AdInfo&) {
    // Skipped when a click or a pause has already made the report; the event and the next load
    // still follow.
    if (interstitialReady) {
        interstitialReady = false;
        Analytics::ReportAdsVideoWatched(lastInterstitialPlacement, AdsStatus::Watched, AdsType::Interstitial);
    }
    OnInterstitial.Raise(AdsStatus::Canceled);
    LoadInterstitial();
}

void Advertisement::ApplicationPaused() {
    // Uses up the same flag as a click or a close, so whichever comes first makes the report. No
    // event is raised and no load started here; that is left to the close.
    if (interstitialReady) {
        interstitialReady = false;
        Analytics::ReportAdsVideoWatched(lastInterstitialPlacement, AdsStatus::Watched, AdsType::Interstitial);
    }
}

// ---- Banner and revenue. ----

void Advertisement::OnBannerAdLoaded(const std::string&, const Sdk::AdInfo&) {
    // While this is false a loaded banner raises no event. The ShowBanner call made at SDK start
    // does not depend on it.
    if (!canShowBanner) return;
    ShowBanner();
    BannerShown.Raise();
}

// One handler serves all three formats, since the ad info carries all that the log needs.
void Advertisement::OnAdRevenuePaidEvent(const std::string&, const Sdk::AdInfo& adInfo) { LogRevenue(adInfo).Forget(); }

// Takes the ad info by value: the coroutine can outlive the callback whose reference it was
// started from.
Engine::Task<> Advertisement::LogRevenue(Sdk::AdInfo adInfo) {
    try {
        // Only negative amounts are left out; a revenue of exactly 0 is still logged.
        if (adInfo.Revenue < 0.0) co_return; // unknown revenue
        const std::string countryCode = Sdk().Configuration().CountryCode;
        co_await AnalyticsSystems::CloudAnalyticsWrapper::LogPurchase(adInfo.AdUnitIdentifier, adInfo.NetworkName,
                                                                     adInfo.Revenue, countryCode);
    } catch (const std::exception& e) {
        // The task is forgotten by its caller, so a failed log entry ends here and does not
        // disturb the ad flow.
        Engine::Log::Error("Ad revenue could not be logged: {}", e.what());
    }
}

}  // namespace Quorvane::AdsSystems
