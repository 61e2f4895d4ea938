#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Quorvane::Core {
class IGame;
class Joystick;
}  // namespace Quorvane::Core

namespace Quorvane::App {

/// The game screen's input, until the screens exist: the touch joystick, the keys and the gamepad
/// reach the match through the same `IGame` calls. Every physics step it sends exactly one
/// steering call: `TurnPlayerCar` with the combined steering while any input steers (a finger
/// down, ←/→ or A/D held, the left stick off centre), `PlayerStopTurn` otherwise. The joystick's
/// tap, Space and the pad's south button send `TapOnScreen`.
///
/// Steering sums the joystick's `Horizontal`, the keys (−1 left, +1 right, 0 for both) and the
/// stick's x, clamped to −1 … 1. Lives on the object that carries the joystick; the session
/// activates that object while the player's car is in play.
class GameControls : public Engine::Component {
public:
    /// `game` must outlive the component; `joystick` may be null (keys and pad only).
    void Setup(Core::IGame& game, Core::Joystick* joystick);

    /// The keys' and the pad's steering this frame, −1 … 1 (0: they do not steer).
    float KeyboardAndPadSteering() const { return extraSteering; }
    bool KeyboardAndPadSteer() const { return extraSteers; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void OnTap();
    void Unsubscribe();

    Core::IGame* game = nullptr;
    Engine::Ref<Core::Joystick> joystick;
    Engine::EventToken tapToken = 0;
    float extraSteering = 0.0f;
    bool extraSteers = false;
};

}  // namespace Quorvane::App
