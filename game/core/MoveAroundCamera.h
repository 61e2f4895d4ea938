#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Routine.h"

namespace Engine {
class Transform;
}
namespace Quorvane::Configuration {
class GameConfig;
}

namespace Quorvane::Core {

class FollowCamera;

/// The menu and store camera. When the store opens it moves the camera from wherever it stands to
/// the close-up `nearPosition` along the motion curves, looking at the player's car with an extra
/// tilt and turn that grow along the way; when the store closes it plays the move backwards. The
/// match camera is switched off from the start of an approach to the end of the retreat. Only one
/// move runs at a time. `LerpPosition` slides the camera between the two store sections.
class MoveAroundCamera : public Engine::Component {
public:
    MoveAroundCamera() = default;

    // ---- Set in the scene. ----
    void SetFollowCamera(FollowCamera* camera) { followCamera = camera; }
    FollowCamera* GetFollowCamera() const { return followCamera.Get(); }
    /// Sideways shift of the camera for the second store section.
    void SetDifference(glm::vec3 value) { difference = value; }
    glm::vec3 Difference() const { return difference; }
    /// Camera position of the first store section; each finished approach overwrites it.
    void SetStoreStartPosition(glm::vec3 value) { storeStartPosition = value; }
    glm::vec3 StoreStartPosition() const { return storeStartPosition; }

    /// Once, by the session, after the match camera's `Setup`: what to frame (the player's car)
    /// and the tuning (which must outlive the component).
    void Setup(Engine::Transform& targetTransform, const Configuration::GameConfig& gameConfig);
    /// A new car to frame (the session calls it when it rebuilds the field).
    void SetTarget(Engine::Transform& targetTransform);
    /// Starts the approach to the close-up. False (and nothing changes) while a move runs.
    bool GetCloser();
    /// Starts the retreat from the close-up to where the last approach began. False (and nothing
    /// changes) while a move runs.
    bool MoveAway();
    /// A routine for this component's `StartRoutine`: 20 steps, 0.01 s apart, that bring the
    /// camera to `storeStartPosition` + `difference` × `coefficient` (0 for the skins section,
    /// 1 for the trails section); after the last step it is exactly there.
    Engine::Routine LerpPosition(int coefficient);

    bool GettingCloser() const { return gettingCloser; }
    bool MovingAway() const { return movingAway; }
    float CurrentExtraRotationX() const { return currentExtraRotationX; }
    float CurrentExtraRotationY() const { return currentExtraRotationY; }

    void Update() override;

private:
    /// One frame of a move from `from` to `to`; `forward` is false for the retreat, which reads
    /// the offset curves backwards and undoes the extra rotation.
    void Move(glm::vec3 from, glm::vec3 to, bool forward);

    Engine::Ref<FollowCamera> followCamera;
    glm::vec3 difference{0.0f};
    glm::vec3 storeStartPosition{0.0f};

    Engine::Ref<Engine::Transform> target;
    const Configuration::GameConfig* config = nullptr;
    bool gettingCloser = false;
    bool movingAway = false;
    float motionTimer = 0.0f;
    float motionDuration = 0.0f;
    glm::vec3 startPosition{0.0f};
    float extraRotationX = -6.0f;
    float extraRotationY = -1.0f;
    float currentExtraRotationX = 0.0f;
    float currentExtraRotationY = 0.0f;
    float deltaAngleX = 0.0f;
};

}  // namespace Quorvane::Core
