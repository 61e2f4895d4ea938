#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/ScriptPlayer.h"

namespace Engine {
class Application;
}

namespace Quorvane::App {

/// A script's view of the running game: buttons are found by their object's name among the
/// buttons a player could press now, screens and popups by their object's name among what is
/// shown. The scene is looked up anew each time, since loading the main scene replaces the first.
class GameScriptHost final : public ScriptHost {
public:
    /// `screenshot` writes the next drawn frame to a file; leave it empty for a headless run.
    GameScriptHost(Engine::Application& app, std::function<void(const std::filesystem::path&)> screenshot);

    glm::vec2 ScreenSize() const override;
    std::optional<glm::vec2> FindButton(const std::string& name) const override;
    bool IsScreenShown(const std::string& name) const override;
    bool RequestScreenshot(const std::filesystem::path& file) override;

private:
    Engine::Application& app;
    std::function<void(const std::filesystem::path&)> screenshot;
};

}  // namespace Quorvane::App
