/*
 * Counts the seconds without input and asks for an interstitial once both the inactivity limit and
 * the cooldown have passed. The two ad events feed one handler that stamps when the last ad ended,
 * so a rewarded video holds back the next interstitial as well. Pausing stops only the inactivity
 * count; the stamp is still kept up to date by the events.
 */
#include "game/ads/BackgroundAdController.h"

#include "engine/app/Time.h"
#include "engine/input/Input.h"
#include "game/ads/AdsExtensions.h"
#include "game/ads/Advertisement.h"

namespace Quorvane::AdsSystems {
namespace {

bool AnyTouchBegan() {
    for (int i = 0; i < Engine::Input::TouchCount(); ++i)
        if (Engine::Input::GetTouch(i).Phase == Engine::TouchPhase::Began) return true;
    return false;
}

}  // namespace

BackgroundAdController::BackgroundAdController(float showAfterSeconds, float cooldownSeconds)
    : showAfter(showAfterSeconds), cooldown(cooldownSeconds) {
    // Scoped, so that the events never call a controller that is gone.
    interstitialSubscription =
        Advertisement::OnInterstitial.SubscribeScoped([this](AdsStatus s) { AdvertisementOnInterstitial(s); });
    rewardedSubscription =
        Advertisement::OnRewardedVideo.SubscribeScoped([this](AdsStatus s) { AdvertisementOnRewardedVideo(s); });
}

bool BackgroundAdController::CanShowInterstitial() const {
    // Strictly less: with a cooldown of 30 and an ad that ended at 100, the answer is still false
    // at 130 and turns true just after.
    return lastAdTime + static_cast<double>(cooldown) < Engine::Time::GameTime();
}

void BackgroundAdController::Pause() {
    tracking = false;
    timer = 0.0f;
}

void BackgroundAdController::ResetInactivityTimer() {
    tracking = true;
    timer = 0.0f;
}

void BackgroundAdController::Update(float deltaTime) {
    if (!tracking) return;
    if (Engine::Input::AnyKeyDown() || AnyTouchBegan()) timer = 0.0f;
    timer += deltaTime;
    // While the cooldown runs the timer keeps growing, so the ad follows as soon as it ends.
    if (timer > showAfter && Engine::Time::GameTime() > lastAdTime + static_cast<double>(cooldown)) {
        Advertisement::ShowInterstitial(AdsPlacement::Inactivity);
        // Cleared even if nothing was loaded, because NotAvailable leaves the timer alone and the
        // request would otherwise repeat on the next frame.
        timer = 0.0f;
    }
}

void BackgroundAdController::AdvertisementOnInterstitial(AdsStatus status) { ProcessAdEvent(status); }
void BackgroundAdController::AdvertisementOnRewardedVideo(AdsStatus status) { ProcessAdEvent(status); }

void BackgroundAdController::ProcessAdEvent(AdsStatus status) {
    switch (status) {
    case AdsStatus::Canceled:
    case AdsStatus::Watched:
        // A rewarded video watched to its reward raises Watched and then Canceled; the later stamp
        // wins, so the cooldown counts from the close.
        timer = 0.0f;
        lastAdTime = Engine::Time::GameTime();
        return;
    case AdsStatus::NotAvailable:
    case AdsStatus::Available:
    case AdsStatus::Started:
    case AdsStatus::FailedToStart:
    case AdsStatus::Clicked:
        return;
    }
    ThrowArgumentOutOfRange("status", static_cast<long long>(status));
}

}  // namespace Quorvane::AdsSystems
