/*
 * Hides the current screen and handles the back key for popups. While enabled it keeps one back
 * handler registered, with a backToken of 0 meaning none. The handler searches the children afresh
 * on each call, so no list of open popups has to be kept.
 */
#include "game/ui/common/ScreenController.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace Quorvane::UI::Common {

void ScreenController::OnEnable() {
    if (backToken == 0) backToken = Engine::EventSystem::AddBackHandler([this] { return BackToTopmostPopup(); });
}

void ScreenController::OnDisable() {
    if (backToken != 0) Engine::EventSystem::RemoveBackHandler(backToken);
    backToken = 0;
}

void ScreenController::Update() {
    // Runs on each frame the key is held; once the screen is hidden, currentScreen is null and the
    // call returns early.
    if (Engine::Input::GetKey(Engine::KeyCode::U)) HideCurrentScreen();
}

void ScreenController::HideCurrentScreen() {
    BaseScreen* screen = currentScreen.Get();
    if (!screen) return;
    HideScreen(*screen);
    currentScreen = nullptr;
}

void ScreenController::HideScreen(BaseScreen& screen) { screen.GetGameObject().SetActive(false); }

BasePopup* ScreenController::TopmostPopup() const {
    const auto& children = GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Engine::GameObject& object = (*it)->GetGameObject();
        // A popup about to be destroyed can still be among the children, so it is passed over.
        if (!object.ActiveInHierarchy() || object.IsDestroyScheduled()) continue;
        BasePopup* popup = object.GetComponent<BasePopup>();
        if (popup && popup->IsShow()) return popup;
    }
    return nullptr;
}

bool ScreenController::BackToTopmostPopup() {
    BasePopup* popup = TopmostPopup();
    if (!popup) return false;
    Engine::Button* close = popup->closeButton.Get();
    if (!close || !close->IsInteractable()) return true;  // the popup keeps the back key to itself
    // Without an event system the click is raised directly, so the button's listeners still hear
    // it.
    if (Engine::EventSystem* events = Engine::EventSystem::Current())
        events->PressButton(*close);
    else
        close->OnClick.Raise();
    return true;
}

}  // namespace Quorvane::UI::Common
