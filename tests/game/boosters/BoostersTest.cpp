/*
 * Tests the two boosters of a car: the ring of gloves that circles it and the rocket launcher on
 * its roof. The glove tests read the ring's child transforms. The rocket tests share a range in
 * which a shooter is armed with a list of rivals; running a frame lets the launcher scan, fire
 * from its front slot and move the rocket under a common container, where the tests find it. From
 * there they follow the rocket until it hits, gets too old or loses its target, and look at the
 * effects, sounds and push left behind.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "game/arena/Arena.h"
#include "game/content/SoundTemplates.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"
#include "game/core/SoundManager.h"
#include "game/core/bonuses/GlovesAura.h"
#include "game/core/bonuses/LoaderRocket.h"
#include "game/core/bonuses/Rocket.h"
#include "game/core/bonuses/RocketLauncher.h"

namespace Quorvane::Core::Bonuses {
namespace {

using Testing::Arena;
using Side = RocketLauncher::PositionX;

// Glove i stands at (i - 1) times a step of 360 / count cut to whole degrees. For 7 gloves the
// step is 51, so they run from -51 to 255 and the last gap is 54 degrees. For a single glove the
// step is a full turn, and -360 is the same as 0.
TEST(GlovesAuraTest, TheRingStandsWholeStepsApartFromMinusOneStep) {
    struct Case {
        int count;
        std::vector<float> angles;
    };
    for (const Case& c : std::vector<Case>{{4, {-90, 0, 90, 180}}, {7, {-51, 0, 51, 102, 153, 204, 255}}, {1, {0}}}) {
        // The count is read when the config is loaded, so each case needs an arena of its own.
        Arena arena([&c](nlohmann::ordered_json& json) { json["glovesCount"] = c.count; });
        const auto& config = arena.config;
        Car& car = arena.AddCar({0.0f, 50.0f, 0.0f}, 0.0f, true);
        ASSERT_TRUE(car.HasGloves());
        Engine::Transform* ring = car.Aura()->AurasContainer();
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->GetGameObject().Name(), "AurasContainer");
        EXPECT_EQ(ring->Parent(), &car.GetTransform());
        EXPECT_EQ(ring->LocalPosition(), config.AuraCenterPosition());
        ASSERT_EQ(ring->ChildCount(), c.count);
        for (int i = 0; i < c.count; ++i) {
            const Engine::Transform& glove = *ring->GetChild(i);
            const float a = c.angles[static_cast<std::size_t>(i)];
            // The glove sits on the ring's x axis, turned by its angle, and its own rotation turns
            // by the same angle.
            const glm::vec3 expected = Engine::Rotation::AngleAxis(a, Engine::Vec::Up) * glm::vec3(config.GlovesAuraRadius(), 0, 0);
            EXPECT_NEAR(glm::distance(glove.LocalPosition(), expected), 0.0f, 1e-4f) << c.count << " gloves, glove " << i;
            EXPECT_LT(Engine::Rotation::Angle(glove.LocalRotation(), Engine::Rotation::AngleAxis(a, Engine::Vec::Up)), 1e-2f);
        }
    }
}

TEST(GlovesAuraTest, TheRingSpinsAboutItsUpAxisEveryFrame) {
    Arena arena;
    Car& car = arena.AddCar({0.0f, 50.0f, 0.0f}, 0.0f, true);
    Engine::Transform& ring = *car.Aura()->AurasContainer();
    const glm::quat before = ring.Rotation();
    arena.app.RunFrames(6);  // 0.1 s
    const float turned = Engine::Rotation::Angle(before, ring.Rotation());
    // Six frames of 1/60 s make 0.1 s, so the ring should turn by a tenth of its speed in degrees
    // per second.
    EXPECT_NEAR(turned, arena.config.GlovesRotationSpeed() * 0.1f, 0.5f);
    // About the vertical only: the gloves stay level.
    EXPECT_NEAR(glm::dot(ring.Up(), Engine::Vec::Up), 1.0f, 1e-5f);
}

/// A match scene for the rocket launcher: cars floating high above everything without gravity.
struct RocketRange {
    explicit RocketRange(const Arena::Tuning& tune = {}) : arena(tune) {
        container = &arena.Scene().CreateObject("Cars container");
        // Works only after the arena is built, because loading its config registers the content
        // templates.
        sound = arena.Scene().Instantiate(*Engine::TemplateLibrary::Find(Content::SoundManagerTemplate)).GetComponent<SoundManager>();
        // The volume is not tied to a scene, so each range sets it afresh.
        Engine::AudioListener::SetVolume(1.0f);
    }

    /// A car that stands still but whose race has started, so that its launcher works.
    Car& Shooter(const glm::vec3& position, bool bot, float yaw = 0.0f) {
        Car& car = bot ? static_cast<Car&>(arena.AddBot(position, yaw)) : arena.AddCar(position, yaw);
        car.StartMotion();
        // A kinematic body is not moved by gravity or pushes, so the shooter keeps its exact
        // position however long the test runs.
        car.RigidBody()->SetIsKinematic(true);
        return car;
    }
    /// A car that can be pushed but drives nowhere.
    Car& Target(const glm::vec3& position, bool bot) {
        // Targets face back towards the shooter, which looks along positive z by default.
        Car& car = bot ? static_cast<Car&>(arena.AddBot(position, 180.0f)) : arena.AddCar(position, 180.0f);
        car.RigidBody()->SetIsKinematic(false);
        // Without gravity the car hovers, and its velocity after a hit comes from the rocket
        // alone.
        car.RigidBody()->SetUseGravity(false);
        return car;
    }
    // The booster must be added first, since the second call hands the rivals to the launcher that
    // it created. The car owns the launcher, so the returned reference lives no longer than the
    // car.
    RocketLauncher& Arm(Car& car, bool isPlayer, std::vector<Engine::Ref<Car>> enemies) {
        car.AddRocketBooster(std::make_unique<RocketLauncher>(arena.config, car, isPlayer, container->GetTransform()));
        car.SetupRocketLauncher(enemies);
        return *car.Launcher();
    }
    /// Rockets flying under the container right now.
    std::vector<Rocket*> Flying() const {
        // Loaded rockets hang under the launcher and effects have no Rocket component, so neither
        // is counted. The list follows the order of the children, which the tests read as launch
        // order. The pointers go stale once a rocket is destroyed, so tests that run on keep a Ref
        // instead.
        std::vector<Rocket*> found;
        for (Engine::Transform* child : container->GetTransform().Children())
            if (auto* rocket = child->GetGameObject().GetComponent<Rocket>()) found.push_back(rocket);
        return found;
    }
    bool SoundPlayed(const std::shared_ptr<Engine::AudioClip>& clip) const {
        // Looks only at the clip the shared source holds now; a later sound on it hides an earlier
        // one.
        return sound->globalSource->Clip() == clip && sound->globalSource->IsPlaying();
    }

    // Declared first because the two pointers below refer to objects in its scene.
    Arena arena;
    Engine::GameObject* container = nullptr;
    SoundManager* sound = nullptr;
};

TEST(RocketLauncherTest, TheLauncherSitsOnTheRoofWithBothSlotsLoaded) {
    RocketRange range;
    Car& car = range.Shooter({0.0f, 50.0f, 0.0f}, false);
    // With no rivals given, nothing is fired and both slots can be examined while full.
    RocketLauncher& launcher = range.Arm(car, true, {});
    EXPECT_TRUE(car.HasRocket());
    Engine::GameObject* object = launcher.LauncherObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Name(), "RocketLauncher");
    EXPECT_EQ(object->GetTransform().Parent(), &car.GetTransform());
    const glm::vec3 body = car.CarBodyMeshRenderer()->GetMesh()->Bounds().Size();
    // Half the body's height up and half its length forward, taken from the mesh bounds.
    EXPECT_NEAR(glm::distance(object->GetTransform().LocalPosition(), glm::vec3(0.0f, body.y / 2, body.z / 2)), 0.0f, 1e-4f);

    const glm::vec3 offset = range.arena.config.RocketOffsetOfCarCenter();
    EXPECT_EQ(launcher.DrumSlot(0).Side(), Side::Left);
    EXPECT_EQ(launcher.DrumSlot(1).Side(), Side::Right);
    for (int i = 0; i < 2; ++i) {
        RocketLauncher::LoaderRocket& slot = launcher.DrumSlot(i);
        EXPECT_TRUE(slot.IsLoad());
        ASSERT_NE(slot.CurrentRocket(), nullptr);
        const Engine::Transform& rocket = slot.CurrentRocket()->GetTransform();
        EXPECT_EQ(rocket.Parent(), &object->GetTransform());
        // The configured offset describes the right side; the left slot uses it with x negated.
        const float mirrored = i == 0 ? -offset.x : offset.x;
        EXPECT_EQ(rocket.LocalPosition(), glm::vec3(mirrored, offset.y, offset.z));
        // A loaded rocket must not collide with the car that carries it.
        EXPECT_FALSE(slot.CurrentRocket()->hitCollider->Enabled());
    }
    // Starting at the largest float means that the wait between shots has already passed, so the
    // first shot is not held back.
    EXPECT_EQ(launcher.ShotTimeout(), std::numeric_limits<float>::max());
}

TEST(RocketLauncherTest, SlotsFireInTurnAndAFrontSlotStillReloadingBlocksTheOther) {
    RocketRange range([](nlohmann::ordered_json& json) {
        // The reload is four times the shot timeout, so after two quick shots both slots are empty
        // for a while.
        json["rocketShotTimeout"] = 0.5;
        json["rocketReloadTime"] = 2.0;
    });
    Car& target = range.Target({0.0f, 50.0f, 30.0f}, true);
    Car& car = range.Shooter({0.0f, 50.0f, 0.0f}, false);
    RocketLauncher& launcher = range.Arm(car, true, {target});

    // The first frame with a rival in the cone fires, from the left.
    range.arena.app.RunFrame();
    ASSERT_EQ(range.Flying().size(), 1u);
    EXPECT_LT(range.Flying()[0]->GetTransform().Position().x, 0.0f);
    // A shot turns the drum: the slot that fired goes to the back and the other one comes to the
    // front.
    EXPECT_EQ(launcher.DrumSlot(0).Side(), Side::Right);
    EXPECT_FALSE(launcher.DrumSlot(1).IsLoad());
    EXPECT_TRUE(range.SoundPlayed(range.sound->rocketLaunch));

    // Nothing before the shot timeout, then the right slot.
    range.arena.RunSeconds(0.45f);
    EXPECT_EQ(range.Flying().size(), 1u);
    // Now about 0.55 s after the first shot, just past the timeout of 0.5 s.
    range.arena.RunSeconds(0.1f);
    ASSERT_EQ(range.Flying().size(), 2u);
    EXPECT_GT(range.Flying()[1]->GetTransform().Position().x, range.Flying()[0]->GetTransform().Position().x);
    EXPECT_EQ(launcher.DrumSlot(0).Side(), Side::Left);

    // Both reload now. Load the back (right) slot by hand: the front (left) one still reloads,
    // so nothing fires although a rocket is ready.
    launcher.DrumSlot(1).Charged();
    ASSERT_TRUE(launcher.DrumSlot(1).IsLoad());
    ASSERT_FALSE(launcher.DrumSlot(0).IsLoad());
    const auto flyingBefore = range.Flying().size();
    // This ends about 1.55 s after the first shot, still short of the left slot's reload time of 2
    // s.
    range.arena.RunSeconds(1.0f);
    EXPECT_EQ(range.Flying().size(), flyingBefore);
    EXPECT_TRUE(launcher.DrumSlot(1).IsLoad());
    // Once the left slot is loaded again it fires first.
    ASSERT_TRUE(range.arena.app.RunUntil([&] { return launcher.DrumSlot(0).Side() == Side::Right; }, 120));
    // The right slot still holds the rocket put in by hand, which shows that it was not the one
    // that fired.
    EXPECT_TRUE(launcher.DrumSlot(0).IsLoad());
}

TEST(RocketLauncherTest, ReloadingShowsTheSpawnEffectLateAndPutsANewRocketIn) {
    RocketRange range;
    const auto& config = range.arena.config;
    Car& target = range.Target({0.0f, 50.0f, 30.0f}, true);
    Car& car = range.Shooter({0.0f, 50.0f, 0.0f}, false);
    RocketLauncher& launcher = range.Arm(car, true, {target});
    range.arena.app.RunFrame();
    // The slot that fired is now at the back. The drum does not turn again in this test, so the
    // reference stays with the left slot.
    RocketLauncher::LoaderRocket& left = launcher.DrumSlot(1);
    ASSERT_FALSE(left.IsLoad());
    Engine::Ref<Rocket> fired = left.CurrentRocket();
    car.SetupRocketLauncher({});  // no more targets: watch the reload alone

    // Stops 0.05 s before the effect is due; the next run ends 0.05 s after that moment, and the
    // last one 0.05 s after the full reload time.
    range.arena.RunSeconds(config.RocketReloadTime() - config.DelayBeforeRocketSpawn() - 0.05f);
    EXPECT_EQ(left.LastRocketSpawnVfx(), nullptr);
    range.arena.RunSeconds(0.1f);
    ASSERT_NE(left.LastRocketSpawnVfx(), nullptr);
    EXPECT_EQ(left.LastRocketSpawnVfx()->GetTransform().Parent(), &launcher.LauncherObject()->GetTransform());
    EXPECT_EQ(left.LastRocketSpawnVfx()->GetTransform().LocalPosition(), left.RocketPosition());
    EXPECT_FALSE(left.IsLoad());

    range.arena.RunSeconds(config.DelayBeforeRocketSpawn());
    EXPECT_TRUE(left.IsLoad());
    ASSERT_NE(left.CurrentRocket(), nullptr);
    EXPECT_NE(left.CurrentRocket(), fired.Get());
    EXPECT_EQ(left.CurrentRocket()->GetTransform().Parent(), &launcher.LauncherObject()->GetTransform());
}

// The rivals stand as mirror images at x = -3 and x = 3, so neither is nearer to the line of fire.
// Both list orders are tried, so a fixed preference for one side would fail.
TEST(RocketLauncherTest, EqualAnglesPickTheLaterRival) {
    for (bool leftFirst : {true, false}) {
        RocketRange range;
        Car& left = range.Target({-3.0f, 50.0f, 20.0f}, true);
        Car& right = range.Target({3.0f, 50.0f, 20.0f}, true);
        Car& car = range.Shooter({0.0f, 50.0f, 0.0f}, true);
        std::vector<Engine::Ref<Car>> enemies = leftFirst ? std::vector<Engine::Ref<Car>>{left, right}
                                                          : std::vector<Engine::Ref<Car>>{right, left};
        RocketLauncher& launcher = range.Arm(car, false, enemies);
        const auto& found = launcher.ScanSpace();
        ASSERT_EQ(found.size(), 2u);
        // The angles must be equal to the last bit, or the choice below would not be a tie.
        ASSERT_EQ(found[0].angle, found[1].angle);
        range.arena.app.RunFrame();
        ASSERT_EQ(range.Flying().size(), 1u);
        EXPECT_EQ(range.Flying()[0]->TargetCar(), leftFirst ? &right : &left);
    }
}

TEST(RocketLauncherTest, ARivalExactlyOnTheConeEdgeIsACandidate) {
    // Measure the rival's angle with a wide cone, then make that angle the cone's edge.
    const glm::vec3 rival{4.0f, 50.0f, 9.0f};
    float angle = 0.0f;
    {
        RocketRange range([](nlohmann::ordered_json& json) { json["rocketAutoTargetWatchingAngle"] = 180; });
        Car& target = range.Target(rival, true);
        RocketLauncher& launcher = range.Arm(range.Shooter({0.0f, 50.0f, 0.0f}, true), false, {target});
        ASSERT_EQ(launcher.ScanSpace().size(), 1u);
        angle = launcher.ScanSpace()[0].angle;
    }
    // The float fits exactly in a JSON number and is written with enough digits to read back
    // unchanged, so the edge equals the measured angle.
    RocketRange range([angle](nlohmann::ordered_json& json) { json["rocketAutoTargetWatchingAngle"] = angle; });
    Car& target = range.Target(rival, true);
    // One unit further out at the same depth: about 29 degrees from the car's centre against about
    // 24 for the rival on the edge.
    Car& outside = range.Target({5.0f, 50.0f, 9.0f}, true);
    RocketLauncher& launcher = range.Arm(range.Shooter({0.0f, 50.0f, 0.0f}, true), false, {target, outside});
    const auto& found = launcher.ScanSpace();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].car, &target);
    EXPECT_EQ(found[0].angle, angle);
    // Distance is measured from the launcher object, not from the centre of the car.
    EXPECT_NEAR(found[0].distance, glm::distance(target.GetTransform().Position(), launcher.LauncherObject()->GetTransform().Position()), 1e-4f);
}

TEST(RocketLauncherTest, DestroyedRivalsAreSkipped) {
    RocketRange range;
    Car& gone = range.Target({0.0f, 50.0f, 10.0f}, true);
    Engine::Ref<Car> goneRef = gone;
    range.arena.Scene().Destroy(gone.GetGameObject());
    Car& car = range.Shooter({0.0f, 50.0f, 0.0f}, true);  // runs a frame: the rival is gone now
    ASSERT_FALSE(goneRef);
    RocketLauncher& launcher = range.Arm(car, false, {goneRef});
    range.arena.app.RunFrame();
    EXPECT_TRUE(launcher.ScanSpace().empty());
    EXPECT_TRUE(range.Flying().empty());
    // The dead entry stays in the list; it is passed over during the scan, not removed.
    EXPECT_EQ(launcher.carsEnemies.size(), 1u);
}

TEST(RocketTest, ARocketNeverFliesLowerThanTheFloorHeight) {
    RocketRange range;
    const float floor = range.arena.config.RocketFlingYMin();
    // A rival far below and ahead, in the cone of a car standing on the field.
    Car& low = range.Target({0.0f, 1.0f, 20.0f}, true);
    Car& car = range.Shooter({0.0f, 10.0f, 0.0f}, true);
    range.Arm(car, false, {low});
    range.arena.app.RunFrame();
    ASSERT_EQ(range.Flying().size(), 1u);
    Engine::Ref<Rocket> rocket = range.Flying()[0];
    float lowest = rocket->GetTransform().Position().y;
    while (rocket) {
        // Read before the frame runs, because the rocket may be gone after it.
        lowest = std::min(lowest, rocket->GetTransform().Position().y);
        range.arena.app.RunFrame();
    }
    EXPECT_GE(lowest, floor);
    // Together with the check above, this proves that the rocket really came down to the limit and
    // was held there.
    EXPECT_NEAR(lowest, floor, 1e-4f);
}

TEST(RocketTest, ARocketOlderThanItsLifeExplodesInTheAir) {
    RocketRange range([](nlohmann::ordered_json& json) { json["rocketDestructionTime"] = 0.5; });
    // Far enough away that the rocket's age ends the flight before it can arrive.
    Car& far = range.Target({0.0f, 50.0f, 60.0f}, true);
    range.Arm(range.Shooter({0.0f, 50.0f, 0.0f}, true), false, {far});
    range.arena.app.RunFrame();
    ASSERT_EQ(range.Flying().size(), 1u);
    Engine::Ref<Rocket> rocket = range.Flying()[0];
    // Taken while the rocket lives, since the effect can no longer be reached through it
    // afterwards.
    Engine::Ref<Engine::ParticleSystem> blast = rocket->outsideExplosionVFX;
    range.arena.RunSeconds(0.45f);
    EXPECT_TRUE(rocket);
    range.arena.RunSeconds(0.1f);
    EXPECT_FALSE(rocket);
    // The blast outlives the rocket for its own duration.
    ASSERT_TRUE(blast);
    // Moved out from under the rocket, or it would be destroyed together with it.
    EXPECT_EQ(blast->GetTransform().Parent(), &range.container->GetTransform());
    EXPECT_TRUE(blast->IsPlaying());
    range.arena.RunSeconds(rocket ? 0.0f : 1.3f);
    EXPECT_FALSE(blast);
}

TEST(RocketTest, ARocketWhoseTargetIsGoneVanishesWithoutAnEffect) {
    RocketRange range;
    Car& far = range.Target({0.0f, 50.0f, 60.0f}, true);
    range.Arm(range.Shooter({0.0f, 50.0f, 0.0f}, true), false, {far});
    range.arena.app.RunFrame();
    ASSERT_EQ(range.Flying().size(), 1u);
    Engine::Ref<Rocket> rocket = range.Flying()[0];
    Engine::Ref<Engine::ParticleSystem> blast = rocket->outsideExplosionVFX;
    Engine::Ref<Engine::ParticleSystem> hit = rocket->hitVFX;
    range.arena.Scene().Destroy(far.GetGameObject());
    range.arena.app.RunFrames(3);
    EXPECT_FALSE(rocket);
    // Both effects go with the rocket, as neither was moved to the container.
    EXPECT_FALSE(blast);
    EXPECT_FALSE(hit);
}

TEST(RocketTest, AFreshRocketDoesNotGoOffOnItsOwnCar) {
    RocketRange range;
    Car& target = range.Target({0.0f, 50.0f, 15.0f}, true);
    Car& car = range.Shooter({0.0f, 50.0f, 0.0f}, true);
    range.Arm(car, false, {target});
    range.arena.app.RunFrame();
    ASSERT_EQ(range.Flying().size(), 1u);
    Engine::Ref<Rocket> rocket = range.Flying()[0];
    // Five physics steps are 0.1 s, time enough for a contact with the car to show while the
    // rocket is leaving it.
    range.arena.RunSteps(5);
    ASSERT_TRUE(rocket);
    EXPECT_FALSE(rocket->IsRocketExploded());
    EXPECT_GT(rocket->GetTransform().Position().z, car.GetTransform().Position().z + 1.0f);
}

// One pairing of shooter and target with the expected outcome. The hit callback is expected only
// when the target is the player, and the explosion sound whenever the player is on either side.
struct HitCase {
    bool shooterIsBot;
    bool targetIsBot;
    bool callsHitWithRocket;
    bool sounds;
};

TEST(RocketTest, AHitPushesTheRivalAndOnlyTheBotsOwnBusinessIsSilent) {
    for (HitCase c : std::vector<HitCase>{{true, true, false, false}, {true, false, true, true}, {false, true, false, true}}) {
        SCOPED_TRACE(std::to_string(c.shooterIsBot) + " " + std::to_string(c.targetIsBot));
        RocketRange range;
        const auto& config = range.arena.config;
        Car& target = range.Target({0.0f, 50.0f, 6.0f}, c.targetIsBot);
        int rocketHits = 0;
        target.HitWithRocket = [&] { ++rocketHits; };
        Car& car = range.Shooter({0.0f, 50.0f, 0.0f}, c.shooterIsBot);
        range.Arm(car, !c.shooterIsBot, {target});
        range.arena.app.RunFrame();
        ASSERT_EQ(range.Flying().size(), 1u);
        Engine::Ref<Rocket> rocket = range.Flying()[0];
        // The launch sound is the player's only; clear it so that the explosion is told apart.
        range.sound->globalSource->Stop();
        Engine::Ref<Engine::ParticleSystem> hit = rocket->hitVFX;
        glm::vec3 forward = rocket->GetTransform().Forward();
        while (rocket) {
            // Saved before each frame, so that after the loop it holds the direction of flight
            // just before the hit.
            forward = rocket->GetTransform().Forward();
            range.arena.app.RunFrame();
        }
        const glm::vec3 v = target.RigidBody()->Velocity();
        // The upward speed is the configured value itself, while the push along z is scaled by the
        // rocket's direction.
        EXPECT_NEAR(v.y, config.HeightJumpRocketHit(), 0.1f);
        EXPECT_NEAR(v.z, forward.z * config.ForcePushRocketHit(), 0.3f);
        EXPECT_EQ(rocketHits, c.callsHitWithRocket ? 1 : 0);
        EXPECT_EQ(range.SoundPlayed(range.sound->rocketExplosion), c.sounds);
        ASSERT_TRUE(hit);
        EXPECT_TRUE(hit->IsPlaying());
        EXPECT_EQ(hit->GetTransform().Parent(), &range.container->GetTransform());
    }
}

TEST(RocketTest, LaunchingARocketStillOnTheLauncherIsAnError) {
    RocketRange range;
    Car& target = range.Target({0.0f, 50.0f, 6.0f}, true);
    Car& car = range.Shooter({0.0f, 50.0f, 0.0f}, true);
    // Armed without rivals so that the launcher does not fire by itself and the rocket is still
    // attached.
    RocketLauncher& launcher = range.Arm(car, false, {});
    try {
        launcher.DrumSlot(0).Launch(target);
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        // Searching backwards from position 0 can match only at the start, so this compares the
        // prefix and leaves out the time that follows.
        EXPECT_EQ(std::string(error.what()).rfind("<color=red>the Rocket must be Detach before Launch</color> time:", 0), 0u)
            << error.what();
    }
}

}  // namespace
}  // namespace Quorvane::Core::Bonuses
