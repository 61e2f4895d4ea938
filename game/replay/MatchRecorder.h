#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/MatchObserver.h"
#include "game/replay/MatchTimeline.h"
#include "game/replay/ReplayFile.h"

namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Model {
class Player;
}

namespace Quorvane::Replay {

/// Writes down everything the match controller plays, from the first idle scene on: per stretch
/// from one setup to the next, the match's seed (the random generator's state when the bots are
/// set up; recording draws nothing and changes nothing), the profile values the match reads, what the session did and
/// when, every frame's clock reading, the player's steering and taps per physics step, and the
/// state hash once a second. When the player leaves a match (`FinishGameForBots`, also when the
/// player wins) `Recorded` is raised with a replay of it: that match and every stretch before it.
/// Main thread only.
class MatchRecorder final : public Core::MatchObserver {
public:
    /// `config` and `profile` must outlive the recorder. `configOverrides` (a JSON object) are
    /// the values put over the tuning asset before it was loaded, "{}" for none.
    MatchRecorder(const Configuration::GameConfig& config, const Model::Player& profile,
                  std::string configOverrides = "{}");
    ~MatchRecorder() override;

    /// Hooks into `game`, whose first idle scene has just been set up in the frame now running:
    /// the recording starts from there. `prelude` holds the clock readings of the application's
    /// frames so far, this one included; when it is empty the application must be in its first
    /// frame, whose reading is taken.
    void Attach(Core::Game& game, std::vector<ReplayFrame> prelude = {});
    void Detach();
    /// Lets go of the match controller without touching it (it may be gone already).
    void Forget() {
        game = nullptr;
        recording = false;
    }

    /// Raised with the replay of each match the player has left.
    Engine::Event<const ReplayFile&> Recorded;
    /// Everything recorded so far, the stretch under way last.
    const ReplayFile& Current() const { return file; }

    void OnSetup(const Core::Game& game, const Configuration::LevelInfo& levelInfo) override;
    void OnSetupBots(const Core::Game& game, int botsCount, float botTargetSpawnFieldPercent) override;
    void OnSetPlayerSkin(const std::string& skinName) override;
    void OnSetPlayerTrail(const std::string& trailName) override;
    void OnGivePlayerGloves() override;
    void OnGivePlayerRocket() override;
    void OnStart() override;
    void OnFrame(const Core::Game& game) override;
    void OnFixedStep(const Core::Game& game) override;
    void OnTurn(float direction) override;
    void OnStopTurn() override;
    void OnTap() override;
    void OnLeave(const Core::Game& game) override;

private:
    void Begin(const Configuration::LevelInfo& levelInfo);
    ReplayMatch& Stretch() { return file.Matches.back(); }
    void NoteFrame();
    void Action(ActionKind kind, std::string name = {});
    bool BeforeUpdate() const;
    void Input(InputKind kind, float value);

    const Configuration::GameConfig& config;
    const Model::Player& profile;
    Core::Game* game = nullptr;
    ReplayFile file;
    MatchTimeline timeline;
    bool recording = false;
    bool inMatch = false;
    /// The frame whose match controller's update has run.
    std::int64_t updatedFrame = -1;
};

}  // namespace Quorvane::Replay
