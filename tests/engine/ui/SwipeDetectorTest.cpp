/*
 * Drives a SwipeDetector through injected input and checks which directions it reports. Touches,
 * mouse moves, keys and gamepad buttons go in through the static Input, a frame of the application
 * lets the detector see them, and its OnSwipe callback appends to `swipes`, which the tests
 * compare. Injecting without running a frame afterwards would leave nothing to compare. The last
 * test also follows the class-wide claim on the horizontal arrows as its detector is switched off,
 * on and destroyed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/SwipeDetector.h"

using namespace Engine;

namespace {

class SwipeDetectorTest : public ::testing::Test {
protected:
    Application app;  // virtual clock, 1/60 s a frame
    // Built from `app`'s scene, so it has to stay declared after `app`: members are initialised in
    // declaration order.
    SwipeDetector& detector = app.GetScene().CreateObject("Swipes").AddComponent<SwipeDetector>();
    std::vector<SwipeDirection> swipes;

    void SetUp() override {
        Input::SetScreenSize(1080, 1920);
        detector.OnSwipe.Subscribe([this](SwipeDirection d) { swipes.push_back(d); });
    }

    /// A finger goes down at `from`, moves in a straight line to `to` over `frames` frames, lifts
    /// (or is cancelled by the system).
    void Drag(glm::vec2 from, glm::vec2 to, int frames, bool cancel = false) {
        Input::InjectTouch(0, TouchEvent::Down, from);
        app.RunFrame();
        // Counting from 1 to `frames` puts the last move exactly on `to`, so the lift adds no
        // distance. The frame count sets the speed: 200 px over 6 frames is 0.1 s, or 2000 px/s,
        // while over 120 frames it is 100 px/s.
        for (int i = 1; i <= frames; ++i) {
            Input::InjectTouch(0, TouchEvent::Move, from + (to - from) * (static_cast<float>(i) / frames));
            app.RunFrame();
        }
        Input::InjectTouch(0, cancel ? TouchEvent::Cancel : TouchEvent::Up, to);
        app.RunFrames(2);
    }
};

// One drag and its outcome: `moved` is the offset from the starting point in pixels, a `dpi` of 0
// stands for an unknown density, and an empty `expected` means no swipe may be reported.
struct DragCase {
    const char* what;
    float dpi;
    glm::vec2 moved;
    int frames;
    bool cancel;
    std::optional<SwipeDirection> expected;
};

TEST_F(SwipeDetectorTest, DragsBecomeSwipesOnlyPastTheDistanceAndSpeedInInches) {
    // At 200 dpi the thresholds are 50 px and 400 px/s; unknown density counts as 160 dpi.
    const DragCase cases[] = {
        {"a quick flick to the left", 200, {-200, 10}, 6, false, SwipeDirection::Left},
        {"a quick flick to the right", 200, {200, -10}, 6, false, SwipeDirection::Right},
        {"up the screen (y is up)", 200, {20, 300}, 6, false, SwipeDirection::Up},
        {"down the screen", 200, {-20, -300}, 6, false, SwipeDirection::Down},
        {"a diagonal goes by its longer side", 200, {150, 120}, 6, false, SwipeDirection::Right},
        {"fast but too short", 200, {-40, 0}, 2, false, std::nullopt},
        {"far but slow: 200 px in two seconds", 200, {-200, 0}, 120, false, std::nullopt},
        {"cancelled by the system", 200, {-200, 0}, 6, true, std::nullopt},
        {"45 px is enough at the fallback density", 0, {-45, 0}, 3, false, SwipeDirection::Left},
        {"45 px is too short at 400 dpi", 400, {-45, 0}, 3, false, std::nullopt},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The distance needed is a quarter of an inch, so the same 45 px passes at the fallback
        // density (40 px needed) and fails at 400 dpi (100 px needed).
        Input::SetScreenDpi(c.dpi);
        swipes.clear();
        Drag({540, 960}, glm::vec2(540, 960) + c.moved, c.frames, c.cancel);
        if (c.expected) {
            // Asserted rather than expected, because the next line reads the first element.
            ASSERT_EQ(swipes.size(), 1u);
            EXPECT_EQ(swipes[0], *c.expected);
        } else {
            EXPECT_TRUE(swipes.empty());
        }
    }
}

TEST_F(SwipeDetectorTest, TheMouseActingAsAFingerSwipesToo) {
    Input::SetScreenDpi(100);
    Input::SetMouseAsTouch(true);
    // The pointer is placed before the button goes down, so the drag starts at x 500 and covers 80
    // px to the left, past the 25 px needed at 100 dpi.
    Input::InjectMouseMove({500, 500});
    Input::InjectMouseButton(MouseButton::Left, true);
    app.RunFrame();
    Input::InjectMouseMove({420, 505});
    app.RunFrame();
    Input::InjectMouseButton(MouseButton::Left, false);
    app.RunFrames(2);
    EXPECT_EQ(swipes, (std::vector<SwipeDirection>{SwipeDirection::Left}));
}

TEST_F(SwipeDetectorTest, ArrowKeysAndShouldersAskForTheNeighbourPage) {
    Input::InjectGamepadConnected(true);
    // `key` selects which input is pressed; the other one is left value-initialised and is not
    // read. The right-hand inputs expect Left, the direction a finger moves to pull in the page on
    // the right.
    const struct {
        bool key;
        KeyCode keyCode;
        GamepadButton button;
        SwipeDirection expected;
    } presses[] = {
        {true, KeyCode::RightArrow, {}, SwipeDirection::Left},
        {true, KeyCode::LeftArrow, {}, SwipeDirection::Right},
        {false, {}, GamepadButton::RightShoulder, SwipeDirection::Left},
        {false, {}, GamepadButton::LeftShoulder, SwipeDirection::Right},
    };
    for (const auto& p : presses) {
        swipes.clear();
        if (p.key)
            Input::InjectKey(p.keyCode, true);
        else
            Input::InjectGamepadButton(p.button, true);
        app.RunFrames(3);  // held: one swipe per press, not per frame
        if (p.key)
            Input::InjectKey(p.keyCode, false);
        else
            Input::InjectGamepadButton(p.button, false);
        // The release gets its own frame before the check, so a second swipe on letting go would
        // fail too.
        app.RunFrame();
        EXPECT_EQ(swipes, (std::vector<SwipeDirection>{p.expected})) << SwipeDirectionName(p.expected);
    }
    swipes.clear();
    Input::InjectKey(KeyCode::UpArrow, true);
    app.RunFrame();
    EXPECT_TRUE(swipes.empty()) << "up and down belong to the focus";
}

TEST_F(SwipeDetectorTest, HorizontalArrowsAreClaimedOnlyWhileADetectorIsEnabled) {
    EXPECT_TRUE(SwipeDetector::ClaimsHorizontalArrows());
    // The claim is expected to drop at once, with no frame run in between.
    detector.GetGameObject().SetActive(false);
    EXPECT_FALSE(SwipeDetector::ClaimsHorizontalArrows());
    Input::InjectKey(KeyCode::RightArrow, true);
    app.RunFrame();
    EXPECT_TRUE(swipes.empty());
    detector.GetGameObject().SetActive(true);
    EXPECT_TRUE(SwipeDetector::ClaimsHorizontalArrows());
    // The claim is checked a frame after the destruction is asked for; `detector` must not be used
    // from here on.
    detector.GetScene().Destroy(detector.GetGameObject());
    app.RunFrame();
    EXPECT_FALSE(SwipeDetector::ClaimsHorizontalArrows());
}

}  // namespace
