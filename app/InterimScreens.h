#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/SessionScreens.h"

namespace Engine {
class GameObject;
}
namespace Quorvane::Core {
class Meta;
}

namespace Quorvane::App {

/// The session's flow on screen until the menu and the match screens are in the game: the menu
/// and the tutorial wait for a tap (a finger or the mouse, Space, Return or the pad's south
/// button) that starts the match through the connectivity gate; the game screen's controls are
/// switched on while a match is played; the result stands until a tap or `ResultSeconds`, then
/// the bots still driving leave and the menu comes back. With `Auto` nothing waits for a tap.
class InterimFlow : public Engine::Component {
public:
    enum class Phase { None, Menu, Tutorial, Game, Final };

    Phase CurrentPhase() const { return phase; }
    /// The place of the result on screen.
    int Place() const { return place; }

    // ---- Set in the scene ----
    Engine::Ref<Core::Meta> meta;
    Engine::Ref<Engine::GameObject> gameScreen;
    bool Auto = false;
    float ResultSeconds = 4.0f;

    void Show(Phase value, int placeShown = 0);
    void Update() override;

private:
    Phase phase = Phase::None;
    int place = 0;
    float waitSeconds = 0.0f;
    bool asked = false;
};

/// The session's screens as the interim flow shows them; the popups of later issues are not in it.
class InterimScreens final : public Core::SessionScreens {
public:
    explicit InterimScreens(InterimFlow& flow) : flow(&flow) {}

    void ShowMenu(Core::IMeta& meta, const Configuration::GameConfig& config, Core::MoveAroundCamera& storeCamera,
                  const Configuration::LevelInfo& currentBlockInfo,
                  const Configuration::LevelInfo& nextBlockInfo) override;
    void ShowGame(Core::IMeta& meta, const Configuration::GameConfig& config, Core::IGame& game) override;
    void ShowTutorial(const Configuration::GameConfig& config, Core::IMeta& meta) override;
    void ShowFinal(Core::IMeta& meta, Core::IGame& game, const Configuration::GameConfig& config, int place,
                   const std::vector<UI::RacerInfo>& racers) override;
    bool ShowGlovesRewardPopup(Core::IMeta&, Model::GamePlace, std::function<void()>) override { return false; }
    bool ShowRocketRewardPopup(Core::IMeta&, Model::GamePlace, std::function<void()>) override { return false; }
    bool ShowGDPRPopup(const Configuration::GameConfig&, Core::IMeta&) override { return false; }

private:
    Engine::Ref<InterimFlow> flow;
};

}  // namespace Quorvane::App
