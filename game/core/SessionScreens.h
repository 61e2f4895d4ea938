#pragma once

#include <functional>
#include <vector>

#include "game/core/GamePlace.h"
#include "game/ui/RacerInfo.h"

namespace Quorvane::Configuration {
class GameConfig;
struct LevelInfo;
}  // namespace Quorvane::Configuration

namespace Quorvane::Core {

class IGame;
class IMeta;
class MoveAroundCamera;

/// The screens and popups the session shows, and the set-up call each one gets right after it is
/// shown. The session's one door to them: the game's own goes through the screen controller; a
/// session without screens (a tool, a test of the rules alone) plugs in its own.
///
/// The popup calls answer false when the popup is not in this build: the session then goes on as
/// if it had been closed at once.
class SessionScreens {
public:
    virtual ~SessionScreens() = default;

    virtual void ShowMenu(IMeta& meta, const Configuration::GameConfig& config, MoveAroundCamera& storeCamera,
                          const Configuration::LevelInfo& currentBlockInfo,
                          const Configuration::LevelInfo& nextBlockInfo) = 0;
    virtual void ShowGame(IMeta& meta, const Configuration::GameConfig& config, IGame& game) = 0;
    virtual void ShowTutorial(const Configuration::GameConfig& config, IMeta& meta) = 0;
    /// `racers` is the match's live list of cars out of play, worst place first.
    virtual void ShowFinal(IMeta& meta, IGame& game, const Configuration::GameConfig& config, int place,
                           const std::vector<UI::RacerInfo>& racers) = 0;
    /// `onCloseAction` runs once the popup is gone, whether its reward was taken or not.
    virtual bool ShowGlovesRewardPopup(IMeta& meta, Model::GamePlace place, std::function<void()> onCloseAction) = 0;
    virtual bool ShowRocketRewardPopup(IMeta& meta, Model::GamePlace place, std::function<void()> onCloseAction) = 0;
    virtual bool ShowGDPRPopup(const Configuration::GameConfig& config, IMeta& meta) = 0;
};

}  // namespace Quorvane::Core
