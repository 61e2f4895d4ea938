#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/IMeta.h"
#include "game/replay/ReplayFeed.h"
#include "game/replay/ReplayFile.h"

namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class FollowCamera;
}

namespace Quorvane::Replay {

class ReplayDriver;

/// The session of a replay: a profile holding only what the match reads (level, match count,
/// skin, trail, as recorded), the match controller on the recorded level block, and the session's
/// recorded actions done in the recorded frames (the bots set up, boosters given, the start, the
/// player leaving). It saves nothing and pays nothing. Main thread only.
class ReplaySession final : public Engine::Component, public Core::IMeta {
public:
    ReplaySession();
    ~ReplaySession() override;

    /// What the session plays. It builds the match controller in the camera's scene and its first
    /// idle scene in its `Start`, before its first frame, as the game's session does. `config`,
    /// `file` and `followCamera` must outlive the session.
    void Setup(const Configuration::GameConfig& config, const ReplayFile& file, Core::FollowCamera& followCamera);
    bool IsSetUp() const { return game != nullptr; }

    const ReplayFeed& Feed() const { return *feed; }
    ReplayFeed& Feed() { return *feed; }
    /// The player's place once the player's match ended in the replay; 0 before.
    int Place() const { return place; }
    /// Makes the driver that calls from behind the car of the idle scene just set up: a new
    /// component runs after everything already in the frame's order. Retires the one before.
    void MakeLateDriver();

    /// Where in a frame the recorded doings are played: before the match controller's update,
    /// after it (from the session, before the player's car), after the car's Update (from the
    /// late driver's Update), after the frame's update pass (from the late driver's LateUpdate).
    enum class ActionPass { BeforeUpdate, AfterUpdate, AfterCar, AfterUpdates };
    /// The recorded doings due by this point of the frame: those of earlier frames not yet played
    /// and this frame's up to `pass`.
    void RunActions(ActionPass pass);

    // ---- IMeta ----
    Model::Player& Player() override { return *player; }
    Core::Game& Game() override { return *game; }
    Core::SoundSettings* Sound() override { return nullptr; }
    bool IsFirstSessionPerDay() const override { return false; }
    bool IsFirstMissionPopupPerSession() const override { return false; }
    void SetIsFirstMissionPopupPerSession(bool) override {}
    bool ShouldShowGlovesRewarded() const override { return false; }
    bool ShouldShowRocketRewarded() const override { return false; }
    bool ShowAdForGloves() const override { return false; }
    bool ShowAdForRocket() const override { return false; }
    Core::MissionController& MissionController() override { return *missions; }
    Model::GamePlace GamePlace() const override { return gamePlace; }
    void StartGame() override {}
    void StartGameAfterTutorial() override {}
    void FinishGame(int finishedPlace, bool usedGloves) override;
    void GoToMenu() override {}
    void GivePlayerGlovesBooster(Model::GamePlace) override {}
    void GivePlayerRocketBooster(Model::GamePlace) override {}

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void SetUpStretch(const ReplayMatch& stretch);
    bool NextStretchDue() const;
    void NextStretch();

    const Configuration::GameConfig* config = nullptr;
    const ReplayFile* file = nullptr;
    Engine::Ref<Core::FollowCamera> followCamera;
    std::unique_ptr<Model::Player> player;
    std::unique_ptr<Core::MissionController> missions;
    std::unique_ptr<ReplayFeed> feed;
    std::unique_ptr<Core::Game> game;
    std::size_t nextAction = 0;
    ReplayDriver* lateDriver = nullptr;
    Model::GamePlace gamePlace = Model::GamePlace::Menu;
    int place = 0;
};

/// Plays the recorded input into the match controller, in the recorded steps and frames, from
/// the side of the player's car the recording's controls called from: the early driver (made
/// before the first car) plays the calls made before the car ran, the late one (put after each
/// new car) the calls made after it, and the session's doings recorded after the car's Update
/// (in its Update) or after the frame's update pass (in its LateUpdate).
class ReplayDriver final : public Engine::Component {
public:
    /// `session` must outlive the driver.
    void Setup(ReplaySession& session, bool early);
    /// A new car came and a new late driver behind it takes over: this one plays nothing more.
    void Retire() { session = nullptr; }

    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Play(const std::vector<ReplayInput>& inputs, std::size_t& cursor, std::uint32_t now);
    /// A new stretch starts its inputs from its beginning.
    void Follow();

    ReplaySession* session = nullptr;
    bool early = false;
    std::size_t stretch = 0;
    std::size_t nextStepInput = 0;
    std::size_t nextFrameInput = 0;
};

}  // namespace Quorvane::Replay
