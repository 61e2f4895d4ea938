#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/replay/MatchRecorder.h"
#include "game/replay/ReplayFile.h"

namespace Engine {
class Scene;
}
namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class Meta;
}

namespace Quorvane::Replay {

/// Keeps a replay of every match the player plays: each complete recording goes into `folder` as
/// match-NNNNN.qvreplay (the profile's match number) and as last.qvreplay (a hard link to it where
/// the folder allows, else a copy), and only the newest `Kept` numbered ones stay. A file that cannot be written is logged; the game goes on. The
/// final screen's "watch again" plays `LastReplay()`. Main thread only.
class ReplayArchive final : public Engine::Component {
public:
    static constexpr int Kept = 20;
    static constexpr const char* LastFileName = "last.qvreplay";

    ReplayArchive();
    ~ReplayArchive() override;

    /// Records from the moment `meta` has set its match controller up (`MatchControllerReady`),
    /// with the tuning `config` (loaded with `configOverrides` put over the asset) and the clock
    /// readings `prelude` of the frames up to then. `meta`, `config` and `prelude` must outlive the
    /// component. Creates `folder` when needed.
    void Setup(Core::Meta& meta, const Configuration::GameConfig& config, std::string configOverrides,
               const std::vector<ReplayFrame>* prelude, std::filesystem::path folder);

    /// The folder the game keeps its replays in: `replays/` in the user's data folder.
    static std::filesystem::path DefaultFolder();
    /// The last match's replay, once one was written.
    const std::optional<std::filesystem::path>& LastReplay() const { return lastReplay; }
    /// How the game plays a replay file (the executable opens a window of its own on it); none:
    /// replays are kept but not watched from the game.
    void SetWatcher(std::function<void(const std::filesystem::path&)> value) { watcher = std::move(value); }
    bool CanWatch() const { return static_cast<bool>(watcher); }
    /// Plays the last match's replay ("watch again"); logs and does nothing without one.
    void WatchLast() const;
    /// The archive of `scene`, or nullptr when it keeps no replays.
    static ReplayArchive* Find(const Engine::Scene& scene);
    /// The name of the archive's object in the scene.
    static constexpr const char* ObjectName = "Replays";
    /// Raised with the file of each replay written.
    Engine::Event<const std::filesystem::path&> ReplayWritten;

    void OnDestroy() override;

private:
    void Keep(const MatchRecorder::Recording& replay);
    void Prune() const;

    std::unique_ptr<MatchRecorder> recorder;
    std::filesystem::path folder;
    std::optional<std::filesystem::path> lastReplay;
    std::function<void(const std::filesystem::path&)> watcher;
    bool copyNoted = false;
    Engine::Subscription readySubscription;
};

}  // namespace Quorvane::Replay
