/*
 * Carries the player's input to the match and keeps the bots' name plates. Update samples the keys
 * and the pad into two fields, and FixedUpdate joins them with the joystick's finger into the
 * steering call. Joystick taps, the space key and the pad's button all end in OnTap. Setup makes
 * the plates from the bots present at that moment; afterwards they are only removed, one by one as
 * bots fall out or all together at the next Setup.
 */
#include "game/ui/GameScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/ViewExtensions.h"
#include "game/core/BotCar.h"
#include "game/core/IGame.h"
#include "game/core/IMeta.h"
#include "game/core/Joystick.h"
#include "game/core/JoystickDebugBand.h"

namespace Quorvane::UI {

using Engine::Input;
using Engine::KeyCode;

void GameScreen::Awake() {
    BaseScreen::Awake();
    if (auto* rect = GetGameObject().GetComponent<Engine::RectTransform>()) Quorvane::Common::ViewExtensions::ApplySafeArea(*rect);
}

void GameScreen::Setup(Core::IMeta& sessionMeta, const Configuration::GameConfig& gameConfig, Core::IGame& match) {
    meta = &sessionMeta;
    config = &gameConfig;
    // Setting up again (play, then the tutorial's close) must not leave a second subscription.
    if (game && botFallOutToken) game->BotFallOut.Unsubscribe(botFallOutToken);
    game = &match;
    botFallOutToken = game->BotFallOut.Subscribe([this](const std::string& name) { OnBotFallOut(name); });
    // Clears the earlier plates first; new entries under the same names would otherwise replace
    // them in the map and leave the old objects on screen.
    ClearNames();
    Engine::Transform* container =
        namesContainerTransform ? &namesContainerTransform->GetGameObject().GetTransform() : nullptr;
    // Without a template or a container there are no plates, but steering and taps work, as the
    // match is already stored.
    if (!playerNamePrefab || !container) return;
    for (const Engine::Ref<Core::BotCar>& bot : game->Bots()) {
        const Core::BotCar* car = bot.Get();
        if (!car) continue;
        Engine::GameObject& plate = GetGameObject().GetScene().Instantiate(*playerNamePrefab, container);
        if (auto* text = plate.GetComponentInChildren<Engine::Text>(true)) text->SetText(car->BotName());
        // The fall-out event names the bot and nothing else, so the name is the key and must be
        // unique within a match.
        botNames[car->BotName()] = &plate;
    }
}

void GameScreen::ClearNames() {
    for (auto& [name, plate] : botNames)
        if (Engine::GameObject* object = plate.Get()) object->GetScene().Destroy(*object);
    botNames.clear();
}

void GameScreen::OnEnable() {
    BaseScreen::OnEnable();
    // Drops an earlier subscription, so that one tap cannot become two jumps.
    UnsubscribeTap();
    if (Core::Joystick* stick = joystick.Get()) tapToken = stick->Tap.Subscribe([this] { OnTap(); });
}

// OnEnable brings back only the tap subscription; the one for fallen bots returns with the next
// Setup.
void GameScreen::OnDisable() {
    BaseScreen::OnDisable();
    UnsubscribeTap();
    if (game && botFallOutToken) game->BotFallOut.Unsubscribe(botFallOutToken);
    botFallOutToken = 0;
    // Update does not run while disabled, so a key held at that moment would otherwise still steer
    // on the next enabling.
    keySteering = 0.0f;
    keysSteer = false;
}

void GameScreen::UnsubscribeTap() {
    if (tapToken)
        if (Core::Joystick* stick = joystick.Get()) stick->Tap.Unsubscribe(tapToken);
    tapToken = 0;
}

void GameScreen::Update() {
    // The keys and the pad steer beside the finger: read once a frame, as the joystick reads
    // the finger, and sent by every physics step of the frame.
    const bool left = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A);
    const bool right = Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D);
    const float keys = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    const float stick = Input::GamepadConnected() ? Input::GetGamepadAxis(Engine::GamepadAxis::LeftX) : 0.0f;
    // Left and right together cancel to 0 but still count as steering, so the match gets a turn of
    // 0, not a stop.
    keysSteer = left || right || stick != 0.0f;
    keySteering = std::clamp(keys + stick, -1.0f, 1.0f);
    // Presses are read here, not in FixedUpdate, which may run several times or not at all in a
    // frame and so repeat or miss one.
    if (Input::GetKeyDown(KeyCode::Space) ||
        (Input::GamepadConnected() && Input::GetGamepadButtonDown(Engine::GamepadButton::South)))
        OnTap();
}

void GameScreen::FixedUpdate() { HandleJoystick(); }

void GameScreen::HandleJoystick() {
    if (!game) return;
    const Core::Joystick* stick = joystick.Get();
    // A hidden joystick stops the keys and the pad too, not just the finger.
    if (!stick || !stick->GetGameObject().ActiveInHierarchy()) return;
    // Exactly one steering call per physics step.
    if (stick->IsPressed() || keysSteer) {
        const float finger = stick->IsPressed() ? stick->Horizontal() : 0.0f;
        // A finger at 0.6 with the right key held makes 1.6, cut to 1; with the left key it makes
        // -0.4.
        game->TurnPlayerCar(std::clamp(finger + keySteering, -1.0f, 1.0f));
    } else {
        game->PlayerStopTurn();
    }
}

void GameScreen::OnTap() {
    if (game) game->TapOnScreen();
}

void GameScreen::OnBotFallOut(const std::string& botName) {
    const auto found = botNames.find(botName);
    if (found == botNames.end()) return;
    Engine::GameObject* plate = found->second.Get();
    // The plate is read out first, because erasing invalidates the iterator.
    botNames.erase(found);
    if (plate) plate->GetScene().Destroy(*plate);
}

}  // namespace Quorvane::UI
