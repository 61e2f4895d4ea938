/*
 * Checks how renderers share one material until one of them asks for its own, and how version
 * counters reveal changes. GetMaterial copies the shared material on first use and then keeps
 * returning that copy; ResetMaterial or SetSharedMaterial drops it, and the renderer draws with
 * the shared one again. A dropped copy that nobody else holds is refilled for the next renderer
 * that needs one. Separate tests cover colour parsing and blending, and changes to texture pixels.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {
namespace {

class MaterialTest : public ::testing::Test {
protected:
    Application app;
    Scene& scene = app.GetScene();
    std::shared_ptr<Material> shared = std::make_shared<Material>("Tile", Color::FromHex(0x33aaff));

    // The scene owns the new renderer, so the returned reference is good only while its object
    // lives. All tiles get the same material object, not equal ones.
    MeshRenderer& MakeTile(const std::string& name) {
        auto& r = scene.CreateObject(name).AddComponent<MeshRenderer>();
        r.SetMesh(Mesh::HexagonPrism(1.0f, 0.5f, 0.05f));
        r.SetSharedMaterial(shared);
        return r;
    }
};

TEST_F(MaterialTest, FirstAccessMakesAPrivateCopyThatChangesNothingElse) {
    // The offset is set before any copy exists and differs from the default, so the copy can have
    // it only from the shared material.
    shared->SetMainTextureOffset({0.0f, 0.9f});
    MeshRenderer& a = MakeTile("a");
    MeshRenderer& b = MakeTile("b");
    EXPECT_FALSE(a.HasPrivateMaterial());
    // RenderMaterial only looks, while GetMaterial would itself create the copy; checks of the
    // shared state must therefore use the former.
    EXPECT_EQ(a.RenderMaterial(), shared.get());

    const std::shared_ptr<Material>& own = a.GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_TRUE(a.HasPrivateMaterial());
    EXPECT_EQ(a.RenderMaterial(), own.get());
    EXPECT_EQ(a.GetMaterial(), own) << "later calls use the same copy";
    EXPECT_EQ(own->Color(), shared->Color());
    EXPECT_EQ(own->MainTextureOffset(), glm::vec2(0.0f, 0.9f)) << "the copy starts where the shared one is";

    own->SetMainTextureOffset({0.0f, 0.4f});
    EXPECT_EQ(shared->MainTextureOffset(), glm::vec2(0.0f, 0.9f));
    EXPECT_EQ(b.RenderMaterial(), shared.get());
    EXPECT_FALSE(b.HasPrivateMaterial());
    EXPECT_EQ(a.SharedMaterial(), shared) << "the shared material stays known";
}

TEST_F(MaterialTest, ResetSharesAgainAndTheNextAccessCopiesAfresh) {
    MeshRenderer& a = MakeTile("a");
    a.GetMaterial()->SetMainTextureOffset({0.0f, 0.1f});
    // Read after the private copy was edited, so that only the reset can account for the higher
    // number.
    const std::uint64_t before = a.Version();

    a.ResetMaterial();
    EXPECT_FALSE(a.HasPrivateMaterial());
    EXPECT_EQ(a.RenderMaterial(), shared.get());
    EXPECT_GT(a.Version(), before) << "a backend must see that the drawn material changed";

    // The shared value changes while no copy exists, so the next one must show 0.75, neither the
    // old copy's 0.1 nor the earlier shared value.
    shared->SetMainTextureOffset({0.0f, 0.75f});
    EXPECT_EQ(a.GetMaterial()->MainTextureOffset(), glm::vec2(0.0f, 0.75f));

    // Setting a shared material also drops the copy.
    auto other = std::make_shared<Material>("Other");
    a.SetSharedMaterial(other);
    EXPECT_FALSE(a.HasPrivateMaterial());
    EXPECT_EQ(a.RenderMaterial(), other.get());
}

TEST_F(MaterialTest, WithoutASharedMaterialTheRendererGetsADefaultOne) {
    auto& r = scene.CreateObject("bare").AddComponent<MeshRenderer>();
    // Asking what is drawn creates nothing, so the result stays null until GetMaterial is called.
    EXPECT_EQ(r.RenderMaterial(), nullptr);
    EXPECT_NE(r.GetMaterial(), nullptr);
    EXPECT_EQ(r.GetMaterial()->Color(), Color::White());
}

TEST_F(MaterialTest, VersionMovesOnlyOnRealChanges) {
    Material m("m");
    const auto v0 = m.Version();
    // A zero offset and white are what a new material starts with, so both calls leave the version
    // alone.
    m.SetMainTextureOffset({0, 0});
    m.SetColor(Color::White());
    EXPECT_EQ(m.Version(), v0) << "setting the same value is not a change";
    m.SetMainTextureOffset({0, 0.5f});
    EXPECT_GT(m.Version(), v0);

    // A copy-constructed material is independent: scaling it leaves the original at (1, 1).
    Material copy = m;
    copy.SetMainTextureScale({2, 2});
    EXPECT_EQ(m.MainTextureScale(), glm::vec2(1, 1));
    // The comparison is with m's own earlier number, because whoever remembers that number would
    // miss the change if assignment left it equal.
    const auto v1 = m.Version();
    m = copy;
    EXPECT_GT(m.Version(), v1) << "assignment is a change";
    EXPECT_EQ(m.MainTextureScale(), glm::vec2(2, 2));
}

TEST(ColorTest, HexAndParsing) {
    EXPECT_EQ(Color::FromHex(0xff0000), Color(1, 0, 0, 1));
    // The alpha 0x80 is 128 of 255, about 0.502 as a fraction, and must round back to the same
    // byte.
    EXPECT_EQ(Color::FromHexRgba(0x00ff0080).ToHexRgba(), 0x00ff0080u);
    struct Case {
        const char* text;
        std::optional<std::uint32_t> rgba;
    };
    // Six digits get a full alpha of ff, eight carry their own, and the "#" and the letter case
    // make no difference. Five digits, a letter outside the hex range and an empty text give no
    // colour.
    const Case cases[] = {{"#336699", 0x336699ffu}, {"336699cc", 0x336699ccu}, {"#FfFfFf", 0xffffffffu},
                          {"#12345", std::nullopt}, {"#12345g", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Color::Parse(c.text);
        // Stops the test on a mismatch, so the expected value is read below only when there is
        // one.
        ASSERT_EQ(parsed.has_value(), c.rgba.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->ToHexRgba(), *c.rgba);
        }
    }
    // A factor of 2 is treated as 1, so the result is the end colour and not something beyond it.
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White()) << "clamped";
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(TextureTest, ChangesBumpTheVersionAndBadPixelsAreRefused) {
    Texture t("t", 2, 2, Color::Red());
    EXPECT_EQ(t.GetPixel(1, 1), Color::Red());
    const auto v0 = t.Version();
    t.SetPixel(0, 1, Color::Blue());
    EXPECT_EQ(t.GetPixel(0, 1), Color::Blue());
    EXPECT_GT(t.Version(), v0);

    const auto v1 = t.Version();
    LogCapture log;
    // A 3x3 picture at four bytes per pixel needs 36 bytes, and 16 are given. The call must log an
    // error and leave both size and version as they were.
    t.SetPixels(3, 3, std::vector<std::uint8_t>(4 * 4, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "do not make a 3x3"));
    EXPECT_EQ(t.Width(), 2);
    EXPECT_EQ(t.Version(), v1);
    t.SetPixel(5, 5, Color::Green());
    EXPECT_EQ(t.Version(), v1) << "out of range is ignored";
}

} // namespace
} // namespace Engine

TEST(MaterialRecycleTest, AFreshCopyAfterAResetReusesTheOldStorageButNotItsValues) {
    Engine::Application app;
    auto shared = std::make_shared<Engine::Material>("Tile");
    shared->SetMainTextureOffset({0.0f, 0.5f});
    auto& renderer = app.GetScene().CreateObject("tile").AddComponent<Engine::MeshRenderer>();
    renderer.SetSharedMaterial(shared);
    // Kept as a raw pointer on purpose: a shared_ptr held here would count as another owner and
    // stop the copy from being reused.
    Engine::Material* first = renderer.GetMaterial().get();
    first->SetMainTextureOffset({0.0f, 0.1f});
    renderer.ResetMaterial();
    EXPECT_FALSE(renderer.HasPrivateMaterial());
    EXPECT_EQ(renderer.RenderMaterial(), shared.get());
    const auto& again = renderer.GetMaterial();
    EXPECT_EQ(again.get(), first) << "the storage of the last copy is reused";
    EXPECT_EQ(again->MainTextureOffset(), glm::vec2(0.0f, 0.5f)) << "but it starts from the shared values";
    // The name is made from the shared material's name with " (Instance)" added.
    EXPECT_EQ(again->Name(), "Tile (Instance)");
    EXPECT_EQ(shared->MainTextureOffset(), glm::vec2(0.0f, 0.5f));

    // A copy someone still holds is never refilled behind their back.
    std::shared_ptr<Engine::Material> kept = renderer.GetMaterial();
    renderer.ResetMaterial();
    EXPECT_NE(renderer.GetMaterial().get(), nullptr);
    // The test's own share keeps the old copy alive, so its memory cannot be handed out again and
    // a different address proves a different object.
    EXPECT_NE(renderer.GetMaterial().get(), kept.get());
}

TEST(MaterialRecycleTest, ACopyGivenBackByOneRendererServesTheNextRendererThatAsks) {
    Engine::Application app;
    auto grass = std::make_shared<Engine::Material>("Grass");
    grass->SetMainTextureOffset({0.0f, 0.25f});
    auto stone = std::make_shared<Engine::Material>("Stone");
    stone->SetMainTextureOffset({0.0f, 0.75f});
    auto& scene = app.GetScene();
    auto& a = scene.CreateObject("a").AddComponent<Engine::MeshRenderer>();
    auto& b = scene.CreateObject("b").AddComponent<Engine::MeshRenderer>();
    a.SetSharedMaterial(grass);
    b.SetSharedMaterial(stone);

    Engine::Material* copy = a.GetMaterial().get();
    copy->SetMainTextureOffset({0.0f, 0.1f});
    // From here the copy has no owner in the scene, which makes it free for b even though b uses
    // another shared material.
    a.ResetMaterial();
    const auto& bCopy = b.GetMaterial();
    EXPECT_EQ(bCopy.get(), copy) << "b refills the copy a gave back";
    EXPECT_EQ(bCopy->Name(), "Stone (Instance)");
    EXPECT_EQ(bCopy->MainTextureOffset(), glm::vec2(0.0f, 0.75f)) << "with its own shared values, nothing of a's";
    // Its old copy now belongs to b, so a cannot get it back and must receive another.
    EXPECT_NE(a.GetMaterial().get(), copy) << "a's next copy is another one";

    // A destroyed renderer's copy is not lost either.
    Engine::Material* aCopy = a.GetMaterial().get();
    scene.Destroy(a.GetGameObject());
    // A frame runs before the next request, so a destruction that is put off to the frame loop has
    // happened by then.
    app.RunFrames(1);
    auto& c = scene.CreateObject("c").AddComponent<Engine::MeshRenderer>();
    c.SetSharedMaterial(grass);
    // The copy that comes back is the second one a had; the first is still in use by b.
    EXPECT_EQ(c.GetMaterial().get(), aCopy);
    EXPECT_EQ(c.GetMaterial()->MainTextureOffset(), glm::vec2(0.0f, 0.25f));
}
