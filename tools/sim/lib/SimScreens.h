#pragma once

#include "game/core/SessionScreens.h"

namespace Quorvane::Tools {

/// The screens of the simulator's session until it taps the game's own: each show is noted as
/// the screen now up, for the simulator's player to act on (play in the menu, close the tutorial,
/// continue on the final screen). The popups of later issues are not in it.
class SimScreens final : public Core::SessionScreens {
public:
    enum class Screen { None, Menu, Game, Tutorial, Final };

    /// Shared with the simulator's player, which must outlive the session.
    explicit SimScreens(Screen& current) : current(&current) {}

    void ShowMenu(Core::IMeta&, const Configuration::GameConfig&, Core::MoveAroundCamera&,
                  const Configuration::LevelInfo&, const Configuration::LevelInfo&) override {
        *current = Screen::Menu;
    }
    void ShowGame(Core::IMeta&, const Configuration::GameConfig&, Core::IGame&) override { *current = Screen::Game; }
    void ShowTutorial(const Configuration::GameConfig&, Core::IMeta&) override { *current = Screen::Tutorial; }
    void ShowFinal(Core::IMeta&, Core::IGame&, const Configuration::GameConfig&, int,
                   const std::vector<UI::RacerInfo>&) override {
        *current = Screen::Final;
    }
    bool ShowGlovesRewardPopup(Core::IMeta&, Model::GamePlace, std::function<void()>) override { return false; }
    bool ShowRocketRewardPopup(Core::IMeta&, Model::GamePlace, std::function<void()>) override { return false; }
    bool ShowGDPRPopup(const Configuration::GameConfig&, Core::IMeta&) override { return false; }

private:
    Screen* current;
};

}  // namespace Quorvane::Tools
