/*
 * Builds the game's content and checks that it has the parts the game code relies on. A test makes
 * its own Arena, takes templates from the arena's config, instantiates them in the arena's scene
 * and then inspects the components of the instance. Behaviour that needs time to pass, such as
 * particle emission, is driven by RunFrame, one frame per call. Pointers and list sizes are
 * guarded with ASSERT before they are used, and a failed ASSERT leaves the whole test, so later
 * items of a loop go unchecked.
 */
#include <set>
#include <string>
#include <tuple>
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
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextLabel.h"
#include "game/arena/Arena.h"
#include "game/content/Content.h"
#include "game/content/Atmosphere.h"
#include "game/content/FieldTemplates.h"
#include "game/content/TilePalettes.h"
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
    // The car layer is stored as a mask and the other layers as plain indices, so only this one
    // needs the shift. The constants and the config's figures are held apart and have to change
    // together.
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
        // CheckSkin judged the template; from here on an instance is inspected, as the game would
        // use it.
        Engine::GameObject& made = arena.Scene().Instantiate(*skin);
        auto* view = made.GetComponent<Core::CarView>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->CarBodyMesh(), nullptr);
        EXPECT_EQ(view->TurningWheels().size(), 2u);
        // The two sets overlap in place: each of the two steering transforms has one of these four
        // spinning wheels as its child.
        EXPECT_EQ(view->SpinningWheels().size(), 4u);
        ASSERT_EQ(view->TrailPositions().size(), 2u);
        // The trail points are at the back, one on each side.
        EXPECT_LT(view->TrailPositions()[0]->LocalPosition().x, 0.0f);
        // The order of the points is part of the contract: index 0 has the negative x and index 1
        // the positive x.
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
        // In world space the particles already emitted stay behind when the trail moves. In local
        // space they would travel along with the car and draw no path.
        EXPECT_EQ(particles->Settings().Space, Engine::SimulationSpace::World);
    }
}

TEST(ContentTest, TrailsDrawTheCarsPathButNoLineWhenPutInPlace) {
    Arena arena;
    for (const auto& trail : arena.config.AllTrails()) {
        SCOPED_TRACE(trail.Trail()->Name());
        // The trail is made at y = -10 and then stands still for a frame. Emission must therefore
        // follow the distance moved, since emission by time would already leave particles here.
        Engine::GameObject& made = arena.Scene().Instantiate(*trail.Trail(), glm::vec3(0.0f, -10.0f, 0.0f));
        auto* particles = made.GetComponentInChildren<Engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        arena.app.RunFrame();
        // Waiting out of sight, standing: nothing to draw.
        EXPECT_EQ(particles->ParticleCount(), 0);
        // Put under a car far away: no line of particles from where it waited.
        made.GetTransform().SetPosition({0.0f, 10.0f, 5.0f});
        // The move from (0, -10, 0) to (0, 10, 5) covers about 20.6 units in one frame. Emission
        // that filled that distance would draw a long streak, so at most one particle is allowed.
        arena.app.RunFrame();
        EXPECT_LE(particles->ParticleCount(), 1);
        // Then driven at a car's speed: it leaves its path behind.
        for (int frame = 0; frame < 30; ++frame) {
            // Thirty steps of 0.12 make 3.6 units. More than 10 live particles over that distance
            // means about one for every third of a unit. A frame runs after each step, so the path
            // is seen as small moves and not as one jump.
            made.GetTransform().SetPosition(made.GetTransform().Position() + glm::vec3(0.0f, 0.0f, 0.12f));
            arena.app.RunFrame();
        }
        EXPECT_GT(particles->ParticleCount(), 10);
    }
}

