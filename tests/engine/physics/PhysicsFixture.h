#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace PhysicsTest {

/// Corners of a hexagon prism standing on its base: circumradius `radius`, corners towards ±z,
/// flat sides facing ±x (so tiles √3 × radius apart along x share a face), centred on its origin.
inline std::vector<glm::vec3> HexagonPrism(float radius, float height) {
    std::vector<glm::vec3> points;
    for (int k = 0; k < 6; ++k) {
        const float a = glm::radians(60.0f * static_cast<float>(k));
        const float x = radius * std::sin(a), z = radius * std::cos(a);
        points.push_back({x, -height / 2, z});
        points.push_back({x, height / 2, z});
    }
    return points;
}

/// Writes every physics report it hears into a shared journal, as "<object> <what> <other>".
class ReportJournal : public Engine::Component {
public:
    explicit ReportJournal(std::vector<std::string>* journal) : journal(journal) {}

    void OnCollisionEnter(const Engine::Collision& collision) override {
        Note("hit", collision.GetGameObject().Name());
        ++hits;
        firstNormal = collision.GetContact(0).Normal;
        firstPoint = collision.GetContact(0).Point;
        relativeVelocity = collision.RelativeVelocity();
        otherCollider = &collision.GetCollider();
        ownCollider = &collision.ThisCollider();
    }
    void OnTriggerEnter(Engine::Collider& other) override { Note("enter", other.GetGameObject().Name()); }
    void OnTriggerExit(Engine::Collider& other) override { Note("exit", other.GetGameObject().Name()); }

    int hits = 0;
    glm::vec3 firstNormal{0.0f};
    glm::vec3 firstPoint{0.0f};
    glm::vec3 relativeVelocity{0.0f};
    Engine::Collider* otherCollider = nullptr;
    Engine::Collider* ownCollider = nullptr;

private:
    void Note(const std::string& what, const std::string& other) {
        journal->push_back(GetGameObject().Name() + " " + what + " " + other);
    }
    std::vector<std::string>* journal;
};

/// A scene of its own with its physics world, stepped by hand one fixed step at a time (the
/// scene's fixed step: FixedUpdate, then the world).
class PhysicsFixture : public ::testing::Test {
protected:
    void TearDown() override { Engine::Physics::ResetLayerCollisions(); }

    Engine::PhysicsWorld& World() { return scene.System<Engine::PhysicsWorld>(); }

    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) scene.RunFixedStep(Engine::Time::DefaultFixedDeltaTime);
    }

    Engine::GameObject& Ground(float height = 0.0f) {
        Engine::GameObject& o = scene.CreateObject("ground");
        o.GetTransform().SetPosition({0, height, 0});
        o.AddComponent<Engine::PlaneCollider>();
        return o;
    }

    /// A box body of `size` at `position`, dynamic unless `kinematic`.
    Engine::Rigidbody& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                           bool kinematic = false) {
        Engine::GameObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& body = o.AddComponent<Engine::Rigidbody>();
        body.SetIsKinematic(kinematic);
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        return body;
    }

    /// A static hexagon prism tile whose top face is at `position.y + height / 2`.
    Engine::GameObject& Prism(const std::string& name, const glm::vec3& position, float radius = 1.0f,
                              float height = 0.5f, int layer = 0) {
        Engine::GameObject& o = scene.CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(position);
        o.AddComponent<Engine::ConvexHullCollider>().SetPoints(HexagonPrism(radius, height));
        return o;
    }

    ReportJournal& Listen(Engine::GameObject& o) { return o.AddComponent<ReportJournal>(&journal); }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    Engine::Scene scene{"physics"};
};

} // namespace PhysicsTest
