// Start-up refuses what it cannot do well, with a message and an exit code a script can act on:
// no screen to show the game on, a data folder it cannot write, a seed that is not one. A picture
// taken without --data-dir leaves the player's own files alone, the log included.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/Launcher.h"
#include "engine/platform/UserPaths.h"

namespace Quorvane::App::Testing {
namespace {

int RunGame(std::vector<std::string> arguments, std::string& errors) {
    arguments.insert(arguments.begin(), "quorvane");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStderr();
    const int code = RunQuorvane(static_cast<int>(arguments.size()), argv.data());
    errors = ::testing::internal::GetCapturedStderr();
    Engine::UserPaths::Reset();
    return code;
}

/// Runs the game in a forked copy of the test, which leaves with `_exit`: a windowed run loads and
/// unloads the GL driver, whose caches a sanitizer build's exit-time leak check would otherwise
/// report as leaks of unknown modules. The game's own leaks are checked by the headless runs.
int RunGameInChild(std::vector<std::string> arguments, std::string& errors) {
    char path[] = "/tmp/quorvane-startup-XXXXXX";
    const int log = ::mkstemp(path);
    if (log < 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(log, STDERR_FILENO);
        arguments.insert(arguments.begin(), "quorvane");
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::_exit(RunQuorvane(static_cast<int>(arguments.size()), argv.data()));
    }
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    ::close(log);
    std::ifstream text(path);
    errors.assign(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>());
    ::unlink(path);
    if (child < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

/// Sets (or with nullopt, removes) an environment variable for the life of the object.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvironmentScope() {
        if (previous) ::setenv(name, previous->c_str(), 1);
        else ::unsetenv(name);
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

TEST(StartupRefusalsTest, ADataFolderThatCannotBeWrittenStopsWithExitCode3) {
    TemporaryFolder folder;
    // A folder under a plain file can never be made, not even by root.
    std::ofstream(folder.Path() / "file") << "x";
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--headless", "--frames", "5", "--data-dir", (folder.Path() / "file" / "quorvane").string()},
         }) {
        std::string errors;
        EXPECT_EQ(RunGame(arguments, errors), 3) << errors;
        EXPECT_NE(errors.find("quorvane: cannot keep the game's files"), std::string::npos) << errors;
        EXPECT_NE(errors.find("--data-dir"), std::string::npos) << errors;
    }
}

TEST(StartupRefusalsTest, ANegativeSeedIsRefused) {
    TemporaryFolder data;
    std::string errors;
    EXPECT_NE(RunGame({"--headless", "--frames", "5", "--seed", "-1", "--data-dir", data.Path().string()}, errors), 0);
    EXPECT_NE(errors.find("--seed"), std::string::npos) << errors;
}

// Without a display SDL would fall back to a driver that shows nothing and play on, invisible.
TEST(StartupRefusalsTest, NoDisplayStopsWithExitCode2InsteadOfPlayingInvisibly) {
    TemporaryFolder data;
    EnvironmentScope display("DISPLAY", ":12345");  // nobody listens there
    EnvironmentScope wayland("WAYLAND_DISPLAY", std::nullopt);
    EnvironmentScope driver("SDL_VIDEODRIVER", std::nullopt);
    std::string errors;
    EXPECT_EQ(RunGame({"--frames", "5", "--data-dir", data.Path().string()}, errors), 2) << errors;
    EXPECT_NE(errors.find("no display"), std::string::npos) << errors;
    EXPECT_NE(errors.find("--headless"), std::string::npos) << "says how to run without one: " << errors;
}

TEST(StartupRefusalsTest, AScreenshotWithoutADataFolderLeavesThePlayersLogAlone) {
    TemporaryFolder home, picture;
    EnvironmentScope state("XDG_STATE_HOME", (home.Path() / "state").string());
    EnvironmentScope data("XDG_DATA_HOME", (home.Path() / "data").string());
    EnvironmentScope config("XDG_CONFIG_HOME", (home.Path() / "config").string());
    EnvironmentScope driver("SDL_VIDEODRIVER", std::string("offscreen"));
    std::string errors;
    const int code = RunGameInChild({"--screenshot", (picture.Path() / "shot.png").string(), "--frames", "2"}, errors);
    if (code == 2) GTEST_SKIP() << "no GL context for a picture here: " << errors;
    ASSERT_EQ(code, 0) << errors;
    EXPECT_TRUE(std::filesystem::exists(picture.Path() / "shot.png"));
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "state" / "quorvane" / "quorvane.log"))
        << "the picture's lines went into the player's log";
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "data" / "quorvane")) << "the player's profile was touched";
}

}  // namespace
}  // namespace Quorvane::App::Testing
