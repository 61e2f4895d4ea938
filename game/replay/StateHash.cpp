/*
 * Folds a match into one number by feeding cars, then tiles, through a running hash. Each value
 * goes in as raw bytes, so the order of calls and the set of fields are part of the result:
 * adding, dropping or swapping one changes the hashes and breaks comparison with recorded ones.
 */
#include "game/replay/StateHash.h"

#include <bit>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"
#include "game/core/Game.h"
#include "game/core/Hexagon.h"

namespace Quorvane::Replay {

namespace {

class Hasher {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Xor first, then multiply; the unsigned product wraps modulo 2^64, which is intended.
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    }
    // Hashes the bit pattern, not the value, so 0.0 and -0.0 count as different.
    void Float(float v) { Word(std::bit_cast<std::uint32_t>(v)); }
    void Word(std::uint32_t v) { Bytes(&v, sizeof v); }
    void Vec(const glm::vec3& v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void Quat(const glm::quat& q) {
        Float(q.x);
        Float(q.y);
        Float(q.z);
        Float(q.w);
    }
    std::uint64_t hash = 14695981039346656037ull;
};

void HashCar(Hasher& h, const Core::Car& car) {
    const Engine::Transform& transform = car.GetTransform();
    h.Vec(transform.Position());
    h.Quat(transform.Rotation());
    // A car without a body adds only its position and rotation.
    if (const Engine::Rigidbody* body = car.RigidBody()) {
        h.Vec(body->Velocity());
        h.Vec(body->AngularVelocity());
    }
}

}  // namespace

std::uint64_t StateHash(const Core::Game& game) {
    Hasher h;
    if (const Core::Car* player = game.PlayerCar()) {
        // The tag keeps a lone player from hashing like a lone bot in the same place.
        h.Word(1);
        HashCar(h, *player);
    }
    for (const auto& bot : game.Bots()) {
        if (const Core::BotCar* b = bot.Get()) {
            h.Word(2);
            HashCar(h, *b);
        }
    }
    const Core::GameField& field = game.Field();
    for (std::size_t i = 0; i < field.HexagonCount(); ++i) {
        const Core::Hexagon* tile = field.HexagonAt(i);
        if (!tile) continue;
        h.Vec(tile->GetTransform().Position());
        h.Word(static_cast<std::uint32_t>(tile->State));
        h.Word(tile->GetGameObject().ActiveSelf() ? 1u : 0u);
    }
    return h.hash;
}

}  // namespace Quorvane::Replay
