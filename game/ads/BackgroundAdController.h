#pragma once

#include <limits>

#include "engine/core/Event.h"
#include "game/ads/AdsStatus.h"

namespace Quorvane::AdsSystems {

/// Remembers when the last full-screen ad ended and answers whether enough time has passed for
/// another interstitial; the session controller asks it before the after-match interstitial. It
/// also carries an inactivity timer for interstitials (`Update`). The session controller makes
/// one at start, right after the ad service's Init, and keeps it for the life of the process.
/// Main thread only.
class BackgroundAdController {
public:
    /// `showAfter`: seconds of inactivity before an inactivity interstitial; `cooldown`: least
    /// seconds from the end of one ad to the next interstitial. Listens to both ad events for as
    /// long as it lives.
    BackgroundAdController(float showAfter, float cooldown);
    BackgroundAdController(const BackgroundAdController&) = delete;
    BackgroundAdController& operator=(const BackgroundAdController&) = delete;

    /// True when the last ad ended more than `cooldown` seconds ago on the game clock (always
    /// before the first ad has ended).
    bool CanShowInterstitial() const;
    /// Stops the inactivity timer and clears it; the player started a match.
    void Pause();
    /// Restarts the inactivity timer from zero.
    void ResetInactivityTimer();
    /// The inactivity tick, once per frame with the frame's game seconds: any key or touch that
    /// went down this frame clears the timer; once it passes `showAfter` and the cooldown has
    /// passed, the inactivity interstitial is shown.
    void Update(float deltaTime);

private:
    void AdvertisementOnInterstitial(AdsStatus status);
    void AdvertisementOnRewardedVideo(AdsStatus status);
    void ProcessAdEvent(AdsStatus status);

    float showAfter;
    float cooldown;
    float timer = 0.0f;
    bool tracking = true;
    /// Game-clock seconds when the last ad ended; the lowest finite float until then.
    double lastAdTime = std::numeric_limits<float>::lowest();
    Engine::Subscription interstitialSubscription;
    Engine::Subscription rewardedSubscription;
};

}  // namespace Quorvane::AdsSystems
