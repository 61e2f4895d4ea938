/*
 * Feeds raw touch, key, mouse and gamepad events into the static Input state and checks what a
 * game would read from it. Injected events wait until BeginFrame turns them into the state of one
 * frame, so the tests inject first, call it and then query. A press and a release of the same
 * finger or key are never shown in one frame: the later event is held over to the next. The state
 * is shared by the whole process, which is why the fixture resets it around each test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

struct Injected {
    int finger;
    TouchEvent event;
    glm::vec2 position;
};

struct Seen {
    int finger;
    TouchPhase phase;
    glm::vec2 position;
};

struct TouchCase {
    std::string name;
    /// Events injected before each frame, and the touches that frame shows.
    std::vector<std::vector<Injected>> frames;
    // The outer index is the frame and the inner one is the index passed to GetTouch, so the order
    // of touches matters. An empty inner list means that the frame shows no touch.
    std::vector<std::vector<Seen>> expected;
};

// Comparing names instead of enum values makes a failed check print a readable phase. The fallback
// is reached only by a value outside the five phases.
const char* PhaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

TEST_F(InputTest, TouchPhasesFollowTheInjectedEvents) {
    using E = TouchEvent;
    using P = TouchPhase;
    const glm::vec2 a{100, 200}, b{130, 200}, c{400, 50};
    // In the first case Down and Up arrive together: frame 0 shows Began, frame 1 shows Ended
    // without any new event, and frame 2 is empty. Two taps at once are four events and so take
    // four frames. A finger that has ended or been canceled still counts as a touch in that frame
    // and is dropped in the next one, which moves a second finger from index 1 to index 0.
    const std::vector<TouchCase> cases = {
        {"down and up within one frame: no tap is lost",
         {{{0, E::Down, a}, {0, E::Up, a}}, {}, {}},
         {{{0, P::Began, a}}, {{0, P::Ended, a}}, {}}},
        {"down, move, hold, up across frames",
         {{{0, E::Down, a}}, {{0, E::Move, b}}, {}, {{0, E::Up, b}}, {}},
         {{{0, P::Began, a}}, {{0, P::Moved, b}}, {{0, P::Stationary, b}}, {{0, P::Ended, b}}, {}}},
        {"a move to the same place is stationary",
         {{{0, E::Down, a}}, {{0, E::Move, a}}, {{0, E::Up, a}}},
         {{{0, P::Began, a}}, {{0, P::Stationary, a}}, {{0, P::Ended, a}}}},
        {"a move in the Began frame shows as Moved next frame",
         {{{0, E::Down, a}, {0, E::Move, b}}, {}, {}},
         {{{0, P::Began, a}}, {{0, P::Moved, b}}, {{0, P::Stationary, b}}}},
        {"second finger joins and leaves while the first holds",
         {{{0, E::Down, a}}, {{1, E::Down, c}}, {{1, E::Up, c}}, {}},
         {{{0, P::Began, a}},
          {{0, P::Stationary, a}, {1, P::Began, c}},
          {{0, P::Stationary, a}, {1, P::Ended, c}},
          {{0, P::Stationary, a}}}},
        {"the first finger leaving makes the second one first",
         {{{0, E::Down, a}, {1, E::Down, c}}, {{0, E::Up, a}}, {}},
         {{{0, P::Began, a}, {1, P::Began, c}},
          {{0, P::Ended, a}, {1, P::Stationary, c}},
          {{1, P::Stationary, c}}}},
        {"cancel",
         {{{0, E::Down, a}}, {{0, E::Cancel, b}}, {}},
         {{{0, P::Began, a}}, {{0, P::Canceled, b}}, {}}},
        {"two taps of one finger within one frame come out one after the other",
         {{{0, E::Down, a}, {0, E::Up, a}, {0, E::Down, c}, {0, E::Up, c}}, {}, {}, {}, {}},
         {{{0, P::Began, a}}, {{0, P::Ended, a}}, {{0, P::Began, c}}, {{0, P::Ended, c}}, {}}},
        {"up and move for unknown fingers are ignored",
         {{{5, E::Move, a}, {6, E::Up, a}}, {}},
         {{}, {}}},
    };

    for (const TouchCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        Input::Reset();
        // A fatal check, because the loop uses the same index for both lists.
        ASSERT_EQ(tc.frames.size(), tc.expected.size());
        for (std::size_t frame = 0; frame < tc.frames.size(); ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            for (const Injected& e : tc.frames[frame]) Input::InjectTouch(e.finger, e.event, e.position);
            Input::BeginFrame();
            const auto& want = tc.expected[frame];
            // Stops here on a wrong count, so that the loop below does not ask for a touch that
            // does not exist.
            ASSERT_EQ(Input::TouchCount(), static_cast<int>(want.size()));
            for (std::size_t i = 0; i < want.size(); ++i) {
                const Touch t = Input::GetTouch(static_cast<int>(i));
                EXPECT_EQ(t.FingerId, want[i].finger);
                EXPECT_STREQ(PhaseName(t.Phase), PhaseName(want[i].phase));
                EXPECT_EQ(t.Position, want[i].position);
            }
        }
    }
}

TEST_F(InputTest, TouchDeltaIsTheMovementSinceTheLastFrame) {
    Input::InjectTouch(3, TouchEvent::Down, {10, 10});
    Input::BeginFrame();
    // The argument is the position in the touch list, not the finger number, so finger 3 is found
    // at index 0. A new touch has no earlier position and its delta is zero.
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(0, 0));
    Input::InjectTouch(3, TouchEvent::Move, {15, 12});
    Input::InjectTouch(3, TouchEvent::Move, {20, 14});
    Input::BeginFrame();
    // Both moves are merged into one frame: (20, 14) - (10, 10) = (10, 4), not just the last
    // move's (5, 2).
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(10, 4));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(0, 0));
}

TEST_F(InputTest, KeysAreDownOneFrameHeldUntilReleasedAndUpOneFrame) {
    struct Frame {
        // True stands for a press and false for a release, applied in the listed order.
        std::vector<std::pair<KeyCode, bool>> inject;
        bool held, down, up;
    };
    // In the second case the key counts as held in frame 0 although its release has already been
    // injected. The release shows in frame 1, so a quick press is not lost. In the third, repeated
    // presses keep the key held without a second down.
    const std::vector<std::pair<std::string, std::vector<Frame>>> cases = {
        {"press, hold, release",
         {{{{KeyCode::Space, true}}, true, true, false},
          {{}, true, false, false},
          {{{KeyCode::Space, false}}, false, false, true},
          {{}, false, false, false}}},
        {"press and release within one frame",
         {{{{KeyCode::Space, true}, {KeyCode::Space, false}}, true, true, false},
          {{}, false, false, true},
          {{}, false, false, false}}},
        {"auto-repeat presses change nothing",
         {{{{KeyCode::Space, true}}, true, true, false},
          {{{KeyCode::Space, true}, {KeyCode::Space, true}}, true, false, false},
          {{{KeyCode::Space, false}}, false, false, true}}},
    };
    for (const auto& [name, frames] : cases) {
        SCOPED_TRACE(name);
        Input::Reset();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            for (auto [key, down] : frames[i].inject) Input::InjectKey(key, down);
            Input::BeginFrame();
            EXPECT_EQ(Input::GetKey(KeyCode::Space), frames[i].held);
            EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), frames[i].down);
            EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), frames[i].up);
            // Follows the frame of the press, not the holding: it is false again while Space is
            // still down.
            EXPECT_EQ(Input::AnyKeyDown(), frames[i].down);
            EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
        }
    }
}

TEST_F(InputTest, MouseActsAsATouchOnlyWhenAskedTo) {
    Input::InjectMouseMove({50, 60});
    Input::InjectMouseButton(MouseButton::Left, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(50, 60));
    EXPECT_EQ(Input::TouchCount(), 0);
    // Lets go of the button before the mode changes, so that the press below is a new one and
    // starts a touch with Began.
    Input::InjectMouseButton(MouseButton::Left, false);
    Input::BeginFrame();

    Input::SetMouseAsTouch(true);
    Input::InjectMouseButton(MouseButton::Left, true);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).FingerId, Input::MouseFingerId);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    // The button is still held, so this move belongs to the touch that began above.
    Input::InjectMouseMove({70, 60});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(70, 60));
    Input::InjectMouseButton(MouseButton::Left, false);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    // Moving the mouse with the button up is not a touch.
    Input::InjectMouseMove({90, 60});
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, GamepadStateAndUnplugReleasesEverything) {
    int rumbles = 0;
    Input::SetRumbleHandler([&](float, float, float) {
        ++rumbles;
        return false; // a failing rumble is quietly ignored
    });
    Input::RumbleGamepad(1, 1, 0.1f);
    // Without a connected pad the request is dropped before it reaches the handler.
    EXPECT_EQ(rumbles, 0) << "no pad connected";

    Input::InjectGamepadConnected(true);
    Input::InjectGamepadAxis(GamepadAxis::LeftX, 2.0f);
    Input::InjectGamepadAxis(GamepadAxis::LeftY, -0.5f);
    Input::InjectGamepadButton(GamepadButton::South, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GamepadConnected());
    // The injected 2.0 is limited to 1.0, while -0.5 is within range and passes unchanged.
    EXPECT_EQ(Input::GamepadLeftStick(), glm::vec2(1.0f, -0.5f));
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
    EXPECT_TRUE(Input::AnyKeyDown());
    Input::RumbleGamepad(1, 1, 0.1f);
    EXPECT_EQ(rumbles, 1);

    // No release is injected for the South button, which is still held. Unplugging produces it:
    // the button reads as up in this frame, and the stick returns to zero.
    Input::InjectGamepadConnected(false);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GamepadConnected());
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::South));
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::South));
    EXPECT_EQ(Input::GamepadLeftStick(), glm::vec2(0.0f));
}

TEST_F(InputTest, TheFrameLoopTurnsInjectedEventsIntoStateBeforeTheGameRuns) {
    Application app;
    Input::SetScreenDpi(320.0f);
    Input::InjectTouch(0, TouchEvent::Down, {5, 5});
    Input::InjectTouch(0, TouchEvent::Up, {5, 5});
    std::vector<TouchPhase> seen;
    app.FrameStarted.Subscribe([&] {
        // The count is checked first because the third frame has no touch to read.
        if (Input::TouchCount() > 0) seen.push_back(Input::GetTouch(0).Phase);
    });
    app.RunFrames(3);
    // The application has to process the queued events before it raises FrameStarted. Otherwise
    // the first frame would show no touch, and the two phases would arrive a frame late.
    EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(Input::ScreenDpi(), 320.0f);
}

} // namespace
} // namespace Engine
