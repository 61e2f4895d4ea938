#include "game/core/FollowCamera.h"

#include <algorithm>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/tasks/Awaitables.h"
#include "game/configuration/GameConfig.h"
#include "game/core/Car.h"

namespace Quorvane::Core {

void FollowCamera::Setup(const Configuration::GameConfig& gameConfig) {
    config = &gameConfig;
    targetOffset = GetTransform().Position();
    if (targetTransform) Follow(Engine::Time::FixedDeltaTime());
    if (const Engine::Transform* target = targetTransform.Get()) {
        Engine::Transform& self = GetTransform();
        deltaAngleX = Engine::Vec::Angle(self.Forward(), target->Position() - self.Position());
    }
}

void FollowCamera::SetTarget(Car& target) { targetTransform = &target.GetTransform(); }

void FollowCamera::StayBeforeChasing() {
    // The handle is taken after the first step has run, so that the routine's own call to
    // StopChasingTarget ends the previous wait or flight and not itself.
    Engine::RoutineHandle handle = StartRoutine(StayBeforeChasingInternal());
    if (handle) {
        chasingCoroutine = handle;
        chaseEverStarted = true;
    }
}

void FollowCamera::ChaseBotTarget(Car& newTarget) {
    targetTransform = &newTarget.GetTransform();
    Engine::RoutineHandle handle = StartRoutine(Chase());
    chasingCoroutine = handle;
    chaseEverStarted = true;
}

void FollowCamera::StopChasingTarget() {
    if (!chaseEverStarted) return;
    chasingCoroutine.Stop();
    moveToNewTargetInProgress = false;
}

glm::vec3 FollowCamera::GetDestinationPosition() const {
    const Engine::Transform* target = targetTransform.Get();
    return target ? target->TransformPoint(targetOffset) : GetTransform().Position();
}

void FollowCamera::FixedUpdate() {
    if (!config || !targetTransform || moveToNewTargetInProgress) return;
    Follow(Engine::Time::FixedDeltaTime());
}

void FollowCamera::Follow(float deltaSeconds) {
    Engine::Transform& self = GetTransform();
    glm::vec3 destination = GetDestinationPosition();
    destination.y = std::max(destination.y, config->FieldHeight() + MinHeightAboveField);
    const glm::vec3 position = self.Position();
    const float step = Engine::Mathf::Clamp(config->CameraStickiness() * deltaSeconds, 0.0f, 1.0f);
    self.SetPosition(position + (destination - position) * step);
    self.SetRotation(Engine::Rotation::Slerp(self.Rotation(), LookAtTargetRotation(),
                                             Engine::Mathf::Clamp01(config->CameraRotationStickiness())));
}

glm::quat FollowCamera::LookAtTargetRotation() const {
    const Engine::Transform& self = GetTransform();
    const glm::vec3 lookPoint =
        targetTransform->Position() + glm::vec3(0.0f, config->CameraAdditionalVerticalRotation(), 0.0f);
    return Engine::Rotation::LookRotation(lookPoint - self.Position());
}

Engine::Routine FollowCamera::StayBeforeChasingInternal() {
    StopChasingTarget();
    // Meanwhile the camera keeps following the player's car, which has left play.
    co_await Engine::WaitSeconds(config ? config->CameraMoveToNewTargetDelay() : 0.0f);
    moveToNewTargetInProgress = true;
    AskForNewBotTarget.Raise();
}

Engine::Routine FollowCamera::Chase() {
    if (!targetTransform || !moveToNewTargetInProgress || !config) co_return;
    // A newer flight (the chased bot fell out and the next one is chased) takes over the camera;
    // this one then ends without touching it, so two flights never pull at it together.
    const std::uint32_t flight = ++flightGeneration;
    const Engine::Curve& curve = config->CameraChasingCurve();
    const float length = curve.Length();
    float counter = 0.0f;
    while (counter < length) {
        // The target may leave play during the flight; the match controller then picks another.
        if (!targetTransform || flight != flightGeneration) co_return;
        Engine::Transform& self = GetTransform();
        const float f = Engine::Mathf::Clamp01(curve.Evaluate(counter));
        const glm::vec3 position = self.Position();
        self.SetPosition(position + (GetDestinationPosition() - position) * f);
        counter += Engine::Time::DeltaTime();
        self.SetRotation(Engine::Rotation::Slerp(self.Rotation(), LookAtTargetRotation(),
                                                 config->CameraChasingRotationStickiness() * curve.Evaluate(counter)));
        co_await Engine::NextFrame();
    }
    if (flight != flightGeneration) co_return;
    moveToNewTargetInProgress = false;
    co_await Engine::NextFrame();
}

}  // namespace Quorvane::Core
