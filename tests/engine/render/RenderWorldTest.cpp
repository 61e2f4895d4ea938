/*
 * Checks that the scene's RenderWorld lists what can be seen at the moment and nothing else.
 * Components enter and leave its lists as they are enabled, disabled, activated or destroyed, and
 * its version changes when the list of renderers does. A backend can therefore compare versions
 * instead of walking the scene. The main camera is chosen by the same rule of being enabled and
 * active, then by depth.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextLabel.h"

namespace Engine {
namespace {

class RenderWorldTest : public ::testing::Test {
protected:
    Application app;
    Scene& scene = app.GetScene();
    // Taken from scene, so it has to be declared after it, as scene is after app.
    RenderWorld& world = scene.System<RenderWorld>();

    // Compares addresses, so it tells this very renderer from others with equal contents.
    bool Listed(const MeshRenderer& r) const {
        const auto& list = world.Renderers();
        return std::find(list.begin(), list.end(), &r) != list.end();
    }
};

TEST_F(RenderWorldTest, RenderersAreListedExactlyWhileVisible) {
    GameObject& parent = scene.CreateObject("field");
    GameObject& tile = scene.CreateObject("tile", &parent.GetTransform());
    auto& r = tile.AddComponent<MeshRenderer>();
    auto& other = scene.CreateObject("other").AddComponent<MeshRenderer>();
    ASSERT_TRUE(Listed(r));
    EXPECT_TRUE(r.IsVisible());

    struct Step {
        const char* what;
        std::function<void()> act;
        bool visible;
    };
    // The steps build on each other: each starts from the state the one before it left, so their
    // order matters.
    const Step steps[] = {
        {"object deactivated", [&] { tile.SetActive(false); }, false},
        {"object reactivated", [&] { tile.SetActive(true); }, true},
        {"parent deactivated", [&] { parent.SetActive(false); }, false},
        {"parent reactivated", [&] { parent.SetActive(true); }, true},
        {"renderer disabled", [&] { r.SetEnabled(false); }, false},
        {"disabled renderer on a reactivated parent", [&] {
             // The object is active again afterwards but the renderer's own switch is still off,
             // so it must stay unlisted. Neither toggle may change the version, because the list
             // was the same before and after.
             parent.SetActive(false);
             parent.SetActive(true);
         }, false},
        {"renderer enabled", [&] { r.SetEnabled(true); }, true},
    };
    bool wasVisible = true;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const auto before = world.Version();
        s.act();
        EXPECT_EQ(Listed(r), s.visible);
        EXPECT_EQ(r.IsVisible(), s.visible);
        EXPECT_TRUE(Listed(other)) << "the others stay";
        // The tile's renderer and the other one, or just the other.
        EXPECT_EQ(world.Renderers().size(), s.visible ? 2u : 1u);
        EXPECT_EQ(world.Version() != before, s.visible != wasVisible) << "the version tells a backend what changed";
        wasVisible = s.visible;
    }

    const auto before = world.Version();
    // The last step left the tile visible, so removing it has to change the version once the frame
    // has carried out the destruction.
    scene.Destroy(tile);
    app.RunFrame();
    EXPECT_EQ(world.Renderers().size(), 1u);
    EXPECT_EQ(world.Renderers()[0], &other);
    EXPECT_GT(world.Version(), before);
}

TEST_F(RenderWorldTest, ATileFieldAtRestLeavesTheWorldUntouched) {
    for (int i = 0; i < 50; ++i) scene.CreateObject("tile").AddComponent<MeshRenderer>();
    // Gives the new objects two frames to settle before the version is taken.
    app.RunFrames(2);
    const auto version = world.Version();
    app.RunFrames(10);
    EXPECT_EQ(world.Version(), version);
    EXPECT_EQ(world.Renderers().size(), 50u);
}

TEST_F(RenderWorldTest, EveryKindRegistersAndMainCameraIsTheHighestEnabledDepth) {
    auto& low = scene.CreateObject("menu camera").AddComponent<Camera>();
    auto& high = scene.CreateObject("match camera").AddComponent<Camera>();
    // The other camera keeps its default depth, which is lower.
    high.SetDepth(5);
    scene.CreateObject("sun").AddComponent<Light>();
    scene.CreateObject("plate").AddComponent<TextLabel>().SetText("Bot 빈");
    scene.CreateObject("sparks").AddComponent<ParticleSystem>();
    // No frame has run yet: adding a component registers it at once.
    EXPECT_EQ(world.Cameras().size(), 2u);
    EXPECT_EQ(world.Lights().size(), 1u);
    EXPECT_EQ(world.Labels().size(), 1u);
    EXPECT_EQ(world.ParticleSystems().size(), 1u);

    EXPECT_EQ(Camera::Main(), &high);
    // Main is looked up again after each change: a disabled camera gives way to the next depth,
    // and with the last one's object inactive there is none.
    high.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &low);
    low.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace
} // namespace Engine
