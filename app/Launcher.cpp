#include "app/Launcher.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/FrameStats.h"
#include "app/GameScriptHost.h"
#include "app/InputScript.h"
#include "app/MainScene.h"
#include "app/ReplayRunner.h"
#include "app/TuningReloader.h"
#if defined(QUORVANE_DEV_TOOLS)
#include "app/devtools/DevOverlay.h"
#endif
#include "app/ScriptPlayer.h"
#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/app/Time.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/CaptureAudioBackend.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UserPaths.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/configuration/DeploymentSettings.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/content/Content.h"
#include "game/content/UiBenchScreen.h"
#include "game/ads/Advertisement.h"
#include "game/analytics/CloudAnalyticsWrapper.h"
#include "game/configuration/AssetValue.h"
#include "game/core/Meta.h"
#include "game/core/Pinger.h"
#include "game/common/TilePaletteSetting.h"
#include "game/content/TilePalettes.h"
#include "game/core/Player.h"
#include "game/replay/ReplayArchive.h"
#include "game/replay/ReplayWorld.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/sdk/HouseAdDisplay.h"
#include "game/sdk/AnalyticsSdk.h"
#include "game/sdk/CloudAnalyticsSdk.h"
#include "game/sdk/SdkStandIns.h"
#include "game/sdk/SocialSdk.h"
#include "game/ui/RateUsPanel.h"

namespace Quorvane::App {

namespace {

/// The exit code of a start that cannot write the profile or the log.
constexpr int ExitUnwritableFolder = 3;

struct Options {
    bool headless = false;
    int frames = 0;
    std::optional<std::string> dataDir;
    std::optional<std::string> assetDir;
    std::optional<std::uint64_t> seed;
    bool paths = false;
    std::string logLevel = "info";
    std::string size = "540x960";
    bool fullscreen = false;
    bool gles = false;
    std::optional<std::string> screenshot;
    bool autopilot = false;
    bool frameStats = false;
    int bots = -1;
    bool closeUp = false;
    bool uiBench = false;
    bool uiBenchPaired = false;
    std::optional<std::string> replay;
    bool verify = false;
    std::optional<std::string> palette;
    bool devOverlay = false;
    std::optional<std::string> audioOut;
    std::optional<std::string> script;
};

/// The interface toolkit's benchmark screen over whatever scene is loaded (made again after a
/// scene load took the last one away). It is only drawn: the autopilot's taps go through it to
/// the game's own buttons, so that a run with it plays the same matches and screens as one
/// without (it would otherwise catch the tap on the final screen's skip and keep the game there).
Engine::CanvasGroup& EnsureUiBenchScreen(Engine::Scene& scene) {
    if (Engine::GameObject* made = scene.FindIncludingInactive("UiBenchScreen"))
        return *made->GetComponent<Engine::CanvasGroup>();
    Engine::GameObject& root = scene.CreateObject("UiBenchScreen");
    Content::BuildUiBenchScreen(root);
    auto& group = root.AddComponent<Engine::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    return group;
}

Engine::LogLevel ParseLevel(const std::string& name) {
    if (name == "debug") return Engine::LogLevel::Debug;
    if (name == "warning") return Engine::LogLevel::Warning;
    if (name == "error") return Engine::LogLevel::Error;
    return Engine::LogLevel::Info;
}

/// "540x960" into width and height; nullopt for anything else.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return std::nullopt;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return std::nullopt;
    return std::make_pair(w, h);
}

/// Where the tuning asset and the settings are: the command line's folder, else the installed
/// game's (share/quorvane/assets beside bin/, or assets/ beside the executable), else the source
/// tree the build came from.
std::filesystem::path AssetFolder(const Options& options) {
    if (options.assetDir) return *options.assetDir;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (const std::filesystem::path& installed :
             {exe.parent_path().parent_path() / "share" / "quorvane" / "assets", exe.parent_path() / "assets"})
            if (std::filesystem::exists(installed / Configuration::GameConfigLoader::FileName, error)) return installed;
    }
    return QUORVANE_ASSET_DIR;
}

/// The values the command line puts over the tuning asset (a JSON object): `bots` (when
/// positive) replaces both of its bot counts. Replays keep them, to load the same tuning again.
std::string ConfigOverrides(int bots) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (bots > 0) {
        json["botsCount"] = bots;
        json["botsCountAfterIncrease"] = bots;
    }
    return json.dump();
}

