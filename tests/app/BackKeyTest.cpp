// The back key in the executable's main scene: it closes the topmost popup first, and leaves the
// game only when nothing on screen takes it.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "engine/input/Input.h"
#include "game/ui/NoInternetConnectionPopup.h"
#include "game/ui/common/ScreenController.h"

namespace Quorvane::App::Testing {
namespace {

class BackKeyTest : public MainSceneFixture {
protected:
    void Escape() {
        Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
        app->RunFrame();
        Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
        app->RunFrame();
    }
};

TEST_F(BackKeyTest, EscClosesTheOpenPopupAndThenLeavesTheGame) {
    Launch(MainSceneOptions{});
    ASSERT_TRUE(RunUntil([&] { return Shown("MenuScreen") || Shown("TutorialScreen"); }, 120));
    bool ran = false;
    UI::NoInternetConnectionPopup::Open([&] { ran = true; });
    app->RunFrames(30);
    UI::Common::BasePopup* popup = UI::Common::ScreenController::Instance()->TopmostPopup();
    ASSERT_NE(popup, nullptr);

    Escape();
    EXPECT_FALSE(popup->IsShow()) << "the popup closes";
    EXPECT_TRUE(app->IsRunning());
    EXPECT_FALSE(ran);
    app->RunFrames(40);
    EXPECT_EQ(UI::Common::ScreenController::Instance()->TopmostPopup(), nullptr);

    Escape();
    EXPECT_FALSE(app->IsRunning()) << "with nothing open, back leaves the game";
}

}  // namespace
}  // namespace Quorvane::App::Testing
