/*
 * Moves the camera between its resting place and the store close-up. GetCloser and MoveAway only
 * set a flag; Update then advances the move one frame at a time until the timer passes the
 * duration. Both directions share the timer, the start position and the accumulated extra
 * rotation, so a retreat depends on the approach before it. Setup must run first, because Update
 * does nothing without the configuration.
 */
#include "game/core/MoveAroundCamera.h"

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"
#include "engine/tasks/Awaitables.h"
#include "game/configuration/GameConfig.h"
#include "game/core/FollowCamera.h"

namespace Quorvane::Core {

void MoveAroundCamera::Setup(Engine::Transform& targetTransform, const Configuration::GameConfig& gameConfig) {
    target = &targetTransform;
    config = &gameConfig;
    // The X curve alone sets the duration; the Y and Z curves are sampled over the same time.
    motionDuration = config->XMotionCurve().Length();
    if (const FollowCamera* follow = followCamera.Get()) deltaAngleX = follow->DeltaAngleX();
    // The tilt starts at the follow camera's angle, and an approach shifts it towards
    // extraRotationX: from 10, it adds about -16 to reach -6.
    currentExtraRotationX = deltaAngleX;
}

void MoveAroundCamera::SetTarget(Engine::Transform& targetTransform) { target = &targetTransform; }

bool MoveAroundCamera::GetCloser() {
    if (gettingCloser || movingAway) return false;
    if (FollowCamera* follow = followCamera.Get()) follow->SetEnabled(false);
    gettingCloser = true;
    startPosition = GetTransform().Position();
    return true;
}

bool MoveAroundCamera::MoveAway() {
    if (gettingCloser || movingAway) return false;
    // LerpPosition may have left the camera at another store section, while the retreat is
    // interpolated from the close-up.
    if (config) GetTransform().SetPosition(config->NearPosition());
    movingAway = true;
    return true;
}

void MoveAroundCamera::Update() {
    if (!config) return;
    if (gettingCloser) {
        Move(startPosition, config->NearPosition(), true);
        if (motionTimer > motionDuration) {
            gettingCloser = false;
            motionTimer = 0.0f;
            storeStartPosition = GetTransform().Position();
        }
    } else if (movingAway) {
        Move(config->NearPosition(), startPosition, false);
        if (motionTimer > motionDuration) {
            movingAway = false;
            motionTimer = 0.0f;
            if (FollowCamera* follow = followCamera.Get()) follow->SetEnabled(true);
        }
    }
}

void MoveAroundCamera::Move(glm::vec3 from, glm::vec3 to, bool forward) {
    const float deltaSeconds = Engine::Time::DeltaTime();
    // A zero-length move jumps straight to its end.
    const float t = motionDuration > 0.0f ? Engine::Mathf::Clamp(motionTimer / motionDuration, 0.0f, 1.0f) : 1.0f;
    motionTimer += deltaSeconds;
    // With a duration of 2 and the timer at 0.5, a retreat samples the curves at 1.5.
    const float curveTime = forward ? motionTimer : motionDuration - motionTimer;
    const glm::vec3 offset(config->XMotionCurve().Evaluate(curveTime), config->YMotionCurve().Evaluate(curveTime),
                           config->ZMotionCurve().Evaluate(curveTime));

    Engine::Transform& self = GetTransform();
    self.SetPosition(from + (to - from) * t + offset);
    if (const Engine::Transform* framed = target.Get()) self.LookAt(framed->Position());

    const float share = motionDuration > 0.0f ? deltaSeconds / motionDuration : 1.0f;
    const float sign = forward ? 1.0f : -1.0f;
    // The shares of one move add up to about 1: a 0.1 s frame of a 2 s move contributes 0.05 of
    // the full angle.
    currentExtraRotationX += sign * (extraRotationX - deltaAngleX) * share;
    currentExtraRotationY += sign * extraRotationY * share;
    // LookAt has just set the orientation afresh, so the whole accumulated angle is applied, not
    // this frame's increment.
    self.Rotate(Engine::Vec::Left, currentExtraRotationX, Engine::Space::Self);
    self.Rotate(Engine::Vec::Up, currentExtraRotationY, Engine::Space::Self);
}

Engine::Routine MoveAroundCamera::LerpPosition(int coefficient) {
    const glm::vec3 destination = storeStartPosition + difference * static_cast<float>(coefficient);
    constexpr int Steps = 20;
    for (int k = 1; k <= Steps; ++k) {
        Engine::Transform& self = GetTransform();
        const glm::vec3 position = self.Position();
        // This is a fraction of the distance still left, not of the whole path: step 1 covers 5%,
        // step 2 takes 10% of the remaining 95%, leaving 85.5%.
        const float f = Engine::Mathf::Clamp(static_cast<float>(k) / static_cast<float>(Steps), 0.0f, 1.0f);
        // The last step lands exactly on the destination, whatever the rounding of the sum.
        self.SetPosition(k == Steps ? destination : position + (destination - position) * f);
        co_await Engine::WaitSeconds(0.01f);
    }
}

}  // namespace Quorvane::Core
