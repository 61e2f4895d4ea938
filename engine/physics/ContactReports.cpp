/*
 * Turns the state after a physics step into enter and exit calls on components. Update has Scan
 * collect the pairs touching now, Merge compare them with the pairs kept in `touching`, and then
 * runs the handlers. A collider that leaves the world goes through TakePairsOf and Tell instead,
 * which work on the same `touching` list. Handlers may change the world in the middle of a report,
 * so pairs hold handles, resolved again before use, and `touching` stays sorted by key throughout.
 */
#include "engine/physics/ContactReports.h"

#include <algorithm>
#include <exception>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

using PhysicsDetail::ToGlm;

/// A report never takes the step down: a failing handler is logged with its object.
template <typename F>
void Guarded(const char* hook, const GameObject& object, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("{} of \"{}\" failed: {}", hook, object.Name(), e.what());
    } catch (...) {
        Log::Error("{} of \"{}\" failed with an unknown error", hook, object.Name());
    }
}

/// Calls `call` on every enabled component of the object. Components added meanwhile are
/// reached too; the list is walked by index because a handler may add components.
template <typename F>
void TellObject(GameObject& object, const char* hook, F&& call) {
    if (object.IsDestroyScheduled()) return;
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // Asked right before each call, so a component that an earlier handler disabled is
        // skipped.
        if (!c->IsActiveAndEnabled()) continue;
        // Guarded wraps one component at a time, so a handler that throws does not keep the rest
        // from hearing the report.
        Guarded(hook, object, [&] { call(*c); });
    }
}

} // namespace

// A collider that still exists but has left this world has another `world` value and counts as
// gone. The cast relies on the handle having been taken from a Collider.
Collider* ContactReports::Live(ObjectHandle handle, const PhysicsWorld* world) {
    auto* c = static_cast<Collider*>(Object::Resolve(handle));
    return c && c->world == world ? c : nullptr;
}

ContactReports::ContactReports(PhysicsWorld& owner) : world(&owner) {}

void ContactReports::Update(btDispatcher& dispatcher, const std::vector<PhysicsDetail::TriggerOverlap>& overlaps,
                            float touchDistance) {
    Scan(dispatcher, overlaps, touchDistance);
    Merge();
    // Handlers may change the world (and take pairs out of `touching`): every report looks its
    // pair up again and checks that both colliders are still there.
    for (std::size_t i = 0; i < enters.size(); ++i) TellEnter(enters[i]);
    for (std::size_t i = 0; i < exits.size(); ++i) {
        const Pair& p = exits[i];
        // These pairs are no longer in `touching`, so TakePairsOf cannot report them a second
        // time. Existing is enough here: a collider that an enter handler has just taken out of
        // the world still gets its exit.
        auto* low = static_cast<Collider*>(Object::Resolve(p.low));
        auto* high = static_cast<Collider*>(Object::Resolve(p.high));
        if (!low || !high) continue;
        if (p.toldLow) TellSide(*low, low->AttachedRigidbody(), p, true, false);
        if (p.toldHigh) TellSide(*high, high->AttachedRigidbody(), p, false, false);
    }
}

