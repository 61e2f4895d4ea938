#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "game/arena/Arena.h"
#include "game/content/Content.h"
#include "game/content/FieldTemplates.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"
#include "game/core/CarView.h"
#include "game/core/Hexagon.h"
#include "game/core/bonuses/Rocket.h"

namespace Quorvane::Content {
namespace {

using Testing::Arena;

TEST(ContentTest, TheLayersAreTheOnesTheTuningAssetNames) {
    Arena arena;
    const auto& config = arena.config;
    EXPECT_EQ(config.CarLayerMask(), 1u << CarLayer);
    EXPECT_TRUE(config.IsLayerCar(CarLayer));
    EXPECT_EQ(config.HexagonLayer(), HexagonLayer);
    EXPECT_EQ(config.SafeIslandLayer(), SafeIslandLayer);
    EXPECT_EQ(config.GroundLayer(), GroundLayer);
    EXPECT_EQ(Engine::Layers::Name(CarLayer), "Car");
    EXPECT_EQ(Engine::Layers::Name(HexagonLayer), "Hexagon");
    EXPECT_EQ(Engine::Layers::Name(GroundLayer), "Ground");
    EXPECT_EQ(Engine::Layers::Name(RocketLayer), "Rocket");
}

TEST(ContentTest, EverySkinIsACarViewWithBodyWheelsAndTwoTrailPoints) {
    Arena arena;
    const auto& skins = arena.config.Skins();
    ASSERT_GE(skins.size(), 3u);
    for (const auto& skin : skins) {
        SCOPED_TRACE(skin->Name());
        EXPECT_EQ(CheckSkin(*skin), "");
        Engine::GameObject& made = arena.Scene().Instantiate(*skin);
        auto* view = made.GetComponent<Core::CarView>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->CarBodyMesh(), nullptr);
        EXPECT_EQ(view->TurningWheels().size(), 2u);
        EXPECT_EQ(view->SpinningWheels().size(), 4u);
        ASSERT_EQ(view->TrailPositions().size(), 2u);
        // The trail points are at the back, one on each side.
        EXPECT_LT(view->TrailPositions()[0]->LocalPosition().x, 0.0f);
        EXPECT_GT(view->TrailPositions()[1]->LocalPosition().x, 0.0f);
        EXPECT_LT(view->TrailPositions()[0]->LocalPosition().z, 0.0f);
    }
    // A template without a car view is no skin.
    EXPECT_NE(CheckSkin(*arena.config.GlovePrefab()), "");
}

TEST(ContentTest, TrailsEmitFromTheMomentTheyAreMadeAndStayWhereEmitted) {
    Arena arena;
    const auto& trails = arena.config.AllTrails();
    ASSERT_GE(trails.size(), 3u);
    for (const auto& trail : trails) {
        SCOPED_TRACE(trail.Trail()->Name());
        Engine::GameObject& made = arena.Scene().Instantiate(*trail.Trail());
        auto* particles = made.GetComponentInChildren<Engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_TRUE(particles->IsEmitting());
        EXPECT_TRUE(particles->Settings().Looping);
        EXPECT_EQ(particles->Settings().Space, Engine::SimulationSpace::World);
    }
}

TEST(ContentTest, OneShotEffectsPlayOnceWhenMade) {
    Arena arena;
    const auto& config = arena.config;
    for (const auto& effect : {config.JumpEffect(), config.FallOutEffect(), config.WinEffect(), config.PrefabRocketSpawnVFX()}) {
        SCOPED_TRACE(effect->Name());
        Engine::GameObject& made = arena.Scene().Instantiate(*effect);
        auto* particles = made.GetComponentInChildren<Engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_FALSE(particles->Settings().Looping);
        arena.app.RunFrame();
        EXPECT_GT(particles->ParticleCount(), 0);
    }
}

TEST(ContentTest, TheTileIsASolidHexagonOnTheTileLayerSharingOneMaterial) {
    Arena arena;
    Engine::GameObject& a = arena.AddTile({0.0f, 10.0f, 0.0f});
    Engine::GameObject& b = arena.AddTile({5.0f, 10.0f, 0.0f});
    for (Engine::GameObject* tile : {&a, &b}) {
        EXPECT_EQ(tile->Layer(), HexagonLayer);
        auto* hexagon = tile->GetComponent<Core::Hexagon>();
        ASSERT_NE(hexagon, nullptr);
        ASSERT_TRUE(hexagon->renderer);
        EXPECT_EQ(hexagon->SharedMaterial(), TileMaterial());
        EXPECT_FLOAT_EQ(hexagon->SharedMaterial()->MainTextureOffset().y, TileRestOffset);
        auto* collider = tile->GetComponent<Engine::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->IsTrigger());
        ASSERT_NE(tile->GetComponent<Engine::Rigidbody>(), nullptr);
        EXPECT_TRUE(tile->GetComponent<Engine::Rigidbody>()->IsKinematic());
    }
}

