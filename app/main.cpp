// The game's executable: reads the command line, sets up the user's folders and the log, opens the
// window (or runs headless) and runs the frame loop.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>


#include "app/DemoScene.h"
#include "app/FrameStats.h"
#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/app/Time.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/UserPaths.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

struct Options {
    bool headless = false;
    int frames = 0;
    std::optional<std::string> dataDir;
    std::optional<std::uint64_t> seed;
    bool paths = false;
    std::string logLevel = "info";
    std::string size = "540x960";
    bool fullscreen = false;
    std::optional<std::string> screenshot;
    bool autopilot = false;
    bool frameStats = false;
};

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

void LoadFirstScene(Engine::Application& app) {
    if (Engine::Application::HasScene("MainScene"))
        app.LoadScene("MainScene");
    else
        app.LoadScene("DemoScene");
}

int RunWindowed(const Options& options, const Quorvane::App::FrameStats::TimePoint startTime) {
    const auto size = ParseSize(options.size);
    // A screenshot plays on the virtual clock, so the same command gives the same picture.
    const bool capture = options.screenshot.has_value();
    Engine::RealClock* realClock = nullptr;
    std::unique_ptr<Engine::Clock> clock;
    if (!capture) {
        auto made = std::make_unique<Engine::RealClock>();
        realClock = made.get();
        clock = std::move(made);
    }
    Engine::Application app(std::move(clock));

    Engine::WindowOptions window;
    window.Width = size->first;
    window.Height = size->second;
    window.Fullscreen = options.fullscreen;
    window.PauseOnFocusLoss = !capture;
    // Measuring frames wants them back to back, not paced by the display.
    window.Vsync = !capture && !options.frameStats;
    window.PauseOnFocusLoss = !capture && !options.frameStats;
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

    // Sound on the sound card when there is one; a screenshot or a machine without one is silent.
    std::unique_ptr<Engine::AudioBackend> sound;
    if (!capture) {
        auto openAl = std::make_unique<Engine::OpenAlAudioBackend>();
        if (openAl->Init()) sound = std::move(openAl);
    }
    if (!sound) sound = std::make_unique<Engine::NullAudioBackend>();
    platform->SetAudioUpdate([&sound](Engine::Scene& scene, float seconds) { sound->Update(scene, seconds); });
    LoadFirstScene(app);

    if (options.frameStats) {
        Quorvane::App::FrameStats stats(startTime);
        const int frames = options.frames > 0 ? options.frames : 3000;
        for (int i = 0; i < frames && app.IsRunning(); ++i) {
            const auto begin = Quorvane::App::FrameStats::Clock::now();
            app.RunFrame();
            const Engine::RenderStats& drawn = platform->Renderer().Stats();
            stats.Add(begin, Quorvane::App::FrameStats::Clock::now(), drawn.DrawCalls, drawn.Instances, drawn.ExposedInstances);
        }
        stats.Print(std::cout, platform->GlDescription(), platform->PixelSize().x, platform->PixelSize().y);
    } else if (capture) {
        const int frames = options.frames > 0 ? options.frames : 1;
        app.RunFrames(frames - 1);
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
    Engine::Log::Info("Stopped after {} frames, {:.2f} s of game time", Engine::Time::FrameCount(),
                      Engine::Time::GameTime());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const auto startTime = Quorvane::App::FrameStats::Clock::now();
    Options options;
    CLI::App cli{"Quorvane: steer your car across a field of sinking hexagons; the last car in play wins."};
    cli.set_version_flag("--version", std::string("quorvane ") + QUORVANE_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window or sound, on a virtual clock");
    cli.add_option("--frames", options.frames, "Stop after this many frames (0: run until quit)")
        ->check(CLI::Range(0, 1000000000));
    cli.add_option("--size", options.size, "Window size in pixels, WIDTHxHEIGHT (default 540x960, upright)")
        ->check([](const std::string& text) { return ParseSize(text) ? std::string() : "expected WIDTHxHEIGHT, e.g. 540x960"; });
    cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    cli.add_option("--screenshot", options.screenshot,
                   "Play --frames frames on the virtual clock, then write the last one to this PNG file and exit");
    cli.add_flag("--autopilot", options.autopilot, "Let the autopilot drive the player's car (a demo)");
    cli.add_flag("--frame-stats", options.frameStats,
                 "Play --frames frames (default 3000) back to back and print frame times, draw calls, "
                 "time to the first frame and peak memory");
    cli.add_option("--data-dir", options.dataDir,
                   "Keep every file the game writes (settings, profile, logs) under this folder");
    cli.add_option("--seed", options.seed, "Fix the random generator, so that a run can be repeated");
    cli.add_flag("--paths", options.paths, "Print where settings, the profile and logs are kept, then exit");
    cli.add_option("--log-level", options.logLevel, "Lowest level of log lines shown")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));

    try {
        cli.parse(argc, argv);
        if ((options.screenshot || options.frameStats) && options.headless)
            throw CLI::ValidationError("--screenshot/--frame-stats", "need the window: leave out --headless");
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
        Engine::Log::OpenFile(Engine::UserPaths::EnsureExists(Engine::UserPaths::StateDir()) / "quorvane.log");

        if (options.seed)
            Engine::Random::Seed(*options.seed);
        else
            options.seed = Engine::Random::SeedFromEntropy();
        Engine::Log::Info("Starting quorvane {} (seed {})", QUORVANE_VERSION, *options.seed);
        Quorvane::Demo::RegisterDemoScene();

        if (!options.headless) return RunWindowed(options, startTime);

        Engine::Application app;
        LoadFirstScene(app);
        if (options.frames > 0)
            app.RunFrames(options.frames);
        else
            app.Run();
        Engine::Log::Info("Stopped after {} frames, {:.2f} s of game time", Engine::Time::FrameCount(),
                          Engine::Time::GameTime());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvane: %s\n", e.what());
        return 1;
    }
}