/// "Watch again": the game plays a replay in a window of its own, a second process of this same
/// executable with the same assets and data folder and a window of the same size (a landscape
/// game replays in a landscape window), started without a shell; its end is waited for on a
/// thread of its own so that it leaves no zombie.
std::function<void(const std::filesystem::path&)> ReplayWatcher(const std::filesystem::path& assets,
                                                                const std::optional<std::string>& dataDir,
                                                                const std::string& size, bool fullscreen) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return [exe, assets, dataDir, size, fullscreen](const std::filesystem::path& replay) {
        std::vector<std::string> args{exe.string(), "--replay", replay.string(), "--assets", assets.string(),
                                      "--size", size};
        if (fullscreen) args.emplace_back("--fullscreen");
        if (dataDir) {
            args.emplace_back("--data-dir");
            args.push_back(*dataDir);
        }
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawn(&child, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            Engine::Log::Warning("The replay cannot be played: {} does not start", exe.string());
            return;
        }
        Engine::Log::Info("Watching {} again", replay.string());
        std::thread([child] {
            int status = 0;
            waitpid(child, &status, 0);
        }).detach();
    };
}

/// The running tuning, for the developer build's overlay.
struct LiveTuning {
    Configuration::GameConfig* Config = nullptr;
    std::filesystem::path File;
    std::string Overrides;
};
LiveTuning& Live() {
    static LiveTuning live;
    return live;
}

/// The clock readings of the application's first frames: the replays of the session's matches
/// begin with them.
std::vector<Replay::ReplayFrame>& Prelude() {
    static std::vector<Replay::ReplayFrame> frames;
    return frames;
}

/// Keeps the readings of `app`'s first frames in `Prelude()` while the returned subscription lives.
Engine::Subscription LogFirstFrames(Engine::Application& app) {
    Prelude().clear();
    return app.FrameStarted.SubscribeScoped([&app] {
        // The session sets its first match up within a few frames of the start.
        if (Prelude().size() < 600) Prelude().push_back({Engine::Time::RealTime(), app.Paused()});
    });
}

/// A new private folder under the system's temporary folder, removed when this goes.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder " + pattern);
        path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

void LogStop(const Engine::Scene& scene) {
    Engine::Log::Info("Stopped after {} frames, {:.2f} s of game time", Engine::Time::FrameCount(),
                      Engine::Time::GameTime());
    if (const Core::Meta* session = FindSession(scene); session && session->IsSetUp())
        Engine::Log::Info("{} matches started; profile: level {}, {} coins, {} matches", session->SessionMatchesCount(),
                          session->Profile().CurrentLevel, session->Profile().SoftMoney(),
                          session->Profile().MatchesCount);
}

/// Writes what was heard to `file`; exit code 1 and a message when it cannot.
int WriteAudio(const Engine::CaptureAudioBackend& capture, const std::string& file) {
    if (!capture.WriteWave(file)) {
        std::fprintf(stderr, "quorvane: cannot write the sound to %s\n", file.c_str());
        return 1;
    }
    Engine::Log::Info("Sound: {:.1f} s written to {}", static_cast<double>(capture.Samples().size()) /
                                                           (capture.SampleRate() * capture.Channels()),
                      file);
    return 0;
}