TEST(ContentTest, CarsCarryBodySensorMeshHolderAndPlaceholderSkin) {
    Arena arena;
    Core::Car& car = arena.AddCar({0.0f, 50.0f, 0.0f});
    Core::BotCar& bot = arena.AddBot({5.0f, 50.0f, 0.0f});
    for (Core::Car* c : {&car, static_cast<Core::Car*>(&bot)}) {
        EXPECT_EQ(c->GetGameObject().Layer(), CarLayer);
        ASSERT_TRUE(c->rigidBody);
        EXPECT_TRUE(c->rigidBody->IsKinematic());
        EXPECT_TRUE(c->rigidBody->ExcludeFromQueries());
        ASSERT_TRUE(c->triggerCollider);
        EXPECT_TRUE(c->triggerCollider->IsTrigger());
        EXPECT_FALSE(c->triggerCollider->Enabled());
        ASSERT_TRUE(c->meshTransform);
        ASSERT_NE(c->View(), nullptr);
        EXPECT_NE(c->CarBodyMeshRenderer(), nullptr);
    }
    EXPECT_EQ(car.GetGameObject().GetComponent<Core::BotCar>(), nullptr);
    EXPECT_TRUE(bot.carName);
}

TEST(ContentTest, TheRocketIsADisarmedTriggerWithItsThreeEffects) {
    Arena arena;
    Engine::GameObject& made = arena.Scene().Instantiate(*arena.config.RocketPrefab());
    auto* rocket = made.GetComponent<Core::Bonuses::Rocket>();
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(made.Layer(), RocketLayer);
    ASSERT_TRUE(rocket->hitCollider);
    EXPECT_TRUE(rocket->hitCollider->IsTrigger());
    EXPECT_FALSE(rocket->hitCollider->Enabled());
    for (const auto& effect : {rocket->hitVFX, rocket->outsideExplosionVFX, rocket->trail}) {
        ASSERT_TRUE(effect);
        EXPECT_FALSE(effect->IsPlaying());
    }
    EXPECT_GT(rocket->durationHitVFX, 0.0f);
    EXPECT_GT(rocket->durationOutsideExplosionVFX, 0.0f);
}

TEST(ContentTest, EverySceneryHasTheGroundFarBelowTheField) {
    Arena arena;
    for (const auto& level : arena.config.Levels()) {
        SCOPED_TRACE(level.Environment->Name());
        Engine::GameObject& made = arena.Scene().Instantiate(*level.Environment);
        auto planes = made.GetComponentsInChildren<Engine::PlaneCollider>();
        ASSERT_EQ(planes.size(), 1u);
        EXPECT_EQ(planes[0]->GetGameObject().Layer(), GroundLayer);
        EXPECT_FLOAT_EQ(planes[0]->GetTransform().Position().y, 0.0f);
    }
}

}  // namespace
}  // namespace Quorvane::Content
