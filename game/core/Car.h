#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Routine.h"
#include "game/core/CarView.h"

namespace Engine {
class MeshRenderer;
struct Collision;
}  // namespace Engine
namespace Quorvane::Configuration {
class GameConfig;
class TrailConfig;
}  // namespace Quorvane::Configuration
namespace Quorvane::Core::Bonuses {
class RocketLauncher;
}

namespace Quorvane::Core {

class GlovesAura;

/// The car component, the player's and the bots' (`BotCar` derives from it). It drives its rigid
/// body with an arcade model: a forward push up to the top speed, a sideways grip, a loss of push
/// while drifting. It turns by rotating itself directly, rolls its body into turns, spins and
/// steers its wheels, jumps on request, pushes rivals back on contact (or bounces off their
/// gloves), counts the floor tiles under its trigger volume, notices the ground far below, and
/// carries its trail and its boosters.
///
/// Until `StartMotion` (and after `StopMotion`) the physics step and turning do nothing and the
/// trigger volume is off, so a car standing in the menu touches no tiles. The template keeps the
/// body kinematic until then.
///
/// The parts (`rigidBody`, `meshTransform`, `triggerCollider`, `skinObject`) are set by the template.
class Car : public Engine::Component {
public:
    Car();
    ~Car() override;

    // ---- Set by the template ----
    Engine::Ref<Engine::Rigidbody> rigidBody;
    /// The visible body: it rolls in turns and holds the skin.
    Engine::Ref<Engine::Transform> meshTransform;
    /// The volume under the car that meets floor tiles.
    Engine::Ref<Engine::Collider> triggerCollider;
    /// The current skin instance (the template's placeholder at first).
    Engine::Ref<Engine::GameObject> skinObject;

    // ---- Events, raised during the physics step ----
    /// The trigger volume entered a floor tile; the argument is the tile's object.
    Engine::Event<Engine::GameObject&> TouchedHexagon;
    /// The trigger volume left its last floor tile.
    Engine::Event<> LostTouchWithPlatform;
    /// The car touched the ground far below the field: it is out.
    Engine::Event<Car&> FallOut;
    /// This car and the other car met, neither with gloves.
    Engine::Event<Car&, Car&> Hit;
    /// This car and the other car met, at least one with gloves.
    Engine::Event<Car&, Car&> HitWithGloves;
    /// A jump was applied.
    Engine::Event<> Jumped;
    /// Called by a bot's rocket when it hits this car and this car is not a bot (the player's).
    std::function<void()> HitWithRocket;

    /// Configures look, boosters and trail and switches motion off. `skin` (a fresh instance of a
    /// skin template, or null to keep the current one) replaces the current skin; `trail` (an entry
    /// of the configuration, or null to keep the current trail) replaces both trail effects.
    /// Gloves, once given, are never taken away here.
    virtual void Setup(const Configuration::GameConfig& gameConfig, bool hasGloves, Engine::GameObject* skin,
                       const Configuration::TrailConfig* trail);
    /// Gives the launcher its targets (nothing without a launcher).
    virtual void SetupRocketLauncher(const std::vector<Engine::Ref<Car>>& enemiesCars);

    /// Motion on: trigger volume on, body dynamic.
    void StartMotion();
    /// Motion off: trigger volume off, velocity 0, body kinematic, body level.
    void StopMotion();
    /// One physics step of steering, `direction` from -1 (left) to 1 (right). Ignored until the
    /// motion starts.
    void Turn(float direction);
    /// Lets the turning speed decay towards 0 by `yawDeceleration` per call (the car keeps its
    /// heading; the front wheels straighten).
    void StopTurn();
    /// Asks for a jump at the next physics step; refused unless more than `minJumpInterval` has
    /// passed since the last one. There is no ground check.
    void Jump();

    /// Puts the gloves ring on the car; a failure leaves the car without gloves, silently.
    void AddGlovesBooster();
    /// Mounts `gun` on the car, which keeps it from now on.
    void AddRocketBooster(std::unique_ptr<Bonuses::RocketLauncher> gun);

