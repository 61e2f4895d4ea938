#pragma once

#include <filesystem>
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
///
/// Only the stretch under way is held in memory: each one played out goes, encoded, into a spool
/// file (`ReplaySpool`), and a replay is written from there, so that a session of a thousand
/// matches costs what one of a single match does. Main thread only.
class MatchRecorder final : public Core::MatchObserver {
public:
    /// The replay of a match the player has just left, as `Recorded` hands it over.
    struct Recording {
        /// The match itself: the last stretch, its last check the world as the player left.
        const ReplayMatch& Match;
        /// The stretches before it since the scene was built.
        const ReplaySpool& Before;
        /// Writes the whole replay (ReplaySpool::Save). Throws ReplayError.
        void Save(const std::filesystem::path& file) const { Before.Save(file, Match); }
    };

    /// `config` and `profile` must outlive the recorder. `configOverrides` (a JSON object) are
    /// the values put over the tuning asset before it was loaded, "{}" for none. The spool of the
    /// stretches played out goes into `spoolFolder`, which must exist (the folder the replays go
    /// to): it costs the disk about what the latest replay does.
    MatchRecorder(const Configuration::GameConfig& config, const Model::Player& profile, std::string configOverrides,
                  const std::filesystem::path& spoolFolder);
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
    Engine::Event<const Recording&> Recorded;
    /// The stretch under way: all the recorder holds in memory.
    const ReplayMatch& Held() const { return stretch; }
    /// The stretches played out before it, in the spool.
    std::uint64_t StretchesBefore() const { return spool.Stretches(); }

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
    ReplayMatch& Stretch() { return stretch; }
    void NoteFrame();
    void Action(ActionKind kind, std::string name = {});
    bool BeforeUpdate() const;
    /// Where a call after the match controller's update comes relative to the player's car.
    ActionOrder OrderToCar() const;
    void Input(InputKind kind, float value);

    const Configuration::GameConfig& config;
    const Model::Player& profile;
    Core::Game* game = nullptr;
    /// What every replay of the session begins with (no stretch).
    ReplayFile head;
    ReplaySpool spool;
    ReplayMatch stretch;
    MatchTimeline timeline;
    bool recording = false;
    bool inMatch = false;
    /// The frame whose match controller's update has run.
    std::int64_t updatedFrame = -1;
};

}  // namespace Quorvane::Replay
