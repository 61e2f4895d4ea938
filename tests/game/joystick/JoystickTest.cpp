/*
 * Drives a Joystick with injected touches on a virtual clock and checks its steering, its taps and
 * its debug band. The fixture builds the joystick, runs one frame so that it starts, and counts
 * taps through a subscription. Each touch event is then injected and followed by one frame, so the
 * number of calls also sets how long a touch lasts. Expected steering is worked out from the same
 * response curve the joystick was given.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Time.h"

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/core/Joystick.h"
#include "game/core/JoystickDebugBand.h"

namespace Quorvane::Core {
namespace {

using Engine::Input;
using Engine::TouchEvent;

/// A curve that is neither 0 at rest nor linear, so that a test tells curve(x) from x.
Engine::Curve ResponseCurve() {
    // The value 0.05 at rest also separates a finger held still, which steers by 0.05, from no
    // finger at all, which gives exactly 0.
    return Engine::Curve({{0.0f, 0.05f, 0.0f, 0.0f}, {0.5f, 0.3f, 1.0f, 1.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
}

class JoystickTest : public ::testing::Test {
protected:
    Engine::Application app;  // a virtual clock: every frame lasts 1/60 s

    // The density, curve and debug flag are set before the frame runs, because Start reads the
    // density to fix the full deflection.
    Joystick& Make(float dpi, bool debug = false) {
        Input::SetScreenDpi(dpi);
        Joystick& joystick = app.GetScene().CreateObject("Joystick").AddComponent<Joystick>();
        joystick.SetCurve(ResponseCurve());
        joystick.SetDebug(debug);
        joystick.Tap.Subscribe([this] { ++taps; });
        app.RunFrame();  // Start: the full deflection is fixed before the first touch
        return joystick;
    }
    // The event goes in before the frame so that this frame handles it. Every call therefore costs
    // 1/60 s of touch time.
    void Frame(int finger, TouchEvent event, glm::vec2 position) {
        Input::InjectTouch(finger, event, position);
        app.RunFrame();
    }
    void Hold(int frames) { app.RunFrames(frames); }

    int taps = 0;
};

TEST_F(JoystickTest, FullDeflectionIsAPhysicalLength) {
    struct Case {
        float dpi;
        float expectedMaxX;
    };
    // Full deflection is 0.75 inch: 400 dpi gives 300 px and 160 dpi gives 120 px. A density of 0
    // is treated like 400 dpi.
    for (Case c : std::vector<Case>{{400.0f, 300.0f}, {800.0f, 600.0f}, {160.0f, 120.0f}, {0.0f, 300.0f}}) {
        Joystick& joystick = Make(c.dpi);
        EXPECT_FLOAT_EQ(joystick.MaxX(), c.expectedMaxX) << "density " << c.dpi;
    }
}

TEST_F(JoystickTest, TouchHeldStillSteersByTheCurveAtRestAndIsNoTap) {
    Joystick& joystick = Make(400.0f);
    Frame(0, TouchEvent::Down, {500, 300});
    EXPECT_TRUE(joystick.IsPressed());
    Hold(18);  // 0.3 s
    EXPECT_FLOAT_EQ(joystick.Horizontal(), ResponseCurve().Evaluate(0.0f));
    Frame(0, TouchEvent::Up, {500, 300});
    EXPECT_FALSE(joystick.IsPressed());
    EXPECT_EQ(joystick.Horizontal(), 0.0f);
    EXPECT_EQ(taps, 0);
}

// A tap is a touch shorter than 0.2 s: held exactly 12 frames it is none, whatever the rounding
// of the clock's sums; a frame less is one.
TEST_F(JoystickTest, ATouchHeldExactlyTheTapLimitIsNoTap) {
    struct Case {
        int framesHeld;
        int taps;
    };
    Make(400.0f);
    // Repeating the same lengths later on the clock exercises different rounding in its sums.
    for (const Case c : {Case{12, 0}, Case{11, 1}, Case{12, 0}, Case{13, 0}, Case{11, 1}}) {
        taps = 0;
        Frame(0, TouchEvent::Down, {500, 300});
        // The press frame already counts as one, so 12 frames held means Down, 11 more frames,
        // then Up: 12/60 = 0.2 s. Eleven give about 0.183 s, a tap.
        Hold(c.framesHeld - 1);
        Frame(0, TouchEvent::Up, {500, 300});
        EXPECT_EQ(taps, c.taps) << c.framesHeld << " frames at " << Engine::Time::GameTime() << " s";
    }
}

TEST_F(JoystickTest, QuickSwipeSteersWhileItLastsAndTapsOnRelease) {
    Joystick& joystick = Make(400.0f);
    Frame(0, TouchEvent::Down, {500, 300});
    std::vector<float> seen;
    for (int i = 1; i <= 5; ++i) {
        Frame(0, TouchEvent::Move, {500.0f - 24.0f * static_cast<float>(i), 300});
        seen.push_back(joystick.Horizontal());
    }
    Frame(0, TouchEvent::Up, {380, 300});  // 6 frames: 100 ms after the press
    // Five moves of 24 px make 120 px of 300, so the curve is read at 0.4. It is read on the
    // length of the travel, and the sign is put on afterwards.
    EXPECT_FLOAT_EQ(seen.back(), -ResponseCurve().Evaluate(120.0f / 300.0f));
    for (float h : seen) EXPECT_LT(h, 0.0f) << "a swipe to the left steers left";
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(joystick.Horizontal(), 0.0f);
}

TEST_F(JoystickTest, DragPastFullDeflectionDragsTheCentre) {
    Joystick& joystick = Make(400.0f);
    Frame(0, TouchEvent::Down, {100, 300});
    // The finger is 450 px from the centre at 100, which is 150 px too far, so the centre moves to
    // 250.
    Frame(0, TouchEvent::Move, {550, 300});
    EXPECT_FLOAT_EQ(joystick.Horizontal(), ResponseCurve().Evaluate(1.0f));
    EXPECT_FLOAT_EQ(joystick.StartPosition().x, 250.0f) << "the centre trails the finger by 300 px";
    // Coming back takes effect at once: 540 is 290 px from the moved centre, with no overshoot to
    // unwind first.
    Frame(0, TouchEvent::Move, {540, 300});
    EXPECT_FLOAT_EQ(joystick.Horizontal(), ResponseCurve().Evaluate(290.0f / 300.0f));
    EXPECT_FLOAT_EQ(joystick.StartPosition().x, 250.0f);

    // The same to the left, and vertical travel changes nothing.
    Frame(0, TouchEvent::Move, {-100, 300});
    EXPECT_FLOAT_EQ(joystick.Horizontal(), -ResponseCurve().Evaluate(1.0f));
    EXPECT_FLOAT_EQ(joystick.StartPosition().x, 200.0f);
    Frame(0, TouchEvent::Move, {-100, 900});
    EXPECT_FLOAT_EQ(joystick.Horizontal(), -ResponseCurve().Evaluate(1.0f));
}

TEST_F(JoystickTest, OnlyTheFirstFingerSteers) {
    Joystick& joystick = Make(400.0f);
    Frame(0, TouchEvent::Down, {500, 300});
    Frame(0, TouchEvent::Move, {560, 300});
    const float steering = joystick.Horizontal();
    // Finger 1 travels 800 px while finger 0 stays down, enough to change the steering if it were
    // followed.
    Frame(1, TouchEvent::Down, {100, 800});
    Frame(1, TouchEvent::Move, {900, 800});
    Frame(1, TouchEvent::Up, {900, 800});
    EXPECT_FLOAT_EQ(joystick.Horizontal(), steering);
    EXPECT_TRUE(joystick.IsPressed());
    EXPECT_EQ(taps, 0) << "the second finger's short touch is not a tap";
}

TEST_F(JoystickTest, DisablingReleasesWithoutATap) {
    Joystick& joystick = Make(400.0f);
    Frame(0, TouchEvent::Down, {500, 300});
    Frame(0, TouchEvent::Move, {600, 300});
    // No frame runs between this and the checks, so disabling itself must clear the press and the
    // steering.
    joystick.SetEnabled(false);
    EXPECT_FALSE(joystick.IsPressed());
    EXPECT_EQ(joystick.Horizontal(), 0.0f);
    // The finger was down for only two frames, short enough for a tap, yet its late release must
    // not count as one.
    Frame(0, TouchEvent::Up, {600, 300});
    EXPECT_EQ(taps, 0);
}

TEST_F(JoystickTest, DebugBandShowsTheTravelUntilRelease) {
    Joystick& joystick = Make(400.0f, true);
    Engine::GameObject* overlay = joystick.DebugObject();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Name(), "Joystick debug");
    ASSERT_EQ(overlay->GetTransform().ChildCount(), 1);
    EXPECT_EQ(overlay->GetTransform().GetChild(0)->GetGameObject().Name(), "Joystick debug");
    JoystickDebugBand* band = joystick.DebugRectTransform();
    ASSERT_NE(band, nullptr);
    // Twice the full deflection of 300 px, so the band reaches from full left to full right.
    EXPECT_FLOAT_EQ(band->Size.x, 600.0f);
    EXPECT_FLOAT_EQ(band->Size.y, 150.0f);
    EXPECT_FLOAT_EQ(band->Tint.a, 0.5f);
    EXPECT_FLOAT_EQ(band->Tint.r, 0.5f);
    EXPECT_TRUE(overlay->ActiveSelf()) << "visible from creation until the first release";

    Frame(0, TouchEvent::Down, {500, 300});
    Frame(0, TouchEvent::Move, {900, 420});
    // The finger is 400 px from 500, so the centre trails to 600 and the band goes with it;
    // vertically the band takes the finger's own height.
    EXPECT_FLOAT_EQ(band->Position.x, 600.0f);
    EXPECT_FLOAT_EQ(band->Position.y, 420.0f);
    Frame(0, TouchEvent::Up, {900, 420});
    EXPECT_FALSE(overlay->ActiveSelf());
    Frame(0, TouchEvent::Down, {500, 300});
    EXPECT_TRUE(overlay->ActiveSelf());
}

}  // namespace
}  // namespace Quorvane::Core
