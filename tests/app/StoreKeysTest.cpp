// The store worked with the keys alone, in the executable's main scene: Tab walks the store's own
// controls in reading order, never stopping on the menu's play area, which the open store hides.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ButtonLocator.h"

namespace Quorvane::App::Testing {
namespace {

class StoreKeysTest : public MainSceneFixture {
protected:
    Engine::Button* Focused() const {
        const Engine::EventSystem* events = Engine::EventSystem::Current();
        return events && events->FocusVisible() ? events->FocusedButton() : nullptr;
    }
};

TEST_F(StoreKeysTest, TabWalksTheOpenStoresControlsTopDownAndNeverTheHiddenPlayArea) {
    Launch(MainSceneOptions{});
    ASSERT_TRUE(RunUntil([&] { return Shown("MenuScreen"); }, 300));
    ASSERT_TRUE(TapButton("storeButton"));
    ASSERT_TRUE(RunUntil([&] { return UI::ButtonLocator::FindPressable(app->GetScene(), "closeStoreButton"); }, 300));

    // One full round of Tab, and a step past it.
    std::vector<Engine::Button*> round;
    for (int i = 0; i < 40; ++i) {
        Press(Engine::KeyCode::Tab);
        Engine::Button* b = Focused();
        ASSERT_NE(b, nullptr) << "every Tab shows where the focus is";
        if (!round.empty() && b == round.front()) break;
        round.push_back(b);
    }
    std::vector<std::string> names;
    for (Engine::Button* b : round) names.push_back(b->GetGameObject().Name());
    SCOPED_TRACE(::testing::PrintToString(names));
    EXPECT_EQ(std::count(names.begin(), names.end(), "playButton"), 0) << "the play area is hidden by the store";
    for (const char* name : {"openSkinsSection", "openTrailsSection", "closeStoreButton", "adButton"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;

    // Reading order: each stop is on the row of the one before or lower on the screen (a row
    // being as tall as its first button), so the tabs come before the cells and the cells before
    // the buy buttons under them.
    for (std::size_t i = 1; i < round.size(); ++i) {
        const Engine::Rect2D a = round[i - 1]->GetRectTransform()->ScreenBounds();
        const Engine::Rect2D b = round[i]->GetRectTransform()->ScreenBounds();
        EXPECT_LE(b.Y + b.Height * 0.5f, a.Y + a.Height) << names[i - 1] << " then " << names[i];
    }

    // Closing the store gives the play area back to the keys.
    Press(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return UI::ButtonLocator::FindPressable(app->GetScene(), "storeButton"); }, 300));
    bool playReached = false;
    for (int i = 0; i < 10 && !playReached; ++i) {
        Press(Engine::KeyCode::Tab);
        playReached = Focused() && Focused()->GetGameObject().Name() == "playButton";
    }
    EXPECT_TRUE(playReached);
}

}  // namespace
}  // namespace Quorvane::App::Testing
