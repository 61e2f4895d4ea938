#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/common/BaseScreen.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class IMeta;
}

namespace Quorvane::UI {

/// Shown instead of starting the very first match, with the cars standing still: first how to
/// steer (the next-step button moves on), then how to jump (a tap anywhere closes it and the
/// match starts).
class TutorialScreen : public Common::BaseScreen {
public:
    // ---- Set by the screen's template. ----
    /// The whole screen; hidden in the first step.
    Engine::Ref<Engine::Button> closeAreaButton;
    Engine::Ref<Engine::Text> description;
    Engine::Ref<Engine::GameObject> moveAnimation;
    Engine::Ref<Engine::GameObject> jumpAnimation;
    Engine::Ref<Engine::Button> nextStepButton;
    Engine::Ref<Engine::Text> actionText;
    /// Kept for authored data; nothing calls it.
    std::function<void()> onCloseAction;

    /// The first step. Called by the session when it shows the tutorial.
    void Setup(const Configuration::GameConfig& gameConfig, Core::IMeta& meta);

    /// 1 or 2 (tests, scripts).
    int Step() const { return step; }

    void Awake() override;
    void OnDisable() override;

private:
    void ShowNextStep();
    void CloseTutorial();
    void DetachNextStep();

    const Configuration::GameConfig* config = nullptr;
    Core::IMeta* meta = nullptr;
    Engine::EventToken nextStepToken = 0;
    int step = 1;
};

}  // namespace Quorvane::UI
