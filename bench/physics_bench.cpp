// The cost of one physics step on the match field: N × N hexagon tiles at rest (kinematic, as the
// field's tiles are) with 6 car-sized boxes driving on it, each with a trigger volume under it.
// The same step runs through the engine (a scene, its physics world, components driving the cars)
// and in a bare Bullet world holding the same bodies with the best settings and no engine layer,
// so the difference is what the engine layer costs. Also: the bare step with every tile kept awake
// and with every body's bounds refreshed, and the cost of a ray query.
//
// The tile cycle: the same field while tiles sink, hide, come back and rise as in a match, with
// six floor probes a step, counting every heap allocation (global new, and Bullet's own allocator).
//
// Wall time: the Google Benchmark runs (each reports the median step as `median_us`).
// Instructions: `physics_bench --count <variant> <N> <steps>` runs that many steps (or rays) with
// callgrind collecting only inside them; variants engine, engine-awake, bare, static, awake,
// bounds, ray, cycle. See bench/README.md for the command.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <valgrind/callgrind.h>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/math/Rotation.h"

using namespace Engine;

// ---- Counting heap allocations: every form of global new, and Bullet's allocator. ----

namespace {
// The two counts do not overlap: Bullet's blocks come straight from malloc in BulletAllocate and
// do not pass through global new. BM_TileCycle reports how much each grew per step.
std::uint64_t heapAllocations = 0;
std::uint64_t bulletAllocations = 0;

void* CountedAllocate(std::size_t size) {
    ++heapAllocations;
    // Global new must return a non-null pointer even for 0 bytes, while malloc(0) may return null.
    // Asking for 1 byte keeps such a request from being taken for a failure and throwing.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++heapAllocations;
    const auto a = static_cast<std::size_t>(alignment);
    // aligned_alloc gets a size that is a multiple of the alignment, so the request is rounded up:
    // 100 bytes at alignment 64 become (100 + 63) / 64 * 64 = 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* BulletAllocate(std::size_t size) {
    ++bulletAllocations;
    return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }
} // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++heapAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++heapAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) { return CountedAllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return CountedAllocateAligned(size, alignment); }
// Every delete form ends in free, which takes blocks from malloc and aligned_alloc alike, so it
// does not matter which form of new made them.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr float StepSeconds = 0.02f;
constexpr float TileRadius = 1.0f;
constexpr float TileHeight = 0.5f;
constexpr int CarCount = 6;
const glm::vec3 CarSize{0.9f, 0.5f, 1.6f};
const glm::vec3 SensorSize{0.6f, 0.3f, 1.0f};
constexpr float CarMass = 1.0f;
constexpr float CarPush = 12.0f;
constexpr float CarTopSpeed = 4.0f;
constexpr float CarGrip = 4.0f;
constexpr float CarTurnDegreesPerStep = 5.0f;

std::vector<glm::vec3> PrismPoints() {
    std::vector<glm::vec3> points;
    for (int k = 0; k < 6; ++k) {
        const float a = glm::radians(60.0f * static_cast<float>(k));
        points.push_back({TileRadius * std::sin(a), -TileHeight / 2, TileRadius * std::cos(a)});
        points.push_back({TileRadius * std::sin(a), TileHeight / 2, TileRadius * std::cos(a)});
    }
    return points;
}

/// Tile centres in the field's layout: rows along x, odd rows shifted by half a tile.
std::vector<glm::vec3> TilePositions(int n) {
    std::vector<glm::vec3> positions;
    const float width = TileRadius * 1.7320508f;
    // Integer division puts the start half the tiles before the origin: n = 10 gives -5, n = 13
    // gives -6. For n = 10 the rows then run from z = 1 - 7.5 = -6.5 to -6.5 + 9 × 1.5 = 7.
    const float a = static_cast<float>(-(n / 2));
    float z = TileRadius + 1.5f * TileRadius * a;
    for (int i = 0; i < n; ++i) {
        float x = width * a + (i % 2 ? width / 2 : 0.0f);
        for (int j = 0; j < n; ++j) {
            positions.push_back({x, 0.0f, z});
            x += width;
        }
        z += 1.5f * TileRadius;
    }
    return positions;
}