TEST(ContentTest, OneShotEffectsPlayOnceWhenMade) {
    Arena arena;
    const auto& config = arena.config;
    // The braced list lives until the loop ends, so the references into it stay valid. It also
    // requires the four getters to return the same type.
    for (const auto& effect : {config.JumpEffect(), config.FallOutEffect(), config.WinEffect(), config.PrefabRocketSpawnVFX()}) {
        SCOPED_TRACE(effect->Name());
        Engine::GameObject& made = arena.Scene().Instantiate(*effect);
        auto* particles = made.GetComponentInChildren<Engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_FALSE(particles->Settings().Looping);
        arena.app.RunFrame();
        // Nothing calls Play on the effect, so particles after a single frame show that it starts
        // by itself when made.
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
        // Both tiles are compared with the same TileMaterial(), which proves that they share one
        // object and not two equal materials.
        EXPECT_EQ(hexagon->SharedMaterial(), TileMaterial());
        // This offset picks the row of the tile texture that colours an untouched tile; the ramp
        // test further down reads the texture at the same offset.
        EXPECT_FLOAT_EQ(hexagon->SharedMaterial()->MainTextureOffset().y, TileRestOffset);
        auto* collider = tile->GetComponent<Engine::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->IsTrigger());
        ASSERT_NE(tile->GetComponent<Engine::Rigidbody>(), nullptr);
        // A kinematic body is not moved by gravity or collisions, so the tile stays where it is
        // put until code moves it.
        EXPECT_TRUE(tile->GetComponent<Engine::Rigidbody>()->IsKinematic());
    }
}

TEST(ContentTest, CarsCarryBodySensorMeshHolderAndPlaceholderSkin) {
    Arena arena;
    Core::Car& car = arena.AddCar({0.0f, 50.0f, 0.0f});
    Core::BotCar& bot = arena.AddBot({5.0f, 50.0f, 0.0f});
    // The cast gives both pointers the type Core::Car*, without which the braced list has no
    // single element type to deduce.
    for (Core::Car* c : {&car, static_cast<Core::Car*>(&bot)}) {
        EXPECT_EQ(c->GetGameObject().Layer(), CarLayer);
        ASSERT_TRUE(c->rigidBody);
        EXPECT_TRUE(c->rigidBody->IsKinematic());
        EXPECT_TRUE(c->rigidBody->ExcludeFromQueries());
        ASSERT_TRUE(c->triggerCollider);
        EXPECT_TRUE(c->triggerCollider->IsTrigger());
        // The sensor starts switched off, so a newly made car reports no trigger contacts until
        // something enables it.
        EXPECT_FALSE(c->triggerCollider->Enabled());
        ASSERT_TRUE(c->meshTransform);
        ASSERT_NE(c->View(), nullptr);
        EXPECT_NE(c->CarBodyMeshRenderer(), nullptr);
    }
    // AddCar must yield a plain car: a BotCar component on it would make the player's car a bot.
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
    // The collider is off at first, so a rocket that has been made but not launched cannot hit
    // anything.
    EXPECT_FALSE(rocket->hitCollider->Enabled());
    for (const auto& effect : {rocket->hitVFX, rocket->outsideExplosionVFX, rocket->trail}) {
        ASSERT_TRUE(effect);
        // These effects are the opposite of the one-shot ones above: they must wait, because the
        // rocket exists before there is a hit to show.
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
        // Exactly one plane is required, and the guard also protects the index below. It lies at y
        // = 0, while the tiles in these tests are placed at y = 10.
        ASSERT_EQ(planes.size(), 1u);
        EXPECT_EQ(planes[0]->GetGameObject().Layer(), GroundLayer);
        EXPECT_FLOAT_EQ(planes[0]->GetTransform().Position().y, 0.0f);
    }
}

/// Triangles a made skin draws: every renderer under it that is on.
std::size_t TrianglesOf(Engine::GameObject& made) {
    // A mesh counts once for each renderer that draws it, so four wheels sharing a mesh of 100
    // triangles add 400. Hidden renderers and those without a mesh add nothing.
    std::size_t triangles = 0;
    for (auto* renderer : made.GetComponentsInChildren<Engine::MeshRenderer>())
        if (renderer->GetMesh() && renderer->IsVisible()) triangles += renderer->GetMesh()->TriangleCount();
    return triangles;
}

