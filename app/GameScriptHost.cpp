/*
 * Answers a script's questions about the running application by forwarding them to the input
 * system and the button locator, and passes screenshot requests to a callback.
 */
#include "app/GameScriptHost.h"

#include <utility>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/ui/ButtonLocator.h"

namespace Quorvane::App {

GameScriptHost::GameScriptHost(Engine::Application& app, std::function<void(const std::filesystem::path&)> screenshot)
    : app(app), screenshot(std::move(screenshot)) {}

glm::vec2 GameScriptHost::ScreenSize() const {
    return {static_cast<float>(Engine::Input::ScreenWidth()), static_cast<float>(Engine::Input::ScreenHeight())};
}

std::optional<glm::vec2> GameScriptHost::FindButton(const std::string& name) const {
    return UI::ButtonLocator::PressablePoint(app.GetScene(), name);
}

bool GameScriptHost::IsScreenShown(const std::string& name) const { return UI::ButtonLocator::IsShown(app.GetScene(), name); }

bool GameScriptHost::RequestScreenshot(const std::filesystem::path& file) {
    // An empty std::function throws when called, so a run without a callback reports false and the
    // script's player can tell that no picture was requested.
    if (!screenshot) return false;
    screenshot(file);
    return true;
}

}  // namespace Quorvane::App
