#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace Quorvane::UI {

/// Shows a frame round a button while the keys' or the pad's focus is on it, so a player without
/// a touch screen sees which button Return or the pad's south button will press.
class FocusFrame : public Engine::Component {
public:
    Engine::Ref<Engine::Button> button;
    /// Shown while focused; hidden otherwise.
    Engine::Ref<Engine::GameObject> frame;

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Refresh();
};

}  // namespace Quorvane::UI
