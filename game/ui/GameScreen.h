#pragma once

#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/ui/common/BaseScreen.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class IGame;
class IMeta;
class Joystick;
}  // namespace Quorvane::Core

namespace Quorvane::UI {

/// The screen of a match: the steering joystick, whose finger (and the keys and the pad beside
/// it) reaches the match as one steering call per physics step, its taps as jumps, and a name
/// plate for every bot still in play.
///
/// The session shows it and calls `Setup` for every match, after the bots are made (on play,
/// and again when the tutorial closes). Steering reaches the match only while it is enabled.
class GameScreen : public Common::BaseScreen {
public:
    // ---- Set by the screen's template. ----
    /// Parent of the plates; its layout lines them up.
    Engine::Ref<Engine::RectTransform> namesContainerTransform;
    Engine::Ref<Core::Joystick> joystick;
    /// One plate, with a Text among its descendants for the bot's name.
    Engine::TemplatePtr playerNamePrefab;

    void Setup(Core::IMeta& meta, const Configuration::GameConfig& config, Core::IGame& game);

    /// The plates by bot name (tests, the simulator).
    const std::map<std::string, Engine::Ref<Engine::GameObject>>& BotNames() const { return botNames; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void HandleJoystick();
    void OnTap();
    void OnBotFallOut(const std::string& botName);
    void ClearNames();
    void UnsubscribeTap();

    Core::IMeta* meta = nullptr;
    const Configuration::GameConfig* config = nullptr;
    std::map<std::string, Engine::Ref<Engine::GameObject>> botNames;
    Core::IGame* game = nullptr;
    Engine::EventToken tapToken = 0;
    Engine::EventToken botFallOutToken = 0;
    /// The keys' and the pad's steering of this frame (-1 .. 1) and whether they steer at all.
    float keySteering = 0.0f;
    bool keysSteer = false;
};

}  // namespace Quorvane::UI