    /// The store preview: one circle about a point to the left of the pivot, trails on. Ignored
    /// while a preview runs. Assumes the car faces along +z, as in the menu.
    void ShowTrail();
    /// Starts emission of both trail effects.
    void EnableTrails();
    /// Stops both trail effects and clears what they emitted.
    void DisableTrails();
    /// Destroys both trail effects; the slots are empty afterwards.
    void DeleteParticles();

    // ---- Read access ----
    const Configuration::GameConfig* Config() const { return config; }
    /// The pivot the car hangs under (made in the car's first frame; empty before).
    Engine::GameObject* DummyPivotObject() const { return dummyPivotObject.Get(); }
    bool IsSteering() const { return isSteering; }
    /// The current trail, or null.
    const Configuration::TrailConfig* CarTrail() const { return carTrail; }
    /// The forward direction scaled by `force`.
    glm::vec3 MovingForce() const;
    Engine::Rigidbody* RigidBody() const { return rigidBody.Get(); }
    bool HasGloves() const { return aura != nullptr; }
    bool HasRocket() const { return rocketLauncher != nullptr; }
    Engine::MeshRenderer* CarBodyMeshRenderer() const;
    CarView* View() const { return view.Get(); }
    GlovesAura* Aura() const { return aura.get(); }
    Bonuses::RocketLauncher* Launcher() const { return rocketLauncher.get(); }
    Engine::ParticleSystem* Trail(int slot) const { return trails[static_cast<std::size_t>(slot)].Get(); }
    int ContiguousHexagonsCount() const { return contiguousHexagonsCount; }
    bool RaceStarted() const { return raceStarted; }
    /// Degrees per physics step, from -yaw to yaw.
    float YawSpeed() const { return yawSpeed; }
    bool WaitForJump() const { return waitForJump; }
    /// Seconds of game time of the last applied jump (0 before the first).
    float LastJumpTime() const { return static_cast<float>(lastJumpTime); }
    /// The frame (`Time::FrameCount`) in which the car last ran its Update; -1 before the first.
    /// The replay recorder asks whether a call came after the car in its frame.
    std::int64_t LastUpdateFrame() const { return lastUpdateFrame; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    /// Seconds of the fixed step the car runs on.
    static float StepSeconds();

private:
    /// Makes the pivot at the car's place and hangs the car under it, `backWheelDistance` behind.
    void CreateDummyObject();
    void TransformTrails();
    /// Turns the pivot by `degrees` to the left about the point `turningCenterDistance` to its left.
    void TurnDummyObject(float degrees);
    /// Moves every front wheel's rotation a tenth of the way to the steering angle `yawDegrees`.
    void EaseFrontWheels(float yawDegrees);
    Engine::Routine SteeringPreview();
    /// Instantiates an effect at `position` with the template's own rotation, for 3 seconds.
    void SpawnEffect(const Engine::TemplatePtr& effect, const glm::vec3& position);

    const Configuration::GameConfig* config = nullptr;
    bool waitForJump = false;
    bool raceStarted = false;
    bool turningLastFrame = false;
    float yawSpeed = 0.0f;
    /// Kept for authored data; nothing reads it.
    bool currentRotationSide = false;
    double lastJumpTime = 0.0;
    std::int64_t lastUpdateFrame = -1;
    std::unique_ptr<GlovesAura> aura;
    std::unique_ptr<Bonuses::RocketLauncher> rocketLauncher;
    Engine::Ref<CarView> view;
    const Configuration::TrailConfig* carTrail = nullptr;
    std::array<Engine::Ref<Engine::ParticleSystem>, 2> trails;
    Engine::Ref<Engine::GameObject> dummyPivotObject;
    int contiguousHexagonsCount = 0;
    float backWheelDistance;
    float turningCenterDistance;
    /// Degrees per second.
    float turningSpeed;
    bool isSteering = false;
    /// Degrees: the wheels' accumulated spin.
    float x = 0.0f;
};

}  // namespace Quorvane::Core
