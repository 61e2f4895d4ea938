#include "app/AutopilotTaps.h"

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/ui/ButtonLocator.h"

namespace Quorvane::App {

namespace {
constexpr int AutopilotFinger = 0;
/// Down, three frames held, up: a tap well inside the joystick's 0.2 s.
constexpr int TapLength = 4;
}  // namespace

bool AutopilotTaps::TapButton(const char* name) {
    const auto point = UI::ButtonLocator::PressablePoint(GetGameObject().GetScene(), name);
    if (!point) return false;
    tapAt = *point;
    tapFrames = TapLength;
    Engine::Input::InjectTouch(AutopilotFinger, Engine::TouchEvent::Down, tapAt);
    return true;
}

void AutopilotTaps::Update() {
    if (tapFrames > 0) {
        if (--tapFrames == 0) Engine::Input::InjectTouch(AutopilotFinger, Engine::TouchEvent::Up, tapAt);
        return;
    }
    const Engine::Scene& scene = GetGameObject().GetScene();
    // What stands on screen now, the popup first: it covers the screen below.
    const char* now = UI::ButtonLocator::IsShown(scene, "NoInternetConnectionPopup") ? "Popup"
                      : UI::ButtonLocator::IsShown(scene, "MenuScreen")                      ? "Menu"
                      : UI::ButtonLocator::IsShown(scene, "TutorialScreen")                  ? "Tutorial"
                      : UI::ButtonLocator::IsShown(scene, "FinalScreen")                     ? "Final"
                                                                                             : "";
    if (shown != now) {
        shown = now;
        shownFor = 0.0f;
    }
    shownFor += Engine::Time::DeltaTime();
    if (shown == "Popup") {
        TapButton("reconnectionButton");
    } else if (shown == "Menu") {
        if (shownFor >= MenuSeconds) TapButton("playButton");
    } else if (shown == "Tutorial") {
        if (shownFor >= MenuSeconds && !TapButton("nextStepButton")) TapButton("closeAreaButton");
    } else if (shown == "Final") {
        if (shownFor >= ResultSeconds && !TapButton("skipAdButton")) TapButton("continueButton");
    }
}

}  // namespace Quorvane::App
