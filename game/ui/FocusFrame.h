#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace Quorvane::UI {

/// Shows an object while the keys' or the pad's focus is on a button: for the menu's full-screen
/// play button, whose focus ring would run round the screen's edge, a ring round its hint instead.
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