// The six starts lie 60 degrees apart on an ellipse reaching 2 m along x and 2.5 m along z, near
// the centre so that they fit on small fields. The height is 0.25 + 0.25 + 0.01 = 0.51, which
// leaves 1 cm between a car's underside and the tile tops at 0.25.
glm::vec3 CarStart(int i) {
    const float a = glm::radians(60.0f * static_cast<float>(i));
    return {2.0f * std::sin(a), TileHeight / 2 + CarSize.y / 2 + 0.01f, 2.5f * std::cos(a)};
}

/// Where car i steers at step k: a point going round its start on a circle, so that no car
/// wanders off even the smallest field however long the benchmark runs.
glm::vec3 CarTarget(int i, std::uint64_t step) {
    // The point moves 4 degrees a step, below the 5 a car can turn, and is round after 90 steps.
    // Adding i radians gives each car its own place on its circle. The result depends on nothing
    // but i and step, so both worlds steer at the same points.
    const float a = glm::radians(CarTurnDegreesPerStep * 0.8f * static_cast<float>(step)) + static_cast<float>(i);
    return CarStart(i) + glm::vec3(1.5f * std::sin(a), 0.0f, 1.5f * std::cos(a));
}

/// The turn towards the target, at most CarTurnDegreesPerStep, positive towards the right.
float SteerDegrees(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& target) {
    const glm::vec3 to = target - position;
    // The signed angle comes from the cross and dot products of the horizontal parts; height plays
    // no role. With forward (0, 0, 1) and the target straight along +x it is 90 degrees and is cut
    // to 5. A car exactly at its target gets atan2(0, 0) = 0 and keeps its heading.
    const float wanted = glm::degrees(std::atan2(forward.z * to.x - forward.x * to.z, forward.x * to.x + forward.z * to.z));
    return std::clamp(wanted, -CarTurnDegreesPerStep, CarTurnDegreesPerStep);
}

/// The arcade push both worlds apply: forward force under the top speed, grip against sliding.
glm::vec3 DriveForce(const glm::vec3& velocity, const glm::vec3& forward, const glm::vec3& right) {
    // The whole velocity counts, its vertical part too, so a car falling at 4 m/s or more gets
    // neither push nor grip.
    if (glm::dot(velocity, velocity) >= CarTopSpeed * CarTopSpeed) return glm::vec3(0.0f);
    const float slide = glm::dot(velocity, right);
    return forward * CarPush * CarMass - right * slide * CarGrip;
}

// ---- Through the engine ----

class Driver : public Component {
public:
    explicit Driver(int index) : index(index) {}
    // EngineField adds the Rigidbody before the Driver, so the look-up finds it. FixedUpdate uses
    // the pointer without a check.
    void Awake() override { body = GetComponent<Rigidbody>(); }
    void FixedUpdate() override {
        Transform& t = GetTransform();
        // The car turns first and the force is then taken from its new axes, an order
        // BareField::Step keeps too. step++ hands over the old value, so the first step steers for
        // step 0 in both worlds.
        t.Rotate(glm::vec3(0, 1, 0), SteerDegrees(t.Position(), t.Forward(), CarTarget(index, step++)));
        body->AddForce(DriveForce(body->Velocity(), t.Forward(), t.Right()));
    }

private:
    int index;
    std::uint64_t step = 0;
    Rigidbody* body = nullptr;
};