TEST(ContentTest, EverySkinSteersApartFromSpinningLooksItsOwnAndStaysInItsBudget) {
    Arena arena;
    const auto& skins = arena.config.Skins();
    ASSERT_GE(skins.size(), 12u);
    // The key is the triangle count with the three sides of the body's box. Colour is left out, so
    // a repainted copy of a skin gives the same key.
    std::set<std::tuple<std::size_t, float, float, float>> shapes;
    for (const auto& skin : skins) {
        SCOPED_TRACE(skin->Name());
        Engine::GameObject& made = arena.Scene().Instantiate(*skin);
        auto* view = made.GetComponent<Core::CarView>();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->TurningWheels().size(), 2u);
        // A steering wheel carries a spinning wheel under it: steering turns about y, spinning
        // about x, each on its own transform, so neither undoes the other.
        for (const auto& steer : view->TurningWheels()) {
            ASSERT_TRUE(steer);
            int spinningChildren = 0;
            for (const auto& spin : view->SpinningWheels()) {
                // If one transform both steered and spun, the two rotations would overwrite each
                // other.
                EXPECT_NE(spin.Get(), steer.Get());
                if (spin && spin->Parent() == steer.Get()) ++spinningChildren;
            }
            EXPECT_EQ(spinningChildren, 1);
        }
        // Every wheel is drawn, and stands on the ground.
        for (const auto& spin : view->SpinningWheels()) {
            auto* wheel = spin->GetGameObject().GetComponent<Engine::MeshRenderer>();
            ASSERT_NE(wheel, nullptr);
            ASSERT_TRUE(wheel->GetMesh());
            // The skin is instantiated without a position, so y = 0 is the ground under it. A
            // wheel may float or sink by 0.02 at most.
            EXPECT_NEAR(wheel->WorldBounds().Min.y, 0.0f, 0.02f);
        }
        EXPECT_LE(TrianglesOf(made), 1500u);
        // One drawn renderer drops the car's one blob; the wheels do not.
        int casters = 0;
        for (auto* renderer : made.GetComponentsInChildren<Engine::MeshRenderer>())
            if (renderer->IsVisible() && renderer->CastShadows()) ++casters;
        EXPECT_EQ(casters, 1);
        // The body's box (which places the launcher) ends below the roof: the launcher sits on the
        // bonnet, not in the air.
        const auto& body = view->CarBodyMesh()->GetMesh()->Bounds();
        EXPECT_GT(body.Size().y, 0.2f);
        EXPECT_LT(body.Max.y, 0.8f);
        // Shapes, not colours only: no two skins have the same geometry.
        const glm::vec3 size = view->CarBodyMesh()->GetMesh()->Bounds().Size();
        // emplace reports false in second when the key is already in the set. The floats are
        // compared exactly, so even a slight difference in size counts as another shape.
        EXPECT_TRUE(shapes.emplace(TrianglesOf(made), size.x, size.y, size.z).second) << "looks like another skin";
    }
}

TEST(ContentTest, EverySpriteTheTuningAssetNamesIsPaintedAndRegistered) {
    Arena arena;
    const auto& config = arena.config;
    std::vector<std::string> names = {config.SoundOn(), config.SoundOff(), config.DefaultTrail().TrailSprite()};
    for (const auto& trail : config.AllTrails()) names.push_back(trail.TrailSprite());
    for (const auto& level : config.Levels()) names.push_back(level.LevelIcon);
    // The key is the whole pixel data, so two names that lead to the same picture leave one entry
    // here.
    std::set<std::vector<std::uint8_t>> pictures;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto sprite = Engine::SpriteLibrary::Find(name);
        ASSERT_NE(sprite, nullptr);
        ASSERT_GE(sprite->Width(), 64);
        ASSERT_GE(sprite->Height(), 64);
        // Something is painted, and it is not one flat colour.
        std::set<std::uint32_t> colours;
        int opaque = 0;
        // Every fourth pixel in both directions is enough: a 64 by 64 sprite gives 16 * 16 = 256
        // samples, of which more than 20 must be opaque.
        for (int y = 0; y < sprite->Height(); y += 4)
            for (int x = 0; x < sprite->Width(); x += 4) {
                const Engine::Color c = sprite->GetPixel(x, y);
                if (c.a > 0.5f) ++opaque;
                colours.insert(c.ToHexRgba());
            }
        EXPECT_GT(opaque, 20);
        EXPECT_GT(colours.size(), 3u);
        pictures.insert(sprite->Pixels());
    }
    // Each trail and each level block has a picture of its own (the default trail is named twice).
    std::set<std::string> distinct(names.begin(), names.end());
    // For the names a, a and b there are two distinct names, so two pictures are expected. A
    // smaller number of pictures means that two names share one.
    EXPECT_EQ(pictures.size(), distinct.size());
}

