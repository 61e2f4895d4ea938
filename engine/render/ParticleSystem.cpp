/*
 * Runs particle effects on the CPU in a fixed-size buffer whose first `count` entries are alive.
 * Each frame LateUpdate ages the live particles, then spawns new ones from bursts, elapsed time
 * and distance moved. A particle stores how it was emitted and how long it has left; its place,
 * velocity, colour and size are worked out from these when Particles() is read after a change,
 * which `looksStale` tracks. Settings are shared between systems until one edits its own, and
 * buffers pass from system to system through a common store.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/RenderWorld.h"

namespace Engine {
namespace {

constexpr float Gravity = 9.81f;

// A range with equal ends takes nothing from the random sequence.
float Draw(const FloatRange& range) { return range.Min == range.Max ? range.Min : Random::Cosmetic().Range(range.Min, range.Max); }

// Uniform over the sphere, because bands of equal height have equal area: z is drawn evenly and r
// is the circle's radius there, so z = 0.6 gives r = 0.8. The max guards the root against rounding
// below zero.
glm::vec3 RandomDirection() {
    const float z = Random::Cosmetic().Range(-1.0f, 1.0f);
    const float phi = Random::Cosmetic().Range(0.0f, 2.0f * Mathf::Pi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

/// A start offset and direction in the system's own space.
void SampleShape(const ParticleSettings& s, glm::vec3& offset, glm::vec3& direction) {
    const float radius = std::max(s.ShapeRadius, 0.0f);
    switch (s.Shape) {
    case ParticleShape::Point:
        offset = glm::vec3(0.0f);
        direction = RandomDirection();
        return;
    case ParticleShape::Sphere:
        direction = RandomDirection();
        // The cube root spreads starts evenly through the volume: the inner half of the radius
        // holds an eighth of it, and a draw of 0.125 lands at 0.5.
        offset = direction * (radius * std::cbrt(Random::Cosmetic().Value()));
        return;
    case ParticleShape::Cone: {
        // The square root does the same for a disc, where a draw of 0.25 lands at half the radius.
        // The cone opens along +z; at that half radius a 30 degree cone tilts by 15.
        const float fraction = std::sqrt(Random::Cosmetic().Value());
        const float phi = Random::Cosmetic().Range(0.0f, 2.0f * Mathf::Pi);
        offset = glm::vec3(std::cos(phi), std::sin(phi), 0.0f) * (radius * fraction);
        // Particles from the rim lean out by the full angle, those from the centre go straight.
        const float tilt = std::clamp(s.ConeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad * fraction;
        direction = {std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt)};
        return;
    }
    case ParticleShape::Circle: {
        const float fraction = std::sqrt(Random::Cosmetic().Value());
        const float phi = Random::Cosmetic().Range(0.0f, 2.0f * Mathf::Pi);
        direction = {std::cos(phi), 0.0f, std::sin(phi)};
        offset = direction * (radius * fraction);
        return;
    }
    }
}

/// Buffers left by destroyed systems, by size, for the next system of that size. Effects are
/// made and destroyed all through a match (a puff of dust at every jump); with this they reuse
/// the same few buffers. Bounded, so a burst of unusual sizes cannot pin memory for ever.
class SpareBuffers {
public:
    static SpareBuffers& Instance() {
        // Never destroyed: systems in objects that outlive main's locals may still give theirs.
        static SpareBuffers* const spares = new SpareBuffers();
        return *spares;
    }

    /// A buffer of exactly `size` particles, reused when one is spare.
    std::vector<Particle> Take(std::size_t size) {
        // Filled slots stay packed at the front, so the last one moves into the gap. A reused
        // buffer still holds old particles; the taker's own count says which entries are alive.
        for (std::size_t i = 0; i < count; ++i) {
            if (buffers[i].size() != size) continue;
            std::vector<Particle> taken = std::move(buffers[i]);
            buffers[i] = std::move(buffers[--count]);
            return taken;
        }
        return std::vector<Particle>(size);
    }

    void Give(std::vector<Particle>&& buffer) {
        // A refused buffer is left with the caller, whose vector then frees it.
        if (buffer.empty() || count == buffers.size()) return;
        buffers[count++] = std::move(buffer);
    }

    /// Spare buffers of exactly `size` particles.
    std::size_t CountOf(std::size_t size) const {
        return static_cast<std::size_t>(
            std::count_if(buffers.begin(), buffers.begin() + static_cast<std::ptrdiff_t>(count),
                          [size](const std::vector<Particle>& b) { return b.size() == size; }));
    }
    bool Full() const { return count == buffers.size(); }

private:
    std::array<std::vector<Particle>, 128> buffers;
    std::size_t count = 0;
};

/// Every system starts from these, shared, until its settings are given or edited.
const std::shared_ptr<const ParticleSettings>& DefaultSettings() {
    static const auto* const defaults = new std::shared_ptr<const ParticleSettings>(std::make_shared<ParticleSettings>());
    return *defaults;
}

} // namespace

ParticleSystem::ParticleSystem() : settings(DefaultSettings()) {}

ParticleSystem::~ParticleSystem() { SpareBuffers::Instance().Give(std::move(particles)); }

// Tops the store up to `count` buffers of this size: with 4 already spare, asking for 10 makes 6.
// It ends early once the store is full, since Give would turn the rest away.
void ParticleSystem::PrepareBuffers(int maxParticles, int count) {
    if (maxParticles <= 0) return;
    SpareBuffers& spares = SpareBuffers::Instance();
    const auto size = static_cast<std::size_t>(maxParticles);
    for (std::size_t have = spares.CountOf(size); have < static_cast<std::size_t>(std::max(count, 0)) && !spares.Full(); ++have)
        spares.Give(std::vector<Particle>(size));
}

// Copies on the first edit, so other holders of the shared settings see no change. `settings` then
// points at the same copy and edits show at once. Don't keep the reference past ShareSettings,
// which lets the copy go.
ParticleSettings& ParticleSystem::Settings() {
    if (!owned) {
        owned = std::make_shared<ParticleSettings>(*settings);
        settings = owned;
    }
    return *owned;
}

void ParticleSystem::ShareSettings(std::shared_ptr<const ParticleSettings> shared) {
    if (!shared) return;
    owned.reset();
    settings = std::move(shared);
}

// The buffer's size is the particle limit, so it must equal MaxParticles exactly. Shrinking from
// 100 to 50 with 80 alive keeps the first 50 and drops the rest. Run this before spawning, as
// settings may have changed since.
void ParticleSystem::EnsureCapacity() {
    const auto wanted = static_cast<std::size_t>(std::max(settings->MaxParticles, 0));
    if (particles.size() == wanted) return;
    std::vector<Particle> resized = SpareBuffers::Instance().Take(wanted);
    const std::size_t kept = std::min(static_cast<std::size_t>(count), wanted);
    std::copy_n(particles.begin(), kept, resized.begin());
    SpareBuffers::Instance().Give(std::move(particles));
    particles = std::move(resized);
    count = static_cast<int>(kept);
}

// Does nothing while playing, and a one-shot that has finished emitting still counts as playing
// until its last particle dies.
void ParticleSystem::Play() {
    if (playing) return;
    playing = true;
    emitting = true;
    cycleTime = 0.0f;
    timeAccumulator = 0.0f;
    distanceAccumulator = 0.0f;
    // Emission over distance counts from here, not from wherever the object was before.
    lastWorldPosition = GetTransform().Position();
    EnsureCapacity();
}

// Live particles are kept and go on ageing in Simulate; use Clear to remove them.
void ParticleSystem::Stop() {
    playing = false;
    emitting = false;
}

void ParticleSystem::Clear() { count = 0; }

// The span looks into this system's own buffer, so read it before the next simulation step or
// emission.
std::span<const Particle> ParticleSystem::Particles() const {
    if (looksStale) UpdateLooks();
    return {particles.data(), static_cast<std::size_t>(count)};
}

void ParticleSystem::UpdateLooks() const {
    looksStale = false;
    glm::vec3 gravity(0.0f, -Gravity * settings->GravityModifier, 0.0f);
    // Gravity points down in the world, so for particles kept in local space it is turned into the
    // object's axes first.
    if (settings->Space == SimulationSpace::Local) gravity = GetTransform().InverseTransformDirection(gravity);
    const bool colourChanges = !settings->ColorOverLifetime.Empty();
    const bool sizeChanges = settings->SizeOverLifetime.KeyCount() > 0;
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[static_cast<std::size_t>(i)];
        const float seconds = p.Lifetime - p.RemainingLifetime;
        p.Velocity = p.EmitVelocity + gravity * seconds;
        // Solved from the start rather than stepped, so the path doesn't depend on the frame rate.
        // Thrown up at 10 with full gravity, a particle after 1 s is 5.095 higher and still rising
        // at 0.19.
        p.Position = p.EmitPosition + (p.EmitVelocity + 0.5f * seconds * gravity) * seconds;
        const float age = 1.0f - p.RemainingLifetime / p.Lifetime;
        p.Color = colourChanges ? p.StartColor * settings->ColorOverLifetime.Evaluate(age) : p.StartColor;
        p.Size = sizeChanges ? p.StartSize * settings->SizeOverLifetime.Evaluate(age) : p.StartSize;
    }
}

// Works whether or not the system is playing, and stops quietly when the buffer is full.
void ParticleSystem::Emit(int n) {
    EnsureCapacity();
    const glm::vec3 here = GetTransform().Position();
    for (int i = 0; i < n && count < static_cast<int>(particles.size()); ++i) Spawn(here);
}

void ParticleSystem::Spawn(const glm::vec3& origin) {
    if (count >= static_cast<int>(particles.size())) return;
    glm::vec3 offset, direction;
    SampleShape(*settings, offset, direction);
    const Transform& t = GetTransform();
    Particle& p = particles[static_cast<std::size_t>(count++)];
    const float speed = Draw(settings->StartSpeed);
    // `origin` is a world position in both cases. World particles keep the path they were given
    // when the object moves on; local ones are stored relative to it.
    if (settings->Space == SimulationSpace::World) {
        p.EmitPosition = origin + t.TransformDirection(offset);
        p.EmitVelocity = t.TransformDirection(direction) * speed;
    } else {
        p.EmitPosition = t.InverseTransformPoint(origin) + offset;
        p.EmitVelocity = direction * speed;
    }
    // The floor keeps UpdateLooks from dividing by a zero lifetime.
    p.Lifetime = p.RemainingLifetime = std::max(Draw(settings->StartLifetime), 1e-4f);
    p.StartSize = Draw(settings->StartSize);
    p.StartColor = settings->StartColor;
    looksStale = true;
}

// With n = 4 the particles sit at 1/4, 1/2, 3/4 and the end of the path. The start is left out
// because the previous frame's path ended there.
void ParticleSystem::EmitAt(int n, const glm::vec3& from, const glm::vec3& to) {
    // Spread along the path moved this frame, so that a fast trail stays continuous.
    for (int k = 0; k < n; ++k) Spawn(from + (to - from) * (static_cast<float>(k + 1) / static_cast<float>(n)));
}

void ParticleSystem::FireBursts(float from, float to) {
    const glm::vec3 here = GetTransform().Position();
    for (const ParticleBurst& b : settings->Bursts)
        if (b.Time >= from && b.Time < to)
            for (int i = 0; i < b.Count; ++i) Spawn(here);
}

// Ageing comes before spawning, so that dead particles free their places and new ones don't lose a
// frame of life at birth.
void ParticleSystem::Simulate(float dt) {
    EnsureCapacity();
    if (dt < 0.0f) dt = 0.0f;
    const Transform& t = GetTransform();

    // Age the live ones; a dead particle takes the last one's place. Where they are now is
    // worked out when they are read.
    if (count > 0) looksStale = true;
    // `i` stays put after a removal, because the particle moved into the gap has yet to be aged.
    // Order in the buffer is not kept.
    for (int i = 0; i < count;) {
        Particle& p = particles[static_cast<std::size_t>(i)];
        p.RemainingLifetime -= dt;
        if (p.RemainingLifetime <= 0.0f) {
            p = particles[static_cast<std::size_t>(--count)];
            continue;
        }
        ++i;
    }

    const glm::vec3 here = t.Position();
    if (emitting) {
        const float duration = std::max(settings->Duration, 1e-3f);
        float remaining = dt;
        float emittingTime = 0.0f;
        // Walk the frame's time cycle by cycle, so that each cycle fires its bursts once.
        while (remaining > 0.0f) {
            // With duration 1, cycleTime 0.9 and dt 0.3, a looping system fires bursts over 0.9 to
            // 1.0, then over 0 to 0.2; a one-shot stops at 1.0 and counts only 0.1 of emitting
            // time.
            const float left = duration - cycleTime;
            const bool cycleEnds = remaining >= left;
            const float step = cycleEnds ? left : remaining;
            FireBursts(cycleTime, cycleTime + step);
            emittingTime += step;
            remaining -= step;
            cycleTime += step;
            if (!cycleEnds) break;
            if (!settings->Looping) {
                emitting = false;
                cycleTime = duration;
                break;
            }
            cycleTime = 0.0f;
        }

        // The fraction is carried over, or low rates would never emit: 10 a second at 0.016 s adds
        // 0.16 a frame, so the seventh frame reaches 1.12, spawns one and keeps 0.12.
        timeAccumulator += settings->RateOverTime * emittingTime;
        const int byTime = static_cast<int>(timeAccumulator);
        timeAccumulator -= static_cast<float>(byTime);
        for (int i = 0; i < byTime; ++i) Spawn(here);

        const float moved = glm::length(here - lastWorldPosition);
        // A longer move than the limit counts as a teleport and leaves no trail; a limit of 0
        // turns the test off.
        const bool jumped = settings->MaxDistancePerFrame > 0.0f && moved > settings->MaxDistancePerFrame;
        if (settings->RateOverDistance > 0.0f && !jumped) {
            distanceAccumulator += moved * settings->RateOverDistance;
            const int byDistance = static_cast<int>(distanceAccumulator);
            distanceAccumulator -= static_cast<float>(byDistance);
            EmitAt(byDistance, lastWorldPosition, here);
        }
    }
    // Updated even after a jump or while not emitting, so that distance is measured from the
    // latest frame.
    lastWorldPosition = here;

    // A finished one-shot stops once its last particle is gone.
    if (playing && !emitting && count == 0) playing = false;
}

void ParticleSystem::LateUpdate() { Simulate(Time::DeltaTime()); }

void ParticleSystem::OnEnable() {
    world = &GetScene().System<RenderWorld>();
    world->Join(world->particleSystems, *this, worldSlot);
    lastWorldPosition = GetTransform().Position();
    if (settings->PlayOnAwake) Play();
}

// Live particles go too, so enabling again starts empty. `world` is set in OnEnable, hence the
// test.
void ParticleSystem::OnDisable() {
    Stop();
    Clear();
    if (world) world->Leave(world->particleSystems, worldSlot);
}

} // namespace Engine