int RunWindowed(const Options& options, std::optional<InputScript>& script, const FrameStats::TimePoint startTime) {
    const auto size = ParseSize(options.size);
    // A screenshot or a script plays on the virtual clock, so the same command gives the same
    // picture.
    const bool capture = options.screenshot.has_value() || script.has_value();
    Engine::RealClock* realClock = nullptr;
    std::unique_ptr<Engine::Clock> clock;
    if (!capture) {
        auto made = std::make_unique<Engine::RealClock>();
        realClock = made.get();
        clock = std::move(made);
    }
    Engine::Application app(std::move(clock));
    const Engine::Subscription firstFrames = LogFirstFrames(app);

    Engine::WindowOptions window;
    window.Width = size->first;
    window.Height = size->second;
    window.Fullscreen = options.fullscreen;
    if (options.gles) window.Gles = true; // a GLES build asks for GLES first anyway
    // Measuring frames wants them back to back, not paced by the display.
    window.Vsync = !capture && !options.frameStats;
    window.PauseOnFocusLoss = !capture && !options.frameStats;
    // A picture needs no screen; a game that nobody can see is refused (exit 2 below).
    window.AllowInvisible = capture;
    // Esc is the back key: the event system closes the topmost popup or ad with it, and quits only
    // when nothing on screen takes it.
    window.QuitOnEscape = false;
    std::string error;
    auto platform = Engine::SdlPlatform::Create(window, error);
    if (!platform) {
        std::fprintf(stderr,
                     "quorvane: %s\n  (without a display, run with --headless, under xvfb-run, or with "
                     "SDL_VIDEODRIVER=offscreen)\n",
                     error.c_str());
        return 2;
    }
    platform->Attach(app);
#if defined(QUORVANE_DEV_TOOLS)
    // F1: the frame's and the physics' figures, and the tuning asset edited and reloaded live.
    std::optional<TuningReloader> tuning;
    std::optional<DevOverlay> overlay;
    if (Live().Config && (!capture || options.devOverlay)) {
        tuning.emplace(Live().File, *Live().Config, Live().Overrides);
        overlay.emplace(*platform, app, *tuning);
        overlay->SetOpen(options.devOverlay);
    }
#endif
    // Ads show on screen as house ads; the autopilot's demo and pictures close them with a tap.
    Sdk::AdMediationSdk::Instance().SetDisplay(std::make_shared<Sdk::HouseAdDisplay>(options.autopilot));

    // Sound on the sound card when there is one; a screenshot or a machine without one is silent.
    // With --audio-out the mix goes to memory instead, and to the file at the end.
    std::unique_ptr<Engine::AudioBackend> sound;
    Engine::CaptureAudioBackend* recording = nullptr;
    if (options.audioOut) {
        auto made = std::make_unique<Engine::CaptureAudioBackend>();
        recording = made.get();
        sound = std::move(made);
    } else if (!capture) {
        auto openAl = std::make_unique<Engine::OpenAlAudioBackend>();
        if (openAl->Init()) sound = std::move(openAl);
    }
    if (!sound) sound = std::make_unique<Engine::NullAudioBackend>();
    platform->SetAudioUpdate([&sound](Engine::Scene& scene, float seconds) { sound->Update(scene, seconds); });

    app.LoadScene(FirstSceneName);

    if (script) {
        GameScriptHost host(app, [&platform](const std::filesystem::path& file) { platform->RequestScreenshot(file); });
        ScriptPlayer player(std::move(*script), host);
        const int code = PlayScript(app, player, options.frames);
        LogStop(app.GetScene());
        if (code != 0) return code;
        return recording ? WriteAudio(*recording, *options.audioOut) : 0;
    }
    if (options.frameStats) {
        FrameStats stats(startTime);
        const int frames = options.frames > 0 ? options.frames : 3000;
        for (int i = 0; i < frames && app.IsRunning(); ++i) {
            // A pair run shows the screen on every other frame (a transparent group is not
            // drawn, but keeps its layout): both halves play the same game on the same machine.
            const bool withScreen = options.uiBench && (!options.uiBenchPaired || i % 2 == 1);
            if (options.uiBench) EnsureUiBenchScreen(app.GetScene()).SetAlpha(withScreen ? 1.0f : 0.0f);
            const auto begin = FrameStats::Clock::now();
            app.RunFrame();
            stats.Add(begin, FrameStats::Clock::now(), platform->Renderer().Stats());
            if (options.uiBenchPaired) {
                const Engine::UiSystem* ui = app.GetScene().FindSystem<Engine::UiSystem>();
                stats.MarkPaired(withScreen, ui ? ui->Pictures().PicturesDrawn() : 0, ui ? ui->DrawList().TriangleCount() : 0,
                                 app.FixedStepsLastFrame());
            }
        }
        stats.Print(std::cout, platform->GlDescription(), platform->PixelSize().x, platform->PixelSize().y);
    } else if (capture) {
        const int frames = options.frames > 0 ? options.frames : 1;
        for (int i = 0; i < frames - 1 && app.IsRunning(); ++i) {
            if (options.uiBench) EnsureUiBenchScreen(app.GetScene());
            app.RunFrame();
        }
        platform->RequestScreenshot(*options.screenshot);
        app.RunFrame();
    } else if (options.frames > 0) {
        for (int i = 0; i < options.frames && app.IsRunning(); ++i) {
            const double start = realClock->Now();
            app.RunFrame();
            realClock->SleepUntil(start + 1.0 / app.TargetFrameRate());
        }
    } else {
        app.Run();
    }
    LogStop(app.GetScene());
    return recording ? WriteAudio(*recording, *options.audioOut) : 0;
}

