/*
 * Turns touch, keyboard and gamepad input into calls on the game. Update samples keys and pad once
 * per frame into extraSteering and extraSteers; FixedUpdate adds the finger and sends the result.
 * Taps arrive through a joystick subscription that lasts only while the component is enabled.
 */
#include "app/GameControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "game/core/IGame.h"
#include "engine/core/GameObject.h"
#include "game/core/Joystick.h"
#include "game/core/JoystickDebugBand.h"

namespace Quorvane::App {

using Engine::Input;
using Engine::KeyCode;

void GameControls::Setup(Core::IGame& controlledGame, Core::Joystick* stick) {
    game = &controlledGame;
    // Must come before the joystick is replaced, because the token belongs to the old one.
    Unsubscribe();
    joystick = stick;
    // An OnEnable that ran before Setup had no joystick to subscribe to, so it is repeated here.
    if (IsActiveAndEnabled()) OnEnable();
}

void GameControls::OnEnable() {
    Unsubscribe();
    if (Core::Joystick* j = joystick.Get()) tapToken = j->Tap.Subscribe([this] { OnTap(); });
}

void GameControls::OnDisable() {
    Unsubscribe();
    // No Update runs while disabled, so a held key would otherwise leave stale steering behind.
    extraSteering = 0.0f;
    extraSteers = false;
}

void GameControls::Unsubscribe() {
    if (tapToken == 0) return;
    if (Core::Joystick* j = joystick.Get()) j->Tap.Unsubscribe(tapToken);
    tapToken = 0;
}

void GameControls::Update() {
    // Keys and the pad are read once per frame, as the joystick reads the finger; the physics
    // steps of the frame all send the same value.
    const bool left = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A);
    const bool right = Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D);
    const float keys = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    const float stick = Input::GamepadConnected() ? Input::GetGamepadAxis(Engine::GamepadAxis::LeftX) : 0.0f;
    // Opposite keys held together still count as steering, so the game gets a turn of 0 rather
    // than a stop.
    extraSteers = left || right || stick != 0.0f;
    extraSteering = std::clamp(keys + stick, -1.0f, 1.0f);

    if (Input::GetKeyDown(KeyCode::Space) ||
        (Input::GamepadConnected() && Input::GetGamepadButtonDown(Engine::GamepadButton::South)))
        OnTap();
}

void GameControls::FixedUpdate() {
    if (!game) return;
    const Core::Joystick* j = joystick.Get();
    const bool fingerDown = j && j->IsActiveAndEnabled() && j->IsPressed();
    if (fingerDown || extraSteers) {
        const float finger = fingerDown ? j->Horizontal() : 0.0f;
        game->TurnPlayerCar(std::clamp(finger + extraSteering, -1.0f, 1.0f));
    } else {
        game->PlayerStopTurn();
    }
}

void GameControls::OnTap() {
    if (game) game->TapOnScreen();
}

}  // namespace Quorvane::App
