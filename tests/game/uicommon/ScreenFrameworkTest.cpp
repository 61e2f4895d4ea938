// The screen framework through real taps: screens switched, popups made, opened, closed and gone,
// the listeners of views attached only while they are enabled, the back key.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "game/common/Singleton.h"
#include "ScreenFrameworkFixture.h"

namespace Quorvane::UI::Common {
namespace {

using Engine::KeyCode;

class ScreenFrameworkTest : public ScreenFrameworkFixture {};

TEST_F(ScreenFrameworkTest, ShowingAScreenTakesTheExactClassAndShowingItAgainRunsBothHooks) {
    MenuLike* shown = controller->ShowScreen<MenuLike>();
    EXPECT_EQ(shown, menu) << "the derived screen listed first is not a MenuLike screen";
    EXPECT_TRUE(menu->GetGameObject().ActiveSelf());
    EXPECT_FALSE(derived->GetGameObject().ActiveSelf());
    EXPECT_EQ(controller->CurrentScreen(), menu);

    controller->ShowScreen<MenuLike>();
    // The screen was made inactive, so the first show counts one enable and no disable; the second
    // hides and shows the same screen, giving 2 and 1.
    EXPECT_EQ(menu->enables, 2);
    EXPECT_EQ(menu->disables, 1);
    EXPECT_TRUE(menu->GetGameObject().ActiveSelf());

    controller->ShowScreen<DerivedMenu>();
    EXPECT_FALSE(menu->GetGameObject().ActiveSelf());
    EXPECT_EQ(controller->CurrentScreen(), derived);
}

TEST_F(ScreenFrameworkTest, AScreenOfAClassNotListedFailsAfterThePreviousOneWasHidden) {
    class Unlisted : public BaseScreen {};
    controller->ShowScreen<MenuLike>();
    EXPECT_THROW(controller->ShowScreen<Unlisted>(), std::runtime_error);
    EXPECT_FALSE(menu->GetGameObject().ActiveSelf());
    // The previous screen is hidden and forgotten before the missing class raises its error, so a
    // caller that catches it is left with no current screen.
    EXPECT_EQ(controller->CurrentScreen(), nullptr);
}

TEST_F(ScreenFrameworkTest, AViewsListenersWorkOnlyWhileTheViewIsEnabled) {
    controller->ShowScreen<MenuLike>();
    app->RunFrame();
    Tap({540, 960});
    EXPECT_EQ(menu->plays, 1);

    menu->SetEnabled(false);  // the button itself stays on screen
    Tap({540, 960});
    EXPECT_EQ(menu->plays, 1);
    menu->SetEnabled(true);
    Tap({540, 960});
    // Awake registers the handler once and the view keeps it while disabled; attached twice, it
    // would make the count 3 with this tap.
    EXPECT_EQ(menu->plays, 2) << "attached again, once";

    // The refusal goes by the event, not the handler: RegisterPlayAgain passes a different, empty
    // one.
    EXPECT_THROW(menu->RegisterPlayAgain(), std::invalid_argument);
}

TEST_F(ScreenFrameworkTest, APopupIsOpenWhenShowPopupReturnsAndGoesAwayAfterItsClosingAnimation) {
    const int childrenBefore = controller->GetTransform().ChildCount();
    RedPopup* popup = controller->ShowPopup<RedPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShow());
    EXPECT_TRUE(popup->Animator->GetBool(BasePopup::IsOpenAnimatorId()));
    EXPECT_EQ(controller->GetTransform().GetChild(childrenBefore), &popup->GetTransform()) << "the last child";
    Settle();

