#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/MainScene.h"
#include "engine/app/Application.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/PreferenceStore.h"
#include "game/configuration/GameConfig.h"

namespace Quorvane::App::Testing {

/// The repository root (QUORVANE_SOURCE_DIR when the test runner sets it).
std::filesystem::path SourceDir();

/// A new private folder under the system's temporary folder, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

/// The executable's main scene on the virtual clock, headless, with the real tuning asset, the
/// real content and a preference store in a temporary folder.
class MainSceneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Makes the application and loads the first scene, which loads "MainScene" with `options`
    /// (Config and Store filled in).
    void Launch(MainSceneOptions options);
    /// Runs frames until `condition` holds, at most `maxFrames`; whether it held.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);
    /// The session of the main scene (after "Loading" gave way to it) and its screens.
    Core::Meta& Session();
    /// Whether the screen or popup of this name is shown.
    bool Shown(const std::string& name) const;
    /// Taps the named button as a finger would, once it can be pressed (within `maxFrames`);
    /// whether it was tapped.
    bool TapButton(const std::string& name, int maxFrames = 600);
    /// Presses and releases a key, a frame each.
    void Press(Engine::KeyCode key);
    /// Plays a script (the `--script` format) on the running game; empty, or why it failed.
    std::string PlayScript(const std::string& text);
    /// The process-wide services and their stand-ins as at launch, with no connectivity gate.
    static void ResetServices();

    TemporaryFolder folder;
    std::optional<Configuration::GameConfig> config;
    std::unique_ptr<Engine::PreferenceStore> store;
    std::unique_ptr<Engine::Application> app;
};

}  // namespace Quorvane::App::Testing
