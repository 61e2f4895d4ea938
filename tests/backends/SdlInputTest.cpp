// SDL events pushed through SDL's own queue reach Engine::Input as the game reads them.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlInput.h"

namespace Engine {
namespace {

// Input is static state shared by every test in the process, so the fixture clears it on the way
// in and on the way out. The tests talk to one SdlInput object through Deliver and then read
// Input's static getters.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        Input::Reset();
        Input::SetMouseAsTouch(true);
        // A high-density window: 540 x 960 points, 1080 x 1920 pixels.
        input.SetGeometry(540, 960, 1080, 1920);
        // Starting SDL can queue events of its own. Flushing them last means the first Deliver
        // handles the event it pushes and not leftovers.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        Input::Reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    /// Pushes the event through SDL's queue, hands what comes out to the mapping, starts a frame.
    SdlInput::Action Deliver(SDL_Event event) {
        // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a
        // negative number on error, so only 1 will do.
        EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        SdlInput::Action last = SdlInput::Action::None;
        SDL_Event out;
        while (SDL_PollEvent(&out)) {
            const SdlInput::Action a = input.Handle(out);
            // SDL may add events besides the pushed one. Keeping the last action that is not None
            // stops such an extra event from hiding the answer.
            if (a != SdlInput::Action::None) last = a;
        }
        // The frame starts after the events are handled, so each Deliver is one frame. A press
        // reads as new right after its own Deliver and as held after the next.
        Input::BeginFrame();
        return last;
    }

    SdlInput input;
};

// SDL_Event is a union, so motion and button events must be filled through their own member.
// Positions are window points from the top-left. A `which` of SDL_TOUCH_MOUSEID marks a mouse
// event that SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    return e;
}

// Unlike mouse positions, x and y are fractions of the window from 0 to 1, counted from the
// top-left. The id is SDL's own and may be any number.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the key code is filled and the scancode stays zero, so these events test a mapping by key
// code.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The size fields stay zero, so a size change made here can check the returned action but no new
// geometry.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST_F(SdlInputTest, MouseIsTheFirstTouchInPixelsFromTheBottomLeft) {
    Deliver(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    ASSERT_EQ(Input::TouchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.FingerId, Input::MouseFingerId);
    EXPECT_EQ(t.Phase, TouchPhase::Began);
    // Point (100, 200) from the top-left is the pixel (201, 1919 - 401) from the bottom-left.
    EXPECT_FLOAT_EQ(t.Position.x, 201.0f);
    // There are two pixels to a point, and the results fit the middle of the point: (100 + 0.5) *
    // 2 = 201 across, and 1920 - (200 + 0.5) * 2 = 1519 up from the bottom.
    EXPECT_FLOAT_EQ(t.Position.y, 1519.0f);
    Deliver(Mouse(SDL_MOUSEMOTION, 150, 200));
    t = Input::GetTouch(0);
    EXPECT_EQ(t.Phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(t.Position.x, 301.0f);
    Deliver(Mouse(SDL_MOUSEBUTTONUP, 150, 200));
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    // This blank event carries no input and is there to start one more frame: an ended touch stays
    // readable for the frame it ended in and is gone in the next.
    Deliver(SDL_Event{});
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInputTest, ATapCountsOnceThoughSdlAlsoReportsItAsAMouse) {
    // What SDL sends for one finger tap: the finger, and a made-up mouse click from the touch.
    Deliver(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
    // This is the finger's own spot in points (0.25 * 540 = 135, 0.75 * 960 = 720), so only the
    // `which` value tells the copy from a real click.
    Deliver(Mouse(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(Input::TouchCount(), 1);
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.FingerId, 0);
    // Fractions scale straight to pixels: 0.25 * 1080 = 270, and y is flipped, (1 - 0.75) * 1920 =
    // 480.
    EXPECT_FLOAT_EQ(t.Position.x, 270.0f);
    EXPECT_FLOAT_EQ(t.Position.y, 480.0f);
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
}

TEST_F(SdlInputTest, FingersGetSmallIdsThatAreReusedOnceFree) {
    Deliver(Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f));
    Deliver(Finger(SDL_FINGERDOWN, 1002, 0.9f, 0.9f));
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).FingerId, 1);
    Deliver(Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f));
    Deliver(Finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f));
    // Finger 1001 held id 0 and has lifted, so 1003 must get 0 while 1002 keeps 1. The search goes
    // by id and phase because the order of the touches is not part of the rule.
    bool reused = false;
    for (int i = 0; i < Input::TouchCount(); ++i)
        reused = reused || (Input::GetTouch(i).FingerId == 0 && Input::GetTouch(i).Phase == TouchPhase::Began);
    EXPECT_TRUE(reused);
}

TEST_F(SdlInputTest, KeysMapToTheGamesKeyCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    const std::vector<Case> cases = {
        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_a, KeyCode::A},
        {SDLK_d, KeyCode::D},            {SDLK_SPACE, KeyCode::Space},      {SDLK_RETURN, KeyCode::Return},
        {SDLK_3, KeyCode::Alpha3},       {SDLK_F5, KeyCode::F5},            {SDLK_AC_BACK, KeyCode::Back},
    };
    // Each key goes through three frames: press, repeat and release. The release also leaves the
    // key up before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        EXPECT_EQ(SdlInput::MapKey(c.sdl), c.key);
        Deliver(Key(SDL_KEYDOWN, c.sdl));
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        Deliver(Key(SDL_KEYDOWN, c.sdl, true));
        EXPECT_TRUE(Input::GetKey(c.key));
        EXPECT_FALSE(Input::GetKeyDown(c.key)) << "a held key's repeats are not new presses";
        Deliver(Key(SDL_KEYUP, c.sdl));
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
    EXPECT_EQ(SdlInput::MapKey(SDLK_CAPSLOCK), KeyCode::None);
}

