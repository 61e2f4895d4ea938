#include "tools/sim/lib/JoystickFinger.h"

#include "game/ui/common/ScreenController.h"

#include <cmath>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/core/Joystick.h"
#include "game/core/JoystickDebugBand.h"
#include "game/ui/GameScreen.h"

namespace Quorvane::Tools {

namespace {
/// A touch held this long is no tap when it ends (the joystick's limit is 0.2 s).
constexpr double NoTapSeconds = 0.25;
/// Down, then up in the next frame: the quickest tap a finger makes.
constexpr int TapLength = 1;
}  // namespace

Core::Joystick* JoystickFinger::FindJoystick() {
    if (Core::Joystick* known = joystick.Get()) return known;
    Engine::GameObject* screen = GetGameObject().GetScene().Find("GameScreen");
    const UI::GameScreen* gameScreen = screen ? screen->GetComponent<UI::GameScreen>() : nullptr;
    if (gameScreen) joystick = gameScreen->joystick;
    return joystick.Get();
}

float JoystickFinger::OffsetFor(const Core::Joystick& stick, float steering) const {
    // The joystick reads curve(deflection / MaxX); find the deflection whose reading is the
    // steering wanted (the curve rises from 0 to 1).
    const float target = std::fabs(steering);
    float low = 0.0f, high = 1.0f;
    for (int i = 0; i < 24; ++i) {
        const float mid = 0.5f * (low + high);
        if (stick.GetCurve().Evaluate(mid) < target)
            low = mid;
        else
            high = mid;
    }
    const float offset = high * stick.MaxX();
    return steering < 0.0f ? -offset : offset;
}

void JoystickFinger::Down(glm::vec2 at) {
    Engine::Input::InjectTouch(FingerId, Engine::TouchEvent::Down, at);
    down = true;
    downAt = Engine::Time::GameTime();
}

void JoystickFinger::Up() {
    if (!down) return;
    Engine::Input::InjectTouch(FingerId, Engine::TouchEvent::Up, centre);
    down = false;
}

void JoystickFinger::Update() {
    Core::Joystick* stick = FindJoystick();
    // A popup over the game screen (an offer before the match) takes the other finger's taps.
    const UI::Common::ScreenController* screens = UI::Common::ScreenController::Instance();
    const bool covered = screens && screens->TopmostPopup() != nullptr;
    if (!stick || !stick->IsActiveAndEnabled() || covered) {
        Up();
        tapFrames = 0;
        tapWanted = false;
        return;
    }
    // Low on the screen, where a thumb rests; the joystick takes wherever it lands as its centre.
    centre = {0.5f * static_cast<float>(Engine::Input::ScreenWidth()),
              0.25f * static_cast<float>(Engine::Input::ScreenHeight())};
    const double held = down ? Engine::Time::GameTime() - downAt : 0.0;

    if (tapFrames > 0) {
        if (--tapFrames == 0) {
            Up();
            ++tapsMade;
        }
        return;
    }
    if (tapWanted) {
        // Lifting a finger that has just come down is itself the tap; one held about as long as
        // a tap may last is held a moment longer, so that lifting it is surely none.
        const double frame = 2.0 / 60.0;
        const double limit = Core::Joystick::TapMaxDurationSeconds;
        if (down && held >= limit - frame && held < limit + frame) return;
        tapWanted = false;
        if (down && held < limit - frame) {
            Up();
            ++tapsMade;
        } else {
            Up();
            Down(centre);
            tapFrames = TapLength;
        }
        return;
    }
    if (wanted != 0.0f) {
        if (!down) {
            Down(centre);
            return;
        }
        Engine::Input::InjectTouch(FingerId, Engine::TouchEvent::Move, centre + glm::vec2(OffsetFor(*stick, wanted), 0.0f));
        return;
    }
    if (!down) return;
    if (held >= NoTapSeconds)
        Up();
    else
        Engine::Input::InjectTouch(FingerId, Engine::TouchEvent::Move, centre);
}

}  // namespace Quorvane::Tools
