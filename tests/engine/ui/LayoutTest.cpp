// Rect layout: anchors, pivots, size deltas, the canvas's scale, the safe area, and the
// Transform's scale and turn, checked as screen rectangles.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/ui/RectTransform.h"
#include "UiFixture.h"

namespace Engine {
namespace {

using LayoutTest = UiFixture;

struct LayoutCase {
    std::string name;
    glm::vec2 screen;
    glm::vec2 reference;
    float match;
    // A parent rect (under the canvas) and the child inside it.
    glm::vec2 parentAnchorMin, parentAnchorMax, parentSizeDelta;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float expectedScale;
    Rect2D expected;  // the child on the screen, pixels
};

TEST_F(LayoutTest, RectsLandWhereTheirAnchorsPivotsAndSizesSay) {
    const glm::vec2 fill0{0, 0}, fill1{1, 1}, mid{0.5f, 0.5f}, none{0, 0};
    const std::vector<LayoutCase> cases = {
        // The reference screen itself: one canvas unit is one pixel.
        {"centred box", {1080, 1920}, {1080, 1920}, 0.5f, fill0, fill1, none, mid, mid, mid, {0, 0}, {200, 100}, 1.0f, {440, 910, 200, 100}},
        {"offset box", {1080, 1920}, {1080, 1920}, 0.5f, fill0, fill1, none, mid, mid, mid, {100, -50}, {200, 100}, 1.0f, {540, 860, 200, 100}},
        {"pivot at the bottom-left corner", {1080, 1920}, {1080, 1920}, 0.5f, fill0, fill1, none, mid, mid, {0, 0}, {0, 0}, {200, 100}, 1.0f, {540, 960, 200, 100}},
        {"anchored top-right, pivot top-right", {1080, 1920}, {1080, 1920}, 0.5f, fill0, fill1, none, fill1, fill1, fill1, {-20, -30}, {200, 100}, 1.0f, {860, 1790, 200, 100}},
        {"stretched with insets", {1080, 1920}, {1080, 1920}, 0.5f, fill0, fill1, none, fill0, fill1, mid, {10, 0}, {-100, -200}, 1.0f, {60, 100, 980, 1720}},
        {"bottom strip", {1080, 1920}, {1080, 1920}, 0.5f, fill0, fill1, none, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}, 1.0f, {0, 0, 1080, 150}},
        {"inside a shrunk parent", {1080, 1920}, {1080, 1920}, 0.5f, fill0, fill1, {-200, -400}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, 1.0f, {100, 200, 440, 760}},
        {"parent of fixed size off the middle", {1080, 1920}, {1080, 1920}, 0.5f, {1, 0}, {1, 0}, {400, 400}, fill0, fill1, mid, {0, 0}, {0, 0}, 1.0f, {880, -200, 400, 400}},
        // Half the reference: everything halves.
        {"half-size screen", {540, 960}, {1080, 1920}, 0.5f, fill0, fill1, none, mid, mid, mid, {100, 0}, {200, 100}, 0.5f, {270, 455, 100, 50}},
        // Wider than the reference: width matched, height matched, and the blend in between.
        {"match width", {2160, 1920}, {1080, 1920}, 0.0f, fill0, fill1, none, mid, mid, mid, {0, 0}, {100, 100}, 2.0f, {980, 860, 200, 200}},
        {"match height", {2160, 1920}, {1080, 1920}, 1.0f, fill0, fill1, none, mid, mid, mid, {0, 0}, {100, 100}, 1.0f, {1030, 910, 100, 100}},
        {"match half way (log blend)", {2160, 1920}, {1080, 1920}, 0.5f, fill0, fill1, none, mid, mid, mid, {0, 0}, {100, 100}, std::sqrt(2.0f),
         {1080 - 50 * std::sqrt(2.0f), 960 - 50 * std::sqrt(2.0f), 100 * std::sqrt(2.0f), 100 * std::sqrt(2.0f)}},
        // A full-screen rect anchored at the screen's fractions fills them at any scale.
        {"stretched on a tablet", {1536, 2048}, {1080, 1920}, 1.0f, fill0, fill1, none, {0.25f, 0.5f}, {0.75f, 1}, mid, {0, 0}, {0, 0}, 2048.0f / 1920.0f, {384, 1024, 768, 1024}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas& canvas = MakeCanvas(c.screen, c.reference, c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.expectedScale, 1e-4f);
        RectTransform& parent = UiBuilder::Child(canvas.GetGameObject(), "Parent");
        parent.SetAnchors(c.parentAnchorMin, c.parentAnchorMax);
        parent.SetSizeDelta(c.parentSizeDelta);
        RectTransform& child = UiBuilder::Child(parent.GetGameObject(), "Child");
        child.SetAnchors(c.anchorMin, c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetAnchoredPosition(c.anchoredPosition);
        child.SetSizeDelta(c.sizeDelta);
        const Rect2D r = child.ScreenBounds();
        EXPECT_NEAR(r.X, c.expected.X, 0.01f);
        EXPECT_NEAR(r.Y, c.expected.Y, 0.01f);
        EXPECT_NEAR(r.Width, c.expected.Width, 0.01f);
        EXPECT_NEAR(r.Height, c.expected.Height, 0.01f);
        // Canvas units are pixels over the scale.
        const Rect2D inCanvas = child.CanvasRect();
        EXPECT_NEAR(inCanvas.Width, c.expected.Width / c.expectedScale, 0.01f);
        GetScene().Clear();
    }
}

TEST_F(LayoutTest, SafeAreaIsTheDevicesUnlessOverriddenAndAnchorsCanFollowIt) {
    Canvas& canvas = MakeCanvas({1080, 2340});
    EXPECT_EQ(canvas.SafeArea(), (Rect2D{0, 0, 1080, 2340}));
    Input::SetSafeArea({0, 60, 1080, 2160});
    EXPECT_EQ(canvas.SafeArea(), (Rect2D{0, 60, 1080, 2160}));
    const Rect2D notch{40, 100, 1000, 2100};
    canvas.SetSafeAreaOverride(notch);
    ASSERT_EQ(canvas.SafeArea(), notch);
    // A rect anchored at the safe area's fractions of the screen covers exactly the safe area.
    RectTransform& safe = UiBuilder::Child(canvas.GetGameObject(), "Safe");
    safe.SetAnchors({notch.X / 1080.0f, notch.Y / 2340.0f}, {notch.XMax() / 1080.0f, notch.YMax() / 2340.0f});
    safe.SetSizeDelta({0, 0});
    const Rect2D r = safe.ScreenBounds();
    EXPECT_NEAR(r.X, notch.X, 0.01f);
    EXPECT_NEAR(r.Y, notch.Y, 0.01f);
    EXPECT_NEAR(r.Width, notch.Width, 0.01f);
    EXPECT_NEAR(r.Height, notch.Height, 0.01f);
    canvas.SetSafeAreaOverride(std::nullopt);
    EXPECT_EQ(canvas.SafeArea(), (Rect2D{0, 60, 1080, 2160}));
}

TEST_F(LayoutTest, ScaleAndTurnOfTheTransformApplyAboutThePivotDownTheHierarchy) {
    Canvas& canvas = MakeCanvas({1080, 1920}, {1080, 1920});
    RectTransform& panel = UiBuilder::Child(canvas.GetGameObject(), "Panel");
    panel.SetSizeDelta({400, 200});
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    RectTransform& inner = UiBuilder::Child(panel.GetGameObject(), "Inner");
    inner.SetAnchors({1, 1}, {1, 1});
    inner.SetSizeDelta({100, 100});
    // The panel is half size about the screen's middle; its top-right child comes along.
    Rect2D r = inner.ScreenBounds();
    EXPECT_NEAR(r.X, 540 + 100 - 25, 0.01f);
    EXPECT_NEAR(r.Y, 960 + 50 - 25, 0.01f);
    EXPECT_NEAR(r.Width, 50, 0.01f);

    // A quarter turn (counter-clockwise on the screen) about the panel's pivot.
    panel.GetTransform().SetLocalScale({1, 1, 1});
    panel.GetTransform().SetLocalRotation(Rotation::Euler({0, 0, 90}));
    const auto corners = panel.ScreenCorners();
    // Bottom-left corner (-200, -100) turns to (100, -200) from the middle.
    EXPECT_NEAR(corners[0].x, 540 + 100, 0.01f);
    EXPECT_NEAR(corners[0].y, 960 - 200, 0.01f);
    r = panel.ScreenBounds();
    EXPECT_NEAR(r.Width, 200, 0.01f);
    EXPECT_NEAR(r.Height, 400, 0.01f);
    glm::vec2 local;
    ASSERT_TRUE(panel.ScreenPointToLocal({540, 960 + 150}, local));
    EXPECT_NEAR(local.x, 150, 0.01f);
    EXPECT_NEAR(local.y, 0, 0.01f);
    // Inside the turned rect but outside the upright one, and the other way round.
    EXPECT_TRUE(panel.ContainsScreenPoint({540, 960 + 190}));
    EXPECT_FALSE(panel.ContainsScreenPoint({540 + 190, 960}));

    // Squashed flat: no point is inside and nothing divides by zero.
    panel.GetTransform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(panel.ContainsScreenPoint({540, 960}));
}

TEST_F(LayoutTest, HeadlessCanvasUsesTheReferenceResolution) {
    Canvas& canvas = MakeCanvas({0, 0}, {720, 1280});
    EXPECT_EQ(canvas.ScreenSize(), glm::vec2(720, 1280));
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas.SafeArea(), (Rect2D{0, 0, 720, 1280}));
}

} // namespace
} // namespace Engine
