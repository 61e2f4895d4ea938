#pragma once

#include "game/core/SessionScreens.h"

namespace Quorvane::UI {

/// The session's screens as the game shows them: through the scene's screen controller, each
/// shown and then set up exactly as the session asks.
class ControllerSessionScreens final : public Core::SessionScreens {
public:
    void ShowMenu(Core::IMeta& meta, const Configuration::GameConfig& config, Core::MoveAroundCamera& storeCamera,
                  const Configuration::LevelInfo& currentBlockInfo,
                  const Configuration::LevelInfo& nextBlockInfo) override;
    void ShowGame(Core::IMeta& meta, const Configuration::GameConfig& config, Core::IGame& game) override;
    void ShowTutorial(const Configuration::GameConfig& config, Core::IMeta& meta) override;
    void ShowFinal(Core::IMeta& meta, Core::IGame& game, const Configuration::GameConfig& config, int place,
                   const std::vector<UI::RacerInfo>& racers) override;
    bool ShowGlovesRewardPopup(Core::IMeta& meta, Model::GamePlace place, std::function<void()> onCloseAction) override;
    bool ShowRocketRewardPopup(Core::IMeta& meta, Model::GamePlace place, std::function<void()> onCloseAction) override;
    bool ShowGDPRPopup(const Configuration::GameConfig& config, Core::IMeta& meta) override;
};

}  // namespace Quorvane::UI
