#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Curve.h"
#include "engine/render/Color.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"

namespace Engine {

class RenderWorld;

/// Where new particles start, in the system's own space. Cone and Point emit along local +z.
enum class ParticleShape {
    /// From the origin in every direction.
    Point,
    /// From inside a ball of `ShapeRadius`, outwards.
    Sphere,
    /// From a disc of `ShapeRadius` in the local xy plane, along +z, spreading up to `ConeAngle`
    /// degrees at the disc's rim.
    Cone,
    /// From a disc of `ShapeRadius` in the local xz plane (flat at zero rotation), outwards in it.
    Circle,
};

/// Whether live particles move with the system's object (Local) or stay where they were emitted
/// (World, what trails need).
enum class SimulationSpace { Local, World };

/// A value drawn uniformly between two constants for each particle.
struct FloatRange {
    float Min = 0.0f;
    float Max = 0.0f;

    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : Min(value), Max(value) {}
    constexpr FloatRange(float min, float max) : Min(min), Max(max) {}
};

/// `Count` particles at once, `Time` seconds into each cycle of the system (0 <= Time < Duration).
struct ParticleBurst {
    float Time = 0.0f;
    int Count = 10;
};

struct ParticleSettings {
    /// Length of one emission cycle in seconds.
    float Duration = 5.0f;
    /// Cycles repeat; otherwise emission stops after one.
    bool Looping = true;
    /// Starts playing whenever it becomes enabled and active.
    bool PlayOnAwake = true;
    /// Seconds.
    FloatRange StartLifetime{5.0f};
    /// World units per second along the shape's direction.
    FloatRange StartSpeed{5.0f};
    /// World units across.
    FloatRange StartSize{1.0f};
    Color StartColor = Color::White();
    /// Multiplies the world's gravity (9.81 units per second squared, downwards).
    float GravityModifier = 0.0f;
    /// Particles per second while emitting.
    float RateOverTime = 10.0f;
    /// Particles per world unit the system's object moves while emitting.
    float RateOverDistance = 0.0f;
    /// A move longer than this (world units) within one frame is a jump to a new place, not a
    /// path: it emits nothing over distance (a trail put in place under a car draws no line from
    /// where it waited). 0: no limit.
    float MaxDistancePerFrame = 0.0f;
    std::vector<ParticleBurst> Bursts;
    ParticleShape Shape = ParticleShape::Cone;
    float ShapeRadius = 1.0f;
    /// Degrees.
    float ConeAngle = 25.0f;
    SimulationSpace Space = SimulationSpace::Local;
    /// Live particles beyond this are not emitted. The buffer holds exactly this many.
    int MaxParticles = 1000;
    /// Multiplies the start colour, by age over lifetime (0..1). Empty: no change.
    Gradient ColorOverLifetime;
    /// Multiplies the start size, by age over lifetime (0..1). Empty: no change.
    Curve SizeOverLifetime;
};

/// One live particle, for a backend to draw as a camera-facing billboard. Positions and
/// velocities are in the simulation space: relative to the system's transform when Local, world
/// coordinates when World.
///
/// Position, Velocity, Color and Size are worked out from the emission values and the age when
/// the particles are read (ParticleSystem::Particles), not on every frame: a system that nobody
/// draws (headless, or out of view) only ages its particles.
struct Particle {
    glm::vec3 Position{0.0f};
    glm::vec3 Velocity{0.0f};
    Engine::Color StartColor;
    /// Start colour times the colour over lifetime, now.
    Engine::Color Color;
    float StartSize = 1.0f;
    float Size = 1.0f;
    /// Seconds it lives in total, and seconds left.
    float Lifetime = 1.0f;
    float RemainingLifetime = 1.0f;
    /// Where and how fast it was emitted, in the simulation space.
    glm::vec3 EmitPosition{0.0f};
    glm::vec3 EmitVelocity{0.0f};
};

/// Emits and moves particles. It simulates every frame in LateUpdate (after the game has moved
/// things), with or without a window: emission and ageing run every frame, the particles' motion,
/// colour and size when they are read. A particle moves under constant gravity, so where it is
/// follows from where it started and its age. The particle buffer holds MaxParticles and is
/// allocated when the system first plays; a destroyed system leaves its buffer to the next one of
/// the same size, so effects that come and go take no new memory once the game has warmed up.
/// Random draws use Engine::Random's cosmetic stream, so a fixed seed repeats a run.
///
/// States: playing (emitting, and for a non-looping system also while its last particles live
/// after the cycle), stopped. Stop() ends emission but lets live particles finish; Clear() removes
/// them. When its object is deactivated (or it is disabled) the system stops and clears; with
/// PlayOnAwake it plays again when it comes back.
class ParticleSystem : public Component {
public:
    /// Editable at any time; a new MaxParticles takes effect at the next emission or frame (the
    /// buffer is reallocated then, keeping the particles that fit). Shared settings are copied
    /// for this system first: editing never changes another system.
    ParticleSettings& Settings();
    const ParticleSettings& Settings() const { return *settings; }
    /// Uses `shared` (which must not be null and is never changed through it) until the
    /// settings are edited. Effects made from one template share their template's settings, so
    /// making one copies no lists of bursts or keys.
    void ShareSettings(std::shared_ptr<const ParticleSettings> shared);

    /// What the backend draws the particles with. May be null: a default additive look.
    const std::shared_ptr<Material>& GetMaterial() const { return material; }
    void SetMaterial(std::shared_ptr<Material> value) { material = std::move(value); }

    /// Starts a new cycle (no effect while already playing).
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every live particle (emission goes on if playing).
    void Clear();
    /// Emits `count` particles now, playing or not, as far as the buffer has room.
    void Emit(int count);

    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    /// Emitting, or some particle still alive.
    bool IsAlive() const { return emitting || count > 0; }
    int ParticleCount() const { return count; }
    /// The live particles, with their motion, colour and size brought up to date.
    std::span<const Particle> Particles() const;
    /// Seconds into the current cycle.
    float Time() const { return cycleTime; }

    /// Makes buffers for `maxParticles` particles ready (up to `count` spare of that size), for
    /// systems that will be made in play: content that spawns effects over and over calls it as it
    /// loads, so the first effects of a match take no new memory either.
    static void PrepareBuffers(int maxParticles, int count);

    /// Advances the system by `deltaSeconds` (LateUpdate calls it with the frame's game time).
    void Simulate(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    ParticleSystem();
    ~ParticleSystem() override;

private:
    friend class RenderWorld;

    void EnsureCapacity();
    void FireBursts(float from, float to);
    /// One new particle emitted from `origin` (world space).
    void Spawn(const glm::vec3& origin);
    void EmitAt(int n, const glm::vec3& from, const glm::vec3& to);
    /// Works out Position, Velocity, Color and Size of every live particle from its age.
    void UpdateLooks() const;

    /// What the system runs with: shared with others, or `owned` once edited.
    std::shared_ptr<const ParticleSettings> settings;
    std::shared_ptr<ParticleSettings> owned;
    std::shared_ptr<Material> material;
    // Mutable: reading the particles brings their looks up to date (main thread only).
    mutable std::vector<Particle> particles;
    mutable bool looksStale = false;
    int count = 0;
    bool playing = false;
    bool emitting = false;
    float cycleTime = 0.0f;
    float timeAccumulator = 0.0f;
    float distanceAccumulator = 0.0f;
    glm::vec3 lastWorldPosition{0.0f};
    RenderWorld* world = nullptr;
    int worldSlot = -1;
};

} // namespace Engine
