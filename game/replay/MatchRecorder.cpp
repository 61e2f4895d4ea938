#include "game/replay/MatchRecorder.h"

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/LevelInfo.h"
#include "engine/core/Scene.h"
#include "game/core/Car.h"
#include "game/core/Game.h"
#include "game/core/Player.h"
#include "game/replay/StateHash.h"
#include "game/ui/RacerInfo.h"

namespace Quorvane::Replay {

namespace {

/// The level block's place in the tuning's list (0 when it is not one of them).
std::int32_t BlockIndex(const Configuration::GameConfig& config, const Configuration::LevelInfo& levelInfo) {
    const auto& levels = config.Levels();
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (&levels[i] == &levelInfo) return static_cast<std::int32_t>(i);
    return 0;
}

}  // namespace

MatchRecorder::MatchRecorder(const Configuration::GameConfig& config, const Model::Player& profile,
                             std::string configOverrides, const std::filesystem::path& spoolFolder)
    : config(config), profile(profile), spool(spoolFolder) {
    head.ConfigHash = config.SourceHash();
    head.ConfigOverrides = std::move(configOverrides);
}

MatchRecorder::~MatchRecorder() { Detach(); }

void MatchRecorder::Attach(Core::Game& target, std::vector<ReplayFrame> prelude) {
    Detach();
    game = &target;
    game->SetObserver(this);
    if (prelude.empty()) {
        const Engine::Application* app = Engine::Application::Current();
        if (Engine::Time::FrameCount() != 1)
            Engine::Log::Warning("The replays of this run cannot be played: they begin in frame {}, without the frames before",
                                 Engine::Time::FrameCount());
        prelude.push_back({Engine::Time::RealTime(), app && app->Paused()});
    }
    head.Prelude = std::move(prelude);
    if (const Engine::Application* app = Engine::Application::Current())
        head.FrameStep = 1.0 / app->TargetFrameRate();
    spool.Reset(head);
    Begin(config.LevelBlockFor(profile.CurrentLevel));
}

void MatchRecorder::Detach() {
    if (game && game->Observer() == this) game->SetObserver(nullptr);
    game = nullptr;
    recording = false;
}

void MatchRecorder::Begin(const Configuration::LevelInfo& levelInfo) {
    stretch = ReplayMatch{};
    stretch.LevelBlock = BlockIndex(config, levelInfo);
    stretch.CurrentLevel = profile.CurrentLevel;
    stretch.MatchesCount = profile.MatchesCount;
    stretch.Skin = profile.Skin;
    stretch.Trail = profile.Trail;
    timeline.Reset();
    recording = true;
    inMatch = false;
}

void MatchRecorder::OnSetup(const Core::Game& current, const Configuration::LevelInfo& levelInfo) {
    if (!recording) return;
    // The stretch ends with a last look at the world as the next setup finds it.
    Stretch().Checks.push_back({timeline.Step(), StateHash(current)});
    spool.Append(stretch);
    const bool before = BeforeUpdate();
    Begin(levelInfo);
    Stretch().SetupBeforeUpdate = before;
}

bool MatchRecorder::BeforeUpdate() const {
    return Engine::Time::InFixedStep() || updatedFrame != Engine::Time::FrameCount();
}

void MatchRecorder::OnSetupBots(const Core::Game&, int botsCount, float botTargetSpawnFieldPercent) {
    if (!recording) return;
    NoteFrame();
    // The generator as the match finds it is the match's seed: whatever drew from it before
    // (menus, screens, earlier matches) the replay starts the match from here.
    stretch.Seed = Engine::Random::State();
    stretch.Bots = botsCount;
    stretch.TargetSpawnFieldPercent = botTargetSpawnFieldPercent;
    stretch.MatchesCount = profile.MatchesCount;
    inMatch = true;
    Action(ActionKind::SetupBots);
}

void MatchRecorder::OnSetPlayerSkin(const std::string& skinName) { Action(ActionKind::SetSkin, skinName); }
void MatchRecorder::OnSetPlayerTrail(const std::string& trailName) { Action(ActionKind::SetTrail, trailName); }
void MatchRecorder::OnGivePlayerGloves() { Action(ActionKind::GiveGloves); }
void MatchRecorder::OnGivePlayerRocket() { Action(ActionKind::GiveRocket); }
void MatchRecorder::OnStart() { Action(ActionKind::Start); }

void MatchRecorder::NoteFrame() {
    if (!timeline.NoteFrame()) return;
    const Engine::Application* app = Engine::Application::Current();
    Stretch().Frames.push_back({Engine::Time::RealTime(), app && app->Paused()});
}

void MatchRecorder::OnFrame(const Core::Game&) {
    if (recording) NoteFrame();
    updatedFrame = Engine::Time::FrameCount();
}

void MatchRecorder::OnFixedStep(const Core::Game& current) {
    if (!recording) return;
    NoteFrame();
    timeline.NoteStep();
    if (timeline.Step() % StepsPerCheck == 0) Stretch().Checks.push_back({timeline.Step(), StateHash(current)});
}

ActionOrder MatchRecorder::OrderToCar() const {
    // The car that ran its Update in this frame: a call now comes after it, from a component
    // later in the update pass or after the pass. A car that has not run (just made, or none)
    // cannot tell the difference.
    const Core::Car* car = game ? game->PlayerCar() : nullptr;
    if (!car || Engine::Time::InFixedStep() || car->LastUpdateFrame() != Engine::Time::FrameCount())
        return ActionOrder::BeforeCar;
    const Engine::Scene* scene = Engine::Scene::Current();
    return scene && scene->InUpdatePass() ? ActionOrder::AfterCar : ActionOrder::AfterUpdates;
}

void MatchRecorder::Action(ActionKind kind, std::string name) {
    if (!recording) return;
    NoteFrame();
    const bool before = BeforeUpdate();
    Stretch().Actions.push_back(
        {timeline.Frame(), kind, std::move(name), before, before ? ActionOrder::BeforeCar : OrderToCar()});
}

void MatchRecorder::Input(InputKind kind, float value) {
    if (!recording) return;
    NoteFrame();
    const bool fixedStep = Engine::Time::InFixedStep();
    // Whether the caller ran before the player's car in this pass: a turn takes effect on the
    // car's transform at once, so the replay must call from the same side of the car.
    bool early = false;
    const Engine::Scene* scene = Engine::Scene::Current();
    const Core::Car* car = game ? game->PlayerCar() : nullptr;
    if (scene && car && scene->RunningComponent())
        early = scene->RunsBefore(*scene->RunningComponent(), *car, fixedStep);
    if (fixedStep)
        Stretch().StepInputs.push_back({timeline.Step(), kind, value, early});
    else
        Stretch().FrameInputs.push_back({timeline.Frame(), kind, value, early});
}

void MatchRecorder::OnTurn(float direction) { Input(InputKind::Turn, direction); }
void MatchRecorder::OnStopTurn() { Input(InputKind::StopTurn, 0.0f); }
void MatchRecorder::OnTap() { Input(InputKind::Tap, 0.0f); }

void MatchRecorder::OnLeave(const Core::Game& current) {
    if (!recording) return;
    NoteFrame();
    // Left by the session (the final screen, the simulator) rather than by the win itself, which
    // the match controller does on its own in the physics step.
    if (!Engine::Time::InFixedStep()) Action(ActionKind::Leave);
    if (!inMatch) return;
    inMatch = false;
    for (const UI::RacerInfo& row : current.OutOfPlayCars())
        if (row.Name() == "Player") stretch.Place = row.Place();
    // The replay ends with the player leaving: its last check is the world at that moment (the
    // stretch goes on to the next setup, which checks the world again).
    stretch.Checks.push_back({timeline.Step(), StateHash(current)});
    Recorded.Raise(Recording{stretch, spool});
    stretch.Checks.pop_back();
}

}  // namespace Quorvane::Replay