// The cars and tiles lists only point to what the scene made, so they hold while the scene lives
// and no object is destroyed; TileCycle switches tiles off and on instead. Sizes, poses and masses
// here must match BareField, or the difference in time no longer shows the engine layer alone.
struct EngineField {
    explicit EngineField(int n, bool tilesSleep = true) {
        GameObject& ground = scene.CreateObject("ground");
        ground.GetTransform().SetPosition({0, -20, 0});
        ground.AddComponent<PlaneCollider>();
        const std::vector<glm::vec3> points = PrismPoints();
        for (const glm::vec3& p : TilePositions(n)) {
            GameObject& tile = scene.CreateObject("tile");
            tile.GetTransform().SetPositionAndRotation(p, Rotation::Euler({0, 90, 0}));
            auto& body = tile.AddComponent<Rigidbody>();
            body.SetIsKinematic(true);
            body.SetSleepingAllowed(tilesSleep);
            tile.AddComponent<ConvexHullCollider>().SetPoints(points);
            tiles.push_back(&tile);
        }
        for (int i = 0; i < CarCount; ++i) {
            GameObject& car = scene.CreateObject("car");
            car.GetTransform().SetPositionAndRotation(CarStart(i), Rotation::Euler({0, 60.0f * static_cast<float>(i) + 90, 0}));
            auto& body = car.AddComponent<Rigidbody>();
            body.SetMass(CarMass);
            body.SetAngularDrag(0.0f);
            // Physics may not turn the car, only the Driver does. BareField gets the same with a
            // zero angular factor.
            body.SetConstraints(RigidbodyConstraints::FreezeRotation);
            body.SetSleepingAllowed(false);
            car.AddComponent<BoxCollider>().SetSize(CarSize);
            auto& sensor = car.AddComponent<BoxCollider>();
            // The sensor is centred on the car's underside and 0.3 high, so under a car at rest it
            // reaches 0.15 into the tile. As a trigger it does not hold the car up.
            sensor.SetIsTrigger(true);
            sensor.SetSize(SensorSize);
            sensor.SetCenter({0, -CarSize.y / 2, 0});
            car.AddComponent<Driver>(i);
            cars.push_back(&body);
        }
        scene.RunPendingStarts();
    }
    void Step() { scene.RunFixedStep(StepSeconds); }

    Scene scene{"bench"};
    std::vector<Rigidbody*> cars;
    std::vector<GameObject*> tiles;
};

/// Tiles going through the match's cycle: each sinks for SinkSteps, hides for HiddenSteps, comes
/// back where it vanished and rises for as long as it sank, then rests again. TilesPerStep new
/// tiles start each step, spread over the field; six floor probes per step, as the bots make.
struct TileCycle {
    // One tile's cycle takes 66 steps: ages 0 to 19 sink it by 20 × 0.05 = 1 m, at 20 it is
    // switched off, at 45 on again, and ages 46 to 65 raise it by the same 1 m. With at most 4
    // starts a step, no more than 264 tiles are in motion at once.
    static constexpr int SinkSteps = 20;
    static constexpr int HiddenSteps = 25;
    static constexpr int TilesPerStep = 4;
    static constexpr float SinkMetresPerStep = 0.05f;
    static constexpr int ProbesPerStep = 6;

    // field is declared before ages, so its tiles exist when ages takes their count. An age of -1
    // marks a tile at rest.
    explicit TileCycle(int n) : field(n), ages(field.tiles.size(), -1) {}

    void Step() {
        const int count = static_cast<int>(field.tiles.size());
        for (int k = 0; k < TilesPerStep; ++k) {
            // A linear congruential generator with a fixed seed: unsigned overflow wraps, so every
            // run picks the same tiles in the same order. The shift drops the low bits, which
            // repeat soonest in such a generator. count must not be 0, so n has to be at least 1.
            seed = seed * 1664525u + 1013904223u;
            const auto i = static_cast<std::size_t>((seed >> 8) % static_cast<std::uint32_t>(count));
            // A tile already in its cycle is left to finish it, so a step may start fewer than
            // four.
            if (ages[i] < 0) ages[i] = 0;
        }
        for (std::size_t i = 0; i < ages.size(); ++i) {
            if (ages[i] < 0) continue;
            GameObject& tile = *field.tiles[i];
            Transform& t = tile.GetTransform();
            // age is the value before the increment. The reset to -1 at the end of the rise has to
            // come after it, or it would be raised to 0 and the cycle would start again at once.
            const int age = ages[i]++;
            glm::vec3 p = t.Position();
            if (age < SinkSteps) {
                p.y -= SinkMetresPerStep;
                t.SetPosition(p);
            } else if (age == SinkSteps) {
                tile.SetActive(false);
            } else if (age == SinkSteps + HiddenSteps) {
                tile.SetActive(true);
            } else if (age > SinkSteps + HiddenSteps) {
                p.y += SinkMetresPerStep;
                t.SetPosition(p);
                if (age == 2 * SinkSteps + HiddenSteps) ages[i] = -1;
            }
        }
        // The tiles move before the physics step and the probes come after it, so each probe meets
        // the floor as this step left it.
        field.Step();
        PhysicsWorld& world = field.scene.System<PhysicsWorld>();
        for (int k = 0; k < ProbesPerStep; ++k) {
            seed = seed * 1664525u + 1013904223u;
            const auto i = static_cast<std::size_t>((seed >> 8) % static_cast<std::uint32_t>(count));
            // The probe starts 1.05 m above the tile's centre, a little to the side, and at 2 m
            // long ends 0.95 m below it. That is far above the ground plane, so the plane never
            // counts as a hit.
            const glm::vec3 above = field.tiles[i]->GetTransform().Position() + glm::vec3(0.3f, TileHeight / 2 + 0.8f, 0.2f);
            hits += world.Raycast(above, {0, -1, 0}, 2.0f).has_value();
        }
    }