void ContactReports::Scan(btDispatcher& dispatcher, const std::vector<PhysicsDetail::TriggerOverlap>& overlaps,
                          float touchDistance) {
    found.clear();
    for (const PhysicsDetail::TriggerOverlap& overlap : overlaps) {
        // A trigger has a collision object of its own, hence child -1. The other side may be a
        // body's compound shape, where the child index picks the collider.
        Collider* a = PhysicsWorld::ColliderOf(*overlap.trigger, -1);
        Collider* b = PhysicsWorld::ColliderOf(*overlap.other, overlap.child);
        if (!a || !b || a == b) continue;
        // The older collider becomes the low side whichever way the overlap lists them: a with
        // index 9 and b with index 4 give keys (4, 9) and low = b.
        const bool swap = a->CreationIndex() > b->CreationIndex();
        Pair pair;
        pair.keyLow = std::min(a->CreationIndex(), b->CreationIndex());
        pair.keyHigh = std::max(a->CreationIndex(), b->CreationIndex());
        pair.low = swap ? b->Handle() : a->Handle();
        pair.high = swap ? a->Handle() : b->Handle();
        pair.trigger = true;
        found.push_back(pair);
    }
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        // Bullet keeps points in a manifold while the surfaces are still slightly apart, so a
        // manifold counts as touching only if some point lies within touchDistance.
        int first = -1;
        for (int k = 0; k < count; ++k) {
            if (manifold->getContactPoint(k).getDistance() <= touchDistance) {
                first = k;
                break;
            }
        }
        if (first < 0) continue;
        // The child indices of the first touching point choose the two colliders, and these stand
        // for the whole manifold.
        const btManifoldPoint& point = manifold->getContactPoint(first);
        Collider* a = PhysicsWorld::ColliderOf(*manifold->getBody0(), point.m_index0);
        Collider* b = PhysicsWorld::ColliderOf(*manifold->getBody1(), point.m_index1);
        if (!a || !b || a == b) continue;
        const bool swap = a->CreationIndex() > b->CreationIndex();
        Collider* low = swap ? b : a;
        Collider* high = swap ? a : b;
        Pair pair;
        pair.keyLow = low->CreationIndex();
        pair.keyHigh = high->CreationIndex();
        pair.low = low->Handle();
        pair.high = high->Handle();
        pair.trigger = low->IsTrigger() || high->IsTrigger();
        // Trigger hooks receive only the other collider, so points and velocities are gathered for
        // solid pairs alone.
        if (!pair.trigger) {
            // Bullet's normal points from body 1 towards body 0.
            const float towardsLow = swap ? -1.0f : 1.0f;
            // Points before `first` are known to be too far apart. Later ones are tested singly,
            // and gathering stops once the fixed array is full.
            for (int k = first; k < count && pair.contactCount < Collision::MaxContacts; ++k) {
                const btManifoldPoint& p = manifold->getContactPoint(k);
                if (p.getDistance() > touchDistance) continue;
                ContactPoint& c = pair.contacts[static_cast<std::size_t>(pair.contactCount++)];
                c.Point = ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
                // Body 0 is a, so the normal already points to the low side unless the two were
                // swapped; then (0, 1, 0) is stored as (0, -1, 0).
                c.Normal = ToGlm(p.m_normalWorldOnB) * towardsLow;
                c.Separation = p.getDistance();
            }
            // The step has already changed a dynamic body's velocity by the time contacts are
            // read, so the value saved at its start is used. A collider without a body counts as
            // standing still.
            auto velocity = [](const Collider& c) {
                Rigidbody* body = c.body;
                if (!body) return glm::vec3(0.0f);
                return body->IsKinematic() ? body->Velocity() : body->stepStartVelocity;
            };
            pair.velocityLow = velocity(*low);
            pair.velocityHigh = velocity(*high);
        }
        found.push_back(pair);
    }
    // Brings equal keys together, which unique needs, and gives the order that Merge walks by.
    std::sort(found.begin(), found.end(), Before);
    // One pair of colliders may show in more than one manifold: the first one speaks for it.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Pair& x, const Pair& y) { return x.keyLow == y.keyLow && x.keyHigh == y.keyHigh; }),
                found.end());
}

// Walks two lists sorted by Before side by side. With touching (1,2), (1,5) and found (1,5),
// (3,4), the pair (1,2) has ended, (1,5) is carried on and (3,4) enters. Solid pairs that end are
// dropped without an exit, as only triggers report one.
void ContactReports::Merge() {
    merged.clear();
    enters.clear();
    exits.clear();
    std::size_t i = 0, j = 0;
    while (i < touching.size() || j < found.size()) {
        if (j == found.size() || (i < touching.size() && Before(touching[i], found[j]))) {
            if (touching[i].trigger) exits.push_back(touching[i]);
            ++i;
        } else if (i == touching.size() || Before(found[j], touching[i])) {
            merged.push_back(found[j]);
            enters.push_back(found[j]);
            ++j;
        } else {
            if (touching[i].trigger == found[j].trigger) {
                // Contacts and velocities come from this step, but the told flags must survive, or
                // the sides that heard the enter would never hear the exit.
                Pair carried = found[j];
                carried.toldLow = touching[i].toldLow;
                carried.toldHigh = touching[i].toldHigh;
                merged.push_back(carried);
            } else {
                // A collider turned into a trigger (or back): the old kind of touch ends.
                if (touching[i].trigger) exits.push_back(touching[i]);
                // The new kind of touch starts with both told flags false, so both sides are told
                // of an enter again.
                merged.push_back(found[j]);
                enters.push_back(found[j]);
            }
            ++i;
            ++j;
        }
    }
    // The merged list was built in key order, so it can serve as the next `touching` as it is.
    // `enters` and `exits` hold copies, which lets handlers alter `touching` while Update walks
    // them.
    touching.swap(merged);
}

// Binary search, valid only while `touching` is sorted. The returned pointer must not be used
// after a handler has run, since pairs may have been removed or shifted.
ContactReports::Pair* ContactReports::FindTouching(std::uint64_t keyLow, std::uint64_t keyHigh) {
    Pair probe;
    probe.keyLow = keyLow;
    probe.keyHigh = keyHigh;
    auto it = std::lower_bound(touching.begin(), touching.end(), probe, Before);
    if (it == touching.end() || it->keyLow != keyLow || it->keyHigh != keyHigh) return nullptr;
    return &*it;
}

void ContactReports::TellEnter(const Pair& pair) {
    for (int side = 0; side < 2; ++side) {
        // Looked up again for the second side, because the first side's handler may have taken the
        // pair out.
        Pair* now = FindTouching(pair.keyLow, pair.keyHigh);
        if (!now) return;
        Collider* low = Live(now->low, world);
        Collider* high = Live(now->high, world);
        if (!low || !high) return;
        // The told flag is set before the handler runs. If that handler takes a collider out,
        // TakePairsOf finds this side marked and it hears the exit, while a side not yet told
        // hears neither.
        const bool isLow = side == 0;
        (isLow ? now->toldLow : now->toldHigh) = true;
        Collider& receiver = isLow ? *low : *high;
        TellSide(receiver, receiver.AttachedRigidbody(), *now, isLow, true);
    }
}

