/*
 * Turns the session's requests for a screen into a phase, and polls each frame for the moment to
 * leave it. InterimScreens forwards to InterimFlow::Show, which restarts the wait; Update counts
 * it down and calls back into the session.
 */
#include "app/InterimScreens.h"

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/core/Pinger.h"

namespace Quorvane::App {

namespace {

bool TapThisFrame() {
    using Engine::Input;
    // A touch counts when the finger lifts, keys and the pad when they go down.
    if (Input::TouchCount() > 0 && Input::GetTouch(0).Phase == Engine::TouchPhase::Ended) return true;
    if (Input::GetKeyDown(Engine::KeyCode::Space) || Input::GetKeyDown(Engine::KeyCode::Return)) return true;
    return Input::GamepadConnected() && Input::GetGamepadButtonDown(Engine::GamepadButton::South);
}

}  // namespace

void InterimFlow::Show(Phase value, int placeShown) {
    phase = value;
    place = placeShown;
    asked = false;
    // The fresh field stands for a moment before a match is asked for; the result for its time.
    waitSeconds = phase == Phase::Final ? ResultSeconds : 0.5f;
    // With Auto the controls stay off even during a match.
    if (Engine::GameObject* screen = gameScreen.Get()) screen->SetActive(phase == Phase::Game && !Auto);
}

void InterimFlow::Update() {
    Core::Meta* session = meta.Get();
    if (!session || phase == Phase::None || phase == Phase::Game || asked) return;
    waitSeconds -= Engine::Time::DeltaTime();
    const bool tapped = TapThisFrame();
    // The result ends on a tap or on time; the menu and tutorial need the time first. A tap 0.3 s
    // in ends the result but is lost on the menu, which waits 0.5 s.
    const bool go = phase == Phase::Final ? tapped || waitSeconds <= 0.0f : waitSeconds <= 0.0f && (Auto || tapped);
    if (!go) return;
    // Set before the calls below, so that a Show made from inside them can clear it again.
    asked = true;
    switch (phase) {
    case Phase::Menu:
        Core::Pinger::InvokeOrShowNoInternetPopup([target = meta] {
            // Looks the session up again and checks the place when it runs, so a late call cannot
            // start a second match.
            if (Core::Meta* m = target.Get(); m && m->GamePlace() == Model::GamePlace::Menu) m->StartGame();
        });
        // Offline, the tap is dropped: the next one asks again.
        if (session->GamePlace() == Model::GamePlace::Menu) asked = false;
        break;
    case Phase::Tutorial:
        session->StartGameAfterTutorial();
        break;
    case Phase::Final:
        session->Game().FinishGameForBots();
        session->GoToMenu();
        break;
    default:
        break;
    }
}

void InterimScreens::ShowMenu(Core::IMeta&, const Configuration::GameConfig&, Core::MoveAroundCamera&,
                              const Configuration::LevelInfo&, const Configuration::LevelInfo&) {
    if (InterimFlow* f = flow.Get()) f->Show(InterimFlow::Phase::Menu);
}

void InterimScreens::ShowGame(Core::IMeta&, const Configuration::GameConfig&, Core::IGame&) {
    if (InterimFlow* f = flow.Get()) f->Show(InterimFlow::Phase::Game);
}

void InterimScreens::ShowTutorial(const Configuration::GameConfig&, Core::IMeta&) {
    if (InterimFlow* f = flow.Get()) f->Show(InterimFlow::Phase::Tutorial);
}

void InterimScreens::ShowFinal(Core::IMeta&, Core::IGame&, const Configuration::GameConfig&, int place,
                               const std::vector<UI::RacerInfo>&) {
    // Only the result passes a place; the other screens reset it to 0.
    if (InterimFlow* f = flow.Get()) f->Show(InterimFlow::Phase::Final, place);
}

}  // namespace Quorvane::App
