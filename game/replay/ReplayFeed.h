#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/core/MatchObserver.h"
#include "game/replay/MatchTimeline.h"
#include "game/replay/ReplayFile.h"

namespace Quorvane::Replay {

/// The first place where a replay went another way than its recording.
struct ReplayMismatch {
    /// Which stretch (0 = the first) and which physics step in it.
    std::size_t Stretch = 0;
    std::uint32_t Step = 0;
    std::uint64_t Expected = 0;
    std::uint64_t Actual = 0;
    /// A check the recording has that the replay never reached (the match ended elsewhere).
    bool Missing = false;
};

/// The match controller's observer during a replay: it follows the recording's stretches (a
/// setup starts the next), gives the random generator each match's recorded seed when its bots
/// are set up, counts frames and steps as the recorder did, and compares the state hash with the
/// recorded one at every check; the first difference is kept. Main thread.
class ReplayFeed final : public Core::MatchObserver {
public:
    /// `file` must outlive the feed.
    explicit ReplayFeed(const ReplayFile& file) : file(file) {}

    const ReplayFile& File() const { return file; }
    /// The stretch being played and its index.
    const ReplayMatch& Stretch() const { return file.Matches[current]; }
    std::size_t StretchIndex() const { return current; }
    bool InLastStretch() const { return current + 1 == file.Matches.size(); }
    const MatchTimeline& Timeline() const { return timeline; }
    /// Counts the frame now running, if nothing of the match has yet in it.
    void NoteFrame() { timeline.NoteFrame(); }
    /// Checks passed so far, over all stretches.
    std::size_t ChecksPassed() const { return passed; }
    const std::optional<ReplayMismatch>& Mismatch() const { return mismatch; }
    /// The player has left the replay's match: the recording ends here.
    bool Left() const { return left; }
    /// Every recorded check came and matched.
    bool Verified() const;
    /// After the last frame: a check the replay never reached counts as a difference.
    void Finish();

    void OnSetup(const Core::Game& game, const Configuration::LevelInfo& levelInfo) override;
    void OnSetupBots(const Core::Game& game, int botsCount, float botTargetSpawnFieldPercent) override;
    void OnSetPlayerSkin(const std::string&) override {}
    void OnSetPlayerTrail(const std::string&) override {}
    void OnGivePlayerGloves() override {}
    void OnGivePlayerRocket() override {}
    void OnStart() override {}
    void OnFrame(const Core::Game& game) override;
    void OnFixedStep(const Core::Game& game) override;
    void OnTurn(float) override {}
    void OnStopTurn() override {}
    void OnTap() override {}
    void OnLeave(const Core::Game& game) override;

private:
    void Check(const Core::Game& game);

    const ReplayFile& file;
    MatchTimeline timeline;
    std::size_t current = 0;
    std::size_t nextCheck = 0;
    std::size_t passed = 0;
    std::optional<ReplayMismatch> mismatch;
    bool started = false;
    bool inMatch = false;
    bool left = false;
};

}  // namespace Quorvane::Replay
