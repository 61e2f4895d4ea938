#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "game/configuration/GameConfig.h"

namespace Quorvane::Core {
class BotCar;
class Car;
}  // namespace Quorvane::Core

namespace Quorvane::Testing {

/// A headless match scene for the field, car, booster and bot tests: the game's own content and
/// tuning asset (optionally edited), a virtual clock (60 frames per second, physics at 50 Hz), a
/// fixed random seed, and helpers to put the pieces into the scene.
class Arena {
public:
    using Tuning = std::function<void(nlohmann::ordered_json&)>;

    /// `tune` edits the shipped tuning asset before it is loaded.
    explicit Arena(const Tuning& tune = {});
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    Configuration::GameConfig config;
    Engine::Application app;

    Engine::Scene& Scene() { return app.GetScene(); }

    /// The first level's scenery, with the ground plane at height 0.
    Engine::GameObject& AddGround();
    /// A floor tile of the field's template at `position` (turned like the field's tiles).
    Engine::GameObject& AddTile(const glm::vec3& position);
    /// A player car (or a bot) placed at `position` facing `yawDegrees`, set up with no skin
    /// change, no trail and the given gloves; it has run its first frame (its pivot exists).
    Core::Car& AddCar(const glm::vec3& position, float yawDegrees = 0.0f, bool hasGloves = false);
    Core::BotCar& AddBot(const glm::vec3& position, float yawDegrees = 0.0f, bool hasGloves = false);

    /// Runs whole frames (1/60 s each) until `seconds` of game time have passed.
    void RunSeconds(float seconds);
    /// Runs exactly enough frames for `steps` more physics steps.
    void RunSteps(int steps);
};

/// The shipped tuning asset as JSON.
nlohmann::ordered_json ShippedTuning();

}  // namespace Quorvane::Testing
