/*
 * Plays a recording back through a live match controller. Setup only stores what it is given;
 * Start builds the controller, and until then the drivers and the frame methods do nothing. From
 * then on the feed's timeline says which stretch, step and frame it is: the session's Update plays
 * the recorded actions around the controller's own update and moves to the next stretch when the
 * frames of the current one are used up, while two ReplayDrivers, one on each side of the car,
 * play the steering and taps.
 */
#include "game/replay/ReplaySession.h"

#include "game/configuration/GameConfig.h"
#include "game/configuration/LevelInfo.h"
#include "game/configuration/TrailConfig.h"
#include "engine/core/Template.h"
#include "game/core/Car.h"
#include "game/core/FollowCamera.h"
#include "game/core/Game.h"
#include "game/core/MissionController.h"
#include "game/core/Player.h"

namespace Quorvane::Replay {

ReplaySession::ReplaySession() = default;

// The match controller unsubscribes from the cars and the camera as it goes: it goes first.
ReplaySession::~ReplaySession() {
    // The feed is detached first, so the match controller no longer reports to it while being torn
    // down.
    if (game) game->SetObserver(nullptr);
    game.reset();
    missions.reset();
}

void ReplaySession::Setup(const Configuration::GameConfig& gameConfig, const ReplayFile& replay,
                          Core::FollowCamera& camera) {
    config = &gameConfig;
    file = &replay;
    followCamera = &camera;
    player = std::make_unique<Model::Player>();
    // The match controller saves the profile after a store choice; a replay keeps nothing.
    player->SetNeverSaved();
    missions = std::make_unique<Core::MissionController>(gameConfig, *player);
    feed = std::make_unique<ReplayFeed>(replay);
}

void ReplaySession::Start() {
    Core::FollowCamera* camera = followCamera.Get();
    // With no config or a camera already gone, `game` stays null and IsSetUp false, so the replay
    // stands still.
    if (!config || !camera) return;
    game = std::make_unique<Core::Game>(*this, *config, *camera);
    game->SetObserver(feed.get());
    // The observer is in place before this first setup, so the feed can follow the match from its
    // beginning. The recording must hold at least one stretch.
    SetUpStretch(file->Matches.front());
    camera->Setup(*config);
    MakeLateDriver();
}

void ReplaySession::SetUpStretch(const ReplayMatch& stretch) {
    // The profile as the recording's match controller found it at this setup.
    player->CurrentLevel = stretch.CurrentLevel;
    player->MatchesCount = stretch.MatchesCount;
    player->Skin = stretch.Skin;
    player->Trail = stretch.Trail;
    nextAction = 0;
    const auto& levels = config->Levels();
    // A negative block turns into a huge unsigned number, fails the range test below and falls
    // back to the block for the recorded level, as does one past the end.
    const auto block = static_cast<std::size_t>(stretch.LevelBlock);
    game->Setup(block < levels.size() ? levels[block] : config->LevelBlockFor(stretch.CurrentLevel));
    if (lateDriver) MakeLateDriver();
}

void ReplaySession::MakeLateDriver() {
    // The retired driver remains a component but has no session, so its updates return at once.
    // The new one starts at stretch 0 with both cursors at 0, and Follow moves it to the current
    // stretch.
    if (lateDriver) lateDriver->Retire();
    lateDriver = &GetGameObject().AddComponent<ReplayDriver>();
    lateDriver->Setup(*this, false);
}

void ReplaySession::FinishGame(int finishedPlace, bool) {
    place = finishedPlace;
    gamePlace = Model::GamePlace::FinalScreen;
}

void ReplaySession::FixedUpdate() {
    if (game) game->FixedUpdate();
}

void ReplaySession::Update() {
    if (!game) return;
    // The session's own doings, in the frames the recording's session did them, before or after
    // the match controller's update as there; the next stretch's setup at the end of this one's
    // last frame.
    feed->NoteFrame();
    RunActions(true);
    // The index plus one is read only when a next stretch is due, which rules out the last stretch
    // and keeps it in range.
    const bool nextBefore = NextStretchDue() && file->Matches[feed->StretchIndex() + 1].SetupBeforeUpdate;
    if (nextBefore) NextStretch();
    game->Update();
    RunActions(false);
    if (NextStretchDue()) {
        NextStretch();
        // Plays actions of the new stretch that are due in the very frame of its setup; otherwise
        // they would wait a frame.
        RunActions(false);
    }
}

bool ReplaySession::NextStretchDue() const {
    return !feed->InLastStretch() && feed->Timeline().Frame() >= feed->Stretch().Frames.size();
}

// SetUpStretch sets `nextAction` back to 0, so actions still waiting at that point would be lost.
void ReplaySession::NextStretch() {
    // Whatever the stretch still had for its last frame comes first.
    RunActions(false);
    gamePlace = Model::GamePlace::Menu;
    SetUpStretch(file->Matches[feed->StretchIndex() + 1]);
}

void ReplaySession::RunActions(bool beforeUpdate) {
    const ReplayMatch& stretch = feed->Stretch();
    const std::uint32_t frame = feed->Timeline().Frame();
    // The recorded order wins over the flag: in the pass before the update, a due action without
    // BeforeUpdate stops the loop, even if a flagged one stands behind it. Overdue actions are
    // caught up, not dropped.
    while (nextAction < stretch.Actions.size() && stretch.Actions[nextAction].Frame <= frame &&
           (!beforeUpdate || stretch.Actions[nextAction].BeforeUpdate)) {
        const ReplayAction& action = stretch.Actions[nextAction++];
        switch (action.Kind) {
        case ActionKind::SetupBots:
            gamePlace = Model::GamePlace::Pregame;
            player->MatchesCount = stretch.MatchesCount;
            place = 0;
            game->SetupBots(stretch.Bots, stretch.TargetSpawnFieldPercent);
            if (Core::Car* car = game->PlayerCar()) car->EnableTrails();
            break;
        case ActionKind::GiveGloves: game->GivePlayerGlovesBooster(); break;
        case ActionKind::GiveRocket: game->GivePlayerRocketBooster(); break;
        case ActionKind::Start:
            gamePlace = Model::GamePlace::Game;
            game->Start();
            break;
        case ActionKind::Leave: game->FinishGameForBots(); break;
        case ActionKind::SetSkin: game->SetPlayerSkin(action.Name); break;
        case ActionKind::SetTrail:
            // A name that no trail of the tuning carries leaves the player's trail as it is.
            for (const Configuration::TrailConfig& trail : config->AllTrails())
                if (trail.Trail() && trail.Trail()->Name() == action.Name) {
                    game->SetPlayerTrail(trail);
                    break;
                }
            break;
        }
    }
}

void ReplayDriver::Setup(ReplaySession& target, bool callsEarly) {
    session = &target;
    early = callsEarly;
}



// Each driver walks the whole list with its own cursor and passes over the other's calls. With two
// inputs at key 50, one early and one late, both cursors move by two but each driver plays one.
// The list must be sorted by key: with keys 7 then 5, the loop waits at 7 and then drops 5 as
// past.
void ReplayDriver::Play(const std::vector<ReplayInput>& inputs, std::size_t& cursor, std::uint32_t now) {
    Core::Game& game = session->Game();
    while (cursor < inputs.size() && inputs[cursor].Key <= now) {
        const ReplayInput& input = inputs[cursor++];
        if (input.Key < now) continue;  // a call the replay's frames never came to
        if (input.Early != early) continue;
        switch (input.Kind) {
        case InputKind::Turn: game.TurnPlayerCar(input.Value); break;
        case InputKind::StopTurn: game.PlayerStopTurn(); break;
        case InputKind::Tap: game.TapOnScreen(); break;
        }
    }
}

// Runs before Play in both updates, since either may be the first to see a new stretch; the second
// then finds the index equal and keeps its cursor.
void ReplayDriver::Follow() {
    if (session->Feed().StretchIndex() == stretch) return;
    stretch = session->Feed().StretchIndex();
    nextStepInput = 0;
    nextFrameInput = 0;
}

void ReplayDriver::FixedUpdate() {
    // Covers a retired driver and one that runs before the session's Start; Play needs the match
    // controller to exist.
    if (!session || !session->IsSetUp()) return;
    Follow();
    Play(session->Feed().Stretch().StepInputs, nextStepInput, session->Feed().Timeline().Step());
}

void ReplayDriver::Update() {
    if (!session || !session->IsSetUp()) return;
    Follow();
    Play(session->Feed().Stretch().FrameInputs, nextFrameInput, session->Feed().Timeline().Frame());
}

}  // namespace Quorvane::Replay
