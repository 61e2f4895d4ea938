// What the canvases hand the renderer: triangles where the widgets are, in hierarchy order, in
// few batches, faded by groups, clipped by masks, and the same list again without growing.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/render/SpriteLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

namespace Engine {
namespace {

using DrawListTest = UiFixture;

Rect2D Bounds(const UiDrawList& list, int firstVertex, int count) {
    const auto& v = list.Vertices();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = firstVertex; i < firstVertex + count; ++i) {
        x0 = std::min(x0, v[static_cast<std::size_t>(i)].X);
        y0 = std::min(y0, v[static_cast<std::size_t>(i)].Y);
        x1 = std::max(x1, v[static_cast<std::size_t>(i)].X);
        y1 = std::max(y1, v[static_cast<std::size_t>(i)].Y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(DrawListTest, ImagesBecomeQuadsAtTheirRectsInHierarchyOrder) {
    Canvas& canvas = MakeCanvas({540, 960});
    Image& back = UiBuilder::Panel(canvas.GetGameObject(), "Back", Color::Red());
    Image& front = UiBuilder::Panel(back.GetGameObject(), "Front", Color::Blue());
    UiBuilder::Place(front, {0, 0}, {100, 200}, {400, 200});  // canvas units: half on this screen
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.Vertices().size(), 12u);
    EXPECT_EQ(list.BatchCount(), 1);
    EXPECT_EQ(list.Vertices()[0].Rgba[0], 255);  // the parent first (underneath)
    EXPECT_EQ(list.Vertices()[6].Rgba[2], 255);
    EXPECT_EQ(Bounds(list, 0, 6), (Rect2D{0, 0, 540, 960}));
    EXPECT_EQ(Bounds(list, 6, 6), (Rect2D{50, 100, 200, 100}));
}

TEST_F(DrawListTest, GroupsFadeMasksClipAndNothingFadedOutIsSent) {
    Canvas& canvas = MakeCanvas({1080, 1920}, {1080, 1920});
    RectTransform& strip = UiBuilder::Child(canvas.GetGameObject(), "Strip");
    UiBuilder::Place(strip, {0.5f, 0.5f}, {0, 0}, {400, 400});
    strip.GetGameObject().AddComponent<Mask>().SetShowMaskGraphic(false);
    strip.GetGameObject().AddComponent<Image>();  // the mask's own picture, hidden
    CanvasGroup& group = strip.GetGameObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    Image& cell = UiBuilder::Panel(strip.GetGameObject(), "Cell", Color::White());
    UiBuilder::Place(cell, {0.5f, 0.5f}, {300, 0}, {400, 100});
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.Vertices().size(), 6u);  // the cell only
    const UiVertex& v = list.Vertices()[0];
    EXPECT_NEAR(v.Rgba[3], 128, 1);
    // The strip spans 340..740 x 760..1160 pixels, the cell 640..1040 x 910..1010: cut at the
    // strip's right edge, its texture coordinates cut with it (plain colour: all the same).
    EXPECT_EQ(Bounds(list, 0, 6), (Rect2D{640, 910, 100, 100}));
    // A sprite is cut where its pixels were: a quarter of the way across.
    auto sprite = std::make_shared<Texture>("cut", 8, 8, Color::White());
    cell.SetSprite(sprite);
    glm::vec4 region;
    ASSERT_TRUE(GlyphAtlas::Shared().PlaceSprite(sprite, region));
    float right = 0.0f;
    for (const UiVertex& corner : Draw().Vertices()) right = std::max(right, corner.U);
    EXPECT_FLOAT_EQ(right, region.x + 0.25f * (region.z - region.x));

    group.SetAlpha(0.0f);
    EXPECT_EQ(Draw().Vertices().size(), 0u);
    group.SetAlpha(1.0f);
    // A cell entirely outside the strip is not sent either.
    cell.GetRectTransform()->SetAnchoredPosition({900, 0});
    EXPECT_EQ(Draw().Vertices().size(), 0u);
}

// A software rasterizer fills a pair of triangles as one upright rectangle only where the pair
// starts at a multiple of six vertices and shares its diagonal corner for corner: every shape
// sends an even number of triangles (an empty one beside a lone triangle), so one odd shape does
// not push every quad after it off its pair.
TEST_F(DrawListTest, EveryShapeSendsWholePairsOfTrianglesAndQuadsShareTheirDiagonal) {
    Canvas& canvas = MakeCanvas({540, 960});
    GameObject& root = canvas.GetGameObject();
    struct Case {
        const char* name;
        std::function<void(Image&)> shape;
    };
    const Case cases[] = {
        {"upright quad", [](Image&) {}},
        {"radial fill of a twentieth: one triangle", [](Image& image) {
             image.SetType(Image::Type::Filled);
             image.SetFillMethod(Image::FillMethod::Radial360);
             image.SetFillAmount(0.05f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image& image = UiBuilder::Panel(root, "Shape", Color::White());
        UiBuilder::Place(image, {0, 0}, {60, 80}, {200, 120});
        c.shape(image);
        // The shape, then an upright quad after it.
        Image& after = UiBuilder::Panel(root, "After", Color::Red());
        UiBuilder::Place(after, {0, 0}, {300, 500}, {100, 50});
        const auto& v = Draw().Vertices();
        ASSERT_GE(v.size(), 12u);
        EXPECT_EQ(v.size() % 6, 0u) << v.size();
        const std::size_t q = v.size() - 6;
        const auto same = [&](std::size_t a, std::size_t b) { return v[a].X == v[b].X && v[a].Y == v[b].Y; };
        EXPECT_TRUE(same(q, q + 3) && same(q + 2, q + 4)) << "the last quad's two triangles share its diagonal";
        EXPECT_EQ(v[q].Rgba[1], 0);  // and it is the red one
        image.GetGameObject().SetActive(false);
        after.GetGameObject().SetActive(false);
    }
}

TEST_F(DrawListTest, SmallSpritesGoInTheAtlasAndOnlyBigOnesEndABatch) {
    Canvas& canvas = MakeCanvas({540, 960});
    auto small = std::make_shared<Texture>("small", 8, 8, Color::Red());
    auto bigA = std::make_shared<Texture>("bigA", 256, 256);
    auto bigB = std::make_shared<Texture>("bigB", 256, 256);
    // Panel, small sprite, label, big A, label, big A again: one batch reading A besides the
    // atlas; big B needs a second.
    UiBuilder::Panel(canvas.GetGameObject(), "Panel", Color::Gray());
    UiBuilder::Panel(canvas.GetGameObject(), "Small", Color::White()).SetSprite(small);
    UiBuilder::Label(canvas.GetGameObject(), "Label", "x", 20);
    UiBuilder::Panel(canvas.GetGameObject(), "BigA", Color::White()).SetSprite(bigA);
    UiBuilder::Label(canvas.GetGameObject(), "Label", "y", 20);
    UiBuilder::Panel(canvas.GetGameObject(), "BigA2", Color::White()).SetSprite(bigA);
    UiBuilder::Panel(canvas.GetGameObject(), "BigB", Color::White()).SetSprite(bigB);
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.BatchCount(), 2);
    EXPECT_EQ(list.BatchAt(0).Own, bigA);
    EXPECT_EQ(list.BatchAt(1).Own, bigB);
    // The small sprite reads its copy in the atlas: red there, where the white block is not.
    glm::vec4 region;
    ASSERT_TRUE(GlyphAtlas::Shared().PlaceSprite(small, region));
    const UiVertex& corner = list.Vertices()[6];
    EXPECT_FLOAT_EQ(corner.U, region.x);
    EXPECT_FLOAT_EQ(corner.V, region.y);
    EXPECT_EQ(corner.Slot, UiDrawList::AtlasSmooth);
    const auto& atlas = *GlyphAtlas::Shared().GetTexture();
    EXPECT_EQ(atlas.GetPixel(static_cast<int>(region.x * GlyphAtlas::Size) + 1, static_cast<int>(region.y * GlyphAtlas::Size) + 1),
              Color::Red());
    EXPECT_EQ(list.Vertices()[0].Slot, UiDrawList::AtlasExact);  // plain colour
    EXPECT_EQ(list.Vertices()[3 * 6].Slot, UiDrawList::OwnTexture);
}

TEST_F(DrawListTest, SlicedImagesKeepTheirCornersAndFilledOnesShowTheirPart) {
    Canvas& canvas = MakeCanvas({1080, 1920}, {1080, 1920});
    auto sprite = std::make_shared<Texture>("rounded", 64, 64);
    Image& sliced = UiBuilder::Panel(canvas.GetGameObject(), "Sliced", Color::White());
    sliced.SetSprite(sprite);
    sliced.SetType(Image::Type::Sliced);
    sliced.SetBorder({16, 16, 16, 16});
    UiBuilder::Place(sliced, {0, 0}, {0, 0}, {300, 100});
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.Vertices().size(), 9u * 6u);
    // The bottom-left corner piece: 16 x 16 canvas units, the sprite's first 16 texels (of its
    // copy in the atlas), filtered.
    glm::vec4 region;
    ASSERT_TRUE(GlyphAtlas::Shared().PlaceSprite(sprite, region));
    EXPECT_EQ(Bounds(list, 0, 6), (Rect2D{0, 0, 16, 16}));
    EXPECT_FLOAT_EQ(list.Vertices()[2].U, region.x + 0.25f * (region.z - region.x));
    EXPECT_EQ(list.Vertices()[0].Slot, UiDrawList::AtlasSmooth);
    // The middle stretches; being one colour, it is read texel for texel.
    EXPECT_EQ(Bounds(list, 4 * 6, 6), (Rect2D{16, 16, 268, 68}));
    EXPECT_EQ(list.Vertices()[4 * 6].Slot, UiDrawList::AtlasExact);

    sliced.SetType(Image::Type::Filled);
    sliced.SetFillMethod(Image::FillMethod::Horizontal);
    sliced.SetFillOrigin(Image::FillOrigin::Right);
    sliced.SetFillAmount(0.25f);
    const UiDrawList& filled = Draw();
    ASSERT_EQ(filled.Vertices().size(), 6u);
    EXPECT_EQ(Bounds(filled, 0, 6), (Rect2D{225, 0, 75, 100}));

    // A radial fill of a quarter, clockwise from the top: the top-right quadrant.
    sliced.SetFillMethod(Image::FillMethod::Radial360);
    sliced.SetFillOrigin(Image::FillOrigin::Top);
    UiBuilder::Place(sliced, {0, 0}, {0, 0}, {100, 100});
    const UiDrawList& ring = Draw();
    const Rect2D quarter = Bounds(ring, 0, static_cast<int>(ring.Vertices().size()));
    EXPECT_NEAR(quarter.X, 50, 0.01f);
    EXPECT_NEAR(quarter.Y, 50, 0.01f);
    EXPECT_NEAR(quarter.Width, 50, 0.01f);
    EXPECT_NEAR(quarter.Height, 50, 0.01f);
}

TEST_F(DrawListTest, PreserveAspectFitsThePictureInsideItsRect) {
    Canvas& canvas = MakeCanvas({1080, 1920}, {1080, 1920});
    Image& image = UiBuilder::Panel(canvas.GetGameObject(), "Icon", Color::White());
    image.SetSprite(std::make_shared<Texture>("wide", 200, 100));
    image.SetPreserveAspect(true);
    UiBuilder::Place(image, {0, 0}, {0, 0}, {100, 100});
    const UiDrawList& list = Draw();
    EXPECT_EQ(Bounds(list, 0, 6), (Rect2D{0, 25, 100, 50}));
}

TEST_F(DrawListTest, AModelViewSitsBetweenTheWidgetsAroundItClippedByItsMask) {
    Canvas& canvas = MakeCanvas({1080, 1920}, {1080, 1920});
    UiBuilder::Panel(canvas.GetGameObject(), "Back", Color::Gray());
    RectTransform& strip = UiBuilder::Child(canvas.GetGameObject(), "Strip");
    UiBuilder::Place(strip, {0, 0}, {100, 100}, {400, 300});
    strip.GetGameObject().AddComponent<Mask>();
    Image& cell = UiBuilder::Panel(strip.GetGameObject(), "Cell", Color::Blue());
    UiBuilder::Place(cell, {0, 0}, {300, 0}, {200, 300});  // reaches 100 past the strip
    cell.GetGameObject().AddComponent<ModelView>();
    UiBuilder::Panel(canvas.GetGameObject(), "Front", Color::Red());
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.BatchCount(), 3);
    EXPECT_EQ(list.BatchAt(0).Type, UiDrawList::Kind::Triangles);
    EXPECT_EQ(list.BatchAt(0).VertexCount, 12);  // the back and the cell's own picture
    const UiDrawList::Batch& models = list.BatchAt(1);
    ASSERT_EQ(models.Type, UiDrawList::Kind::Models);
    EXPECT_EQ(models.View, cell.GetComponent<ModelView>());
    EXPECT_EQ(models.Viewport, (Rect2D{400, 100, 200, 300}));
    EXPECT_EQ(models.Clip, (Rect2D{400, 100, 100, 300}));
    EXPECT_EQ(list.BatchAt(2).VertexCount, 6);  // the front, over the models
    // A view wholly outside its mask draws nothing.
    cell.GetRectTransform()->SetAnchoredPosition({500, 0});
    const UiDrawList& hidden = Draw();
    for (int i = 0; i < hidden.BatchCount(); ++i) EXPECT_NE(hidden.BatchAt(i).Type, UiDrawList::Kind::Models);
}

/// Turns its image green in LateUpdate, the last game hook of a frame.
class LateTint : public Component {
public:
    void LateUpdate() override { GetComponent<Image>()->SetColor(Color::Green()); }
};

TEST_F(DrawListTest, TheFrameLoopFillsTheListAfterLateUpdate) {
    Canvas& canvas = MakeCanvas({540, 960});
    Image& image = UiBuilder::Panel(canvas.GetGameObject(), "Panel", Color::Red());
    image.GetGameObject().AddComponent<LateTint>();
    app->RunFrame();
    const UiDrawList& list = GetScene().System<UiSystem>().DrawList();
    ASSERT_EQ(list.Vertices().size(), 6u);
    EXPECT_EQ(list.Vertices()[0].Rgba[0], 0);
    EXPECT_EQ(list.Vertices()[0].Rgba[1], 255);
}

TEST_F(DrawListTest, ASteadyScreenRefillsWithoutGrowing) {
    Canvas& canvas = MakeCanvas({540, 960});
    for (int i = 0; i < 20; ++i) {
        Image& p = UiBuilder::Panel(canvas.GetGameObject(), "Panel", Color::Gray());
        UiBuilder::Label(p.GetGameObject(), "Label", "Play " + std::to_string(i), 30);
    }
    const UiDrawList& first = Draw();
    const std::size_t vertices = first.Vertices().size();
    const UiVertex* storage = first.Vertices().data();
    const UiDrawList& again = Draw();
    EXPECT_EQ(again.Vertices().size(), vertices);
    EXPECT_EQ(again.Vertices().data(), storage);
}

} // namespace
} // namespace Engine
