/*
 * Checks how the grid's pages are laid out and how they move. The page index, the strip's position
 * and the lit dot have to agree, whether the page changed through a selection, a drag, a key or a
 * pad button. `OwnSkins` chooses the starting page indirectly: it selects the last owned skin, and
 * the store opens on the page holding that cell. The parameterised tests send each kind of input
 * against an edge page and then the other way. Slides take time, so the page state is read after
 * the helpers have let them finish, except where a test interrupts a slide on purpose.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/core/SoundManager.h"
#include "game/store/StoreFixture.h"
#include "game/ui/PageStrip.h"
#include "game/ui/StoreSection.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Cell.h"
#include "game/ui/StoreView.h"
#include "game/ui/SwipeView.h"

namespace Quorvane::Testing {
namespace {

// Pixels on the 540 x 960 screen: a row through the grid.
constexpr float GridY = 330.0f;
// A drag from `Left` to `Right` covers 320 pixels and pulls the strip towards the previous page;
// the reverse drag goes to the next one.
const glm::vec2 Left{110.0f, GridY};
const glm::vec2 Right{430.0f, GridY};

/// A profile owning the first `count` skins of the asset, with the last of them selected.
void OwnSkins(Model::Player& p, const Configuration::GameConfig& config, int count) {
    // The default skins are cleared first, so cell i holds skin i of the asset. `count` must be at
    // least 1, because `back()` needs an element, and no more than the number of skins, because
    // `at()` throws beyond it.
    p.OpenSkins.clear();
    for (int i = 0; i < count; ++i) p.OpenSkins.push_back(config.Skins().at(static_cast<std::size_t>(i))->Name());
    p.Skin = p.OpenSkins.back();
    p.SetSoftMoney(5000);
}

// Ties the tuning's items per page to the scene's cells, pages and dots. With n items per page,
// cell i has to be a child of page i / n, rounded down, since that is the page a selection slides
// to.
TEST_F(StoreScreenTest, EachSectionHasACellForEveryItemOnThePagesTheTuningCounts) {
    Build();
    struct Section {
        UI::SwipeView& grid;
        std::size_t items;
        int perPage;
    };
    for (const Section& s : {Section{SkinsGrid(), config->Skins().size(), config->CarSkinsPerPage()},
                             Section{TrailsGrid(), config->AllTrails().size(), config->TrailsPerPage()}}) {
        EXPECT_EQ(UI::PageStrip::CheckLayout(static_cast<int>(s.items), static_cast<int>(s.grid.cells.size()),
                                             static_cast<int>(s.grid.shopPages.size()),
                                             static_cast<int>(s.grid.shopPageDots.size()), s.perPage),
                  "");
        EXPECT_EQ(s.grid.cells.size(), s.items) << "no cell stays locked for ever";
        // Selecting cell i slides to page i / perPage: that page must be the one holding it.
        for (std::size_t i = 0; i < s.grid.cells.size(); ++i)
            EXPECT_EQ(s.grid.cells[i]->GetTransform().Parent(),
                      &s.grid.shopPages[i / static_cast<std::size_t>(s.perPage)]->GetTransform())
                << "cell " << i;
    }
}

TEST_F(StoreScreenTest, ThePageFollowsTheSelectedCell) {
    // Eight owned skins put the selection on index 7, away from the first page, so opening has to
    // move the strip.
    Build([this](Model::Player& p) { OwnSkins(p, *config, 8); });
    OpenStore();
    // Cell 7 is on the second page of six.
    EXPECT_EQ(SkinsGrid().CurrentShopPage(), 1);
    // The strip is compared as well as the index: 1.0 means it stands exactly one page along, not
    // part of the way.
    EXPECT_NEAR(StripPage(SkinsGrid()), 1.0f, 1e-3f);
    EXPECT_EQ(LitDot(SkinsGrid()), 1);

    Drag(Left, Right);
    ASSERT_EQ(SkinsGrid().CurrentShopPage(), 0);
    EXPECT_NEAR(StripPage(SkinsGrid()), 0.0f, 1e-3f);
    EXPECT_EQ(LitDot(SkinsGrid()), 0);
    Tap(CellButton(SkinsGrid(), 2));
    EXPECT_EQ(profile->Skin, config->Skins()[2]->Name());
    EXPECT_EQ(SkinsGrid().CurrentShopPage(), 0) << "the tapped cell's own page stays";

    // Every ordinary skin is owned; a special one is the ninth, in cell 8 on the second page: the
    // strip follows it there.
    ASSERT_FALSE(Shown(OrdinaryButton()));
    Tap(SpecialButton());
    // Eight skins plus the new one make nine, so the purchase lands in cell 8.
    ASSERT_EQ(profile->OpenSkins.size(), 9u);
    Settle();
    EXPECT_EQ(Highlighted(SkinsGrid()), std::vector<int>{8});
    EXPECT_EQ(SkinsGrid().CurrentShopPage(), 1);
    EXPECT_NEAR(StripPage(SkinsGrid()), 1.0f, 1e-3f);
    EXPECT_EQ(LitDot(SkinsGrid()), 1);
}

struct SwipeInput {
    const char* name;
    /// Towards the previous page.
    bool back;
    // A plain function pointer, so the lambdas given for it cannot capture. It takes the base
    // fixture because `StoreSwipeTest` is declared further down; each lambda casts back to it.
    void (*send)(StoreScreenTest&);
};

// Public wrappers around the fixture's protected input helpers, so that the lambdas in the
// parameter list can call them from outside the class.
class StoreSwipeTest : public StoreScreenTest, public ::testing::WithParamInterface<SwipeInput> {
public:
    void DragBack() { Drag(Left, Right); }
    void DragOn() { Drag(Right, Left); }
    void Key(Engine::KeyCode key) { PressKey(key); }
    void Pad(Engine::GamepadButton button) { PressPadButton(button); }
};

TEST_P(StoreSwipeTest, ASwipePastTheFirstOrTheLastPageDoesNothing) {
    const SwipeInput& input = GetParam();
    // Owning one skin opens the store on the first page; owning twelve selects cell 11, which lies
    // on the last page.
    Build([this, &input](Model::Player& p) { OwnSkins(p, *config, input.back ? 1 : 12); });
    OpenStore();
    const int edge = input.back ? 0 : static_cast<int>(SkinsGrid().shopPages.size()) - 1;
    ASSERT_EQ(SkinsGrid().CurrentShopPage(), edge);
    const float strip = StripPage(SkinsGrid());
    const Engine::AudioClip* flip = Core::SoundManager::Instance()->pageFlipClip.get();
    // Opening the store may have left an effect behind; clearing it means a page flip found below
    // can only come from this input.
    ClearLastSound();

    input.send(*this);
    EXPECT_EQ(SkinsGrid().CurrentShopPage(), edge);
    EXPECT_FLOAT_EQ(StripPage(SkinsGrid()), strip);
    EXPECT_EQ(LitDot(SkinsGrid()), edge);
    // Only the page flip clip is ruled out; another effect would still pass.
    EXPECT_NE(LastSound(), flip) << "no page sound for a swipe that goes nowhere";

    // The same input the other way round pages.
    if (input.back)
        DragOn();
    else
        DragBack();
    // The opposite drag moves exactly one page, which also proves that the refused swipe did not
    // leave paging blocked.
    EXPECT_EQ(SkinsGrid().CurrentShopPage(), input.back ? 1 : edge - 1);
    EXPECT_EQ(LastSound(), flip);
}

// The `back` flag has to match the direction that `send` takes, since it picks both the starting
// page and the opposite drag. The names become test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Inputs, StoreSwipeTest,
    ::testing::Values(
        SwipeInput{"DragRightOnTheFirstPage", true, [](StoreScreenTest& t) { static_cast<StoreSwipeTest&>(t).DragBack(); }},
        SwipeInput{"LeftArrowOnTheFirstPage", true,
                   [](StoreScreenTest& t) { static_cast<StoreSwipeTest&>(t).Key(Engine::KeyCode::LeftArrow); }},
        SwipeInput{"LeftShoulderOnTheFirstPage", true,
                   [](StoreScreenTest& t) { static_cast<StoreSwipeTest&>(t).Pad(Engine::GamepadButton::LeftShoulder); }},
        SwipeInput{"DragLeftOnTheLastPage", false, [](StoreScreenTest& t) { static_cast<StoreSwipeTest&>(t).DragOn(); }},
        SwipeInput{"RightArrowOnTheLastPage", false,
                   [](StoreScreenTest& t) { static_cast<StoreSwipeTest&>(t).Key(Engine::KeyCode::RightArrow); }},
        SwipeInput{"RightShoulderOnTheLastPage", false,
                   [](StoreScreenTest& t) { static_cast<StoreSwipeTest&>(t).Pad(Engine::GamepadButton::RightShoulder); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreScreenTest, ASecondSwipeDuringAPageChangeIsIgnoredAndSwipesPageTheActiveSectionOnly) {
    Build([this](Model::Player& p) { OwnSkins(p, *config, 1); });
    OpenStore();
    Tap(ButtonNamed("openTrailsSection"));
    Settle();
    // With exactly two pages, page 1 is the last, and the left arrow pressed during the slide
    // would visibly undo the move if it were taken.
    ASSERT_EQ(TrailsGrid().shopPages.size(), 2u);
    // The key is injected by hand, one frame down and one frame up, so that the strip is still
    // sliding when the next key arrives.
    Engine::Input::InjectKey(Engine::KeyCode::RightArrow, true);
    app->RunFrame();
    Engine::Input::InjectKey(Engine::KeyCode::RightArrow, false);
    app->RunFrame();
    ASSERT_TRUE(TrailsGrid().SwipeInProgress());
    // Back while the strip still slides: ignored.
    Engine::Input::InjectKey(Engine::KeyCode::LeftArrow, true);
    app->RunFrame();
    Engine::Input::InjectKey(Engine::KeyCode::LeftArrow, false);
    Settle();
    EXPECT_EQ(TrailsGrid().CurrentShopPage(), 1);
    EXPECT_NEAR(StripPage(TrailsGrid()), 1.0f, 1e-3f);
    // The skins grid opened on page 0 and has a further page, so a right arrow reaching it would
    // have moved it to 1.
    EXPECT_EQ(SkinsGrid().CurrentShopPage(), 0) << "the hidden section did not move";
    PressKey(Engine::KeyCode::LeftArrow);
    EXPECT_EQ(TrailsGrid().CurrentShopPage(), 0) << "after the slide a swipe is taken again";
}

}  // namespace
}  // namespace Quorvane::Testing
