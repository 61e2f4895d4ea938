#pragma once

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace Engine {
class Button;
class Scene;
}  // namespace Engine

namespace Quorvane::UI {

/// Finds the buttons and screens of a scene by their objects' names, as a player sees them: what
/// scripted input, the autopilot and the simulator tap. Names compare without regard to spaces
/// and case ("closeButton" finds "Close button").
class ButtonLocator {
public:
    /// The button of this name (an object name, or a path's last parts, "FinalScreen/skipAdButton")
    /// that a player could press now: shown, interactable, and what a tap at its centre would
    /// reach (not covered by a popup). The topmost such button when several match; null otherwise.
    static Engine::Button* FindPressable(const Engine::Scene& scene, std::string_view name);
    /// The screen point (pixels, bottom-left origin) a tap on that button goes to.
    static std::optional<glm::vec2> PressablePoint(const Engine::Scene& scene, std::string_view name);
    /// Whether an object of this name (a screen, a popup) is shown.
    static bool IsShown(const Engine::Scene& scene, std::string_view name);
};

}  // namespace Quorvane::UI