TEST(ContentTest, ATouchedTileWarmsAlongItsRampBeforeItSinks) {
    Arena arena;
    const auto texture = TileMaterial()->MainTexture();
    ASSERT_NE(texture, nullptr);
    // The top's colour at vertical offset v (the material scales v to 0: the offset alone reads),
    // in the touched state's block, on a wedge its pattern leaves unmarked.
    const int column = static_cast<int>(StateCueOffset(Core::HexagonState::Coloring) * TileTableColumns) + 2;
    const auto top = [&](float v) {
        // The row is v times the height, cut to an integer. At v = 1 that would be one past the
        // last row, so it is held at Height() - 1.
        return texture->GetPixel(column, std::min(texture->Height() - 1, static_cast<int>(v * static_cast<float>(texture->Height()))));
    };
    const Engine::Color rest = top(TileRestOffset);
    const Engine::Color sinking = top(0.1f);
    const auto distance = [](const Engine::Color& a, const Engine::Color& b) {
        // The sum of the three channel differences runs from 0 for equal colours to 3 for black
        // against white; alpha is ignored.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    EXPECT_GT(distance(rest, sinking), 0.6f);
    EXPECT_LT(distance(rest, top(0.99f)), 0.02f);
    // Halfway along, the tile is neither: the change is visible while it happens.
    const Engine::Color halfway = top(0.5f * (TileRestOffset + 0.1f));
    // Both distances have to be large. A ramp that jumped near either end would leave the middle
    // equal to one of the two colours and fail one of these checks.
    EXPECT_GT(distance(rest, halfway), 0.3f);
    EXPECT_GT(distance(sinking, halfway), 0.3f);
    Engine::GameObject& tile = arena.AddTile({0.0f, 10.0f, 0.0f});
    EXPECT_FALSE(tile.GetComponent<Engine::MeshRenderer>()->CastShadows());
}

TEST(ContentTest, EverySceneryBringsItsOwnAirAndCastsNoBlobs) {
    Arena arena;
    std::set<std::uint32_t> skies;
    for (const auto& level : arena.config.Levels()) {
        SCOPED_TRACE(level.Environment->Name());
        Engine::GameObject& made = arena.Scene().Instantiate(*level.Environment);
        auto* air = made.GetComponent<Atmosphere>();
        ASSERT_NE(air, nullptr);
        // The fog needs a stretch to build up over, so its start has to lie before its end.
        EXPECT_LT(air->fogStartDistance, air->fogEndDistance);
        skies.insert(air->skyZenith.ToHexRgba());
        auto renderers = made.GetComponentsInChildren<Engine::MeshRenderer>();
        // Without this guard a scenery with no renderers would pass, as the loop below would check
        // nothing.
        ASSERT_FALSE(renderers.empty());
        for (auto* renderer : renderers) EXPECT_FALSE(renderer->CastShadows());
    }
    // Two levels with the same zenith colour would share one entry, and the set would be smaller
    // than the list of levels.
    EXPECT_EQ(skies.size(), arena.config.Levels().size());
}

}  // namespace
}  // namespace Quorvane::Content
