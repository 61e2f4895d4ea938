#include "game/ui/BaseRewardedPopup.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/ads/Advertisement.h"
#include "game/core/SoundManager.h"

namespace Quorvane::UI {

using AdsSystems::AdsStatus;

void BaseRewardedPopup::Awake() {
    BasePopup::Awake();
    AddOnEnableSubscription(getRewardedButton->OnClick, [this] { GetTryRewarded(); });
}

void BaseRewardedPopup::Setup(Core::IMeta& value, Model::GamePlace place, std::function<void()> closeAction) {
    meta = &value;
    gamePlace = place;
    onCloseAction = std::move(closeAction);
    if (adVideoIcon) adVideoIcon->SetActive(IsShowAd());
    rewardedVideoSubscription =
        AdsSystems::Advertisement::OnRewardedVideo.SubscribeScoped([this](AdsStatus status) { OnRewardedVideo(status); });
}

void BaseRewardedPopup::GetTryRewarded() {
    if (meta == nullptr) {
        Engine::Log::Error("{} was tapped before it was set up", GetGameObject().Name());
        return;
    }
    getRewardedButton->SetInteractable(false);
    if (auto* sound = Core::SoundManager::Instance()) sound->PlayClick();
    if (IsShowAd()) {
        // The ad service may answer inside the call (nothing loaded): wait before asking.
        waitingForVideo = true;
        AdsSystems::Advertisement::ShowRewardedVideo(AdsPlacement());
    } else {
        GetRewarded();
        ClosePopup();
    }
}

void BaseRewardedPopup::OnRewardedVideo(AdsStatus status) {
    switch (status) {
    case AdsStatus::Available:
    case AdsStatus::Started:
    case AdsStatus::Clicked: return;
    case AdsStatus::Watched:
        if (!waitingForVideo) return;
        waitingForVideo = false;
        rewardedVideoSubscription.Reset();
        GetRewarded();
        ClosePopup();
        return;
    case AdsStatus::NotAvailable:
    case AdsStatus::FailedToStart:
    case AdsStatus::Canceled:
        if (!waitingForVideo) return;
        // No reward: the player may try again.
        waitingForVideo = false;
        getRewardedButton->SetInteractable(true);
        return;
    }
    throw std::out_of_range("rewarded video outcome " + std::to_string(static_cast<int>(status)) +
                            " is not an AdsStatus");
}

void BaseRewardedPopup::OnDestroy() {
    rewardedVideoSubscription.Reset();
    // Only a popup that closed runs the opener's action: one torn down with the scene (the app
    // quitting) must not start a match on its way out.
    if (onCloseAction && !IsShow()) {
        auto action = std::move(onCloseAction);
        onCloseAction = nullptr;
        action();
    }
    BasePopup::OnDestroy();
}

}  // namespace Quorvane::UI
