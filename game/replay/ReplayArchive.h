#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class Game;
}
namespace Quorvane::Model {
class Player;
}

namespace Quorvane::Replay {

class MatchRecorder;

/// Keeps a replay of every match the player plays: each complete recording goes into `folder` as
/// match-NNNNN.qvreplay (the profile's match number) and as last.qvreplay, and only the newest
/// `Kept` numbered ones stay. A file that cannot be written is logged; the game goes on. The
/// final screen's "watch again" plays `LastReplay()`. Put it on the session's object, after the
/// session has set the first idle scene up. Main thread only.
class ReplayArchive final : public Engine::Component {
public:
    static constexpr int Kept = 20;
    static constexpr const char* LastFileName = "last.qvreplay";

    ReplayArchive();
    ~ReplayArchive() override;

    /// `config`, `profile` and `game` must outlive the component's use of them (the component
    /// lets go of `game` when it is destroyed). Creates `folder` when needed.
    void Setup(const Configuration::GameConfig& config, const Model::Player& profile, Core::Game& game,
               std::filesystem::path folder);

    /// The folder the game keeps its replays in: `replays/` in the user's data folder.
    static std::filesystem::path DefaultFolder();
    /// The last match's replay, once one was written.
    const std::optional<std::filesystem::path>& LastReplay() const { return lastReplay; }
    /// Raised with the file of each replay written.
    Engine::Event<const std::filesystem::path&> ReplayWritten;

    void OnDestroy() override;

private:
    void Prune() const;

    std::unique_ptr<MatchRecorder> recorder;
    std::filesystem::path folder;
    std::optional<std::filesystem::path> lastReplay;
};

}  // namespace Quorvane::Replay
