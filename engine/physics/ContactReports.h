#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

class btDispatcher;

namespace Engine {
namespace PhysicsDetail {
struct TriggerOverlap;
}

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;

/// The touching pairs of one physics world and the reports they make: after each step it reads
/// Bullet's manifolds, keeps the pairs that touch, and tells both sides of every pair that began
/// or stopped touching. Pairs are keyed by the two colliders' creation order, so what is
/// reported, and in which order, never depends on memory addresses or on Bullet's internal order.
class ContactReports {
public:
    explicit ContactReports(PhysicsWorld& world);

    /// After a step: finds the pairs touching now and reports the changes (collision and trigger
    /// enters first, then trigger exits, so a trigger passing from one tile to the next never
    /// seems to touch nothing in between).
    void Update(btDispatcher& dispatcher, const std::vector<PhysicsDetail::TriggerOverlap>& overlaps, float touchDistance);

    struct Exit {
        ObjectHandle low, high;
        Ref<Rigidbody> lowBody, highBody;
        bool tellLow = false, tellHigh = false;
    };
    /// Takes out the pairs of a collider that leaves the world (before it is detached from its
    /// body); the trigger pairs among them come back as exits for `Tell`, in a list lent until
    /// then (lists are reused, so leaving allocates nothing once they have grown). Every call
    /// must be followed by `Tell` of its list, innermost first (a handler told of an exit may
    /// take another collider out).
    std::vector<Exit>& TakePairsOf(const Collider& collider);
    /// Reports exits taken by TakePairsOf, once the collider has left, and gives the list back.
    void Tell(std::vector<Exit>& exits);

    int TouchingCount() const { return static_cast<int>(touching.size()); }

private:
    struct Pair {
        std::uint64_t keyLow = 0, keyHigh = 0;
        ObjectHandle low, high;
        bool trigger = false;
        /// Each side heard the enter (only sides that heard it hear the exit).
        bool toldLow = false, toldHigh = false;
        /// Touching points; normals point from the high collider towards the low one.
        std::array<ContactPoint, Collision::MaxContacts> contacts{};
        int contactCount = 0;
        glm::vec3 velocityLow{0.0f}, velocityHigh{0.0f};
    };
    static bool Before(const Pair& a, const Pair& b) {
        return a.keyLow != b.keyLow ? a.keyLow < b.keyLow : a.keyHigh < b.keyHigh;
    }

    /// The collider behind a handle while it is in this world, else nullptr.
    static Collider* Live(ObjectHandle handle, const PhysicsWorld* world);
    void Scan(btDispatcher& dispatcher, const std::vector<PhysicsDetail::TriggerOverlap>& overlaps, float touchDistance);
    void Merge();
    void TellEnter(const Pair& pair);
    Pair* FindTouching(std::uint64_t keyLow, std::uint64_t keyHigh);
    void TellSide(Collider& receiver, Rigidbody* receiverBody, const Pair& pair, bool receiverIsLow, bool enter);

    PhysicsWorld* world;
    std::vector<Pair> touching;
    std::vector<Pair> found;
    std::vector<Pair> merged;
    std::vector<Pair> enters;
    std::vector<Pair> exits;
    /// Lists lent by TakePairsOf, one per level of nesting.
    std::vector<std::unique_ptr<std::vector<Exit>>> exitLists;
    std::size_t exitListsLent = 0;
};

} // namespace Engine
