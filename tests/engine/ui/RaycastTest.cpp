// Which graphics the pointer hits: disabled and non-raycast graphics are passed through, masks
// and canvas groups cut hits off, and turned or scaled rects are hit where they are drawn.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "UiFixture.h"

namespace Engine {
namespace {

/// A 400 x 400 strip in the middle of a 1080 x 1920 reference screen, holding a 200 x 200
/// image whose middle is at `offset` from the strip's.
class RaycastTest : public UiFixture {
public:
    void Build() {
        Canvas& canvas = MakeCanvas({1080, 1920}, {1080, 1920});
        strip = &UiBuilder::Child(canvas.GetGameObject(), "Strip");
        strip->SetSizeDelta({400, 400});
        image = &strip->GetGameObject().AddComponent<Image>();
        image->SetRaycastTarget(false);
        RectTransform& cell = UiBuilder::Child(strip->GetGameObject(), "Cell");
        cell.SetSizeDelta({200, 200});
        cell.SetAnchoredPosition({150, 0});
        target = &cell.GetGameObject().AddComponent<Image>();
    }
    RectTransform* strip = nullptr;
    Image* image = nullptr;
    Image* target = nullptr;
};

TEST_F(RaycastTest, GraphicsAreHitOnlyWhenLiveTargetsInsideTheirMasksAndGroups) {
    // The cell spans x 590..790 on the screen and the strip 340..740, so x 760 is in the cell
    // and outside the strip.
    const glm::vec2 inBoth{700, 960}, outsideStrip{760, 960}, outsideCell{500, 960};
    struct Case {
        std::string name;
        std::function<void(RaycastTest&)> change;
        bool hitInBoth, hitOutsideStrip;
    };
    const std::vector<Case> cases = {
        {"plain", [](RaycastTest&) {}, true, true},
        {"not a raycast target", [](RaycastTest& t) { t.target->SetRaycastTarget(false); }, false, false},
        {"component disabled", [](RaycastTest& t) { t.target->SetEnabled(false); }, false, false},
        {"object inactive", [](RaycastTest& t) { t.target->GetGameObject().SetActive(false); }, false, false},
        {"parent inactive", [](RaycastTest& t) { t.strip->GetGameObject().SetActive(false); }, false, false},
        {"masked by the strip", [](RaycastTest& t) { t.strip->GetGameObject().AddComponent<Mask>(); }, true, false},
        {"a disabled mask clips nothing",
         [](RaycastTest& t) { t.strip->GetGameObject().AddComponent<Mask>().SetEnabled(false); }, true, true},
        {"group not blocking raycasts",
         [](RaycastTest& t) { t.strip->GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }, false, false},
        {"group faded out still blocks", [](RaycastTest& t) { t.strip->GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.0f); }, true, true},
        {"a disabled group counts for nothing",
         [](RaycastTest& t) {
             auto& g = t.strip->GetGameObject().AddComponent<CanvasGroup>();
             g.SetBlocksRaycasts(false);
             g.SetEnabled(false);
         },
         true, true},
        {"canvas disabled", [](RaycastTest& t) { t.target->GetCanvas()->SetEnabled(false); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        c.change(*this);
        EXPECT_EQ(target->IsRaycastHit(inBoth), c.hitInBoth);
        EXPECT_EQ(target->IsRaycastHit(outsideStrip), c.hitOutsideStrip);
        EXPECT_FALSE(target->IsRaycastHit(outsideCell));
        GetScene().Clear();
    }
}

TEST_F(RaycastTest, TurnedAndScaledRectsAreHitWhereTheyAreDrawn) {
    Build();
    RectTransform& cell = *target->GetRectTransform();
    // A 200 x 50 bar at the cell's place, turned upright by a quarter turn: 50 wide, 200 high.
    cell.SetSizeDelta({200, 50});
    cell.GetTransform().SetLocalRotation(Rotation::Euler({0, 0, 90}));
    const glm::vec2 middle{690, 960};
    EXPECT_TRUE(target->IsRaycastHit(middle + glm::vec2(0, 90)));
    EXPECT_FALSE(target->IsRaycastHit(middle + glm::vec2(90, 0)));
    // Doubled by its parent: the strip's scale reaches the cell (now 100 wide, 400 high, and its
    // middle twice as far out).
    strip->GetTransform().SetLocalScale({2, 2, 1});
    const glm::vec2 moved{540 + 300, 960};
    EXPECT_TRUE(target->IsRaycastHit(moved + glm::vec2(40, 190)));
    EXPECT_FALSE(target->IsRaycastHit(moved + glm::vec2(60, 0)));
}

} // namespace
} // namespace Engine
