#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Routine.h"

namespace Engine {
class Transform;
}
namespace Quorvane::Configuration {
class GameConfig;
}

namespace Quorvane::Core {

class Car;

/// The match camera. Every physics step it glides towards a point fixed in the followed car's
/// own space (where the camera stood in the scene when it was set up) and turns to look a little
/// above the car. When the player's car is out it waits `cameraMoveToNewTargetDelay`, asks for a
/// bot (`AskForNewBotTarget`), flies to it along `cameraChasingCurve` and then follows it.
///
/// The session calls `Setup` once, after the match controller gave it the player's car; the
/// match controller chooses what it follows.
class FollowCamera : public Engine::Component {
public:
    /// The camera keeps at least this high above the field's top while it follows: a car that
    /// falls is watched from above, and the camera never sinks into the clouds below the field.
    static constexpr float MinHeightAboveField = 2.0f;

    /// Once, after the first `SetTarget`: the camera's current world position becomes the offset
    /// kept in the target's space, and the camera takes its place at once. `gameConfig` must
    /// outlive the component.
    void Setup(const Configuration::GameConfig& gameConfig);
    /// Follow `target` (the player's car whenever the field is rebuilt). Does not end a change of
    /// target that is under way.
    void SetTarget(Car& target);
    /// Starts the wait-then-ask routine: after `cameraMoveToNewTargetDelay` seconds following
    /// stops and `AskForNewBotTarget` is raised.
    void StayBeforeChasing();
    /// Fly to `newTarget`, then follow it. Outside a change of target (no `AskForNewBotTarget`
    /// pending) it simply follows the new target with the normal following.
    void ChaseBotTarget(Car& newTarget);
    /// Ends the wait or the flight under way, if any; normal following resumes.
    void StopChasingTarget();
    /// Where the camera is heading: the offset taken from the target's space into the world.
    glm::vec3 GetDestinationPosition() const;

    /// Degrees between the camera's forward direction and the direction to the target, measured
    /// at set-up (the store camera starts its tilt from it).
    float DeltaAngleX() const { return deltaAngleX; }
    /// A change of target is under way: normal following pauses.
    bool MoveToNewTargetInProgress() const { return moveToNewTargetInProgress; }
    Engine::Transform* TargetTransform() const { return targetTransform.Get(); }
    glm::vec3 TargetOffset() const { return targetOffset; }

    /// The camera wants a bot to follow (the match controller answers with `ChaseBotTarget`).
    Engine::Event<> AskForNewBotTarget;

    void FixedUpdate() override;

private:
    void Follow(float deltaSeconds);
    /// The rotation that looks from the camera at the point above the target.
    glm::quat LookAtTargetRotation() const;
    Engine::Routine StayBeforeChasingInternal();
    Engine::Routine Chase();

    Engine::Ref<Engine::Transform> targetTransform;
    const Configuration::GameConfig* config = nullptr;
    glm::vec3 targetOffset{0.0f};
    bool moveToNewTargetInProgress = false;
    /// The last wait or flight started; stopping it is how a change of target is called off.
    Engine::RoutineHandle chasingCoroutine;
    bool chaseEverStarted = false;
    /// Counts flights started; a flight runs only while it is the latest.
    std::uint32_t flightGeneration = 0;
    float deltaAngleX = 0.0f;
};

}  // namespace Quorvane::Core
