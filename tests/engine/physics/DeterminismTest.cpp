/*
 * Runs two scenes built from the same seed side by side and requires their cars to agree to the
 * last bit after every step, and their journals at the end. Match builds its scene in the
 * constructor and subscribes Drive to the fixed step, so RunFixedStep alone pushes the cars, moves
 * the tiles and advances the physics. A third scene with another seed shows that the comparison is
 * able to fail.
 */
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::HexagonPrism;
using PhysicsTest::ReportJournal;

namespace {

/// A small match: a field of kinematic tiles, cars pushed about by seeded random forces with
/// jumps and sideways grip, tiles that sink once touched and come back, the ground below.
class Match {
public:
    // The fixed step callback captures this and the cars' journals point at the journal member, so
    // a Match must stay where it was built for as long as its scene is stepped.
    Match(Scene& s, unsigned seed) : scene(s), random(seed) {
        GameObject& ground = scene.CreateObject("ground");
        ground.GetTransform().SetPosition({0, -10, 0});
        ground.AddComponent<PlaneCollider>();
        const float width = std::sqrt(3.0f);
        for (int row = 0; row < 6; ++row) {
            for (int i = 0; i < 6; ++i) {
                GameObject& tile = scene.CreateObject("tile");
                // Odd rows are shifted by half a tile and rows lie 1.5 apart, which makes hexagons
                // of radius 1 fit together without gaps.
                const float x = width * static_cast<float>(i) + (row % 2 ? width / 2 : 0.0f) - 5.0f;
                tile.GetTransform().SetPosition({x, 0, 1.5f * static_cast<float>(row) - 4.0f});
                tile.AddComponent<Rigidbody>().SetIsKinematic(true);
                tile.AddComponent<ConvexHullCollider>().SetPoints(HexagonPrism(1.0f, 0.5f));
                tiles.push_back(&tile);
            }
        }
        for (int c = 0; c < 6; ++c) {
            GameObject& car = scene.CreateObject("car" + std::to_string(c));
            car.GetTransform().SetPosition({static_cast<float>(c) - 2.5f, 1.0f, static_cast<float>(c % 2)});
            auto& body = car.AddComponent<Rigidbody>();
            body.SetSleepingAllowed(false);
            body.SetMass(2.0f);
            body.SetDrag(0.2f);
            car.AddComponent<BoxCollider>().SetSize({0.6f, 0.4f, 1.0f});
            auto& volume = car.AddComponent<SphereCollider>();
            volume.SetIsTrigger(true);
            volume.SetRadius(0.4f);
            // The sphere reaches 0.7 below the car's centre and the box only 0.2, so the volume
            // meets a tile before the box does.
            volume.SetCenter({0, -0.3f, 0});
            car.AddComponent<ReportJournal>(&journal);
            cars.push_back(&body);
        }
        scene.FixedStepCallbacks.Subscribe([this](float) { Drive(); });
    }

    void Drive() {
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (Rigidbody* car : cars) {
            // Braces fix the order of the two draws, x before z. With parentheses the compiler
            // could choose the order, and the same seed could give different forces.
            glm::vec3 push{unit(random) * 30.0f, 0, unit(random) * 30.0f};
            car->AddForce(push - car->Velocity() * 2.0f);
            // Values are spread evenly over -1 to 1, so a car jumps in about 1.5% of the steps and
            // turns in about 5%.
            if (unit(random) > 0.97f) car->AddImpulse({0, 6, 0});
            if (unit(random) > 0.9f) car->GetTransform().Rotate(glm::vec3(0, 1, 0), unit(random) * 10.0f);
        }
        // Tiles sink by their height on a schedule, jump back up, and now and then hide and return.
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            Transform& t = tiles[i]->GetTransform();
            // Adding the index puts each tile at a different point of the cycle. Tile 0 sinks 0.05
            // in each of steps 0 to 5, 0.3 in all, returns to height 0 at step 20 and sinks again
            // from step 37.
            if ((step + i) % 37 < 6) t.SetPosition(t.Position() - glm::vec3(0, 0.05f, 0));
            if ((step + i) % 37 == 20) t.SetPosition({t.Position().x, 0, t.Position().z});
            // Each turn of this longer cycle flips the tile once: tile 0 is hidden at step 0 and
            // shown again at step 91.
            if ((step + i) % 91 == 0) tiles[i]->SetActive(!tiles[i]->ActiveSelf());
        }
        ++step;
    }

    Scene& scene;
    std::mt19937 random;
    std::vector<GameObject*> tiles;
    std::vector<Rigidbody*> cars;
    std::vector<std::string> journal;
    std::uint64_t step = 0;
};

// Stricter than ==, which takes 0.0 and -0.0 as equal. T must have no padding, as padding bytes
// would be compared too.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

TEST(DeterminismTest, TwoIdenticalMatchesSteppedSideBySideAgreeBitForBit) {
    Scene sceneA("a"), sceneB("b");
    Match a(sceneA, 1234), b(sceneB, 1234);
    for (int s = 0; s < 400; ++s) {
        // The scenes take turns step by step, so any state leaking from one world into the other
        // could show up as a difference.
        sceneA.RunFixedStep(Time::DefaultFixedDeltaTime);
        sceneB.RunFixedStep(Time::DefaultFixedDeltaTime);
        for (std::size_t i = 0; i < a.cars.size(); ++i) {
            const Transform& ta = a.cars[i]->GetTransform();
            const Transform& tb = b.cars[i]->GetTransform();
            ASSERT_TRUE(SameBits(ta.Position(), tb.Position())) << "car " << i << " at step " << s;
            ASSERT_TRUE(SameBits(ta.Rotation(), tb.Rotation())) << "car " << i << " at step " << s;
            ASSERT_TRUE(SameBits(a.cars[i]->Velocity(), b.cars[i]->Velocity())) << "car " << i << " at step " << s;
            ASSERT_TRUE(SameBits(a.cars[i]->AngularVelocity(), b.cars[i]->AngularVelocity()));
        }
    }
    EXPECT_EQ(a.journal, b.journal);
    EXPECT_GT(a.journal.size(), 20u) << "the match had contacts to agree on";
    // A different seed is a different match: the comparison can tell.
    Scene sceneC("c");
    Match c(sceneC, 99);
    for (int s = 0; s < 400; ++s) sceneC.RunFixedStep(Time::DefaultFixedDeltaTime);
    EXPECT_FALSE(SameBits(c.cars[0]->GetTransform().Position(), a.cars[0]->GetTransform().Position()));
}
