#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/core/Car.h"

namespace Engine {
class TextLabel;
}

namespace Quorvane::Core {

/// The computer-driven car. Every physics step its driver steers towards a random target point
/// on the field, drives straight once it points at it (with hysteresis between
/// `angleToStopAiming` and `angleToStartAiming`), picks a new point when close, and jumps when
/// the floor under it has gone. Bots never chase other cars; they meet them by wandering over the
/// same shrinking field.
class BotCar : public Car {
public:
    /// The name plate the car carries (set by the template).
    Engine::Ref<Engine::TextLabel> carName;

    /// The car's setup, then the first target, drawn with the target fraction as it is (0 until
    /// the match controller sets it, so the first target is the field centre).
    void Setup(const Configuration::GameConfig& gameConfig, bool hasGloves, Engine::GameObject* skin,
               const Configuration::TrailConfig* trail) override;

    /// The nickname, shown on the name plate.
    void SetName(const std::string& name);
    const std::string& BotName() const { return botName; }

    /// Fraction (0 to 1) of the field's span in which this bot's targets lie.
    float TargetSpawnFieldPercent() const { return targetSpawnFieldPercent; }
    void SetTargetSpawnFieldPercent(float value) { targetSpawnFieldPercent = value; }

    /// One physics step of the driver; the match controller calls it for every bot in play, before
    /// and after the match starts (until then the car ignores the turns, and a jump waits).
    void UpdateSteering();

    /// A random point at `fieldHeight` within the target square (side: fraction × radius × size ×
    /// 4/3) around the origin.
    glm::vec3 GenerateTarget() const;
    /// True when the bot is not already well above the floor and a ray from
    /// `botJumpTriggerHeight` above it finds nothing within 2 units below: its tile has gone. The
    /// ray never meets the bot's own colliders.
    bool NeedToJump() const;

    glm::vec3 Target() const { return target; }
    void SetTarget(const glm::vec3& value) { target = value; }
    bool Aimed() const { return aimed; }
    /// The turning side last decided: true = left.
    bool LastDirection() const { return lastDirection; }
    float ChangeDirTimer() const { return changeDirTimer; }

    /// Whether `targetPoint` lies to the left of a car at `position` heading along `forward`, in
    /// the horizontal plane; on the heading line it counts as left when forward.x > 0.
    static bool IsTargetOnLeft(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& targetPoint);

private:
    glm::vec3 target{0.0f};
    float changeDirTimer = 0.0f;
    bool lastDirection = false;
    bool aimed = false;
    std::string botName;
    float targetSpawnFieldPercent = 0.0f;
};

}  // namespace Quorvane::Core