// For an enter, `pair` lies inside `touching`, which handlers may shrink, so everything needed
// from it is read or copied before the first handler is called.
void ContactReports::TellSide(Collider& receiver, Rigidbody* receiverBody, const Pair& pair, bool receiverIsLow,
                              bool enter) {
    auto* other = static_cast<Collider*>(Object::Resolve(receiverIsLow ? pair.high : pair.low));
    if (!other) return;
    // The receiver's own objects, body's last, each once.
    GameObject* targets[2] = {&receiver.GetGameObject(), nullptr};
    // A collider on a child object tells the child and then the body's object; on the body's own
    // object the second slot stays null.
    if (receiverBody && &receiverBody->GetGameObject() != targets[0]) targets[1] = &receiverBody->GetGameObject();
    if (pair.trigger) {
        for (GameObject* target : targets) {
            if (!target) continue;
            if (enter)
                TellObject(*target, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(*other); });
            else
                TellObject(*target, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(*other); });
        }
        return;
    }
    if (!enter) return;
    Collision collision;
    collision.self = &receiver;
    collision.other = other;
    collision.otherBody = other->AttachedRigidbody();
    collision.contactCount = pair.contactCount;
    // Stored normals point towards the low collider, so they are turned round when the high one
    // receives.
    const float flip = receiverIsLow ? 1.0f : -1.0f;
    for (int k = 0; k < pair.contactCount; ++k) {
        ContactPoint c = pair.contacts[static_cast<std::size_t>(k)];
        c.Normal *= flip;
        collision.contacts[static_cast<std::size_t>(k)] = c;
    }
    // Other minus receiver. If low rests and high falls on it at (0, -3, 0), low gets (0, -3, 0)
    // with normal (0, -1, 0), and high gets both negated; the dot product is 3 either way.
    collision.relativeVelocity =
        receiverIsLow ? pair.velocityHigh - pair.velocityLow : pair.velocityLow - pair.velocityHigh;
    for (GameObject* target : targets) {
        if (!target) continue;
        TellObject(*target, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(collision); });
    }
}

std::vector<ContactReports::Exit>& ContactReports::TakePairsOf(const Collider& collider) {
    // Each level of nesting has its own list. They are held by pointer, so growing `exitLists`
    // does not move a list that an outer Tell is still reading.
    if (exitListsLent == exitLists.size()) exitLists.push_back(std::make_unique<std::vector<Exit>>());
    std::vector<Exit>& taken = *exitLists[exitListsLent++];
    taken.clear();
    const ObjectHandle h = collider.Handle();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < touching.size(); ++i) {
        Pair& p = touching[i];
        // Pairs of other colliders close the gaps in their old order, which keeps `touching`
        // sorted: if the second of three pairs goes, the third moves to index 1 and the size
        // becomes 2.
        if (p.low != h && p.high != h) {
            if (kept != i) touching[kept] = p;
            ++kept;
            continue;
        }
        // Solid pairs, and trigger pairs that neither side has heard of, disappear without a
        // report.
        if (!p.trigger || (!p.toldLow && !p.toldHigh)) continue;
        auto* low = static_cast<Collider*>(Object::Resolve(p.low));
        auto* high = static_cast<Collider*>(Object::Resolve(p.high));
        if (!low || !high) continue;
        Exit e;
        e.low = p.low;
        e.high = p.high;
        // The bodies are noted now because the collider will have been detached when Tell runs,
        // and the body's object must still hear the exit.
        e.lowBody = low->AttachedRigidbody();
        e.highBody = high->AttachedRigidbody();
        e.tellLow = p.toldLow;
        e.tellHigh = p.toldHigh;
        taken.push_back(e);
    }
    touching.resize(kept);
    return taken;
}

void ContactReports::Tell(std::vector<Exit>& taken) {
    // By index: the list stays put while handlers run (nested leaves use lists further on).
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const Exit e = taken[i];
        auto* low = static_cast<Collider*>(Object::Resolve(e.low));
        auto* high = static_cast<Collider*>(Object::Resolve(e.high));
        if (!low || !high) continue;
        // For an exit, TellSide reads only the handles and the trigger flag, so the rest keeps its
        // defaults.
        Pair p;
        p.low = e.low;
        p.high = e.high;
        p.trigger = true;
        if (e.tellLow) TellSide(*low, e.lowBody.Get(), p, true, false);
        if (e.tellHigh) TellSide(*high, e.highBody.Get(), p, false, false);
    }
    taken.clear();
    // Gives back the list lent last, whichever was passed in. Out of order, a list still being
    // read could be lent again and cleared.
    if (exitListsLent > 0) --exitListsLent;
}

} // namespace Engine
