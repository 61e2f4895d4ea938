/*
 * Holds one action until the connection returns. `Open` shows the popup and `Setup` stores the
 * action; each tap on reconnect starts a `Reconnect` routine, which awaits a ping and then either
 * closes the popup and runs the action or restores the view for another try.
 */
#include "game/ui/NoInternetConnectionPopup.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/tasks/Routine.h"
#include "engine/ui/Button.h"
#include "game/core/Pinger.h"
#include "game/ui/common/ScreenController.h"

namespace Quorvane::UI {

namespace {
void SetActive(Engine::GameObject* object, bool value) {
    if (object && object->ActiveSelf() != value) object->SetActive(value);
}
}  // namespace

void NoInternetConnectionPopup::Awake() {
    BasePopup::Awake();
    AddOnEnableSubscription(reconnectionButton->OnClick, [this] { OnClickReconnectionButton(); });
}

void NoInternetConnectionPopup::Setup(std::function<void()> action) {
    RestoreView();
    // Replaces an action left from an earlier opening.
    actionOnSuccessConnect = std::move(action);
}

void NoInternetConnectionPopup::RestoreView() {
    SetActive(loadingIcon.Get(), false);
    SetActive(noInternetIcon.Get(), true);
    if (Engine::Button* button = reconnectionButton.Get()) button->SetInteractable(true);
}

void NoInternetConnectionPopup::Open(std::function<void()> action) {
    Common::ScreenController* controller = Common::ScreenController::Instance();
    if (!controller) {
        // Without a controller the action is neither run nor kept.
        Engine::Log::Error("No screen controller to show the no-connection popup: the action is dropped");
        return;
    }
    NoInternetConnectionPopup* popup = controller->ShowPopup<NoInternetConnectionPopup>();
    popup->RestoreView();
    popup->Setup(std::move(action));
}

void NoInternetConnectionPopup::CloseButtonOnClick() {
    // Closed by hand: whatever a check still running finds, the action is not run.
    actionOnSuccessConnect = nullptr;
    BasePopup::CloseButtonOnClick();
}

void NoInternetConnectionPopup::OnClickReconnectionButton() {
    // The routine belongs to the popup: if the popup goes first, it stops with it.
    StartRoutine(Reconnect());
}

Engine::Routine NoInternetConnectionPopup::Reconnect() {
    // Stays off while the ping runs, so a second tap cannot start another check.
    if (Engine::Button* button = reconnectionButton.Get()) button->SetInteractable(false);
    SetActive(loadingIcon.Get(), true);
    SetActive(noInternetIcon.Get(), false);
    co_await Core::Pinger::PingUpdate();
    if (Core::Pinger::isConnected) {
        // Not `CloseButtonOnClick`, which would clear the action before it could run.
        ClosePopup();
        // Taken out first, so that it can never run twice.
        std::function<void()> action = std::move(actionOnSuccessConnect);
        actionOnSuccessConnect = nullptr;
        // Empty if the popup was closed by hand during the check.
        if (action) action();
    } else {
        // The action is still held, so the next successful check can run it.
        RestoreView();
    }
}

}  // namespace Quorvane::UI
