#include "app/AutopilotTaps.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "game/ui/ButtonLocator.h"

namespace Quorvane::App {

namespace {
constexpr int AutopilotFinger = 0;
/// Down, three frames held, up: a tap well inside the joystick's 0.2 s.
constexpr int TapLength = 4;
/// The popups the autopilot answers, topmost first when several are open.
constexpr const char* Popups[] = {"GDPRPopup", "RateUsPanel", "GlovesRewardPopup", "RocketRewardPopup",
                                  "SettingsPopup", "DailyMissionsPanel", "NoAdPopup"};
}  // namespace

void AutopilotTaps::Awake() {
    // Seeded from where the run's generator stands, without drawing from it.
    std::uint64_t seed = 0x9e3779b97f4a7c15ull;
    for (std::uint64_t word : Engine::Random::State()) seed = (seed ^ word) * 0x100000001b3ull;
    draws.Seed(seed);
}

void AutopilotTaps::AnswerPopup(const std::string& name) {
    if (shownFor < MenuSeconds) return;
    if (answered) {
        // A taken offer closes itself once its video pays; one whose video never came is closed.
        if (shownFor >= MenuSeconds + OfferPatienceSeconds) TapButton("closeButton");
        return;
    }
    answered = true;
    const bool take = draws.Value() < TakeOfferChance;
    if (name == "GlovesRewardPopup" || name == "RocketRewardPopup") {
        if (take && TapButton("GetRewardedButton")) return;
    } else if (name == "RateUsPanel") {
        if (take) {
            // Some stars, then rate (the last tap waits for the first to end).
            pendingStars = draws.Range(1, 6);
            return;
        }
    } else if (name == "GDPRPopup") {
        if (take && TapButton("AcceptButton")) return;
    }
    TapButton("closeButton");
}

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
    if (pendingStars > 0) {
        const std::string star = "StarButton" + std::to_string(pendingStars);
        pendingStars = 0;
        if (TapButton(star)) {
            rateNext = true;
            return;
        }
    }
    if (rateNext) {
        rateNext = false;
        TapButton("RateButton");
        return;
    }
    // What stands on screen now, the popups first: they cover the screen below.
    std::string now = UI::ButtonLocator::IsShown(scene, "NoInternetConnectionPopup") ? "Popup" : "";
    for (const char* popup : Popups)
        if (now.empty() && UI::ButtonLocator::IsShown(scene, popup)) now = popup;
    if (now.empty())
        now = UI::ButtonLocator::IsShown(scene, "MenuScreen")       ? "Menu"
              : UI::ButtonLocator::IsShown(scene, "TutorialScreen") ? "Tutorial"
              : UI::ButtonLocator::IsShown(scene, "FinalScreen")    ? "Final"
                                                                    : "";
    if (shown != now) {
        shown = now;
        shownFor = 0.0f;
        answered = false;
    }
    shownFor += Engine::Time::DeltaTime();
    const bool onPopup = std::find(std::begin(Popups), std::end(Popups), shown) != std::end(Popups);
    if (onPopup) {
        AnswerPopup(shown);
    } else if (shown == "Popup") {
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
