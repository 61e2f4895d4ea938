/*
 * Saves each recording a match recorder hands over as a numbered file, gives it a second name as
 * the last replay, and thins out older numbered files. Setup subscribes to the match controller's
 * ready event; its handler makes a recorder whose Recorded event leads to Keep. Keep remembers the
 * last file's path, which WatchLast later passes to the watcher, so watching needs both a kept
 * match and a watcher set beforehand.
 */
#include "game/replay/ReplayArchive.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/UserPaths.h"
#include "game/core/Meta.h"
#include "game/replay/MatchRecorder.h"
#include "game/replay/ReplayFile.h"

namespace Quorvane::Replay {

ReplayArchive::ReplayArchive() = default;
ReplayArchive::~ReplayArchive() = default;

std::filesystem::path ReplayArchive::DefaultFolder() { return Engine::UserPaths::DataDir() / "replays"; }

void ReplayArchive::Setup(Core::Meta& meta, const Configuration::GameConfig& config, std::string configOverrides,
                          const std::vector<ReplayFrame>* prelude, std::filesystem::path replayFolder) {
    folder = std::move(replayFolder);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Engine::Log::Warning("Replays are off: the folder {} cannot be made ({})", folder.string(), error.message());
    readySubscription = meta.MatchControllerReady.SubscribeScoped(
        [this, &meta, &config, overrides = std::move(configOverrides), prelude](Core::Game& game) {
            // Runs whenever the controller reports ready: a new recorder takes the old one's
            // place, so only one is held at a time.
            recorder = std::make_unique<MatchRecorder>(config, meta.Profile(), overrides, folder);
            recorder->Attach(game, prelude ? *prelude : std::vector<ReplayFrame>{});
            recorder->Recorded.Subscribe([this](const MatchRecorder::Recording& replay) { Keep(replay); });
        });
}

void ReplayArchive::Keep(const MatchRecorder::Recording& replay) {
    // A profile with MatchesCount 0 writes match-00001, one with 41 writes match-00042.
    const int number = replay.Match.MatchesCount + 1;
    const std::filesystem::path file = folder / fmt::format("match-{:05}{}", number, ReplayFile::Extension);
    try {
        replay.Save(file);
        // The same file under a second name: a hard link where the folder allows, so the bytes
        // are not written twice. Pruning the numbered file later leaves it as it is.
        if (SaveSameAs(file, folder / LastFileName) == SameAs::Copied && !copyNoted) {
            copyNoted = true;
            Engine::Log::Info("The replays' folder {} refuses hard links: {} is a copy", folder.string(), LastFileName);
        }
    } catch (const ReplayError& e) {
        // Leaving here keeps lastReplay at the earlier match, prunes nothing and raises no event.
        Engine::Log::Warning("The match's replay is not kept: {}", e.what());
        return;
    }
    lastReplay = folder / LastFileName;
    Prune();
    Engine::Log::Info("Replay of match {} written to {}", number, file.string());
    ReplayWritten.Raise(file);
}

void ReplayArchive::Prune() const {
    std::vector<std::filesystem::path> numbered;
    std::error_code error;
    // A folder that cannot be opened gives no entries here, so nothing is pruned.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The prefix spares the last replay's file, and the extension test spares a half-written
        // file, whose name ends in .part.
        if (name.starts_with("match-") && entry.path().extension() == ReplayFile::Extension) numbered.push_back(entry.path());
    }
    if (numbered.size() <= static_cast<std::size_t>(Kept)) return;
    // The numbers have five digits, so the names sort as the matches do.
    std::sort(numbered.begin(), numbered.end());
    // With 23 files and 20 kept, indexes 0 to 2 go. A file that cannot be removed is passed over
    // and counted again at the next pruning.
    for (std::size_t i = 0; i + Kept < numbered.size(); ++i) std::filesystem::remove(numbered[i], error);
}

void ReplayArchive::WatchLast() const {
    if (!lastReplay || !watcher) {
        Engine::Log::Warning("No replay to watch: {}", lastReplay ? "this build cannot play them" : "no match was kept yet");
        return;
    }
    watcher(*lastReplay);
}

ReplayArchive* ReplayArchive::Find(const Engine::Scene& scene) {
    Engine::GameObject* object = scene.Find(ObjectName);
    return object ? object->GetComponent<ReplayArchive>() : nullptr;
}

void ReplayArchive::OnDestroy() {
    // The session's match controller may already be gone with its own component: let go of it
    // without touching it.
    if (recorder) recorder->Forget();
}

}  // namespace Quorvane::Replay
