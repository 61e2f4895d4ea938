#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "game/ui/common/BasePopup.h"

namespace Engine {
class Button;
class GameObject;
class Routine;
}  // namespace Engine

namespace Quorvane::UI {

/// Opened by the connectivity gate when an action that needs the network is asked for while
/// offline. Its reconnect button checks again and, once a check succeeds, closes the popup and
/// runs the held action, once. Closing it by hand drops the action.
class NoInternetConnectionPopup : public Common::BasePopup {
public:
    // ---- Set by the popup's template. ----
    Engine::Ref<Engine::Button> reconnectionButton;
    /// Shown while a check runs.
    Engine::Ref<Engine::GameObject> loadingIcon;
    /// Shown while no check runs.
    Engine::Ref<Engine::GameObject> noInternetIcon;

    /// What to run once a check succeeds; the view is reset first.
    void Setup(std::function<void()> actionOnSuccessConnect);
    /// Loading icon hidden, no-connection icon shown, reconnect pressable.
    void RestoreView();

    /// Opens the popup through the screen controller and hands it the action: what the
    /// connectivity gate calls while offline. Installed as the gate's opener at start-up.
    static void Open(std::function<void()> actionOnSuccessConnect);

    void Awake() override;
    void CloseButtonOnClick() override;

private:
    void OnClickReconnectionButton();
    Engine::Routine Reconnect();

    std::function<void()> actionOnSuccessConnect;
};

}  // namespace Quorvane::UI
