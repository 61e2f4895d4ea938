#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsPlacement.h"
#include "game/ads/AdsStatus.h"
#include "game/core/GamePlace.h"
#include "game/ui/common/BasePopup.h"

namespace Quorvane::Core {
class IMeta;
}

namespace Quorvane::UI {

/// A popup that offers a booster for the player's car: the first of a kind is free, later ones
/// cost a rewarded video (the derived popup says which, where from, and what is given). Opened by
/// the session before a match and by the menu's booster buttons; closing it in any way runs the
/// opener's close action once the popup is gone (before a match, that starts the match).
///
/// Only the video this popup asked for pays: an outcome that arrives while it is not waiting for
/// one (another screen's video) is ignored.
class BaseRewardedPopup : public Common::BasePopup {
public:
    /// Takes the reward.
    Engine::Ref<Engine::Button> getRewardedButton;
    /// Shown when the reward costs a video.
    Engine::Ref<Engine::GameObject> adVideoIcon;

    /// Right after the popup is shown. `onCloseAction` may be empty (the menu gives none).
    void Setup(Core::IMeta& meta, Model::GamePlace place, std::function<void()> onCloseAction);

    /// Whether the reward costs a video now.
    virtual bool IsShowAd() const = 0;
    /// The placement the video is asked for.
    virtual AdsSystems::AdsPlacement AdsPlacement() const = 0;
    /// Gives the reward (the session equips the car, counts it and saves).
    virtual void GetRewarded() = 0;

    void Awake() override;
    void OnDestroy() override;

protected:
    Core::IMeta* meta = nullptr;
    std::function<void()> onCloseAction;
    Model::GamePlace gamePlace = Model::GamePlace::Menu;

private:
    void GetTryRewarded();
    void OnRewardedVideo(AdsSystems::AdsStatus status);

    Engine::Subscription rewardedVideoSubscription;
    /// A video was asked for and its outcome has not come yet.
    bool waitingForVideo = false;
};

}  // namespace Quorvane::UI