/// A headless run's only platform: the mix into memory, for --audio-out.
class HeadlessAudio final : public Engine::FramePlatform {
public:
    Engine::CaptureAudioBackend capture;
    void UpdateAudio(Engine::Scene& scene, float realDeltaSeconds) override { capture.Update(scene, realDeltaSeconds); }
};

int RunHeadless(const Options& options, std::optional<InputScript>& script) {
    Engine::Application app;  // the virtual clock: 60 frames per second of game time, as fast as it runs
    const Engine::Subscription firstFrames = LogFirstFrames(app);
    std::optional<HeadlessAudio> audio;
    if (options.audioOut) app.SetPlatform(&audio.emplace());
    app.LoadScene(FirstSceneName);
    if (script) {
        GameScriptHost host(app, nullptr);
        ScriptPlayer player(std::move(*script), host);
        const int code = PlayScript(app, player, options.frames);
        LogStop(app.GetScene());
        if (code != 0) return code;
        return audio ? WriteAudio(audio->capture, *options.audioOut) : 0;
    }
    if (options.frames > 0)
        app.RunFrames(options.frames);
    else
        app.Run();
    LogStop(app.GetScene());
    return audio ? WriteAudio(audio->capture, *options.audioOut) : 0;
}

}  // namespace

int RunQuorvane(int argc, char** argv) {
    const auto startTime = FrameStats::Clock::now();
    Options options;
    CLI::App cli{"Quorvane: steer your car across a field of sinking hexagons; the last car in play wins."};
    cli.set_version_flag("--version", std::string("quorvane ") + QUORVANE_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window or sound, on a virtual clock");
    cli.add_option("--frames", options.frames, "Stop after this many frames (0: run until quit)")
        ->check(CLI::Range(0, 1000000000));
    cli.add_option("--size", options.size, "Window size in pixels, WIDTHxHEIGHT (default 540x960, upright)")
        ->check([](const std::string& text) { return ParseSize(text) ? std::string() : "expected WIDTHxHEIGHT, e.g. 540x960"; });
    cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    cli.add_flag("--gles", options.gles, "Draw with OpenGL ES 3.0, as on a phone, where the driver offers it");
    cli.add_option("--screenshot", options.screenshot,
                   "Play --frames frames with the autopilot on the virtual clock, then write the last one to "
                   "this PNG file and exit");
    cli.add_option("--script", options.script,
                   "Play the timed input in this file (taps, drags, keys, waits, screenshots; see the README) "
                   "on the virtual clock, then exit");
    cli.add_flag("--autopilot", options.autopilot, "Let the autopilot drive the player's car (a demo)");
    cli.add_flag("--frame-stats", options.frameStats,
                 "Play --frames frames (default 3000) with the autopilot back to back and print frame times, "
                 "draw calls, time to the first frame and peak memory");
    cli.add_flag("--ui-bench", options.uiBench,
                 "With --frame-stats or --screenshot: lay the interface toolkit's benchmark screen (60 widgets) "
                 "over the match");
    cli.add_flag("--ui-bench-paired", options.uiBenchPaired,
                 "With --frame-stats: lay the benchmark screen over every other frame only and print the median "
                 "frame time with and without it, from the same run");
    cli.add_option("--audio-out", options.audioOut,
                   "Write the game's sound to this WAV file (16-bit, 48 kHz stereo) when it stops, with or without a "
                   "window; nothing goes to the sound card");
    cli.add_flag("--close-up", options.closeUp, "The camera rides close beside the front of your car (pictures of the cars)");
    cli.add_option("--bots", options.bots, "Bots in every match, instead of the tuning asset's counts")
        ->check(CLI::Range(1, 150));
    cli.add_option("--data-dir", options.dataDir,
                   "Keep every file the game writes (settings, profile, logs) under this folder");
    cli.add_option("--assets", options.assetDir,
                   "Read the tuning asset and the deployment settings from this folder");
    cli.add_option("--replay", options.replay,
                   "Play this replay file again in the window (every match is kept in the data folder's "
                   "replays/, the simulator writes them with --record)");
    cli.add_flag("--verify", options.verify,
                 "With --replay: play it headless and check every state hash against the recording; exit 4 "
                 "at the first physics step that differs, naming it");
#if defined(QUORVANE_DEV_TOOLS)
    cli.add_flag("--dev-overlay", options.devOverlay, "Open the developer overlay (F1) at start");
#endif
    cli.add_option("--palette", options.palette,
                   "The floor tiles' colours, kept for the next launches: default, red-green (for red-green colour "
                   "blindness) or high-contrast")
        ->check(CLI::IsMember({"default", "red-green", "high-contrast"}));
    cli.add_option("--seed", options.seed, "Fix the random generator, so that a run can be repeated")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--paths", options.paths, "Print where settings, the profile and logs are kept, then exit");
    cli.add_option("--log-level", options.logLevel, "Lowest level of log lines shown")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));

    try {
        cli.parse(argc, argv);
        if (options.verify && !options.replay) throw CLI::ValidationError("--verify", "needs --replay FILE");
        if ((options.screenshot || options.frameStats) && options.headless)
            throw CLI::ValidationError("--screenshot/--frame-stats", "need the window: leave out --headless");
        if (options.script && (options.screenshot || options.frameStats))
            throw CLI::ValidationError("--script", "cannot be combined with --screenshot or --frame-stats");
        if (options.uiBenchPaired && !options.frameStats)
            throw CLI::ValidationError("--ui-bench-paired", "needs --frame-stats");
        options.uiBench = options.uiBench || options.uiBenchPaired;
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    try {
        Engine::UserPaths::Configure(options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir)
                                                     : std::nullopt);
        if (options.paths) {
            std::cout << "config: " << Engine::UserPaths::ConfigDir().string() << '\n'
                      << "data:   " << Engine::UserPaths::DataDir().string() << '\n'
                      << "logs:   " << Engine::UserPaths::StateDir().string() << '\n';
            return 0;
        }
        Engine::Log::SetLevel(ParseLevel(options.logLevel));

        // A script is read before anything starts, so that a mistake in it costs nothing.
        std::optional<InputScript> script;
        if (options.script) {
            script = InputScript::Load(*options.script);
            if (options.headless && script->TakesScreenshots())
                throw ScriptError(*options.script + ": takes screenshots, which need the window: leave out --headless");
        }

        // A picture or a measurement is the autopilot's match, the same every time; a script
        // plays the same way every time too, but with its own input.
        const bool demo = options.screenshot.has_value() || options.frameStats || script.has_value();
        if (demo && !script) options.autopilot = true;
        if (!options.seed && demo) options.seed = 1;

        // A picture, a measurement or a script without --data-dir plays a fresh profile in a
        // folder of its own, and logs there (with the stand-ins' files), so it is repeatable and the player's
        // own files are never touched.
        std::optional<TemporaryFolder> scratch;
        const auto unwritable = [](const std::exception& e) {
            std::fprintf(stderr,
                         "quorvane: cannot keep the game's files: %s\n  (the profile and the log need a folder "
                         "you can write; choose one with --data-dir)\n",
                         e.what());
            return ExitUnwritableFolder;
        };
        try {
            if (demo && !options.dataDir) {
                scratch.emplace();
                Engine::UserPaths::Configure(scratch->Path());
            }
            Engine::Log::OpenFile(Engine::UserPaths::EnsureExists(Engine::UserPaths::StateDir()) / "quorvane.log");
            Engine::UserPaths::EnsureExists(Engine::UserPaths::DataDir());
        } catch (const std::exception& e) {
            return unwritable(e);
        }

        if (options.seed)
            Engine::Random::Seed(*options.seed);
        else
            options.seed = Engine::Random::SeedFromEntropy();
        Engine::Log::Info("Starting quorvane {} (seed {})", QUORVANE_VERSION, *options.seed);

        // The templates first: the tuning asset names them.
        Content::RegisterAll();
        const std::filesystem::path assets = AssetFolder(options);
        Engine::Log::Info("Assets from {}", assets.string());
        if (options.palette) Content::ApplyTilePalette(*Content::ParseTilePalette(*options.palette));
        if (options.replay) {
            ReplayRunOptions replay;
            replay.File = *options.replay;
            replay.AssetFolder = assets;
            replay.Verify = options.verify || options.headless;
            const auto size = ParseSize(options.size);
            replay.Window.Width = size->first;
            replay.Window.Height = size->second;
            replay.Window.Fullscreen = options.fullscreen;
            if (options.gles) replay.Window.Gles = true;
            if (options.screenshot) {
                replay.Screenshot = *options.screenshot;
                replay.Frames = options.frames;
            }
            return RunReplay(replay);
        }
        const std::string overrides = ConfigOverrides(options.bots);
        // Not const: a developer build's overlay tunes it live.
        Configuration::GameConfig config =
            Replay::LoadConfig(assets / Configuration::GameConfigLoader::FileName, overrides);
        Live() = {&config, assets / Configuration::GameConfigLoader::FileName, overrides};
        const Configuration::DeploymentSettings deployment =
            Configuration::DeploymentSettings::LoadFile(assets / Configuration::DeploymentSettings::FileName);

        std::unique_ptr<Engine::PreferenceStore> store;
        try {
            store = Engine::PreferenceStore::OpenDefault();
        } catch (const std::exception& e) {
            return unwritable(e);
        }
        // The tiles' palette: the command line's choice is kept, as the settings popup keeps it.
        if (options.palette)
            Common::TilePaletteSetting::Choose(*store, *Content::ParseTilePalette(*options.palette));
        else
            Content::ApplyTilePalette(Common::TilePaletteSetting::Load(*store));

        // The outside services, process-wide: the ad account, the cloud back-end's provider, the
        // connectivity probes, and the stand-ins' files beside the profile. Started afresh, as a
        // new process would find them (a game started again in the same process, as tests do).
        AdsSystems::Advertisement::Reset();
        AnalyticsSystems::CloudAnalyticsWrapper::Reset();
        Core::Pinger::Reset();
        Sdk::AdMediationSdk::Instance().Reset();
        Sdk::AnalyticsSdk::Instance().Reset();
        Sdk::CloudAnalyticsSdk::Instance().Reset();
        Sdk::SocialSdk::Instance().Reset();
        AdsSystems::Advertisement::Configure(deployment);
        AnalyticsSystems::CloudAnalyticsWrapper::Configure(deployment);
        Core::Pinger::Configure(deployment);
        UI::RateUsPanel::Configure(deployment);
        Sdk::UseDataFolderForStandIns();
        // The consent popup comes where the law asks for consent, by the country of the system's
        // locale (LANG=de_DE.UTF-8, say), and an answer given is kept in the data folder.
        Sdk::AdMediationSdk::Instance().MutableSettings().ConsentByRegion = true;

        MainSceneOptions scene;
        scene.Config = &config;
        scene.Store = store.get();
        scene.Autopilot = options.autopilot;
        scene.CloseUp = options.closeUp;
        // Every match is kept as a replay (a picture's or a script's in their scratch folder), but
        // for a measurement of frames.
        if (!options.frameStats) {
            scene.ReplayFolder = Replay::ReplayArchive::DefaultFolder();
            scene.ConfigOverrides = overrides;
            scene.Prelude = &Prelude();
            scene.WatchReplay = ReplayWatcher(assets, options.dataDir, options.size, options.fullscreen);
        }
        RegisterScenes(scene);

        const int code = options.headless ? RunHeadless(options, script) : RunWindowed(options, script, startTime);
        // The events still buffered go to the stand-in's file now, while its folder is there (a
        // picture's or a script's scratch folder goes before the SDK would write them at exit).
        Sdk::AnalyticsSdk::Instance().SendEventsBuffer();
        return code;
    } catch (const std::exception& e) {
        // A broken asset's ConfigError says which file, which field and what was expected.
        std::fprintf(stderr, "quorvane: %s\n", e.what());
        return 1;
    }
}

}  // namespace Quorvane::App
