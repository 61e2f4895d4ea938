/*
 * Passes each request of the session to the scene's screen controller, which picks the screen or
 * popup by its type. The object it returns is set up in the same expression, so showing comes
 * before setup, and a screen is already shown when its data arrives. Nothing is stored here
 * between calls: the controller is looked up anew for each request.
 */
#include "game/ui/ControllerSessionScreens.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/ui/FinalScreen.h"
#include "game/ui/GDPRPopup.h"
#include "game/ui/GlovesRewardPopup.h"
#include "game/ui/RocketRewardPopup.h"
#include "game/ui/GameScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/TutorialScreen.h"
#include "game/ui/common/ScreenController.h"

namespace Quorvane::UI {

namespace {
// Gives a reference, so the callers chain on it without a null check of their own. With no
// controller in the scene the request ends in a std::logic_error here, before anything is shown.
Common::ScreenController& Controller() {
    Common::ScreenController* controller = Common::ScreenController::Instance();
    if (!controller) throw std::logic_error("the main scene has no screen controller");
    return *controller;
}
}  // namespace

void ControllerSessionScreens::ShowMenu(Core::IMeta& meta, const Configuration::GameConfig& config,
                                        Core::MoveAroundCamera& storeCamera,
                                        const Configuration::LevelInfo& currentBlockInfo,
                                        const Configuration::LevelInfo& nextBlockInfo) {
    Controller().ShowScreen<MenuScreen>()->Setup(meta, config, storeCamera, currentBlockInfo, nextBlockInfo);
}

void ControllerSessionScreens::ShowGame(Core::IMeta& meta, const Configuration::GameConfig& config, Core::IGame& game) {
    Controller().ShowScreen<GameScreen>()->Setup(meta, config, game);
}

void ControllerSessionScreens::ShowTutorial(const Configuration::GameConfig& config, Core::IMeta& meta) {
    Controller().ShowScreen<TutorialScreen>()->Setup(config, meta);
}

void ControllerSessionScreens::ShowFinal(Core::IMeta& meta, Core::IGame& game, const Configuration::GameConfig& config,
                                         int place, const std::vector<UI::RacerInfo>& racers) {
    Controller().ShowScreen<FinalScreen>()->Setup(meta, game, config, place, racers);
}

// The result is true whenever the call returns; a missing controller is reported by the exception,
// not by false. The close action is moved on to the popup, so it must not be used here after that.
bool ControllerSessionScreens::ShowGlovesRewardPopup(Core::IMeta& meta, Model::GamePlace place,
                                                     std::function<void()> onCloseAction) {
    Controller().ShowPopup<GlovesRewardPopup>()->Setup(meta, place, std::move(onCloseAction));
    return true;
}

bool ControllerSessionScreens::ShowRocketRewardPopup(Core::IMeta& meta, Model::GamePlace place,
                                                     std::function<void()> onCloseAction) {
    Controller().ShowPopup<RocketRewardPopup>()->Setup(meta, place, std::move(onCloseAction));
    return true;
}

// Unlike the reward popups this one takes no close action, so the call itself gives the session no
// word of its closing.
bool ControllerSessionScreens::ShowGDPRPopup(const Configuration::GameConfig& config, Core::IMeta& meta) {
    Controller().ShowPopup<GDPRPopup>()->Setup(config, meta);
    return true;
}

}  // namespace Quorvane::UI
