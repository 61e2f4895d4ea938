// The press and release animation of a button through real taps, frame by frame (1/60 s each).

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/PointerFixture.h"
#include "game/common/ViewExtensions.h"
#include "game/ui/common/BounceButtonClickAnimation.h"
#include "game/ui/common/ButtonClickAnimation.h"

namespace Quorvane::UI::Common {
namespace {

/// A button of rest scale 2 whose press curve goes linearly from 1 to 0.5 in 0.1 s (six frames),
/// so the scale runs 2 -> 1.
class ButtonClickAnimationTest : public Engine::PointerFixture {
public:
    void SetUp() override {
        PointerFixture::SetUp();
        button = &MakeButton(canvas->GetGameObject(), "Button", {540, 960}, {200, 100});
        // With a rest scale of 2 the curve's end gives 2 * 0.5 = 1; code that wrote the bare curve
        // value would show 0.5 instead.
        button->GetTransform().SetLocalScale(glm::vec3(2.0f));
        animation = &button->GetGameObject().AddComponent<ButtonClickAnimation>();
        animation->animationCurve = Engine::Curve::Linear(0.0f, 1.0f, 0.1f, 0.5f);
        app->RunFrame();
    }
    float Scale() const { return button->GetTransform().LocalScale().x; }
    // Runs one frame itself, so Press and then RunFrames(2) make three frames, about half of the
    // six-frame curve and a scale near 1.5.
    void Press() {
        Input::InjectTouch(0, Engine::TouchEvent::Down, {540, 960});
        app->RunFrame();
    }
    void Release() {
        Input::InjectTouch(0, Engine::TouchEvent::Up, {540, 960});
        app->RunFrame();
    }
    using Input = Engine::Input;
    Engine::Button* button = nullptr;
    ButtonClickAnimation* animation = nullptr;
};

TEST_F(ButtonClickAnimationTest, AReleaseHalfWayLetsThePressFinishThenPlaysBackFromTheEnd) {
    Press();
    app->RunFrames(2);
    EXPECT_GT(Scale(), 1.0f);
    EXPECT_LT(Scale(), 2.0f);
    Release();
    EXPECT_TRUE(animation->IsAnimationUpWait());
    float lowest = Scale();
    bool wentBackUp = false;
    // Twenty frames cover the rest of the press and the six frames back. Once the scale has risen,
    // a new lowest value means the press went on after the playback had begun; equal values, as at
    // rest, count as neither.
    for (int frame = 0; frame < 20; ++frame) {
        app->RunFrame();
        if (Scale() < lowest) {
            EXPECT_FALSE(wentBackUp) << "the press goes on to the curve's end before the release plays";
            lowest = Scale();
        } else if (Scale() > lowest) {
            wentBackUp = true;
        }
    }
    EXPECT_FLOAT_EQ(lowest, 1.0f) << "the press reached the end of the curve";
    EXPECT_FLOAT_EQ(Scale(), 2.0f) << "and the release came all the way back";
    EXPECT_FALSE(animation->IsAnimatingDown());
}

TEST_F(ButtonClickAnimationTest, APressDuringTheReleaseGoesOnForwardsFromWhereItIs) {
    Press();
    app->RunFrames(10);
    Release();
    app->RunFrames(2);
    const float cursor = animation->ElapsedAnimation();
    ASSERT_GT(cursor, 0.0f);
    ASSERT_LT(cursor, 0.1f);
    const float scale = Scale();
    Press();
    // A restart would leave the cursor at about one frame, 0.017, below the stored value of about
    // 0.05; a release still running would have lowered it.
    EXPECT_GT(animation->ElapsedAnimation(), cursor) << "not reset to the start";
    // One frame moves the scale by about a sixth of the way from 2 to 1, or 0.17, so 0.2 allows a
    // single step but not the jump of about 0.5 to the rest scale.
    EXPECT_NEAR(Scale(), scale, 0.2f) << "no jump back to the rest scale";
    EXPECT_LT(Scale(), 2.0f);
}

TEST_F(ButtonClickAnimationTest, AButtonThatIsNotInteractablePlaysNothingOnPressOrRelease) {
    button->SetInteractable(false);
    Press();
    app->RunFrames(3);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    Release();
    app->RunFrames(10);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_FLOAT_EQ(animation->ElapsedAnimation(), 0.0f);
}

TEST_F(ButtonClickAnimationTest, DisablingInTheMiddleOfAnAnimationRestoresTheRestScaleAtOnce) {
    Press();
    app->RunFrames(2);
    ASSERT_LT(Scale(), 2.0f);
    animation->SetEnabled(false);
    // No frame runs in between: the scale is restored inside SetEnabled itself.
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    app->RunFrames(5);
    EXPECT_FLOAT_EQ(Scale(), 2.0f) << "its routines stopped with it";
}

TEST_F(ButtonClickAnimationTest, TheBounceVariantBouncesWhileIdleAndRestsWhilePressed) {
    Engine::Button& other = MakeButton(canvas->GetGameObject(), "Bouncy", {540, 400}, {200, 100});
    auto& bounce = other.GetGameObject().AddComponent<BounceButtonClickAnimation>();
    bounce.animationCurve = Engine::Curve::Linear(0.0f, 1.0f, 0.1f, 0.9f);
    bounce.bounceCurve = Engine::Curve({{0.0f, 1.0f, 0, 0}, {0.1f, 1.3f, 0, 0}, {0.2f, 1.0f, 0, 0}});
    bounce.bouncePeriod = 0.5f;
    bounce.SetEnabled(false);  // as a template would: its fields are set before it is first enabled
    bounce.SetEnabled(true);
    auto peak = [&](int frames) {
        float most = 0.0f;
        for (int i = 0; i < frames; ++i) {
            app->RunFrame();
            most = std::max(most, other.GetTransform().LocalScale().x);
        }
        return most;
    };
    // The period of 0.5 s is 30 frames. These 25 end before it; the next 20 reach frame 45, which
    // takes in the bounce's top near frame 36 and its end near 42.
    EXPECT_FLOAT_EQ(peak(25), 1.0f) << "waits its period first";
    EXPECT_GT(peak(20), 1.2f) << "then bounces";

    Input::InjectTouch(0, Engine::TouchEvent::Down, {540, 400});
    // A second of holding is two periods, enough for a bounce to show. The check is an upper limit
    // because the press itself shrinks the button to 0.9.
    EXPECT_LE(peak(60), 1.0f) << "no bouncing while held";
    Input::InjectTouch(0, Engine::TouchEvent::Up, {540, 400});
    // Twelve frames outlast the six of the playback but not the 30 of the wait, so the button is
    // at rest here, before the next bounce.
    app->RunFrames(12);
    EXPECT_FLOAT_EQ(other.GetTransform().LocalScale().x, 1.0f);
    EXPECT_GT(peak(45), 1.2f) << "bouncing again after the release";
}

TEST_F(ButtonClickAnimationTest, ViewBounceWritesAnAbsoluteScaleAndEndsOnTheLastKey) {
    // From a scale of 3, a bounce relative to it would start at 3 * 0.5 = 1.5 instead of 0.5.
    button->GetTransform().SetLocalScale(glm::vec3(3.0f));
    const Engine::Curve curve({{0.0f, 0.5f, 0, 0}, {0.05f, 1.5f, 0, 0}, {0.1f, 1.25f, 0, 0}});
    animation->StartRoutine(Quorvane::Common::ViewExtensions::Bounce(button->GetTransform(), curve));
    EXPECT_FLOAT_EQ(Scale(), 0.5f) << "the first step runs at once, at the curve's start, not times the rest scale";
    app->RunFrames(10);
    EXPECT_EQ(button->GetTransform().LocalScale(), glm::vec3(1.25f));
}

}  // namespace
}  // namespace Quorvane::UI::Common
