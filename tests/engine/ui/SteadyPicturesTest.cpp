// Steady parts of the interface drawn as one picture each: when a part becomes one, what its
// picture holds, what turns it back into triangles, what can never be one, the order pictures
// are drawn in, and the atlas room they take.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/PictureAtlas.h"
#include "engine/ui/SteadyPictures.h"
#include "UiFixture.h"

namespace Engine {
namespace {

constexpr int Steady = SteadyPictures::AfterFrames;

class SteadyPicturesTest : public UiFixture {
protected:
    /// One canvas unit is one pixel: a 1080 x 1920 screen for the reference resolution.
    void SetUp() override {
        UiFixture::SetUp();
        root = &MakeCanvas({1080, 1920}).GetGameObject();
    }
    /// A red button 100 x 50 at (10, 20) with a half-clear blue badge over its right half.
    Image& Button(GameObject& parent, const std::string& name = "Button") {
        Image& button = UiBuilder::Panel(parent, name, Color::Red());
        UiBuilder::Place(button, {0, 0}, {10, 20}, {100, 50});
        Image& badge = UiBuilder::Panel(button.GetGameObject(), "Badge", Color::Blue().WithAlpha(0.5f));
        UiBuilder::Place(badge, {0, 0}, {50, 0}, {50, 50});
        return button;
    }
    const UiDrawList& DrawFrames(int frames) {
        for (int i = 1; i < frames; ++i) Draw();
        return Draw();
    }
    int Pictures() { return GetScene().System<UiSystem>().Pictures().PicturesDrawn(); }
    /// The picture's texel at pixel (x, y) of the screen, for the one picture in `list`.
    std::array<int, 4> TexelAt(const UiDrawList& list, int x, int y) {
        const UiVertex& corner = list.Vertices()[0];
        const Texture& pictures = *GetScene().System<UiSystem>().Pictures().Atlas().GetTexture();
        const int tx = static_cast<int>(std::lround(corner.U * PictureAtlas::Size)) + x - static_cast<int>(corner.X);
        const int ty = static_cast<int>(std::lround(corner.V * PictureAtlas::Size)) + y - static_cast<int>(corner.Y);
        const std::uint8_t* p = &pictures.Pixels()[(static_cast<std::size_t>(ty) * PictureAtlas::Size + static_cast<std::size_t>(tx)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    GameObject* root = nullptr;
};

TEST_F(SteadyPicturesTest, AWidgetUnchangedLongEnoughIsDrawnAsOnePremultipliedPictureOfItsLayers) {
    Button(*root);
    EXPECT_EQ(DrawFrames(Steady).Vertices().size(), 12u) << "two rectangles until it has been steady long enough";
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.Vertices().size(), 6u);
    EXPECT_EQ(Pictures(), 1);
    for (const UiVertex& v : list.Vertices()) {
        EXPECT_EQ(v.Slot, UiDrawList::Picture);
        EXPECT_TRUE(v.X == 10 || v.X == 110) << v.X;
        EXPECT_TRUE(v.Y == 20 || v.Y == 70) << v.Y;
        EXPECT_EQ(v.Rgba[0], 255);  // untinted: the colours are in the picture
    }
    // Red alone on the left; half blue over red on the right, colour premultiplied by alpha.
    EXPECT_EQ(TexelAt(list, 20, 30), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(TexelAt(list, 90, 60), (std::array<int, 4>{127, 0, 128, 255}));
    // Later frames draw the same picture without painting it again.
    const Texture& pictures = *GetScene().System<UiSystem>().Pictures().Atlas().GetTexture();
    const std::uint64_t version = pictures.Version();
    EXPECT_EQ(DrawFrames(10).Vertices().size(), 6u);
    EXPECT_EQ(pictures.Version(), version);
}

TEST_F(SteadyPicturesTest, AnyChangeBringsTheTrianglesBackUntilItIsSteadyAgain) {
    Image& button = Button(*root);
    GameObject& badge = *GetScene().Find("Badge");
    CanvasGroup& group = button.GetGameObject().AddComponent<CanvasGroup>();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::size_t vertices;  // drawn the frame after the change
        int pictures;
    };
    const Case cases[] = {
        {"moved", [&] { button.GetRectTransform()->SetAnchoredPosition({12, 20}); }, 12, 0},
        {"new colour", [&] { button.SetColor(Color::Green()); }, 12, 0},
        {"fading", [&] { group.SetAlpha(0.5f); }, 12, 0},
        // The panel alone has not changed: big enough, and steady all along, it is a picture.
        {"badge hidden", [&] { badge.SetActive(false); }, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(DrawFrames(Steady + 1).Vertices().size(), 6u);
        c.change();
        const UiDrawList& changed = Draw();
        EXPECT_EQ(changed.Vertices().size(), c.vertices);
        EXPECT_EQ(Pictures(), c.pictures);
        EXPECT_EQ(DrawFrames(Steady - 1).Vertices().size(), c.vertices) << "not steady long enough yet";
        // Back as it was: steady again, the same picture slot.
        button.GetRectTransform()->SetAnchoredPosition({10, 20});
        button.SetColor(Color::Red());
        group.SetAlpha(1.0f);
        badge.SetActive(true);
    }
}

TEST_F(SteadyPicturesTest, FramesTheScreenIsHiddenDoNotCountAgainstIt) {
    Image& button = Button(*root);
    CanvasGroup& group = button.GetGameObject().AddComponent<CanvasGroup>();
    // Shown every other frame: steady after as many frames shown.
    for (int frame = 0; frame < 2 * Steady; ++frame) {
        group.SetAlpha(frame % 2 == 0 ? 1.0f : 0.0f);
        Draw();
    }
    group.SetAlpha(1.0f);
    EXPECT_EQ(Draw().Vertices().size(), 6u);
}

TEST_F(SteadyPicturesTest, AScreenThatBecomesSteadyIsPaintedOverAFewFrames) {
    // Six buttons of 5,000 pixels, steady from the same frame: not all painted in that one.
    for (int i = 0; i < 6; ++i) Button(*root, "Button" + std::to_string(i)).GetRectTransform()->SetAnchoredPosition({10, 20 + 200.0f * static_cast<float>(i)});
    DrawFrames(Steady + 1);
    const int first = Pictures();
    EXPECT_GE(first, 1);
    EXPECT_LE(static_cast<float>(first) * 5000.0f, SteadyPictures::PaintPixelsPerFrame + 5000.0f);
    const std::size_t vertices = Draw().Vertices().size();
    const auto pictured = static_cast<std::size_t>(Pictures());
    EXPECT_EQ(vertices, (6u - pictured) * 12u + pictured * 6u) << "those not painted yet are drawn as they are";
    DrawFrames(6);
    EXPECT_EQ(Pictures(), 6);
}

TEST_F(SteadyPicturesTest, OnlyTheOutermostSteadyPartIsPainted) {
    Image& outer = UiBuilder::Panel(*root, "Panel", Color::White());
    UiBuilder::Place(outer, {0, 0}, {0, 0}, {300, 150});
    Button(outer.GetGameObject());  // two more rectangles inside
    const UiDrawList& list = DrawFrames(Steady + 1);
    EXPECT_EQ(Pictures(), 1);
    EXPECT_EQ(list.Vertices().size(), 6u);
}

TEST_F(SteadyPicturesTest, WhatCannotBeAPictureKeepsItsTriangles) {
    auto ring = std::make_shared<Texture>("Ring", 8, 8);
    ring->SetPixels(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
    // The button's own panel alone is big enough to be a picture where only what it holds cannot.
    struct Case {
        const char* what;
        std::function<void(Image& button)> make;
        int pictures;
    };
    const Case cases[] = {
        {"turned", [](Image& b) { b.GetTransform().SetLocalEulerAngles({0, 0, 10}); }, 0},
        {"a radial fill inside",
         [&](Image& b) {
             Image& fill = UiBuilder::Panel(b.GetGameObject(), "Fill", Color::White());
             fill.SetSprite(ring);
             fill.SetType(Image::Type::Filled);
             fill.SetFillMethod(Image::FillMethod::Radial360);
             fill.SetFillAmount(0.7f);
             UiBuilder::Place(fill, {0, 0}, {0, 0}, {20, 20});
         },
         1},
        {"taller than a picture may be", [](Image& b) { b.GetRectTransform()->SetSizeDelta({100, 200}); }, 0},
        {"a model view on it", [](Image& b) { b.GetGameObject().AddComponent<ModelView>(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image& button = Button(*root);
        c.make(button);
        const UiDrawList& list = DrawFrames(Steady + 1);
        EXPECT_EQ(Pictures(), c.pictures);
        EXPECT_GT(list.Vertices().size(), 6u);
        button.GetGameObject().SetActive(false);
    }
}

TEST_F(SteadyPicturesTest, PicturesGoAfterTheShapesNotOverThemInOneRun) {
    // Picture A, then a lone panel B (one rectangle: never a picture), then picture C.
    struct Case {
        const char* what;
        glm::vec2 panelAt;
        std::vector<float> slots;  // one per shape, in drawing order
    };
    const float P = UiDrawList::Picture, E = UiDrawList::AtlasExact;
    const Case cases[] = {
        {"the panel beside the pictures", {400, 400}, {E, P, P}},
        {"the panel over the first picture", {60, 30}, {P, E, P}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image& a = Button(*root, "A");
        Image& b = UiBuilder::Panel(*root, "B", Color::Green());
        UiBuilder::Place(b, {0, 0}, c.panelAt, {20, 20});
        Image& cc = Button(*root, "C");
        cc.GetRectTransform()->SetAnchoredPosition({600, 400});  // the three together: too tall for one picture
        const UiDrawList& list = DrawFrames(Steady + 3);  // both painted (a few pixels a frame)
        ASSERT_EQ(list.Vertices().size(), 6u * c.slots.size());
        for (std::size_t shape = 0; shape < c.slots.size(); ++shape) EXPECT_EQ(list.Vertices()[shape * 6].Slot, c.slots[shape]) << shape;
        for (GameObject* o : {&a.GetGameObject(), &b.GetGameObject(), &cc.GetGameObject()}) o->SetActive(false);
    }
}

TEST(PictureAtlasTest, PicturesOutOfRoomAreLetGoAllTogetherAtMostEveryFewSeconds) {
    PictureAtlas atlas;
    std::vector<std::uint8_t> rgba(1000 * 160 * 4, 255);
    PictureAtlas::Slot slots[8];
    glm::vec4 region;
    // A shelf of 162 rows each: six fit.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(atlas.Add(1000, 160, rgba.data(), slots[i], region)) << i;
    EXPECT_EQ(atlas.Generation(), 1u);
    EXPECT_FLOAT_EQ(region.y, (5.0f * 162.0f + 1.0f) / PictureAtlas::Size);
    // The seventh lets the others go and takes the first place.
    ASSERT_TRUE(atlas.Add(1000, 160, rgba.data(), slots[6], region));
    EXPECT_EQ(atlas.Generation(), 2u);
    EXPECT_EQ(slots[6].Y, 1);
    // Filled again at once: no room, and not let go again so soon.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(atlas.Add(1000, 160, rgba.data(), slots[i], region)) << i;
    EXPECT_FALSE(atlas.Add(1000, 160, rgba.data(), slots[7], region));
    EXPECT_EQ(atlas.Generation(), 2u);
    // A picture that fits its slot needs no room; later, the others go again.
    EXPECT_TRUE(atlas.Add(900, 100, rgba.data(), slots[6], region));
    for (std::uint64_t f = 0; f < PictureAtlas::DropFrames; ++f) atlas.BeginFrame();
    EXPECT_TRUE(atlas.Add(1000, 160, rgba.data(), slots[7], region));
    EXPECT_EQ(atlas.Generation(), 3u);
    // Too big for a picture at all.
    EXPECT_FALSE(atlas.Add(PictureAtlas::MaxWidth + 1, 10, rgba.data(), slots[0], region));
    EXPECT_FALSE(atlas.Add(10, PictureAtlas::MaxHeight + 1, rgba.data(), slots[0], region));
}

} // namespace
} // namespace Engine
