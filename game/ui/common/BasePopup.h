#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/AnimationEventReceiver.h"
#include "game/ui/common/BaseView.h"

namespace Engine {
class Animator;
class Button;
}

namespace Quorvane::UI::Common {

/// A modal panel made from a template by `ScreenController::ShowPopup`, on top of everything
/// shown. Its animator has the boolean "IsOpen": true plays the opening, false the closing, which
/// is the opening played backwards and ends at the opening's start, where the animation event
/// "OnStartShowAnimationEvent" sits; reached while the popup is closing, the popup destroys itself.
///
/// Life of a popup:
/// 1. made by ShowPopup; its creation hook (Awake) registers its button subscriptions;
/// 2. enabled: subscriptions attached, both close buttons wired to `CloseButtonOnClick`, `Show`
///    sets "IsOpen";
/// 3. set up by whoever opened it;
/// 4. closing: a close button (`CloseButtonOnClick`, with the click sound) or the popup itself
///    (`ClosePopup`, silent) clears "IsOpen";
/// 5. the closing animation reaches the start event, the popup destroys its object, and its
///    disable hook detaches its subscriptions.
///
/// `closeButton`, `closeAreaButton` and `Animator` must be set by the template; enabling a popup
/// without one of them throws std::logic_error.
class BasePopup : public BaseView, public Engine::AnimationEventReceiver {
public:
    /// The name of the animation event at the start of the opening.
    static constexpr std::string_view StartShowAnimationEventName = "OnStartShowAnimationEvent";

    /// `Animator::StringToHash("IsOpen")`, computed once.
    static int IsOpenAnimatorId();

    /// The visible close button and the full-area tap target behind the panel.
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> closeAreaButton;
    Engine::Ref<Engine::Animator> Animator;

    /// From `Show` until the popup starts closing.
    bool IsShow() const { return isShow; }

    void OnEnable() override;
    void OnDisable() override;

    /// Raised by the popup's animation at the start point of the opening. Destroys the popup's
    /// object when it is closing; otherwise nothing.
    virtual void OnStartShowAnimationEvent();
    /// Opens: sets `isShow` and "IsOpen". Called by the enable hook.
    virtual void Show();
    /// A close button was tapped: detaches itself from both close buttons (a second tap does
    /// nothing), plays the click sound and closes.
    virtual void CloseButtonOnClick();

    void OnAnimationEvent(std::string_view name) override;

protected:
    /// Closes without a sound: clears `isShow` and "IsOpen".
    void ClosePopup();

    bool isShow = false;

private:
    Engine::Subscription closeClick;
    Engine::Subscription closeAreaClick;
};

}  // namespace Quorvane::UI::Common
