/*
 * Steers a bot by wandering between random points. Each UpdateSteering call measures the angle to
 * the target, then either lets the steering ease off or turns towards a remembered side, then
 * replaces a reached target and asks for a jump if the floor probe finds nothing. It acts on the
 * car only through Turn, StopTurn and Jump.
 */
#include "game/core/BotCar.h"

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/render/TextLabel.h"
#include "game/configuration/GameConfig.h"

namespace Quorvane::Core {

namespace {

/// How far below its start the floor probe looks.
constexpr float FloorProbeLength = 2.0f;

}  // namespace

void BotCar::Setup(const Configuration::GameConfig& gameConfig, bool hasGloves, Engine::GameObject* skin,
                   const Configuration::TrailConfig* trail) {
    Car::Setup(gameConfig, hasGloves, skin, trail);
    // GenerateTarget reads the configuration that Car::Setup stores, so this must come second.
    target = GenerateTarget();
}

void BotCar::SetName(const std::string& name) {
    botName = name;
    if (carName) carName->SetText(name);
}

glm::vec3 BotCar::GenerateTarget() const {
    const Configuration::GameConfig& config = *Config();
    // For a fraction of 0.5, radius 1 and size 12 the span is 8, so x and z each lie between -4
    // and 4.
    const float span = targetSpawnFieldPercent * config.HexagonRadius() * static_cast<float>(config.FieldSize()) *
                       1.3333334f;
    const float x = Engine::Random::Range(-span / 2.0f, span / 2.0f);
    const float z = Engine::Random::Range(-span / 2.0f, span / 2.0f);
    return {x, config.FieldHeight(), z};
}

bool BotCar::IsTargetOnLeft(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& targetPoint) {
    const float cross = forward.x * (targetPoint.z - position.z) - forward.z * (targetPoint.x - position.x);
    // Zero also means straight behind, where the bot still needs a side to turn to.
    if (cross == 0.0f) return forward.x > 0.0f;
    return cross > 0.0f;
}

void BotCar::UpdateSteering() {
    const Configuration::GameConfig* config = Config();
    if (config == nullptr) return;
    const Engine::Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::vec3 forward = transform.Forward();
    const float angle = Engine::Vec::Angle(forward, target - position);
    changeDirTimer += Engine::Time::DeltaTime();

    if (angle < config->AngleToStopAiming()) {
        aimed = true;
        StopTurn();
    }
    // Hysteresis: once aimed, the bot drives straight until the target is well off its heading.
    if (aimed && angle > config->AngleToStartAiming()) aimed = false;
    if (!aimed) {
        // The side is chosen at most once per period and kept in between, so the bot doesn't flip
        // left and right while the target is almost behind it. The timer also runs while the bot
        // drives straight.
        if (changeDirTimer >= config->ChangeDirectionPeriod()) {
            lastDirection = IsTargetOnLeft(position, forward, target);
            changeDirTimer = 0.0f;
        }
        Turn(lastDirection ? -1.0f : 1.0f);
    }

    // The distance is taken in three dimensions, so height above the field counts too.
    if (Engine::Vec::SqrMagnitude(position - target) < config->TargetReachDistanceSqr()) target = GenerateTarget();
    if (NeedToJump()) Jump();
}

bool BotCar::NeedToJump() const {
    const Configuration::GameConfig& config = *Config();
    const glm::vec3 p = GetTransform().Position();
    if (p.y > config.FieldHeight() + config.BotJumpTriggerHeight()) return false;
    // Starting above the car shortens the reach below it: with a trigger height of 0.5 the ray
    // ends 1.5 units under the car's position.
    const glm::vec3 origin(p.x, p.y + config.BotJumpTriggerHeight(), p.z);
    // The car's own colliders stay out of ray queries (the template excludes its body), so the
    // probe sees only what lies below.
    return !Engine::Physics::Raycast(origin, Engine::Vec::Down, FloorProbeLength, Engine::Physics::AllLayers)
                .has_value();
}

}  // namespace Quorvane::Core
