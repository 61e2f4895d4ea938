// The game's executable: reads the command line, sets up the user's folders and the log, and
// runs the frame loop.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/UserPaths.h"

namespace {

struct Options {
    bool headless = false;
    int frames = 0;
    std::optional<std::string> dataDir;
    std::optional<std::uint64_t> seed;
    bool paths = false;
    std::string logLevel = "info";
};

Engine::LogLevel ParseLevel(const std::string& name) {
    if (name == "debug") return Engine::LogLevel::Debug;
    if (name == "warning") return Engine::LogLevel::Warning;
    if (name == "error") return Engine::LogLevel::Error;
    return Engine::LogLevel::Info;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Quorvane: steer your car across a field of sinking hexagons; the last car in play wins."};
    cli.set_version_flag("--version", std::string("quorvane ") + QUORVANE_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window or sound, on a virtual clock");
    cli.add_option("--frames", options.frames, "Stop after this many frames (0: run until quit)")
        ->check(CLI::Range(0, 1000000000));
    cli.add_option("--data-dir", options.dataDir,
                   "Keep every file the game writes (settings, profile, logs) under this folder");
    cli.add_option("--seed", options.seed, "Fix the random generator, so that a run can be repeated");
    cli.add_flag("--paths", options.paths, "Print where settings, the profile and logs are kept, then exit");
    cli.add_option("--log-level", options.logLevel, "Lowest level of log lines shown")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));

    try {
        cli.parse(argc, argv);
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

        if (!options.headless) {
            std::fprintf(stderr, "quorvane: this build has no window yet; run it with --headless\n");
            return 2;
        }

        Engine::Application app;
        if (Engine::Application::HasScene("MainScene")) app.LoadScene("MainScene");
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