    // The Ref turns false once the popup is destroyed. The raw pointer can't tell, so after the
    // closing has played out only the Ref may be read.
    Engine::Ref<RedPopup> ref(popup);
    Tap(CloseButton);
    EXPECT_FALSE(popup->IsShow());
    EXPECT_EQ(popup->Animator->CurrentStateName(), "Closing");
    app->RunFrames(5);
    EXPECT_TRUE(ref) << "still closing";
    app->RunFrames(30);
    EXPECT_FALSE(ref) << "destroyed once the closing reached the start of the opening";
    EXPECT_EQ(controller->GetTransform().ChildCount(), childrenBefore);
}

TEST_F(ScreenFrameworkTest, APopupWithoutATemplateFailsAndMakesNothing) {
    class Unlisted : public BasePopup {};
    const int childrenBefore = controller->GetTransform().ChildCount();
    EXPECT_THROW(controller->ShowPopup<Unlisted>(), std::out_of_range);
    EXPECT_EQ(controller->GetTransform().ChildCount(), childrenBefore);
}

TEST_F(ScreenFrameworkTest, TwoPopupsOfDifferentClassesTheLaterOnTopAndClosingOneLeavesTheOther) {
    controller->ShowScreen<MenuLike>();
    RedPopup* red = controller->ShowPopup<RedPopup>();
    Settle();
    BluePopup* blue = controller->ShowPopup<BluePopup>();
    Settle();
    Engine::Ref<RedPopup> redRef(red);
    Engine::Ref<BluePopup> blueRef(blue);

    Tap({540, 960});  // the menu's play button, under both panels
    EXPECT_EQ(menu->plays, 0);
    Tap(OutsidePanel);  // the dimmed area: the blue popup's close target is on top
    EXPECT_EQ(blue->closeReactions, 1);
    EXPECT_EQ(red->closeReactions, 0);
    app->RunFrames(40);
    // From here on blue points at a destroyed popup. The next check on redRef is an ASSERT because
    // the lines after it dereference red.
    EXPECT_FALSE(blueRef);
    ASSERT_TRUE(redRef);
    EXPECT_TRUE(red->IsShow());
    EXPECT_EQ(red->Animator->CurrentStateName(), "Open");

    Tap(OutsidePanel);
    // Read right after the tap, while the closing popup still exists; the 40 frames below see it
    // destroyed.
    EXPECT_EQ(red->closeReactions, 1);
    app->RunFrames(40);
    EXPECT_FALSE(redRef);
    Tap({540, 960});
    EXPECT_EQ(menu->plays, 1) << "with both popups gone the menu takes taps again";
}

TEST_F(ScreenFrameworkTest, AClosePressedTwiceReactsOnce) {
    RedPopup* red = controller->ShowPopup<RedPopup>();
    Settle();
    Tap(CloseButton);
    Tap(CloseButton);  // during the closing animation, on the same button
    Tap(OutsidePanel);  // and on the other close target
    // The counter is read through the raw pointer, so all three taps must fit within the closing
    // animation, before the popup is destroyed.
    EXPECT_EQ(red->closeReactions, 1);
}

TEST_F(ScreenFrameworkTest, APopupClosedWhileStillOpeningTurnsBackAndGoes) {
    RedPopup* red = controller->ShowPopup<RedPopup>();
    Engine::Ref<RedPopup> ref(red);
    app->RunFrames(6);
    Tap(OutsidePanel);
    EXPECT_EQ(red->closeReactions, 1);
    // The closing plays back from where the opening had got to, not from fully open, so a popup
    // caught after a few frames has only a short way to go.
    app->RunFrames(20);
    EXPECT_FALSE(ref);
}

TEST_F(ScreenFrameworkTest, TheBackKeyClosesTheTopmostOpenPopupOnly) {
    RedPopup* red = controller->ShowPopup<RedPopup>();
    BluePopup* blue = controller->ShowPopup<BluePopup>();
    Settle();
    Key(KeyCode::Escape);
    EXPECT_EQ(blue->closeReactions, 1);
    EXPECT_EQ(red->closeReactions, 0);
    Key(KeyCode::Escape);  // the blue one is still fading out: the red one is the topmost open one
    EXPECT_EQ(red->closeReactions, 1);
    EXPECT_EQ(blue->closeReactions, 1);

    int unhandled = 0;
    // Subscribed after the two presses above, so it counts the last press alone; the 40 frames let
    // both closing popups go first.
    events->BackUnhandled.Subscribe([&] { ++unhandled; });
    app->RunFrames(40);
    Key(KeyCode::Escape);
    EXPECT_EQ(unhandled, 1) << "with no popup open the back key is the app's";
}

TEST_F(ScreenFrameworkTest, APopupMissingItsCloseTargetsFailsWhenEnabled) {
    class Bare : public BasePopup {};
    // This class has a template, so ShowPopup gets past the lookup that fails for an unlisted
    // class. The template adds the component alone, and the parts it lacks are reported when the
    // popup is enabled, as a logged error and not as an exception out of ShowPopup.
    controller->AddPopupPrefab<Bare>(std::make_shared<Engine::Template>("Bare", [](Engine::GameObject& root) {
        root.AddComponent<Bare>();
    }));
    Engine::LogCapture log;
    controller->ShowPopup<Bare>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "needs its closeButton, closeAreaButton and Animator"));
}

TEST_F(ScreenFrameworkTest, ASecondControllerIsLoggedByClassNameAndTakesTheSlot) {
    // The capture has to start first because the error is logged while the second component is
    // being added.
    Engine::LogCapture log;
    ScreenController& second = TheScene().CreateObject("Second").AddComponent<ScreenController>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "There is another instance of ScreenController object in the scene."));
    // The error doesn't stop the second controller: Instance() now returns it, while the fixture's
    // controller pointer still holds the first.
    EXPECT_EQ(ScreenController::Instance(), &second);
}

}  // namespace
}  // namespace Quorvane::UI::Common
