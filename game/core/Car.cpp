/*
 * Moves a car, keeps its skin, trails and boosters, and reports what it meets through events.
 * Setup stores the configuration and dresses the car, StartMotion releases it, and StopMotion
 * freezes it again. Turn rotates the car at once, while Jump only leaves a request; FixedUpdate
 * then applies the drive, the pending jump and the look of wheels, trails and body roll. Collision
 * and trigger callbacks push this car and raise events for others to act on. A separate coroutine
 * drives the car round a circle for the store, using the pivot object made in Start.
 */
#include "game/core/Car.h"

#include <cmath>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Awaitables.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/TrailConfig.h"
#include "game/core/CarView.h"
#include "game/core/bonuses/GlovesAura.h"
#include "game/core/bonuses/RocketLauncher.h"

namespace Quorvane::Core {

namespace {

/// Spawned effects (jump, fall-out) live this long.
constexpr float EffectLifetimeSeconds = 3.0f;
/// Where trail effects wait, out of sight under the field, until the car moves them.
constexpr glm::vec3 HiddenTrailPosition{0.0f, -10.0f, 0.0f};
/// The store preview resumes about this often (at most once per frame).
constexpr float PreviewStepSeconds = 0.01f;

}  // namespace

// The signs carry meaning: a negative backWheelDistance puts the car behind its pivot, and a
// positive turningCenterDistance puts the centre of the preview circle to the pivot's left.
Car::Car() : backWheelDistance(-1.0f), turningCenterDistance(1.0f), turningSpeed(500.0f) {}

// Defined here because the owned aura and rocket launcher can only be deleted where their types
// are complete.
Car::~Car() = default;

float Car::StepSeconds() { return Engine::Time::FixedDeltaTime(); }

void Car::Awake() {
    if (skinObject && !view) view = skinObject->GetComponentInChildren<CarView>(true);
}

void Car::Start() { CreateDummyObject(); }

void Car::CreateDummyObject() {
    Engine::Transform& transform = GetTransform();
    Engine::GameObject& pivot = GetScene().CreateObject("dummyParent");
    // The pivot takes the car's pose before the car is parented to it, so the local offset below
    // runs along the car's own heading: a car placed at the origin facing +z ends up at z = -1.
    pivot.GetTransform().SetPositionAndRotation(transform.Position(), transform.Rotation());
    dummyPivotObject = pivot;
    transform.SetParent(&pivot.GetTransform(), true);
    // The car stands one unit behind the spot it was placed on; the pivot keeps that spot.
    transform.SetLocalPosition(glm::vec3(0.0f, 0.0f, backWheelDistance));
}

void Car::Setup(const Configuration::GameConfig& gameConfig, bool hasGloves, Engine::GameObject* skin,
                const Configuration::TrailConfig* trail) {
    config = &gameConfig;
    if (triggerCollider) triggerCollider->SetEnabled(false);
    raceStarted = false;
    turningLastFrame = false;

    // Needs the configuration stored above; without it AddGlovesBooster does nothing.
    if (hasGloves) AddGlovesBooster();

    if (skin != nullptr) {
        Engine::Transform& skinTransform = skin->GetTransform();
        // Reparenting with the world pose kept can rewrite the local scale, so the skin's own
        // scale is saved here and put back afterwards.
        const glm::vec3 scale = skinTransform.LocalScale();
        Engine::GameObject* old = skinObject.Get();
        if (old != nullptr)
            skinTransform.SetPositionAndRotation(old->GetTransform().Position(), old->GetTransform().Rotation());
        if (meshTransform) skinTransform.SetParent(meshTransform.Get(), true);
        // Without a skin to take the place of, the new one sits at the body's origin.
        if (old == nullptr) {
            skinTransform.SetLocalPosition(glm::vec3(0.0f));
            skinTransform.SetLocalRotation(Engine::Rotation::Identity());
        }
        skinTransform.SetLocalScale(scale);
        // The old skin goes only after the new one has taken over its position and rotation.
        if (old != nullptr) GetScene().Destroy(*old);
        skin->SetLayerRecursively(GetGameObject().Layer());
        skinObject = *skin;
        // The view must point at the new skin before the trail block, which takes its start
        // position from it.
        view = skin->GetComponentInChildren<CarView>(true);
    }

    if (trail != nullptr && trail->Trail()) {
        // The slots are about to be overwritten, so the effects they hold have to be destroyed
        // first or nothing would refer to them any more.
        DeleteParticles();
        carTrail = trail;
        const glm::vec3 start = view && !view->trailPositions.empty() && view->trailPositions[0]
                                    ? view->trailPositions[0]->Position()
                                    : GetTransform().Position();
        for (auto& slot : trails) {
            Engine::GameObject& effect = GetScene().Instantiate(*trail->Trail(), start, Engine::Rotation::Identity());
            slot = effect.GetComponentInChildren<Engine::ParticleSystem>();
            effect.GetTransform().SetPosition(HiddenTrailPosition);
        }
    }
}

void Car::SetupRocketLauncher(const std::vector<Engine::Ref<Car>>& enemiesCars) {
    // Has no effect until AddRocketBooster has supplied a launcher, so the enemies must be set
    // after it.
    if (rocketLauncher) rocketLauncher->carsEnemies = enemiesCars;
}

void Car::StartMotion() {
    if (triggerCollider) triggerCollider->SetEnabled(true);
    if (rigidBody) rigidBody->SetIsKinematic(false);
    raceStarted = true;
}

void Car::StopMotion() {
    if (triggerCollider) triggerCollider->SetEnabled(false);
    raceStarted = false;
    if (rigidBody) {
        // The speed is cleared along with the switch to kinematic, so the next StartMotion begins
        // from rest.
        rigidBody->SetVelocity(glm::vec3(0.0f));
        rigidBody->SetIsKinematic(true);
    }
    if (meshTransform) meshTransform->SetLocalRotation(Engine::Rotation::Identity());
}

glm::vec3 Car::MovingForce() const { return GetTransform().Forward() * (config ? config->Force() : 0.0f); }

Engine::MeshRenderer* Car::CarBodyMeshRenderer() const { return view ? view->CarBodyMesh() : nullptr; }

void Car::FixedUpdate() {
    if (!raceStarted || config == nullptr || !rigidBody) return;
    Engine::Rigidbody& body = *rigidBody;
    Engine::Transform& transform = GetTransform();
    const float step = StepSeconds();

    // The arcade drive: push forward, hold the car against sliding sideways, and lose push while
    // drifting. At or above the top speed nothing pushes, not even the grip.
    // One walk up to the pivot for the world rotation, shared by the right and forward axes.
    const glm::quat rotation = transform.Rotation();
    const glm::vec3 velocity = body.Velocity();
    const glm::vec3 sideways = Engine::Vec::Project(velocity, rotation * glm::vec3(1.0f, 0.0f, 0.0f));
    // With a slowdown of 1, a force of 20 and a sideways speed of 5 the push is 1 - 5 / 20 = 0.75.
    // The lower bound keeps a hard slide from turning the push into reverse. Force() is the
    // divisor and must not be zero.
    const float push = Engine::Mathf::Max(0.0f, 1.0f - config->DriftSlowdown() * glm::length(sideways) / config->Force());
    // The whole velocity is compared, vertical speed included, so a fast fall also cuts the drive
    // and the grip.
    if (Engine::Vec::SqrMagnitude(velocity) < config->MaxVelocitySqr()) {
        const glm::vec3 movingForce = rotation * glm::vec3(0.0f, 0.0f, 1.0f) * config->Force();
        body.AddForce(push * movingForce - sideways * config->SideDrag(), Engine::ForceMode::Force);
    }

    // A request made before the race starts stays pending, because the early return above comes
    // before this point. The impulse sits outside the speed check, so a car at top speed can still
    // jump.
    if (waitForJump) {
        body.AddForce(config->JumpForce(), Engine::ForceMode::Impulse);
        lastJumpTime = Engine::Time::GameTime();
        waitForJump = false;
        SpawnEffect(config->JumpEffect(), transform.Position());
        Jumped.Raise();
    }

    if (CarView* skin = view.Get()) {
        // An angle in degrees that grows with the square of the speed: at speed 10 and a step of
        // 0.02 s it gains 2 degrees. Wrapping at 360 keeps the sum small, so it doesn't lose
        // precision over a long match.
        x += Engine::Vec::SqrMagnitude(velocity) * step;
        x = Engine::Mathf::Repeat(x, 360.0f);
        const glm::quat spin = Engine::Rotation::AngleAxis(x, Engine::Vec::Right);
        for (const auto& wheel : skin->SpinningWheels())
            if (Engine::Transform* w = wheel.Get()) w->SetLocalRotation(spin);
        const float sign = skin->ReverseWheelsRotation() ? -1.0f : 1.0f;
        // The wheels show the current turn rate as a share of the full one: with a maximum angle
        // of 30, a yaw of 3 and a yawSpeed of 1.5 they stand at 15 degrees. A yaw of zero would
        // divide by zero, so the wheels then point straight.
        const float steer = config->Yaw() != 0.0f ? config->WheelsMaxAngle() * sign * yawSpeed / config->Yaw() : 0.0f;
        for (const auto& wheel : skin->TurningWheels())
            if (Engine::Transform* w = wheel.Get()) w->SetLocalEulerAngles(glm::vec3(w->LocalEulerAngles().x, steer, 0.0f));
    }

    TransformTrails();

    // Levels the body by at most Roll() degrees per step, but only if no Turn has rolled it since
    // the last step. The flag is cleared at the end, so Turn has to set it anew for every step.
    if (Engine::Transform* mesh = meshTransform.Get(); !turningLastFrame && mesh != nullptr)
        mesh->SetLocalRotation(
            Engine::Rotation::RotateTowards(mesh->LocalRotation(), Engine::Rotation::Identity(), config->Roll()));
    turningLastFrame = false;
}

void Car::Turn(float direction) {
    if (!raceStarted || config == nullptr) return;
    const float yaw = config->Yaw();
    // yawSpeed is in degrees per call, not per second, so Turn is meant to be called once per
    // physics step. Each call closes a fixed share of the gap: with a yaw of 3 and an acceleration
    // of 0.2 it goes 0, 0.6, 1.08 and on towards 3.
    yawSpeed = Engine::Mathf::Clamp(Engine::Mathf::Lerp(yawSpeed, yaw * direction, config->YawAcceleration()), -yaw, yaw);
    GetTransform().Rotate(Engine::Vec::Up, yawSpeed, Engine::Space::Self);

    Engine::Transform* mesh = meshTransform.Get();
    if (mesh == nullptr) return;
    Engine::Transform& body = *mesh;
    // Negative rolls read as angles just under 360. With a limit of 20, a roll of -10 reads as 350
    // and may continue, while anything from 20 to 340 counts as being at the limit.
    const float rollDegrees = body.LocalEulerAngles().z;
    // At the roll limit the body rolls no further; the physics step lets it settle back.
    if (config->MaxAllowedRoll() <= rollDegrees && rollDegrees <= 360.0f - config->MaxAllowedRoll()) return;
    turningLastFrame = true;
    // Steering this slight eases the body back to level instead of leaning it further.
    if (Engine::Mathf::Abs(direction) < config->RollDeadZone())
        body.SetLocalRotation(
            Engine::Rotation::Lerp(body.LocalRotation(), Engine::Rotation::Identity(), config->RollDeceleration()));
    else
        body.SetLocalRotation(body.LocalRotation() *
                              Engine::Rotation::AngleAxis(config->Roll() * direction, Engine::Vec::Forward));
}

void Car::StopTurn() {
    if (config == nullptr) return;
    // Only the stored rate fades; the car itself isn't rotated here. Its heading therefore holds
    // at once, while the front wheels, drawn from yawSpeed, swing back gradually, and a Turn soon
    // afterwards starts from whatever rate is left.
    yawSpeed = Engine::Mathf::Lerp(yawSpeed, 0.0f, config->YawDeceleration());
}

void Car::Jump() {
    if (config == nullptr) return;
    // The time since the last jump is taken on the clock's own doubles and only then rounded to the
    // limit's precision: a request exactly one interval later compares equal and is refused.
    if (static_cast<float>(Engine::Time::GameTime() - lastJumpTime) > config->MinJumpInterval()) waitForJump = true;
}

void Car::Update() {
    lastUpdateFrame = Engine::Time::FrameCount();
    if (aura) aura->RotateGloves();
    if (raceStarted && rocketLauncher) rocketLauncher->TryShot();
}

void Car::OnCollisionEnter(const Engine::Collision& collision) {
    if (config == nullptr) return;
    Engine::GameObject& otherObject = collision.GetGameObject();
    if (config->IsLayerCar(otherObject.Layer())) {
        Car* other = otherObject.GetComponentInParent<Car>();
        // The parent search can lead back to this car, which must not count as hitting itself.
        if (other == nullptr || other == this) return;
        // Without a contact the normal is zero: a plain knock then pushes nowhere, and a glove
        // rebound goes straight up.
        const glm::vec3 normal = collision.ContactCount() > 0 ? collision.GetContact(0).Normal : glm::vec3(0.0f);
        // Only this car's body is pushed; the other car's push belongs to its own callback. Gloves
        // on the other car throw this one back and up, even if it wears gloves too. If neither has
        // them, the shove is horizontal. If only this car has them, it isn't pushed at all.
        if (rigidBody) {
            if (other->HasGloves())
                rigidBody->AddForce(config->ReboundFromGlovesForce() *
                                        glm::vec3(normal.x, config->ReboundFromGlovesJumpHeight(), normal.z),
                                    Engine::ForceMode::Impulse);
            else if (!HasGloves())
                rigidBody->AddForce(glm::vec3(normal.x * config->CollisionForce(), 0.0f, normal.z * config->CollisionForce()),
                                    Engine::ForceMode::Impulse);
        }
        if (HasGloves() || other->HasGloves())
            HitWithGloves.Raise(*this, *other);
        else
            Hit.Raise(*this, *other);
    } else if (otherObject.Layer() == config->GroundLayer()) {
        // Placed before the event is raised, so the effect marks the spot of the fall whatever the
        // handlers do with the car.
        SpawnEffect(config->FallOutEffect(), GetTransform().Position());
        FallOut.Raise(*this);
    }
}

void Car::OnTriggerEnter(Engine::Collider& other) {
    if (config == nullptr || other.GetGameObject().Layer() != config->HexagonLayer()) return;
    // The trigger can overlap several tiles at once, so they are counted. Enter and exit must
    // filter by the same layer, or the count would drift.
    ++contiguousHexagonsCount;
    TouchedHexagon.Raise(other.GetGameObject());
}

void Car::OnTriggerExit(Engine::Collider& other) {
    if (config == nullptr || other.GetGameObject().Layer() != config->HexagonLayer()) return;
    --contiguousHexagonsCount;
    // A car over two tiles that leaves one drops to 1 and stays quiet; leaving the second reaches
    // 0 and raises the event.
    if (contiguousHexagonsCount == 0) LostTouchWithPlatform.Raise();
}

void Car::AddGlovesBooster() {
    // An aura that already exists is kept, so asking for gloves twice builds only one ring.
    if (config == nullptr || aura) return;
    try {
        aura = std::make_unique<GlovesAura>(*config, GetTransform());
    } catch (const std::exception&) {
        // A ring that cannot be built leaves the car without gloves; the match goes on.
        aura.reset();
    }
}

void Car::AddRocketBooster(std::unique_ptr<Bonuses::RocketLauncher> gun) {
    // Takes ownership and drops any launcher held before; passing null just removes it.
    rocketLauncher = std::move(gun);
    if (rocketLauncher) rocketLauncher->SetupOn(*this);
}

void Car::EnableTrails() {
    for (auto& slot : trails)
        if (slot) slot->Play();
}

void Car::DisableTrails() {
    for (auto& slot : trails) {
        if (!slot) continue;
        slot->Stop();
        slot->Clear();
    }
}

void Car::DeleteParticles() {
    for (auto& slot : trails) {
        if (Engine::ParticleSystem* effect = slot.Get()) GetScene().Destroy(effect->GetGameObject());
        slot.Reset();
    }
}

void Car::TransformTrails() {
    CarView* skin = view.Get();
    if (skin == nullptr) return;
    const auto& points = skin->TrailPositions();
    // Slots and skin points are paired by index. A skin with fewer points than there are slots
    // leaves the remaining effects where they are.
    for (std::size_t i = 0; i < trails.size() && i < points.size(); ++i) {
        Engine::ParticleSystem* effect = trails[i].Get();
        const Engine::Transform* point = effect != nullptr ? points[i].Get() : nullptr;
        if (point != nullptr) effect->GetTransform().SetPosition(point->Position());
    }
}

void Car::SpawnEffect(const Engine::TemplatePtr& effect, const glm::vec3& position) {
    if (!effect) return;
    Engine::GameObject& made = GetScene().Instantiate(*effect);
    made.GetTransform().SetPosition(position);
    GetScene().Destroy(made, EffectLifetimeSeconds);
}

void Car::ShowTrail() {
    // One preview at a time: a second one would turn the same pivot and take a position in
    // mid-circle as its start.
    if (isSteering) return;
    StartRoutine(SteeringPreview());
}

void Car::TurnDummyObject(float degrees) {
    Engine::GameObject* pivot = dummyPivotObject.Get();
    if (pivot == nullptr) return;
    Engine::Transform& transform = pivot->GetTransform();
    // For a pivot at the origin facing +z and a distance of 1 the centre is (-1, 0, 0); a turn of
    // 90 degrees moves the pivot to (-1, 0, 1), facing -x.
    const glm::vec3 center = transform.Position() - transform.Right() * turningCenterDistance;
    // About the downward axis: a positive angle is a left turn, the yaw decreases.
    const glm::quat turn = Engine::Rotation::AngleAxis(degrees, Engine::Vec::Down);
    transform.SetPositionAndRotation(center + turn * (transform.Position() - center), turn * transform.Rotation());
}

void Car::EaseFrontWheels(float yawDegrees) {
    CarView* skin = view.Get();
    if (skin == nullptr) return;
    for (const auto& wheel : skin->TurningWheels()) {
        if (!wheel) continue;
        const glm::quat goal = Engine::Rotation::Euler(wheel->LocalEulerAngles().x, yawDegrees, 0.0f);
        // Each call covers a tenth of the remaining angle, so the speed of the easing depends on
        // how often it is called.
        wheel->SetLocalRotation(Engine::Rotation::Slerp(wheel->LocalRotation(), goal, 0.1f));
    }
}

Engine::Routine Car::SteeringPreview() {
    Engine::GameObject* pivotObject = dummyPivotObject.Get();
    if (pivotObject == nullptr || config == nullptr) co_return;
    isSteering = true;
    Engine::Transform& transform = GetTransform();
    // Held as references rather than raw pointers because the routine sleeps between steps, and
    // objects may be destroyed meanwhile. The pivot is checked again after every wait.
    Engine::Ref<Engine::Transform> previousParent = transform.Parent();
    Engine::Ref<Engine::Transform> pivot = pivotObject->GetTransform();
    transform.SetParent(pivot.Get(), false);
    transform.SetLocalPosition(glm::vec3(0.0f, 0.0f, backWheelDistance));
    EnableTrails();
    // Where the circle closes. The last turn ends within a step of it; putting the pivot back
    // exactly keeps repeated previews from walking the car away from its place in the menu.
    const glm::vec3 pivotStart = pivot->Position();
    pivot->SetEulerAngles(glm::vec3(0.0f, 359.0f, 0.0f));

    // The yaw is followed here rather than read back from the pivot, so that a large frame that
    // turns past zero still ends the circle instead of starting another.
    float yaw = 359.0f;
    auto turnStep = [&] {
        // The curve is read by progress round the circle, from about 0.003 at the start towards 1.
        // With a curve value of 1, a turning speed of 500 and a frame of 0.02 s, a step is 10
        // degrees. The curve has to stay above zero, or the yaw would stop falling and the loop
        // would not end.
        const float speed = config->SteeringCarAnimation().Evaluate(1.0f - yaw / 360.0f);
        const float degrees = speed * turningSpeed * Engine::Time::DeltaTime();
        TurnDummyObject(degrees);
        yaw -= degrees;
        TransformTrails();
    };
    while (yaw > 2.0f) {
        co_await Engine::WaitSeconds(PreviewStepSeconds);
        if (!pivot) co_return;
        turnStep();
        EaseFrontWheels(-30.0f);
    }
    turnStep();
    // The trails stop before the pivot is put back, so that correction leaves no mark.
    DisableTrails();
    // The pivot has to return while the car is still its child, so that it carries the car along;
    // the reparenting below then keeps that world pose.
    pivot->SetPositionAndRotation(pivotStart, Engine::Rotation::Identity());
    transform.SetParent(previousParent.Get(), true);
    isSteering = false;

    // Twenty steps of a tenth each leave about 12% of the angle, so wheels at -30 degrees finish
    // near -3.6.
    for (int i = 0; i < 20; ++i) {
        co_await Engine::WaitSeconds(PreviewStepSeconds);
        EaseFrontWheels(0.0f);
    }
}

}  // namespace Quorvane::Core