    EngineField field;
    std::vector<int> ages;
    std::uint32_t seed = 777;
    std::uint64_t hits = 0;
};

// ---- Bare Bullet, the same bodies ----

struct BareField {
        /// Best: resting kinematic tiles asleep, bounds refreshed only for what moved. StaticTiles:
    /// tiles as static collision objects instead. The other two undo one of the best settings.
    enum class Mode { Best, AwakeTiles, RefreshAllBounds, StaticTiles };

    explicit BareField(int n, Mode mode = Mode::Best) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // When this is off, Bullet refreshes the bounds of active objects only, which spares the
        // sleeping tiles. Its own default is on.
        world.setForceUpdateAllAabbs(mode == Mode::RefreshAllBounds);
        ground.setCollisionShape(&plane);
        btTransform g;
        g.setIdentity();
        g.setOrigin(btVector3(0, -20, 0));
        ground.setWorldTransform(g);
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(&ground);
        ground.forceActivationState(ISLAND_SLEEPING);

        // false puts off the bounds while points are added. recalcLocalAabb then works them out
        // once, and after setMargin, because they include the margin.
        for (const glm::vec3& p : PrismPoints()) hull.addPoint(btVector3(p.x, p.y, p.z), false);
        hull.setMargin(0.01f);
        hull.recalcLocalAabb();
        hull.initializePolyhedralFeatures();
        const glm::quat turn = Rotation::Euler({0, 90, 0});
        for (const glm::vec3& p : TilePositions(n)) {
            if (mode == Mode::StaticTiles) {
                auto o = std::make_unique<btCollisionObject>();
                o->setCollisionShape(&hull);
                o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                o->setWorldTransform(btTransform(btQuaternion(turn.x, turn.y, turn.z, turn.w), btVector3(p.x, p.y, p.z)));
                world.addCollisionObject(o.get());
                o->forceActivationState(ISLAND_SLEEPING);
                objects.push_back(std::move(o));
                continue;
            }
            // Mass 0 makes Bullet mark the body static. The flag is swapped for the kinematic one
            // before addRigidBody, which looks at it when it files the body. There is no motion
            // state, so poses are set directly.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &hull);
            auto tile = std::make_unique<btRigidBody>(info);
            tile->setCollisionFlags((tile->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                        btCollisionObject::CF_KINEMATIC_OBJECT);
            tile->setWorldTransform(btTransform(btQuaternion(turn.x, turn.y, turn.z, turn.w), btVector3(p.x, p.y, p.z)));
            // Bullet derives a kinematic body's velocity from the difference between its
            // interpolation transform and its world transform. Were the first left at identity, an
            // awake tile's placing would look like a very fast move in the first step.
            tile->setInterpolationWorldTransform(tile->getWorldTransform());
            world.addRigidBody(tile.get());
            tile->forceActivationState(mode == Mode::AwakeTiles ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            tiles.push_back(std::move(tile));
        }

        carShape.setMargin(0.04f);
        carShape.initializePolyhedralFeatures();
        sensorShape.setMargin(std::min(0.04f, 0.2f * SensorSize.y / 2));
        sensorShape.initializePolyhedralFeatures();
        btVector3 inertia;
        carShape.calculateLocalInertia(CarMass, inertia);
        for (int i = 0; i < CarCount; ++i) {
            const glm::vec3 p = CarStart(i);
            const glm::quat q = Rotation::Euler({0, 60.0f * static_cast<float>(i) + 90, 0});
            btRigidBody::btRigidBodyConstructionInfo info(CarMass, nullptr, &carShape, inertia);
            auto car = std::make_unique<btRigidBody>(info);
            car->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
            car->setAngularFactor(btVector3(0, 0, 0));
            world.addRigidBody(car.get());
            car->forceActivationState(DISABLE_DEACTIVATION);
            auto sensor = std::make_unique<btCollisionObject>();
            sensor->setCollisionShape(&sensorShape);
            // Kinematic because Step places it by hand, and without contact response so that it
            // finds overlaps but pushes nothing.
            sensor->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            sensor->setWorldTransform(SensorPose(*car));
            // Sensors meet everything but each other; a car's own box is kept out by hand.
            world.addCollisionObject(sensor.get(), SensorGroup, btBroadphaseProxy::AllFilter & ~SensorGroup);
            sensor->forceActivationState(DISABLE_DEACTIVATION);
            car->setIgnoreCollisionCheck(sensor.get(), true);
            sensor->setIgnoreCollisionCheck(car.get(), true);
            cars.push_back(std::move(car));
            sensors.push_back(std::move(sensor));
        }
    }
    // Each object has to leave the world before it is freed. Members declared after world, the
    // bodies and shapes among them, are destroyed before it, so without this the world's own
    // destructor would walk over dangling pointers.
    ~BareField() {
        for (auto& s : sensors) world.removeCollisionObject(s.get());
        for (auto& c : cars) world.removeRigidBody(c.get());
        for (auto& t : tiles) world.removeRigidBody(t.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
        world.removeCollisionObject(&ground);
    }

    // Multiplying on the right applies the offset in the car's own frame, 0.25 m below its centre
    // whichever way it faces.
    static btTransform SensorPose(const btRigidBody& car) {
        btTransform offset;
        offset.setIdentity();
        offset.setOrigin(btVector3(0, -CarSize.y / 2, 0));
        return car.getWorldTransform() * offset;
    }

    void Step() {
        for (std::size_t i = 0; i < cars.size(); ++i) {
            btRigidBody* car = cars[i].get();
            btTransform pose = car->getWorldTransform();
            // before and o refer into pose and change with it, so the turn has to be worked out
            // before setRotation. Column 2 of the basis is the car's forward axis and column 0 its
            // right.
            const btMatrix3x3& before = pose.getBasis();
            const btVector3& o = pose.getOrigin();
            const float turn = SteerDegrees({o.x(), o.y(), o.z()}, {before[0][2], before[1][2], before[2][2]},
                                            CarTarget(static_cast<int>(i), step));
            pose.setRotation(pose.getRotation() * btQuaternion(btVector3(0, 1, 0), glm::radians(turn)));
            car->setWorldTransform(pose);
            car->setInterpolationWorldTransform(pose);
            const btMatrix3x3& basis = pose.getBasis();
            const glm::vec3 forward(basis[0][2], basis[1][2], basis[2][2]);
            const glm::vec3 right(basis[0][0], basis[1][0], basis[2][0]);
            const btVector3& v = car->getLinearVelocity();
            const glm::vec3 f = DriveForce({v.x(), v.y(), v.z()}, forward, right);
            car->applyCentralForce(btVector3(f.x, f.y, f.z));
        }
        // The sensors are objects of their own and do not follow the cars, so they are put at the
        // cars' poses just before the step.
        for (std::size_t i = 0; i < cars.size(); ++i) sensors[i]->setWorldTransform(SensorPose(*cars[i]));
        // With 0 as the substep limit Bullet takes exactly one step of the given length instead of
        // cutting saved-up time into fixed steps, so each call does one step's work.
        world.stepSimulation(StepSeconds, 0, StepSeconds);
        ++step;
    }

    // The first bit above the groups Bullet defines itself, which end at 32.
    static constexpr int SensorGroup = 64;
    // The order of the members matters: world holds pointers to the four before it, so they must
    // be built first and outlive it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btStaticPlaneShape plane{btVector3(0, 1, 0), 0.0f};
    btCollisionObject ground;
    btConvexHullShape hull;
    btBoxShape carShape{btVector3(CarSize.x / 2, CarSize.y / 2, CarSize.z / 2)};
    btBoxShape sensorShape{btVector3(SensorSize.x / 2, SensorSize.y / 2, SensorSize.z / 2)};
    std::vector<std::unique_ptr<btRigidBody>> tiles;
    std::vector<std::unique_ptr<btRigidBody>> cars;
    std::vector<std::unique_ptr<btCollisionObject>> sensors;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::uint64_t step = 0;
};

/// The cars land and get going before anything is measured.
constexpr int WarmUpSteps = 100;

// Any type with a Step() will do, so both worlds go through the same timing code. The warm-up runs
// before the benchmark loop and is not timed.
template <typename Field>
void MeasureSteps(benchmark::State& state, Field& field) {
    for (int i = 0; i < WarmUpSteps; ++i) field.Step();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        field.Step();
        const auto end = std::chrono::steady_clock::now();
        // Recording stops once the reserved space, at least 65536 entries, is full, so push_back
        // never reallocates during the run. Later steps still count towards the benchmark's own
        // time but not towards the median.
        if (micros.size() < micros.capacity()) micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["tiles"] = static_cast<double>(state.range(0) * state.range(0));
}

void BM_EngineStep(benchmark::State& state) {
    EngineField field(static_cast<int>(state.range(0)));
    MeasureSteps(state, field);
    state.counters["touching"] = field.scene.System<PhysicsWorld>().GetStatistics().TouchingPairs;
    // A car on the tiles has its centre near 0.25 + 0.25 = 0.5. A much lower value means that one
    // fell off and the run measured something other than six driving cars.
    float lowest = 1e9f;
    for (Rigidbody* car : field.cars) lowest = std::min(lowest, car->Position().y);
    state.counters["lowest_car_y"] = lowest;
}
BENCHMARK(BM_EngineStep)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

/// The same field with tiles that may never sleep (a template mistake): they can never rest.
void BM_EngineStepTilesAwake(benchmark::State& state) {
    EngineField field(static_cast<int>(state.range(0)), false);
    MeasureSteps(state, field);
}
BENCHMARK(BM_EngineStepTilesAwake)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BareStep(benchmark::State& state) {
    BareField field(static_cast<int>(state.range(0)));
    MeasureSteps(state, field);
    float lowest = 1e9f;
    for (auto& car : field.cars) lowest = std::min(lowest, car->getWorldTransform().getOrigin().y());
    state.counters["lowest_car_y"] = lowest;
}
BENCHMARK(BM_BareStep)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BareStepStaticTiles(benchmark::State& state) {
    BareField field(static_cast<int>(state.range(0)), BareField::Mode::StaticTiles);
    MeasureSteps(state, field);
}
BENCHMARK(BM_BareStepStaticTiles)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BareStepTilesAwake(benchmark::State& state) {
    BareField field(static_cast<int>(state.range(0)), BareField::Mode::AwakeTiles);
    MeasureSteps(state, field);
}
BENCHMARK(BM_BareStepTilesAwake)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BareStepAllBoundsRefreshed(benchmark::State& state) {
    BareField field(static_cast<int>(state.range(0)), BareField::Mode::RefreshAllBounds);
    MeasureSteps(state, field);
}
BENCHMARK(BM_BareStepAllBoundsRefreshed)->Arg(100)->Unit(benchmark::kMicrosecond);

/// Steps of the cycling field, each with its probes: median and mean (a periodic rebuild shows in
/// the mean, not the median), and heap allocations per step once the cycle runs.
void BM_TileCycle(benchmark::State& state) {
    TileCycle cycle(static_cast<int>(state.range(0)));
    // Long enough for every kind of step to have happened and every list to have grown.
    for (int i = 0; i < 4 * WarmUpSteps; ++i) cycle.Step();
    std::vector<double> micros;
    // Reserved before the counters are read, and never outgrown, so this list adds nothing to the
    // allocations counted.
    micros.reserve(1 << 16);
    double total = 0.0;
    std::int64_t steps = 0;
    // The counts run from program start, so the building of the field and the warm-up are taken
    // off here. At 66 steps a cycle, the 400 steps before this cover about six cycles.
    const std::uint64_t heapBefore = heapAllocations, bulletBefore = bulletAllocations;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        cycle.Step();
        const auto end = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(end - start).count();
        total += us;
        ++steps;
        if (micros.size() < micros.capacity()) micros.push_back(us);
    }
    std::sort(micros.begin(), micros.end());
    const double perStep = steps > 0 ? 1.0 / static_cast<double>(steps) : 0.0;
    state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["mean_us"] = total * perStep;
    state.counters["max_us"] = micros.empty() ? 0.0 : micros.back();
    state.counters["new_per_step"] = static_cast<double>(heapAllocations - heapBefore) * perStep;
    state.counters["bullet_allocs_per_step"] = static_cast<double>(bulletAllocations - bulletBefore) * perStep;
    state.counters["tiles"] = static_cast<double>(state.range(0) * state.range(0));
}
BENCHMARK(BM_TileCycle)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

/// A bot's floor probe: 2 m straight down from just above the tile tops, anywhere on the field.
void BM_Raycast(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EngineField field(n);
    for (int i = 0; i < WarmUpSteps; ++i) field.Step();
    PhysicsWorld& world = field.scene.System<PhysicsWorld>();
    std::vector<glm::vec3> origins;
    const float span = static_cast<float>(n) * 1.5f;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 1024; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give a number from 0 up to but not including 1.
        // Shifted and scaled, it places x between -22.5 and 22.5 for n = 30.
        const float x = (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * span;
        seed = seed * 1664525u + 1013904223u;
        const float z = (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * span;
        origins.push_back({x, TileHeight / 2 + 0.8f, z});
    }
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        // 1024 is a power of two, so & 1023 walks round the list. The origins are made beforehand,
        // so making them is not timed.
        auto hit = world.Raycast(origins[i++ & 1023], {0, -1, 0}, 2.0f);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(std::max<std::size_t>(i, 1));
}
BENCHMARK(BM_Raycast)->Arg(30)->Arg(100);

template <typename Field>
int CountSteps(Field& field, int steps) {
    for (int i = 0; i < WarmUpSteps; ++i) field.Step();
    CALLGRIND_ZERO_STATS;
    // The macro flips the collection state, so callgrind has to be started with collection off;
    // otherwise the measured steps would be the part left out. Outside callgrind the macros do
    // nothing and the steps just run.
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < steps; ++i) field.Step();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("measured steps");
    std::printf("%d steps measured\n", steps);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Before Bullet allocates anything, so every block it frees went through the same pair.
    btAlignedAllocSetCustom(&BulletAllocate, &BulletFree);
    if (argc == 5 && std::strcmp(argv[1], "--count") == 0) {
        const std::string variant = argv[2];
        const int n = std::atoi(argv[3]);
        const int steps = std::atoi(argv[4]);
        // Not a measurement: it steps the engine field until a car's centre is below 0.3, against
        // about 0.5 on the tiles, prints that car and ends. If none drops that low, it prints
        // nothing.
        if (variant == "trace") {
            EngineField field(n);
            for (int i = 0; i < steps; ++i) {
                field.Step();
                for (std::size_t c = 0; c < field.cars.size(); ++c) {
                    glm::vec3 p = field.cars[c]->Position();
                    if (p.y < 0.3f) { std::printf("step %d car %zu at %.2f %.2f %.2f v %.2f\n", i, c, p.x, p.y, p.z, glm::length(field.cars[c]->Velocity())); return 0; }
                }
            }
            return 0;
        }
        if (variant == "ray") {
            EngineField field(n);
            for (int i = 0; i < WarmUpSteps; ++i) field.Step();
            PhysicsWorld& world = field.scene.System<PhysicsWorld>();
            CALLGRIND_ZERO_STATS;
            CALLGRIND_TOGGLE_COLLECT;
            int hits = 0;
            // 17 and 13 have no common factor, so 17 × 13 = 221 different origins come up before
            // one repeats, with x from -8 to 8 and z from -6 to 6.
            for (int i = 0; i < steps; ++i)
                hits += world.Raycast({static_cast<float>(i % 17) - 8.0f, TileHeight / 2 + 0.8f, static_cast<float>(i % 13) - 6.0f},
                                      {0, -1, 0}, 2.0f).has_value();
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_DUMP_STATS_AT("measured rays");
            std::printf("%d rays measured, %d hits\n", steps, hits);
            return 0;
        }
        if (variant == "cycle") {
            TileCycle cycle(n);
            return CountSteps(cycle, steps);
        }
        if (variant == "engine" || variant == "engine-awake") {
            EngineField field(n, variant == "engine");
            return CountSteps(field, steps);
        }
        // Any name not matched so far, "bare" or a misspelt one, ends up as Best.
        const BareField::Mode mode = variant == "awake"    ? BareField::Mode::AwakeTiles
                                     : variant == "bounds" ? BareField::Mode::RefreshAllBounds
                                     : variant == "static" ? BareField::Mode::StaticTiles
                                                           : BareField::Mode::Best;
        BareField field(n, mode);
        return CountSteps(field, steps);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