TEST_F(SdlInputTest, WindowEventsBecomeQuitPauseAndResume) {
    struct Case {
        const char* name;
        SDL_Event event;
        SdlInput::Action action;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    const std::vector<Case> cases = {
        {"quit", quit, SdlInput::Action::Quit},
        {"close", Window(SDL_WINDOWEVENT_CLOSE), SdlInput::Action::Quit},
        {"escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), SdlInput::Action::Quit},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), SdlInput::Action::Pause},
        {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), SdlInput::Action::Resume},
        {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), SdlInput::Action::Pause},
        {"restored", Window(SDL_WINDOWEVENT_RESTORED), SdlInput::Action::Resume},
        {"background", background, SdlInput::Action::Pause},
        {"foreground", foreground, SdlInput::Action::Resume},
        {"resized", Window(SDL_WINDOWEVENT_SIZE_CHANGED), SdlInput::Action::Resized},
    };
    // The cases run in order on the same SdlInput with its default settings, under which Escape
    // quits and losing focus pauses.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Deliver(c.event), c.action);
    }
    // The table pressed Escape and never let it go. The release comes first so that the press
    // below can count as a new one.
    Deliver(Key(SDL_KEYUP, SDLK_ESCAPE));
    input.SetQuitOnEscape(false);
    input.SetPauseOnFocusLoss(false);
    EXPECT_EQ(Deliver(Key(SDL_KEYDOWN, SDLK_ESCAPE)), SdlInput::Action::None);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Deliver(Window(SDL_WINDOWEVENT_FOCUS_LOST)), SdlInput::Action::None);
}

/// A game controller that SDL makes in software: its axes and buttons go through SDL's real
/// controller path.
class VirtualPadTest : public SdlInputTest {
protected:
    // The order matters: the controller subsystem must run before a device can be attached, and
    // the device must exist before OpenController can find it.
    void SetUp() override {
        SdlInputTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // With one axis and one button for each SDL controller constant, the test can use those
        // constants directly as the joystick's raw indices.
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device < 0) GTEST_SKIP() << "SDL cannot make a virtual controller here: " << SDL_GetError();
        input.OpenController();
        if (!input.Controller()) GTEST_SKIP() << "the virtual joystick is not seen as a game controller";
        joystick = SDL_GameControllerGetJoystick(input.Controller());
        Drain();
    }
    // This also runs after a skip, when device may still be -1. The controller is closed before
    // its device is detached, and the base fixture goes last because it was set up first.
    void TearDown() override {
        input.CloseController();
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SdlInputTest::TearDown();
    }
    // A virtual axis or button value is only stored until SDL_JoystickUpdate turns it into events.
    // They are then mapped, and the new frame makes presses and releases readable.
    void Drain() {
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_Event out;
        while (SDL_PollEvent(&out)) input.Handle(out);
        Input::BeginFrame();
    }

    int device = -1;
    // Borrowed from the open controller, so the fixture never closes it by itself.
    SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPadTest, SticksTriggersAndButtonsReachInput) {
    EXPECT_TRUE(Input::GamepadConnected());
    struct Case {
        const char* name;
        SDL_GameControllerAxis axis;
        Sint16 raw;
        GamepadAxis engine;
        float expected;
    };
    // The values fit a dead zone of a tenth with the rest stretched to full range: 2000 / 32767 is
    // 0.06 and reads 0, while 18022 / 32767 is 0.55 and (0.55 - 0.1) / 0.9 = 0.5. SDL's stick y
    // grows downwards, so its sign is turned. Axes are not centred between cases: the stick is
    // still half right when LeftY is checked.
    const std::vector<Case> cases = {
        {"full right", SDL_CONTROLLER_AXIS_LEFTX, 32767, GamepadAxis::LeftX, 1.0f},
        {"full left", SDL_CONTROLLER_AXIS_LEFTX, -32768, GamepadAxis::LeftX, -1.0f},
        {"inside the dead zone", SDL_CONTROLLER_AXIS_LEFTX, 2000, GamepadAxis::LeftX, 0.0f},
        {"half right", SDL_CONTROLLER_AXIS_LEFTX, 18022, GamepadAxis::LeftX, 0.5f},
        {"pushed away is up", SDL_CONTROLLER_AXIS_LEFTY, -32768, GamepadAxis::LeftY, 1.0f},
        {"trigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, GamepadAxis::RightTrigger, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, c.axis, c.raw), 0) << SDL_GetError();
        Drain();
        EXPECT_NEAR(Input::GetGamepadAxis(c.engine), c.expected, 0.01f);
    }
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED), 0);
    Drain();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED), 0);
    Drain();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::South));
    // A virtual pad has no motors: the rumble fails, quietly.
    EXPECT_FALSE(input.Rumble(0.5f, 0.5f, 0.1f));
}

} // namespace
} // namespace Engine
