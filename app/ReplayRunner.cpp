/*
 * Plays a recorded replay either headless, comparing it with the recording, or in a window at the
 * recorded pace. RunReplay loads the file, builds the configuration from the tuning asset plus the
 * recorded overrides, and goes on only when CheckConfig accepts the pair. In the window a
 * ReplayClock feeds recorded times to the application, so frames before the shown part run undrawn
 * before the platform is attached. The result is the process exit code: 0 played or verified, 1
 * refused, 2 no window, 4 a difference.
 */
#include "app/ReplayRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include <fmt/format.h>

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/render/gl/Draw2D.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/replay/ReplayClock.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplaySession.h"
#include "game/replay/ReplayWorld.h"

namespace Quorvane::App {

namespace {

/// Seconds the window stays after the replay's last frame.
constexpr double EndHoldSeconds = 2.0;

// Sizes are given for a picture 960 pixels high and scaled by the real height, but by no less than
// 0.5, so that the text stays readable: 1920 pixels give s = 2, and 300 pixels still give 0.5. The
// place plate appears only once the session reports a place above 0.
void DrawBadge(Engine::Draw2D& list, int widthPixels, int heightPixels, const Replay::ReplaySession* session,
               double seconds) {
    const float w = static_cast<float>(widthPixels);
    const float h = static_cast<float>(heightPixels);
    const float s = std::max(h / 960.0f, 0.5f);
    const Engine::Color shade{0.05f, 0.10f, 0.22f, 0.55f};
    const Engine::Color red = Engine::Color::FromHex(0xe53935);
    const float y = h - 58.0f * s;
    list.FillRoundedRect({w * 0.5f - 110.0f * s, y - 22.0f * s, 220.0f * s, 44.0f * s}, 22.0f * s, shade);
    list.FillRoundedRect({w * 0.5f - 96.0f * s, y - 8.0f * s, 16.0f * s, 16.0f * s}, 8.0f * s, red);
    // Whole seconds, cut and not rounded: 75.9 becomes 75 and reads 1:15.
    const int whole = static_cast<int>(seconds);
    list.DrawText(fmt::format("REPLAY  {}:{:02}", whole / 60, whole % 60), {w * 0.5f + 12.0f * s, y}, 24.0f * s,
                  Engine::Color::White(), Engine::TextAlign::Center, true);
    if (session && session->Place() > 0) {
        list.FillRoundedRect({w * 0.5f - 100.0f * s, h * 0.5f - 30.0f * s, 200.0f * s, 60.0f * s}, 30.0f * s, shade);
        list.DrawText(fmt::format("PLACE {}", session->Place()), {w * 0.5f, h * 0.5f}, 32.0f * s,
                      Engine::Color::FromHex(0xffd23f), Engine::TextAlign::Center, true);
    }
}

int PlayInWindow(const ReplayRunOptions& options, const Replay::ReplayFile& replay,
                 const Configuration::GameConfig& config) {
    auto clock = std::make_unique<Replay::ReplayClock>(Replay::AllFrames(replay), replay.FrameStep);
    // The reference is taken before the move, which leaves `clock` null. The application owns the
    // clock from then on, and the loop below still has to ask it whether the recording has ended.
    Replay::ReplayClock& frames = *clock;
    Engine::Application app(std::move(clock));
    Engine::WindowOptions window = options.Window;
    // The recording's pauses are replayed; the window's own focus must not add any.
    window.PauseOnFocusLoss = false;
    // The playing loop paces itself by sleeping, and the screenshot frames are meant to run flat
    // out; waiting for the display would hold both back.
    window.Vsync = false;
    window.Title = "Quorvane: replay";
    std::string error;
    auto platform = Engine::SdlPlatform::Create(window, error);
    // Its own exit code, so that a missing display is not taken for a refused file (1) or a
    // differing replay (4).
    if (!platform) {
        std::fprintf(stderr, "quorvane: %s\n  (without a display, verify the replay with --verify)\n", error.c_str());
        return 2;
    }
    platform->Attach(app);
    platform->SetAudioUpdate([](Engine::Scene&, float) {});
    // The frames before the replay's own match run without drawing, as fast as they go: the
    // prelude in an empty scene, then the earlier matches.
    app.SetPlatform(nullptr);
    Replay::RunPrelude(app, replay);
    Replay::BuildReplayScene(app.GetScene(), config, replay, true);
    // So do the menu's frames before the match, but for a moment before the bots come.
    const std::size_t idle = IdleFramesBeforeMatch(replay.Last());
    const std::size_t before = Replay::FramesBeforeLast(replay) + idle;
    for (std::size_t i = replay.Prelude.size() - 1; i < before && app.IsRunning(); ++i) app.RunFrame();
    // From here on frames are drawn. The platform has to be back before the overlay, the
    // screenshot or the paced loop can show anything.
    app.SetPlatform(platform.get());
    const auto& shown = replay.Last().Frames;
    // The recorded time of the first drawn frame, which is zero for both the badge and the pacing.
    // When the idle count leaves no frame to show it falls back to the first frame, and to 0 for
    // an empty recording.
    const double firstNow = shown.size() > idle ? shown[idle].Now : shown.empty() ? 0.0 : shown.front().Now;
    // The callback holds references to locals of this function, so it may run only while the
    // function does. The session is looked up anew for each drawing, and the badge copes with
    // null.
    platform->SetOverlayBuilder([&](Engine::Draw2D& list, int width, int height) {
        DrawBadge(list, width, height, Replay::FindReplaySession(app.GetScene()), Engine::Time::RealTime() - firstNow);
    });

    if (options.Screenshot) {
        // All frames but the last run first, since the request has to come just before the frame
        // it captures. With Frames = 10, nine run here and the tenth is written; 0 counts as 1.
        const int frameCount = std::max(options.Frames, 1);
        for (int i = 1; i < frameCount && app.IsRunning(); ++i) app.RunFrame();
        platform->RequestScreenshot(*options.Screenshot);
        app.RunFrame();
        return 0;
    }
    bool reported = false;
    const auto start = std::chrono::steady_clock::now();
    const double endNow = shown.empty() ? 0.0 : shown.back().Now;
    while (app.IsRunning()) {
        app.RunFrame();
        const Replay::ReplaySession* session = Replay::FindReplaySession(app.GetScene());
        // Reported once: `reported` keeps the same difference from filling the log on the frames
        // that follow. Playing goes on, as the window is for watching.
        if (session && !reported && session->Feed().Mismatch()) {
            reported = true;
            Replay::VerifyResult result;
            result.Mismatch = session->Feed().Mismatch();
            result.Stretches = replay.Matches.size();
            Engine::Log::Warning("Replay {}", result.Describe());
        }
        // This reading also sets the pace: with firstNow at 40.0, a frame read at 42.5 sleeps
        // until 2.5 s after `start`. The target is counted from `start` and not from the previous
        // frame, so a slow frame is caught up instead of delaying all that follow.
        const double now = Engine::Time::RealTime();
        // Both conditions are needed: the clock must have used up its frames, and the time must
        // have run EndHoldSeconds past the last recorded one.
        if (frames.Finished() && now - endNow > EndHoldSeconds) break;
        // The recording's own pace: each frame shows when it came in the recording.
        std::this_thread::sleep_until(start + std::chrono::duration<double>(now - firstNow));
    }
    return 0;
}

}  // namespace

// Scans forward from the first frame and stops at the first one no earlier than the lead-in before
// the first Start action. With Start in frame 4 and readings 1.0, 2.0, 3.0, 4.0, `from` is 4.0 -
// 1.5 = 2.5, so two frames are idle and the one at 3.0 is drawn first. The bound in the loop keeps
// the starting frame itself from being skipped.
std::size_t IdleFramesBeforeMatch(const Replay::ReplayMatch& last) {
    const auto setup = std::find_if(last.Actions.begin(), last.Actions.end(), [](const Replay::ReplayAction& a) {
        return a.Kind == Replay::ActionKind::Start;
    });
    // Frames count from 1 after the stretch's setup: the match started in frame `Frame`, whose
    // reading is Frames[Frame - 1].
    if (setup == last.Actions.end() || setup->Frame == 0 || setup->Frame > last.Frames.size()) return 0;
    const double from = last.Frames[setup->Frame - 1].Now - ReplayLeadInSeconds;
    std::size_t idle = 0;
    while (idle + 1 < setup->Frame && last.Frames[idle].Now < from) ++idle;
    return idle;
}

int RunReplay(const ReplayRunOptions& options) {
    try {
        const Replay::ReplayFile replay = Replay::ReplayFile::Load(options.File);
        const Configuration::GameConfig config =
            Replay::LoadConfig(options.AssetFolder / Configuration::GameConfigLoader::FileName, replay.ConfigOverrides);
        try {
            // Checked before anything is simulated, because other tuning would make the run leave
            // the recording. The error is thrown again with the path in front, since CheckConfig
            // is not given the file's name.
            Replay::CheckConfig(replay, config);
        } catch (const Replay::ReplayError& e) {
            throw Replay::ReplayError(fmt::format("{}: {}", options.File.string(), e.what()));
        }
        Engine::Log::Info("Replay {}: match {}, level {}, {} bots, {} frames ({} stretches in all)", options.File.string(),
                          replay.Last().MatchesCount + 1, replay.Last().CurrentLevel, replay.Last().Bots,
                          replay.Last().Frames.size(), replay.Matches.size());
        if (!options.Verify) return PlayInWindow(options, replay, config);
        const Replay::VerifyResult result = Replay::Verify(replay, config);
        std::printf("%s: %s\n", options.File.string().c_str(), result.Describe().c_str());
        return result.Verified ? 0 : 4;
    } catch (const Replay::ReplayError& e) {
        std::fprintf(stderr, "quorvane: %s\n", e.what());
        return 1;
    }
}

}  // namespace Quorvane::App
