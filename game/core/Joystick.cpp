#include "game/core/Joystick.h"

#include <cmath>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "game/core/JoystickDebugBand.h"

namespace Quorvane::Core {

using Engine::Input;
using Engine::TouchPhase;

void Joystick::Start() {
    // A screen that does not report its density gets the reference length in pixels.
    const float dpi = Input::ScreenDpi();
    const float factor = dpi > 0.0f ? dpi / static_cast<float>(referenceDPI) : 1.0f;
    maxX = factor * static_cast<float>(referenceMaxHorizontalDeviation);

    if (debug) {
        Engine::GameObject& overlay = GetScene().CreateObject("Joystick debug");
        Engine::GameObject& band = GetScene().CreateObject("Joystick debug", &overlay.GetTransform());
        auto& rect = band.AddComponent<JoystickDebugBand>();
        rect.Size = {2.0f * maxX, 0.5f * maxX};
        const Engine::Color white = Engine::Color::White();
        rect.Tint = {white.r * 0.5f, white.g * 0.5f, white.b * 0.5f, white.a * 0.5f};
        debugObject = &overlay;
        debugRectTransform = &rect;
    }
}

void Joystick::Update() {
    if (Input::TouchCount() == 0) return;
    const Engine::Touch touch = Input::GetTouch(0);
    switch (touch.Phase) {
    case TouchPhase::Began: Press(touch.Position); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: Drag(touch.Position); break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled: Release(); break;
    }
}

void Joystick::OnDisable() {
    isPressed = false;
    horizontal = 0.0f;
    if (debug) ShowDebug(false);
}

void Joystick::OnDestroy() {
    if (Engine::GameObject* overlay = debugObject.Get(); overlay && !overlay->IsDestroyScheduled())
        GetScene().Destroy(*overlay);
}

void Joystick::Press(glm::vec2 position) {
    startPosition = position;
    pointerDownTime = Engine::Time::GameTime();
    isPressed = true;
    if (debug) ShowDebug(true);
}

void Joystick::Drag(glm::vec2 position) {
    const float dx = position.x - startPosition.x;
    const float deflection = std::fabs(dx);
    float h = curve.Evaluate(Engine::Mathf::Clamp(deflection / maxX, 0.0f, 1.0f));
    if (position.x < startPosition.x) h = -h;
    horizontal = h;

    // The centre trails the finger at exactly the full deflection, so that moving back towards
    // it reduces the steering at once instead of after a dead stretch.
    const float excess = deflection - maxX;
    if (excess > 0.0f) startPosition.x += h > 0.0f ? excess : -excess;

    if (debug)
        if (JoystickDebugBand* band = debugRectTransform.Get()) band->Position = {startPosition.x, position.y};
}

void Joystick::Release() {
    isPressed = false;
    horizontal = 0.0f;
    // The duration in the precision of the limit, so that a touch held exactly the limit (12
    // frames) is no tap, whatever the rounding of the clock's sum.
    if (static_cast<float>(Engine::Time::GameTime() - pointerDownTime) < TapMaxDurationSeconds) Tap.Raise();
    if (debug) ShowDebug(false);
}

void Joystick::ShowDebug(bool visible) {
    if (Engine::GameObject* overlay = debugObject.Get()) overlay->SetActive(visible);
}

}  // namespace Quorvane::Core
