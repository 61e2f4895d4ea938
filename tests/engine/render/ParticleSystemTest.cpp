/*
 * Drives particle systems through whole application frames and checks how many particles live,
 * where they are and who owns their settings and buffers. Make gives a stopped system with known
 * settings; a test then calls Play or Emit, runs frames and reads the particles back. Frame counts
 * stand for time: one frame is 0.02 s, so 50 frames are a second. Random is shared by the whole
 * program, so the test that compares particles seeds it before each run.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/app/Application.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {
namespace {

/// Headless, 50 frames per second of game time.
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() { app.SetTargetFrameRate(50); }

    // A new system plays by itself, so it is stopped before its settings are replaced. Tests that
    // need emission over time call Play themselves.
    ParticleSystem& Make(const ParticleSettings& settings) {
        GameObject& o = scene.CreateObject("effect");
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.Stop();
        ps.Settings() = settings;
        return ps;
    }
    static ParticleSettings Steady(float ratePerSecond, float lifetimeSeconds) {
        ParticleSettings s;
        s.RateOverTime = ratePerSecond;
        s.StartLifetime = lifetimeSeconds;
        s.StartSpeed = 0.0f;
        return s;
    }

    // Must stay above scene, which is initialised from it.
    Application app;
    Scene& scene = app.GetScene();
};

TEST_F(ParticleSystemTest, PlayEmitsOverTimeAndStopLetsTheLiveOnesDieOut) {
    ParticleSystem& ps = Make(Steady(20.0f, 2.0f));
    app.RunFrames(10);
    EXPECT_EQ(ps.ParticleCount(), 0) << "stopped systems emit nothing";

    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsEmitting());
    app.RunFrames(50);
    // One second at 20 per second. The margin of 1 allows for a particle falling just on either
    // side of the last frame.
    EXPECT_NEAR(ps.ParticleCount(), 20, 1);

    ps.Stop();
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_FALSE(ps.IsPlaying());
    const int live = ps.ParticleCount();
    // 1.2 s later the system is 2.2 s past Play, so the particles born in its first 0.2 s are
    // dead. After the next 60 frames it is at 3.4 s, and the last ones, born at about 1 s, died at
    // about 3 s.
    app.RunFrames(60);
    EXPECT_GT(ps.ParticleCount(), 0) << "they finish their lives";
    EXPECT_LT(ps.ParticleCount(), live) << "without new ones";
    EXPECT_TRUE(ps.IsAlive());
    app.RunFrames(60);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, ClearEmptiesAndEmitIsLimitedByTheBuffer) {
    ParticleSettings s = Steady(0.0f, 10.0f);
    s.MaxParticles = 30;
    ParticleSystem& ps = Make(s);
    ps.Emit(12);
    EXPECT_EQ(ps.ParticleCount(), 12) << "Emit works without playing";
    // Only 18 of the 100 still fit; the rest are dropped without growing the buffer.
    ps.Emit(100);
    EXPECT_EQ(ps.ParticleCount(), 30);
    const Particle* buffer = ps.Particles().data();
    app.RunFrames(3);
    EXPECT_EQ(ps.Particles().data(), buffer) << "no reallocation while running";
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0);

    ps.Play();
    // The rate was 0 at Play, so the particles that appear below show that a change of settings
    // reaches a system already playing.
    ps.Settings().RateOverTime = 50.0f;
    app.RunFrames(10);
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsEmitting()) << "clearing does not stop emission";
    app.RunFrames(10);
    EXPECT_GT(ps.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, OneShotBurstsEndThePlayOnceTheirParticlesDie) {
    ParticleSettings s = Steady(0.0f, 0.5f);
    s.Looping = false;
    s.Duration = 1.0f;
    // Each burst is a time in seconds and a count. The second one fires at 0.7 s and lives until
    // 1.2 s, past the duration of 1 s, which separates the end of emission from the end of
    // playing.
    s.Bursts = {{0.0f, 15}, {0.7f, 5}};
    ParticleSystem& ps = Make(s);
    ps.Play();
    app.RunFrames(1);
    EXPECT_EQ(ps.ParticleCount(), 15);
    app.RunFrames(29); // 0.6 s
    EXPECT_EQ(ps.ParticleCount(), 0) << "the first burst lived its half second";
    app.RunFrames(10); // 0.8 s
    EXPECT_EQ(ps.ParticleCount(), 5) << "the second burst fired once";
    app.RunFrames(15); // 1.1 s
    EXPECT_FALSE(ps.IsEmitting()) << "past its duration";
    EXPECT_TRUE(ps.IsPlaying()) << "while its particles live";
    EXPECT_EQ(ps.ParticleCount(), 5);
    app.RunFrames(15); // 1.4 s
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());

    // Looping repeats the bursts every cycle.
    ps.Settings().Looping = true;
    ps.Settings().Bursts = {{0.0f, 3}};
    ps.Settings().StartLifetime = 10.0f;
    ps.Play();
    // 151 frames are 3.02 s. With a cycle of 1 s the bursts fire at 0, 1, 2 and 3 s, and the extra
    // frame lets the fourth one in. A lifetime of 10 s keeps all 12 particles alive.
    app.RunFrames(50 * 3 + 1);
    EXPECT_EQ(ps.ParticleCount(), 3 * 4);
}

TEST_F(ParticleSystemTest, EmissionOverDistanceFollowsTheMovementInWorldSpace) {
    ParticleSettings s = Steady(0.0f, 10.0f);
    s.RateOverDistance = 2.0f;
    s.Space = SimulationSpace::World;
    s.Shape = ParticleShape::Point;
    ParticleSystem& ps = Make(s);
    Transform& t = ps.GetTransform();
    t.SetPosition({0, -10, 0}); // parked out of sight before it plays
    ps.Play();
    // The object moves 10 units between two calls of Play. Counted from the first one, that would
    // emit 20 particles; the second Play has to start again from the new position.
    t.SetPosition({0, 0, 0});
    ps.Stop();
    app.RunFrames(1);
    ps.Play();
    app.RunFrames(1);
    EXPECT_EQ(ps.ParticleCount(), 0) << "playing starts counting from where the object is";

    for (int i = 1; i <= 10; ++i) {
        // Half a unit per frame at 2 per unit makes one particle a frame.
        t.SetPosition({0.5f * static_cast<float>(i), 0, 0});
        app.RunFrames(1);
    }
    EXPECT_EQ(ps.ParticleCount(), 10) << "5 units at 2 per unit";
    for (const Particle& p : ps.Particles()) {
        EXPECT_GT(p.Position.x, 0.0f);
        EXPECT_LE(p.Position.x, 5.0f + 1e-4f);
    }
    // World space: moving the object leaves emitted particles where they are.
    const glm::vec3 first = ps.Particles()[0].Position;
    // Stopped first, or the jump of 95 units would itself emit particles.
    ps.Stop();
    t.SetPosition({100, 0, 0});
    app.RunFrames(1);
    EXPECT_EQ(ps.Particles()[0].Position, first);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    ParticleSettings s;
    s.RateOverTime = 30.0f;
    s.StartLifetime = {1.0f, 3.0f};
    s.StartSpeed = {1.0f, 4.0f};
    s.StartSize = {0.1f, 0.4f};
    s.GravityModifier = 0.5f;
    s.Shape = ParticleShape::Cone;
    s.ColorOverLifetime = Gradient::TwoColors(Color::White(), Color::Clear());
    s.SizeOverLifetime = Curve::Linear(0, 1, 1, 0);
    // Seeds, plays for 0.8 s and returns a copy of the particles, since the system that holds them
    // is destroyed before the next run. The shortest lifetime is 1 s, so none has died by then.
    auto run = [&](std::uint64_t seed) {
        Random::Seed(seed);
        ParticleSystem& ps = Make(s);
        ps.Play();
        app.RunFrames(40);
        std::vector<Particle> copy(ps.Particles().begin(), ps.Particles().end());
        scene.Destroy(ps.GetGameObject());
        // Destroy takes effect in the course of a frame, so this one removes the old system before
        // the next run seeds Random again.
        app.RunFrames(1);
        return copy;
    };
    const auto a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // Another seed may change the number of particles or just their positions; either one counts
    // as a difference.
    bool differs = a.size() != c.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Position, b[i].Position);
        EXPECT_EQ(a[i].Size, b[i].Size);
        EXPECT_EQ(a[i].Color, b[i].Color);
        if (i < c.size() && a[i].Position != c[i].Position) differs = true;
        EXPECT_LT(a[i].Size, a[i].StartSize) << "size over lifetime shrinks them";
        EXPECT_LT(a[i].Color.a, 1.0f) << "colour over lifetime fades them";
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, ReadParticlesAreWhereGravityHasTakenThemWhateverTheFramesInBetween) {
    ParticleSettings s = Steady(0.0f, 4.0f);
    s.StartSpeed = 2.0f;
    s.GravityModifier = 1.0f;
    s.Shape = ParticleShape::Cone;
    // With no angle and no radius the cone sends the particle straight along z from the object's
    // position, so its path can be worked out by hand.
    s.ConeAngle = 0.0f;
    s.ShapeRadius = 0.0f;
    s.Space = SimulationSpace::World;
    s.ColorOverLifetime = Gradient::TwoColors(Color::White(), Color::Clear());
    s.SizeOverLifetime = Curve::Linear(0, 1, 1, 0);
    ParticleSystem& ps = Make(s);
    ps.GetTransform().SetPosition({1, 10, 0});
    ps.Emit(1);
    // Read once early, then not for a while (as an effect out of view is not drawn): the late
    // read is still exact.
    app.RunFrames(25);
    EXPECT_NEAR(ps.Particles()[0].Position.z, 1.0f, 1e-4f);
    app.RunFrames(25);
    ASSERT_EQ(ps.ParticleCount(), 1);
    const Particle& p = ps.Particles()[0];
    const float t = 1.0f; // 50 frames at 50 per second
    EXPECT_NEAR(p.Position.x, 1.0f, 1e-4f);
    // Falls 4.905 to a height of 5.095. Adding up velocity frame by frame, with each step's new
    // velocity, would fall about 5.003 instead, far outside the tolerance, so the position has to
    // come from the age and not from the number of steps.
    EXPECT_NEAR(p.Position.y, 10.0f - 0.5f * 9.81f * t * t, 1e-3f);
    EXPECT_NEAR(p.Position.z, 2.0f * t, 1e-3f);
    EXPECT_NEAR(p.Velocity.y, -9.81f * t, 1e-3f);
    // One second of a lifetime of 4 s: both curves run from 1 down to 0, which leaves 0.75.
    EXPECT_NEAR(p.Color.a, 0.75f, 1e-3f) << "a quarter of its life";
    EXPECT_NEAR(p.Size, 0.75f, 1e-3f);
}

TEST_F(ParticleSystemTest, ADestroyedSystemLeavesItsBufferToTheNextOfItsSize) {
    ParticleSettings s = Steady(0.0f, 10.0f);
    s.MaxParticles = 37; // a size no other test uses
    ParticleSystem& first = Make(s);
    first.Emit(5);
    const Particle* buffer = first.Particles().data();
    scene.Destroy(first.GetGameObject());
    // Lets the destruction happen, so that the buffer is given up before the second system asks
    // for one.
    app.RunFrames(1);
    // Had the buffer gone back to the heap, a block of its size taken now would be that one.
    const std::vector<Particle> squatter(37);

    ParticleSystem& second = Make(s);
    EXPECT_EQ(second.ParticleCount(), 0) << "nothing of the old system's particles comes along";
    second.Emit(3);
    EXPECT_EQ(second.Particles().data(), buffer);
    EXPECT_EQ(second.ParticleCount(), 3);

    // Growing keeps the live particles.
    second.Settings().MaxParticles = 50;
    // Held by value, because growing from 37 to 50 may move the particles to another buffer.
    const glm::vec3 kept = second.Particles()[2].Position;
    second.Emit(1);
    ASSERT_EQ(second.ParticleCount(), 4);
    EXPECT_EQ(second.Particles()[2].Position, kept);
}

TEST_F(ParticleSystemTest, SharedSettingsServeEverySystemUntilOneIsEdited) {
    auto shared = std::make_shared<ParticleSettings>(Steady(0.0f, 1.0f));
    shared->Bursts = {{0.0f, 4}};
    shared->Looping = false;
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    auto& first = a.AddComponent<ParticleSystem>();
    auto& second = b.AddComponent<ParticleSystem>();
    first.ShareSettings(shared);
    second.ShareSettings(shared);
    // as_const picks the reading overload. The plain Settings() on a shared set gives the system a
    // copy of its own, and the addresses would then differ.
    EXPECT_EQ(&std::as_const(first).Settings(), &std::as_const(second).Settings()) << "one set of settings, not two copies";

    // This non-const access is what separates the second system from the shared set, even before
    // the assignment.
    second.Settings().Bursts = {{0.0f, 9}};
    EXPECT_EQ(shared->Bursts[0].Count, 4) << "editing one system never changes the others";
    EXPECT_EQ(std::as_const(first).Settings().Bursts[0].Count, 4);
    first.Play();
    second.Play();
    app.RunFrames(1);
    EXPECT_EQ(first.ParticleCount(), 4);
    EXPECT_EQ(second.ParticleCount(), 9);
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndDeactivation) {
    // Built without Make, which would stop the system and hide what happens on awake.
    GameObject& o = scene.CreateObject("trail");
    auto& ps = o.AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps.IsPlaying()) << "plays on awake by default";
    app.RunFrames(10);
    EXPECT_GT(ps.ParticleCount(), 0);
    // Checked without running a frame: deactivating clears the particles and ends playing at once,
    // and reactivating starts it again.
    o.SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    o.SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
}

} // namespace
} // namespace Engine
