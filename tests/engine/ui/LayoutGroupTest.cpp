// Layout groups and fitters: rows and columns with padding, spacing, alignment, force-expand and
// flexible children; grids; rects sized to their content or kept at an aspect ratio.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

namespace Engine {
namespace {

class LayoutGroupTest : public UiFixture {
protected:
    /// A 600 x 300 group at the screen's bottom-left corner (one canvas unit a pixel) with
    /// `count` 100 x 50 children.
    template <typename Group>
    Group& MakeGroup(int count, glm::vec2 size = {600, 300}) {
        Canvas& canvas = MakeCanvas({1080, 1920}, {1080, 1920});
        RectTransform& rect = UiBuilder::Child(canvas.GetGameObject(), "Group");
        UiBuilder::Place(rect, {0, 0}, {0, 0}, size);
        children.clear();
        for (int i = 0; i < count; ++i) {
            RectTransform& child = UiBuilder::Child(rect.GetGameObject(), "Child" + std::to_string(i));
            child.SetSizeDelta({100, 50});
            children.push_back(&child);
        }
        return rect.GetGameObject().AddComponent<Group>();
    }
    Rect2D At(int i) {
        GetScene().System<UiSystem>().Layout();
        return children[static_cast<std::size_t>(i)]->ScreenBounds();
    }
    std::vector<RectTransform*> children;
};

TEST_F(LayoutGroupTest, RowsPlaceChildrenByPaddingSpacingAlignmentAndExpansion) {
    struct Case {
        std::string name;
        bool controlWidth, expandWidth;
        TextAlignment alignment;
        float flexibleOfSecond;  // < 0: no layout element
        std::vector<Rect2D> expected;
    };
    // Padding 10 all round, spacing 20: the inside is 580 x 280, from x 10 and down from y 290.
    const std::vector<Case> cases = {
        {"own sizes, top left", false, false, TextAlignment::TopLeft, -1,
         {{10, 240, 100, 50}, {130, 240, 100, 50}, {250, 240, 100, 50}}},
        {"own sizes, middle right", false, false, TextAlignment::Right, -1,
         {{250, 125, 100, 50}, {370, 125, 100, 50}, {490, 125, 100, 50}}},
        // Force-expand without control: the slots grow (180 each) and the children sit in them.
        {"expanded slots, centred", false, true, TextAlignment::Top, -1,
         {{50, 240, 100, 50}, {250, 240, 100, 50}, {450, 240, 100, 50}}},
        {"expanded and controlled", true, true, TextAlignment::TopLeft, -1,
         {{10, 240, 180, 50}, {210, 240, 180, 50}, {410, 240, 180, 50}}},
        // Only the flexible child takes the 240 left over.
        {"one flexible child", true, false, TextAlignment::TopLeft, 2,
         {{10, 240, 100, 50}, {130, 240, 340, 50}, {490, 240, 100, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& row = MakeGroup<HorizontalLayoutGroup>(3);
        row.SetPadding({10, 10, 10, 10});
        row.SetSpacing(20);
        row.SetChildControlWidth(c.controlWidth);
        row.SetChildForceExpandWidth(c.expandWidth);
        row.SetChildForceExpandHeight(false);
        row.SetChildAlignment(c.alignment);
        if (c.flexibleOfSecond >= 0) children[1]->GetGameObject().AddComponent<LayoutElement>().SetFlexibleWidth(c.flexibleOfSecond);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(At(i), c.expected[static_cast<std::size_t>(i)]);
        }
        GetScene().Clear();
    }
}

TEST_F(LayoutGroupTest, AColumnWithAFitterIsAsTallAsItsRowsAndIgnoredChildrenStayPut) {
    auto& column = MakeGroup<VerticalLayoutGroup>(3);
    column.SetPadding({0, 0, 5, 5});
    column.SetSpacing(10);
    column.SetChildControlHeight(true);
    column.SetChildControlWidth(true);
    column.SetChildForceExpandHeight(false);
    column.GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    children[1]->GetGameObject().AddComponent<LayoutElement>().SetPreferredHeight(80);
    RectTransform& free = UiBuilder::Child(column.GetGameObject(), "Free");
    free.GetGameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
    UiBuilder::Place(free, {1, 1}, {0, 0}, {30, 30});
    // 5 + 50 + 10 + 80 + 10 + 50 + 5; the group keeps its bottom-left pivot, so it grows up.
    GetScene().System<UiSystem>().Layout();
    EXPECT_EQ(column.GetComponent<RectTransform>()->ScreenBounds(), (Rect2D{0, 0, 600, 210}));
    EXPECT_EQ(At(0), (Rect2D{0, 155, 600, 50}));
    EXPECT_EQ(At(1), (Rect2D{0, 65, 600, 80}));
    EXPECT_EQ(At(2), (Rect2D{0, 5, 600, 50}));
    EXPECT_EQ(free.ScreenBounds(), (Rect2D{570, 180, 30, 30}));
    // An inactive child takes no room: the column shrinks to 120.
    children[1]->GetGameObject().SetActive(false);
    EXPECT_EQ(At(0), (Rect2D{0, 65, 600, 50}));
    EXPECT_EQ(At(2), (Rect2D{0, 5, 600, 50}));
}

TEST_F(LayoutGroupTest, GridsFillRowsOfCellsAsWideAsFitOrAsFixed) {
    auto& grid = MakeGroup<GridLayoutGroup>(5, {340, 300});
    grid.SetCellSize({100, 80});
    grid.SetSpacing({10, 5});
    // Three cells of 100 and two gaps of 10 fit in 340.
    EXPECT_EQ(grid.GridSize(5), glm::ivec2(3, 2));
    EXPECT_EQ(At(0), (Rect2D{0, 220, 100, 80}));
    EXPECT_EQ(At(4), (Rect2D{110, 135, 100, 80}));
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(2);
    EXPECT_EQ(grid.GridSize(5), glm::ivec2(2, 3));
    EXPECT_FLOAT_EQ(grid.PreferredSize(1), 3 * 80 + 2 * 5);
    grid.SetChildAlignment(TextAlignment::Center);
    // Two columns (210 wide) centred in 340, three rows (250 high) in 300.
    EXPECT_EQ(At(0), (Rect2D{65, 195, 100, 80}));
}

TEST_F(LayoutGroupTest, FittersSizeToTextAndKeepAspectRatios) {
    Canvas& canvas = MakeCanvas({1080, 1920}, {1080, 1920});
    Text& label = UiBuilder::Label(canvas.GetGameObject(), "Label", "abcd", 20);
    UiBuilder::Place(label, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto& fitter = label.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    GetScene().System<UiSystem>().Layout();
    // Without fonts: four half-em characters, one line of 1.2 em.
    EXPECT_EQ(label.GetRectTransform()->Size(), glm::vec2(40, 24));

    struct Case {
        AspectRatioFitter::AspectMode mode;
        float ratio;
        glm::vec2 size;
    };
    const std::vector<Case> cases = {
        {AspectRatioFitter::AspectMode::WidthControlsHeight, 2.0f, {200, 100}},
        {AspectRatioFitter::AspectMode::HeightControlsWidth, 2.0f, {100, 50}},
        {AspectRatioFitter::AspectMode::FitInParent, 1.0f, {1080, 1080}},
        {AspectRatioFitter::AspectMode::EnvelopeParent, 1.0f, {1920, 1920}},
        {AspectRatioFitter::AspectMode::FitInParent, 0.25f, {480, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RectTransform& rect = UiBuilder::Child(canvas.GetGameObject(), "Picture");
        rect.SetSizeDelta({200, 50});
        auto& aspect = rect.GetGameObject().AddComponent<AspectRatioFitter>();
        aspect.SetMode(c.mode);
        aspect.SetAspectRatio(c.ratio);
        GetScene().System<UiSystem>().Layout();
        const glm::vec2 size = rect.Size();
        EXPECT_NEAR(size.x, c.size.x, 0.01f);
        EXPECT_NEAR(size.y, c.size.y, 0.01f);
        // Fitted to the parent: centred on it.
        if (c.mode == AspectRatioFitter::AspectMode::FitInParent) {
            EXPECT_NEAR(rect.ScreenBounds().X, (1080 - c.size.x) / 2, 0.01f);
        }
        rect.GetGameObject().SetActive(false);
    }
}

} // namespace
} // namespace Engine
