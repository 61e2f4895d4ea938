#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace Engine

namespace Quorvane::Sdk {

class AdPlayback;

/// A house ad on screen: the poster over the whole screen (a tap on it, or on its "PLAY NOW"
/// button, is a click), an "AD" badge, and a countdown ring in the top corner of the safe area.
/// When the countdown ends a rewarded ad grants its reward ("Reward earned!") and the close button
/// takes the ring's place; closing reports the close and removes the view. The back key closes it
/// once the close button is there and does nothing before. The countdown runs in real time.
///
/// With `AutoClose` (the autopilot's demo and pictures), it taps its own close button through the
/// input when it appears, as a player would.
class HouseAdView : public Engine::Component {
public:
    /// Builds the view's canvas (drawn over everything) as a new object of `scene` and starts the ad.
    static HouseAdView& Make(Engine::Scene& scene, std::shared_ptr<AdPlayback> ad, bool autoClose);

    bool AutoClose = false;

    /// Seconds left before the close button shows.
    float SecondsLeft() const { return secondsLeft; }
    bool CloseShown() const;
    Engine::Button* CloseButton() const;
    Engine::Button* ClickTarget() const;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Build(bool rewarded);
    void CountdownOver();
    void Close();
    void TapOwnCloseButton();

    std::shared_ptr<AdPlayback> ad;
    float secondsLeft = 0.0f;
    float duration = 0.0f;
    bool over = false;
    bool tapped = false;
    int backToken = 0;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> callToAction;
    Engine::Ref<Engine::GameObject> countdown;
    Engine::Ref<Engine::Image> ring;
    Engine::Ref<Engine::Text> seconds;
    Engine::Ref<Engine::Text> footer;
    Engine::Subscription clickSubscription;
    Engine::Subscription pictureSubscription;
    Engine::Subscription closeSubscription;
};

}  // namespace Quorvane::Sdk
