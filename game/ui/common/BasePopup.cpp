/*
 * Opens and closes a modal panel through one animator boolean, and destroys it once the closing
 * animation has played back to its start. Enabling wires both close buttons and opens the panel;
 * closing only flips isShow and the boolean, leaving destruction to the animation event.
 */
#include "game/ui/common/BasePopup.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "game/core/SoundManager.h"

namespace Quorvane::UI::Common {

int BasePopup::IsOpenAnimatorId() {
    static const int id = Engine::Animator::StringToHash("IsOpen");
    return id;
}

void BasePopup::OnEnable() {
    BaseView::OnEnable();
    Engine::Button* close = closeButton.Get();
    Engine::Button* closeArea = closeAreaButton.Get();
    // Checked before either button is wired, so a failed enable leaves neither close listener
    // attached.
    if (!close || !closeArea || !Animator)
        throw std::logic_error("The popup " + GetGameObject().Name() +
                               " needs its closeButton, closeAreaButton and Animator");
    // Virtual calls, so that a popup's own CloseButtonOnClick is the one wired.
    closeClick = close->OnClick.SubscribeScoped([this] { CloseButtonOnClick(); });
    closeAreaClick = closeArea->OnClick.SubscribeScoped([this] { CloseButtonOnClick(); });
    Show();
}

void BasePopup::OnDisable() {
    BaseView::OnDisable();
    closeClick.Reset();
    closeAreaClick.Reset();
}

void BasePopup::Show() {
    isShow = true;
    Animator->SetBool(IsOpenAnimatorId(), true);
}

void BasePopup::ClosePopup() {
    isShow = false;
    if (Engine::Animator* animator = Animator.Get()) animator->SetBool(IsOpenAnimatorId(), false);
}

void BasePopup::CloseButtonOnClick() {
    // Both subscriptions go before the sound and the closing, so tapping the other button during
    // the animation can't repeat them.
    closeClick.Reset();
    closeAreaClick.Reset();
    if (Core::SoundManager* sound = Core::SoundManager::Instance()) sound->PlayClick();
    ClosePopup();
}

void BasePopup::OnStartShowAnimationEvent() {
    // The same event point is passed while opening, when isShow is already true and the popup must
    // survive.
    if (!isShow) GetScene().Destroy(GetGameObject());
}

void BasePopup::OnAnimationEvent(std::string_view name) {
    if (name == StartShowAnimationEventName) OnStartShowAnimationEvent();
}

}  // namespace Quorvane::UI::Common
